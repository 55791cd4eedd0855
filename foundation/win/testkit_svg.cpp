// The test kit's SVG renderer and PNG reader, so that a window test can hold a picture
// written by the core to what a window paints.
#include <QImage>
#include <QString>

#include "foundation/win/svgpng_qt.h"
#include "foundation/win/testkit.h"

BOOL TestKitRenderSvg(LPCSTR svg, int width, int height, COLORREF* pixels)
{
    const QImage image = SvgRenderImage(svg ? svg : "", width, height);
    if (image.isNull() || !pixels)
        return FALSE;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            pixels[y * width + x] = RGB(qRed(p), qGreen(p), qBlue(p));
        }
    return TRUE;
}

BOOL TestKitReadPng(LPCSTR path, int* width, int* height, std::vector<COLORREF>* pixels)
{
    QImage image;
    if (!path || !image.load(QString::fromUtf8(path), "PNG"))
        return FALSE;
    *width = image.width();
    *height = image.height();
    pixels->assign(size_t(image.width()) * image.height(), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            (*pixels)[size_t(y) * image.width() + x] = RGB(qRed(p), qGreen(p), qBlue(p));
        }
    return TRUE;
}
