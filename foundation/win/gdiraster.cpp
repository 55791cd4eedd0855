// The raster primitives every drawing call ends in: exact fills, inversions and one-pixel
// lines on images (with binary raster operations), and the same through a painter on other
// devices.
#include "foundation/win/gdiinternal.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>
#include <cstdlib>

namespace {

// Turns regions and lines into pixels, either by writing 32-bit scan lines directly or, when the
// DC has a painter, by drawing through it. Fills and inversions first clip the area to the DC's
// drawable region, then fetch the target image, make sure of its format and shift device
// coordinates to image coordinates. Lines test each pixel against that region instead. RasterRop2
// combines pen and destination for the operations other than a plain copy. The stroke and rounded
// rectangle functions draw nothing; they build regions that can be filled afterwards.
constexpr QRgb kColourBits = 0x00FFFFFFu;

}  // namespace

// The pixel loops read scan lines as QRgb, so an image in a format other than these three 32-bit
// ones is converted in place. False means there is no image to draw on.
bool RasterImageReady(QImage* image)
{
    if (!image || image->isNull())
        return false;
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
        f != QImage::Format_ARGB32_Premultiplied)
        image->convertTo(QImage::Format_RGB32);
    return true;
}

namespace {

// The image of a memory DC starts at the DC's own origin. For other kinds dc.origin has to be
// added to get from device to image coordinates.
QPoint ImageShift(const Dc& dc) { return dc.kind == DcKind::Memory ? QPoint() : dc.origin; }

QPainter::CompositionMode PainterMode(int rop2)
{
    switch (rop2) {
    case R2_BLACK: return QPainter::CompositionMode_Clear;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Pixels on and off of the dashed pen styles.
const std::vector<int>& DashPattern(int style)
{
    static const std::vector<int> none;
    // Lengths alternate between on and off, starting with on: {9, 6, 3, 6} is 9 on, 6 off, 3 on, 6
    // off. Each list needs an even count, because RasterLine takes the parity of the index as on
    // or off and wraps around at the end.
    static const std::vector<int> dash = {18, 6};
    static const std::vector<int> dot = {3, 3};
    static const std::vector<int> dashDot = {9, 6, 3, 6};
    static const std::vector<int> dashDotDot = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return none;
    }
}

}  // namespace

int RasterRop2(int rop2, int pen, int dest)
{
    // The operation number less one is a truth table with one bit for each pen and destination
    // pair. R2_XORPEN is 7, so the table is 6, binary 0110: pen without destination, or
    // destination without pen. R2_COPYPEN is 13, giving 1100, which is the pen alone.
    const int table = rop2 - 1;
    int result = 0;
    if (table & 8)
        result |= pen & dest;
    if (table & 4)
        result |= pen & ~dest;
    if (table & 2)
        result |= ~pen & dest;
    if (table & 1)
        result |= ~pen & ~dest;
    // The complements above also set the top byte; it is masked off here, and the callers put in
    // an opaque alpha themselves.
    return result & int(kColourBits);
}

void RasterFillRegion(Dc& dc, const QRegion& area, QRgb colour, int rop2)
{
    if (rop2 == R2_NOP)
        return;
    const QRegion target = area & DcDrawableRegion(dc);
    if (target.isEmpty())
        return;
    if (dc.painter) {
        DcWithPainter(dc, [&](QPainter& p) {
            p.setCompositionMode(PainterMode(rop2));
            for (const QRect& r : target)
                p.fillRect(r, QColor::fromRgb(colour));
        });
        return;
    }
    QImage* image = DcTargetImageFor(dc, target);
    if (!RasterImageReady(image))
        return;
    const QPoint shift = ImageShift(dc);
    const QRgb pen = colour & kColourBits;
    for (const QRect& device : target) {
        // Clipping to the image keeps the scan line writes in bounds. A rectangle that misses the
        // image comes out empty, with bottom above top, and the loops do not run.
        const QRect r = device.translated(shift) & image->rect();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
            if (rop2 == R2_COPYPEN) {
                // The right edge of a QRect is inclusive, hence the + 1 for the end pointer. A
                // plain copy does not need the old pixels, so whole runs are filled.
                std::fill(line + r.left(), line + r.right() + 1, 0xFF000000u | pen);
                continue;
            }
            for (int x = r.left(); x <= r.right(); ++x)
                line[x] = 0xFF000000u | QRgb(RasterRop2(rop2, int(pen), int(line[x])));
        }
    }
}

void RasterInvertRegion(Dc& dc, const QRegion& area)
{
    const QRegion target = area & DcDrawableRegion(dc);
    if (target.isEmpty())
        return;
    if (dc.painter) {
        DcWithPainter(dc, [&](QPainter& p) {
            p.setCompositionMode(QPainter::RasterOp_NotDestination);
            for (const QRect& r : target)
                p.fillRect(r, Qt::black);
        });
        return;
    }
    QImage* image = DcTargetImageFor(dc, target);
    if (!RasterImageReady(image))
        return;
    const QPoint shift = ImageShift(dc);
    for (const QRect& device : target) {
        const QRect r = device.translated(shift) & image->rect();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x)
                line[x] ^= kColourBits;
        }
    }
}

// Draws from the first point up to but not including the last, so equal points draw nothing.
// Segments of a polyline can then share corners without plotting them twice, which would cancel
// out under an XOR operation.
void RasterLine(Dc& dc, QPoint from, QPoint to, QRgb colour, int rop2, int style)
{
    if (rop2 == R2_NOP || from == to)
        return;
    if (dc.painter) {
        DcWithPainter(dc, [&](QPainter& p) {
            p.setCompositionMode(PainterMode(rop2));
            QPen pen(QColor::fromRgb(colour), 1,
                     style == PS_SOLID || style == PS_INSIDEFRAME ? Qt::SolidLine : Qt::DashLine);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(from, to);
        });
        return;
    }
    QImage* image = DcTargetImage(dc);
    if (!RasterImageReady(image))
        return;
    const QRegion drawable = DcDrawableRegion(dc);
    // With a single rectangle the clip test for each pixel is a plain bounds check instead of a
    // search through the region.
    const bool oneRect = drawable.rectCount() == 1;
    const QRect box = drawable.boundingRect();
    const QPoint shift = ImageShift(dc);
    const QRgb pen = colour & kColourBits;
    // In OPAQUE mode the gaps between dashes are painted in the background colour, through the
    // same raster operation as the dashes; otherwise they are skipped.
    const QRgb ground = DcResolveColour(dc, dc.state.bkColour) & kColourBits;
    const bool opaque = dc.state.bkMode == OPAQUE;
    // Dashes as long in logical pixels on a finer image.
    const std::vector<int>& plain = DashPattern(style);
    std::vector<int> scaled;
    if (dc.scale != 1)
        for (int length : plain)
            scaled.push_back(length * dc.scale);
    const std::vector<int>& dashes = dc.scale != 1 ? scaled : plain;
    size_t dash = 0;
    int dashLeft = dashes.empty() ? 0 : dashes[0];

    auto plot = [&](int x, int y) {
        bool on = true;
        if (!dashes.empty()) {
            on = dash % 2 == 0;
            // The dash position advances before the clip test below, so the pattern stays tied to
            // the start of the line and does not shift when part of it is hidden.
            if (--dashLeft == 0) {
                dash = (dash + 1) % dashes.size();
                dashLeft = dashes[dash];
            }
            if (!on && !opaque)
                return;
        }
        if (oneRect ? !box.contains(x, y) : !drawable.contains(QPoint(x, y)))
            return;
        QRgb& pixel = reinterpret_cast<QRgb*>(image->scanLine(y + shift.y()))[x + shift.x()];
        const QRgb c = on ? pen : ground;
        const QRgb result = rop2 == R2_COPYPEN ? c : QRgb(RasterRop2(rop2, int(c), int(pixel)));
        pixel = 0xFF000000u | result;
    };

    // Bresenham's walk, stopping before the end point.
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int stepX = x < to.x() ? 1 : -1;
    const int stepY = y < to.y() ? 1 : -1;
    // From (0, 0) to (3, 1), dx is 3, dy is -1 and the error starts at 2. The walk plots (0, 0),
    // (1, 0) and (2, 1), then reaches the end and stops.
    int error = dx + dy;
    while (x != to.x() || y != to.y()) {
        plot(x, y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

// Returns the area covered by a round-capped, round-joined stroke. Uniting the pieces into one
// region makes each pixel count once where the stroke crosses itself, so inverting operations do
// not undo themselves there.
QRegion RasterWideStroke(const std::vector<QPoint>& points, bool closed, int width)
{
    if (points.empty())
        return QRegion();
    QPainterPath path(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    if (closed)
        path.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QRegion region;
    for (const QPolygonF& polygon : stroker.createStroke(path).toFillPolygons())
        region += QRegion(polygon.toPolygon(), Qt::WindingFill);
    return region;
}

// Builds the shape one pixel row at a time. Radii are limited to half the size, so half the width
// and height give a full ellipse.
QRegion RasterRoundRectRegion(const QRect& r, double rx, double ry)
{
    if (r.isEmpty())
        return QRegion();
    rx = std::clamp(rx, 0.0, r.width() / 2.0);
    ry = std::clamp(ry, 0.0, r.height() / 2.0);
    // Pixel centres lie on whole coordinates, so the outline runs half a pixel outside the first
    // and last ones.
    const double left = r.left() - 0.5;
    const double right = r.left() + r.width() - 0.5;
    const double top = r.top() - 0.5;
    const double bottom = r.top() + r.height() - 0.5;
    std::vector<QRect> rows;
    for (int y = r.top(); y < r.top() + r.height(); ++y) {
        double inset = 0;
        double into = 0;
        if (y < top + ry)
            into = top + ry - y;
        else if (y > bottom - ry)
            into = y - (bottom - ry);
        if (into > 0 && ry > 0) {
            // For a 4 by 4 rectangle at 0 with radii 2, row 0 is 1.5 into the corner: t is 0.75
            // and the inset about 0.68, leaving pixels 1 to 2. Row 1 has an inset of about 0.06
            // and keeps 0 to 3. The limit of 1.0 keeps the square root's argument from going
            // negative.
            const double t = std::min(1.0, into / ry);
            inset = rx - rx * std::sqrt(1.0 - t * t);
        }
        const int x0 = int(std::ceil(left + inset));
        const int x1 = int(std::floor(right - inset));
        if (x1 >= x0)
            rows.emplace_back(x0, y, x1 - x0 + 1, 1);
    }
    QRegion region;
    // setRects expects sorted rectangles that do not overlap; one rectangle per row from top to
    // bottom meets that.
    region.setRects(rows.data(), int(rows.size()));
    return region;
}
