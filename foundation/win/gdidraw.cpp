// Lines and shapes: MoveTo and LineTo, polylines and polygons, rectangles, rounded
// rectangles and ellipses, rectangle fills and inversion, single pixels and ScrollDC.
#include "foundation/win/gdiinternal.h"

#include <cmath>
#include <cstring>

namespace {

// Draws the GDI shapes by turning logical coordinates into device pixels and handing the raster
// functions either regions or thin lines. An entry point first finds its DC from the handle and
// gives its failure result when there is none. Rectangle, Ellipse and RoundRect go through
// FigureDraw, which works out box, pen and frame, and end in DcPaintFigure; LineTo and Polygon
// stroke through DcStrokePath. The current position is kept in the DC state in logical units, so
// MoveTo and LineTo must store it unconverted.
DWORD PackPoint(int x, int y) { return DWORD(WORD(x)) | (DWORD(WORD(y)) << 16); }

struct PenInDevice {
    // A missing or PS_NULL pen leaves these defaults in place, so callers test null before they
    // use the width or colour.
    bool null = true;
    int style = PS_SOLID;
    int width = 1;
    QRgb colour = 0;
    int thin = 0;  // a one-pixel pen on an image of several pixels per logical pixel: as many
                   // lines side by side, dashes kept
};

PenInDevice DcPen(const Dc& dc)
{
    PenInDevice result;
    const PenData* pen = GdiObjectGet<PenData>(dc.state.pen);
    if (!pen || pen->style == PS_NULL)
        return result;
    result.null = false;
    result.width = DcWidthToDevice(dc, pen->width);
    // At scale 3 a pen that comes out 3 device pixels wide gets thin = 3. Its width stays 3,
    // because DcFigureFrame still needs the real thickness.
    if (dc.scale > 1 && result.width == dc.scale)
        result.thin = dc.scale;
    // Dashes exist only for one-pixel pens; wider pens are solid.
    const bool wide = result.width > 1 && !result.thin;
    // A wide PS_INSIDEFRAME pen keeps its style, since DcFigureFrame tests for it to keep the
    // outline inside the box.
    result.style = wide && pen->style != PS_INSIDEFRAME ? PS_SOLID : pen->style;
    result.colour = DcResolveColour(dc, pen->colour);
    return result;
}

// Returns false both for a handle that is no brush and for a null brush, and leaves *colour alone.
// Callers that must tell the two apart check the handle themselves first.
bool DcBrushColour(const Dc& dc, HBRUSH handle, QRgb* colour)
{
    const BrushData* brush = GdiObjectGet<BrushData>(handle);
    if (!brush || brush->null)
        return false;
    *colour = DcResolveColour(dc, brush->colour);
    return true;
}

// One segment of a thin pen without its last point: on a finer image, `thin` lines beside
// each other across the segment's direction, so the line is as thick as one logical pixel
// and its steps are the fine image's.
void DcThinSegment(Dc& dc, QPoint from, QPoint to, const PenInDevice& pen)
{
    const int copies = std::max(1, pen.thin);
    // The copies are stacked across the longer direction, and a perfect diagonal counts as along
    // x. From (0,0) to (9,3) with thin 3, the lines start at y 0, 1 and 2.
    const bool alongX = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
    for (int k = 0; k < copies; ++k) {
        const QPoint side = alongX ? QPoint(0, k) : QPoint(k, 0);
        RasterLine(dc, from + side, to + side, pen.colour, dc.state.rop2, pen.style);
    }
}

// A thin pen along the points, each segment without its last point.
void DcThinPath(Dc& dc, const std::vector<QPoint>& points, bool closed, const PenInDevice& pen)
{
    // Leaving out each segment's last point means a shared corner is painted once, which matters
    // for raster operations that invert. Writing i + 1 < size() also keeps an empty vector from
    // wrapping round.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        DcThinSegment(dc, points[i], points[i + 1], pen);
    // With two points the closing segment would run back over the first, and an inverting raster
    // operation would undo most of it.
    if (closed && points.size() > 2)
        DcThinSegment(dc, points.back(), points.front(), pen);
}

void DcStrokePath(Dc& dc, const std::vector<QPoint>& points, bool closed, const PenInDevice& pen)
{
    if (pen.null)
        return;
    if (pen.width <= 1 || pen.thin)
        DcThinPath(dc, points, closed, pen);
    else
        RasterFillRegion(dc, RasterWideStroke(points, closed, pen.width), pen.colour,
                         dc.state.rop2);
}

// The outer and inner rectangle of a figure's outline: the pen lies between them. An
// inside-frame pen stays within the figure's rectangle; another wide pen is centred on it.
struct FigureFrame {
    QRect outer;
    QRect inner;
};

FigureFrame DcFigureFrame(const QRect& r, const PenInDevice& pen)
{
    // With no pen the ring is empty and the brush covers the box less its last column and row: a
    // 10 by 10 box fills 9 by 9.
    if (pen.null)
        return {r.adjusted(0, 0, -1, -1), r.adjusted(0, 0, -1, -1)};
    const int w = pen.width;
    if (w == 1 || pen.thin || pen.style == PS_INSIDEFRAME)
        return {r, r.adjusted(w, w, -w, -w)};
    // The two parts and the edge pixel itself add up to the pen width. For width 4, before is 1
    // and after is 2: on the left the ring runs from 1 pixel outside the edge to 2 inside it, 4
    // columns in all.
    const int before = (w - 1) / 2;
    const int after = w / 2;
    return {r.adjusted(-before, -before, after, after),
            r.adjusted(after + 1, after + 1, -(before + 1), -(before + 1))};
}

QRegion EllipseRegion(const QRect& r)
{
    return RasterRoundRectRegion(r, r.width() / 2.0, r.height() / 2.0);
}

QRegion RoundRectRegion(const QRect& r, int ellipseWidth, int ellipseHeight)
{
    // RoundRect passes the corner size less the pen's share, which goes negative for small
    // corners; those become square.
    return RasterRoundRectRegion(r, std::max(0, ellipseWidth) / 2.0,
                                 std::max(0, ellipseHeight) / 2.0);
}

// Fills a figure: the inner shape with the brush and the ring to the outer shape with the
// pen; a thin dashed pen outlines the figure with its dashes instead.
void DcPaintFigure(Dc& dc, const QRegion& outer, const QRegion& inner, const PenInDevice& pen,
                   const std::vector<QPoint>& dashedOutline)
{
    QRgb brush = 0;
    // The brush gets only the inner shape, so under a solid ring no pixel goes through the raster
    // operation twice.
    if (DcBrushColour(dc, dc.state.brush, &brush))
        RasterFillRegion(dc, pen.null ? outer : inner, brush, dc.state.rop2);
    if (pen.null)
        return;
    // Ellipse and RoundRect pass no outline, so a dashed pen draws them with a solid ring.
    if ((pen.width == 1 || pen.thin) && pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME &&
        !dashedOutline.empty())
        DcThinPath(dc, dashedOutline, true, pen);
    else
        RasterFillRegion(dc, outer - inner, pen.colour, dc.state.rop2);
}

// A figure in a bounding box, as Rectangle, Ellipse and RoundRect paint it.
struct Figure {
    Dc& dc;
    QRect box;  // in device pixels, never empty
    PenInDevice pen;
    FigureFrame frame;
};

// Paints the figure of the box with paint; an empty box draws nothing and still succeeds.
template <typename Paint>
BOOL FigureDraw(HDC hdc, int left, int top, int right, int bottom, Paint paint)
{
    Dc* dc = DcFind(hdc);
    if (!dc)
        return FALSE;
    const QRect box = DcRectToDevice(*dc, left, top, right, bottom);
    if (box.isEmpty())
        return TRUE;
    const PenInDevice pen = DcPen(*dc);
    paint(Figure{*dc, box, pen, DcFigureFrame(box, pen)});
    return TRUE;
}

std::vector<QPoint> DcDevicePoints(const Dc& dc, const POINT* points, int count)
{
    std::vector<QPoint> device;
    // A negative count would turn into a huge size here, so the caller must rule it out first.
    device.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        device.push_back(DcToDevice(dc, points[i].x, points[i].y));
    return device;
}

}  // namespace

DWORD MoveTo(HDC hdc, int x, int y)
{
    Dc* dc = DcFind(hdc);
    if (!dc)
        return 0;
    const POINT previous = dc->state.position;
    dc->state.position = POINT{x, y};
    // Each coordinate keeps only its low 16 bits: (5, -1) packs to 0xFFFF0005. A previous position
    // of (0, 0) gives 0, the same as a bad handle.
    return PackPoint(previous.x, previous.y);
}

DWORD GetCurrentPosition(HDC hdc)
{
    const Dc* dc = DcFind(hdc);
    return dc ? PackPoint(dc->state.position.x, dc->state.position.y) : 0;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    Dc* dc = DcFind(hdc);
    if (!dc)
        return FALSE;
    // The start must be read before the position is overwritten below. The position moves on even
    // when the pen is null.
    const QPoint from = DcToDevice(*dc, dc->state.position.x, dc->state.position.y);
    const QPoint to = DcToDevice(*dc, x, y);
    dc->state.position = POINT{x, y};
    DcStrokePath(*dc, {from, to}, false, DcPen(*dc));
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    Dc* dc = DcFind(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    const std::vector<QPoint> device = DcDevicePoints(*dc, points, count);
    QRgb brush = 0;
    if (DcBrushColour(*dc, dc->state.brush, &brush)) {
        const QPolygon polygon(QList<QPoint>(device.begin(), device.end()));
        // Odd-even filling leaves areas covered twice empty, such as the middle of a five-pointed
        // star. The outline is stroked over this fill, so edge pixels can receive both.
        RasterFillRegion(*dc, QRegion(polygon, Qt::OddEvenFill), brush, dc->state.rop2);
    }
    DcStrokePath(*dc, device, true, DcPen(*dc));
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return FigureDraw(hdc, left, top, right, bottom, [](const Figure& f) {
        const QRect& r = f.box;
        // QRect's right and bottom are the last pixels inside it, so the outline lies on the box's
        // own edge: a box 10 wide from x 0 has its right corners at x 9.
        const std::vector<QPoint> outline = {r.topLeft(), r.topRight(), r.bottomRight(),
                                             r.bottomLeft()};
        DcPaintFigure(f.dc, QRegion(f.frame.outer), QRegion(f.frame.inner), f.pen, outline);
    });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return FigureDraw(hdc, left, top, right, bottom, [](const Figure& f) {
        DcPaintFigure(f.dc, EllipseRegion(f.frame.outer), EllipseRegion(f.frame.inner), f.pen, {});
    });
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight)
{
    return FigureDraw(hdc, left, top, right, bottom, [&](const Figure& f) {
        const QRect corner = DcRectToDevice(f.dc, 0, 0, ellipseWidth, ellipseHeight);
        // This is twice the pen width, or 0 without a pen. A corner 20 wide with a 3-pixel pen
        // gets an inner corner of 14, so radii 10 and 7 keep the ring 3 thick round the bend.
        const int shrink = f.frame.outer.width() - f.frame.inner.width();
        const QRegion outer = RoundRectRegion(f.frame.outer, corner.width(), corner.height());
        const QRegion inner =
            RoundRectRegion(f.frame.inner, corner.width() - shrink, corner.height() - shrink);
        DcPaintFigure(f.dc, outer, inner, f.pen, {});
    });
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Dc* dc = DcFind(hdc);
    // The handle is checked apart from the colour, so a null brush succeeds and paints nothing
    // while an invalid one fails.
    if (!dc || !rect || !GdiObjectGet<BrushData>(brush))
        return FALSE;
    QRgb colour = 0;
    if (DcBrushColour(*dc, brush, &colour))
        RasterFillRegion(
            *dc, QRegion(DcRectToDevice(*dc, rect->left, rect->top, rect->right, rect->bottom)),
            colour);
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Dc* dc = DcFind(hdc);
    if (!dc || !rect || !GdiObjectGet<BrushData>(brush))
        return FALSE;
    QRgb colour = 0;
    if (!DcBrushColour(*dc, brush, &colour))
        return TRUE;
    const QRect r = DcRectToDevice(*dc, rect->left, rect->top, rect->right, rect->bottom);
    const int w = DcWidthToDevice(*dc, 1);
    // A rectangle too narrow for two borders has an empty inner part and is filled whole.
    RasterFillRegion(*dc, QRegion(r) - QRegion(r.adjusted(w, w, -w, -w)), colour);
    return TRUE;
}

void InvertRect(HDC hdc, const RECT* rect)
{
    Dc* dc = DcFind(hdc);
    if (!dc || !rect)
        return;
    RasterInvertRegion(
        *dc, QRegion(DcRectToDevice(*dc, rect->left, rect->top, rect->right, rect->bottom)));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    Dc* dc = DcFind(hdc);
    if (!dc)
        return CLR_INVALID;
    const QPoint p = DcToDevice(*dc, x, y);
    // Only the block's first device pixel is tested; the fill below covers scale by scale pixels.
    if (!DcDrawableRegion(*dc).contains(p))
        return CLR_INVALID;
    const QRgb rgb = DcResolveColour(*dc, colour);
    RasterFillRegion(*dc, QRegion(p.x(), p.y(), dc->scale, dc->scale), rgb);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    Dc* dc = DcFind(hdc);
    if (!dc)
        return CLR_INVALID;
    const QImage* image = DcTargetImage(*dc);
    const QPoint p = DcToDevice(*dc, x, y);
    if (!image || !DcDrawableRegion(*dc).contains(p))
        return CLR_INVALID;
    // Except in a memory DC, device points are relative to the DC's origin within the image, so
    // the origin is added before reading.
    const QPoint at = p + (dc->kind == DcKind::Memory ? QPoint() : dc->origin);
    if (!image->rect().contains(at))
        return CLR_INVALID;
    const QRgb rgb = image->pixel(at);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              RECT* updateBox)
{
    Dc* dc = DcFind(hdc);
    if (!dc)
        return FALSE;
    QImage* image = DcTargetImage(*dc);
    if (!RasterImageReady(image) || dc->painter)
        return FALSE;
    const QRect bounds = DcDeviceBounds(*dc);
    auto device = [&](const RECT* r) {
        return r ? DcRectToDevice(*dc, r->left, r->top, r->right, r->bottom) : bounds;
    };
    const QRegion drawable = DcDrawableRegion(*dc);
    const QRegion source = QRegion(device(scroll)) & drawable;
    const QRegion within = QRegion(device(clip)) & drawable;
    // Subtracting the mapped zero point removes the mapping's origin and leaves a pure distance.
    const QPoint shift = DcToDevice(*dc, dx, dy) - DcToDevice(*dc, 0, 0);
    // A pixel is copied only if it comes from the drawable source and lands inside the clip.
    const QRegion moved = source.translated(shift) & within;

    const QPoint toImage = dc->kind == DcKind::Memory ? QPoint() : dc->origin;
    // Source and destination usually overlap. Reading from a full copy makes the row order
    // irrelevant and keeps memcpy's ranges apart.
    const QImage before = image->copy();
    for (const QRect& r : moved) {
        const QRect dest = r.translated(toImage);
        for (int y = dest.top(); y <= dest.bottom(); ++y) {
            // The shift is taken off to find where a pixel came from: with a shift of -5 rows, row
            // 10 reads row 15.
            const auto* from = reinterpret_cast<const QRgb*>(before.constScanLine(y - shift.y()));
            auto* to = reinterpret_cast<QRgb*>(image->scanLine(y));
            std::memcpy(to + dest.left(), from + dest.left() - shift.x(),
                        sizeof(QRgb) * size_t(dest.width()));
        }
    }
    // What is left to paint, in logical pixels (whole ones, however fine the image).
    QRegion uncovered;
    // These are the pixels inside both scroll area and clip that received nothing. Scrolling 100
    // rows up by 10 fills rows 0 to 89 and leaves 90 to 99.
    for (const QRect& r : (source & within) - moved) {
        const QPoint a = DcToLogical(*dc, r.left(), r.top());
        // Adding scale rather than 1 lets a partly uncovered logical pixel count as a whole one.
        const QPoint b = DcToLogical(*dc, r.right() + dc->scale, r.bottom() + dc->scale);
        uncovered += QRect(a, b - QPoint(1, 1));
    }
    if (dc->scale == 1)
        uncovered = (source & within) - moved;
    if (update)
        RegionSetFromQt(update, uncovered);
    if (updateBox) {
        // RECT's right and bottom lie one past the end while QRect's are inclusive, hence the
        // added 1.
        const QRect box = uncovered.boundingRect();
        *updateBox = uncovered.isEmpty()
                         ? RECT{0, 0, 0, 0}
                         : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    }
    return TRUE;
}
