// The test kit's SVG renderer, so that a window test can hold a picture written by the core
// to what a window paints.
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "foundation/win/testkit.h"

BOOL TestKitRenderSvg(LPCSTR svg, int width, int height, COLORREF* pixels)
{
    QSvgRenderer renderer{QByteArray(svg ? svg : "")};
    if (!renderer.isValid() || width <= 0 || height <= 0 || !pixels)
        return FALSE;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            pixels[y * width + x] = RGB(qRed(p), qGreen(p), qBlue(p));
        }
    return TRUE;
}
