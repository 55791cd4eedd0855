/*
 * Draws an SVG document into a QImage and, through that, encodes it as PNG bytes in memory; the
 * caller's string is assigned only after the encoding succeeds.
 */
#include "foundation/win/svgpng.h"

#include "foundation/win/svgpng_qt.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>

QImage SvgRenderImage(const std::string& svg, int width, int height)
{
    QSvgRenderer renderer{QByteArray::fromStdString(svg)};
    if (!renderer.isValid() || width <= 0 || height <= 0)
        return QImage();
    // RGB32 has no alpha channel and starts uninitialised, so the white fill is what shows through
    // transparent parts.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

bool SvgToPng(const std::string& svg, int width, int height, std::string* png)
{
    const QImage image = SvgRenderImage(svg, width, height);
    if (image.isNull() || png == nullptr)
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return false;
    *png = bytes.toStdString();
    return true;
}
