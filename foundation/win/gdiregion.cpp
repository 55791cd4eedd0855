// Regions: creation from rectangles, polygons and ellipses, combining, moving, hit testing,
// and painting them on a DC.
#include "foundation/win/gdiinternal.h"

#include <QGuiApplication>
#include <QPolygon>

#include <optional>
#include <unordered_map>
#include <vector>

namespace {

int RegionKind(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRect RectFromEdges(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

// The pixels of `region` whose neighbours up to `reach` steps along `step` on both sides
// all lie in the region.
QRegion RegionErode(const QRegion& region, int reach, QPoint step)
{
    QRegion kept = region;
    for (int k = 1; k <= reach && !kept.isEmpty(); ++k)
        kept &= region.translated(step * k) & region.translated(-step * k);
    return kept;
}

// The polygons a region was made of (CreatePolygonRgn, then OffsetRgn and unions of such),
// kept beside the handle with the pixels they gave: a window's image finer than the logical
// pixels fills and frames the polygons at its own resolution, so their edges are the
// screen's. Any other change makes the pixels differ, and the polygons are then not used.
struct RegionShape {
    QRegion pixels;
    std::vector<std::pair<QPolygon, Qt::FillRule>> polygons;
};
std::unordered_map<HRGN, RegionShape>& Shapes()
{
    static std::unordered_map<HRGN, RegionShape> shapes;
    return shapes;
}

// Only a screen finer than the logical pixels needs the polygons.
bool FineScreens() { return qGuiApp && qGuiApp->devicePixelRatio() > 1.0; }

const RegionShape* RegionShapeOf(HRGN region, const QRegion& value)
{
    const auto found = Shapes().find(region);
    if (found == Shapes().end() || found->second.pixels != value)
        return nullptr;
    return &found->second;
}

// The region in the DC's image pixels: from its polygons on a finer image, else its
// pixels. `frame` (width, height) keeps only what lies within that reach of the outside.
QRegion RegionDevicePixels(const Dc& dc, HRGN region, const QRegion& value, int width, int height)
{
    const RegionShape* shape =
        dc.scale > 1 && DcMappingIsIdentityScale(dc) ? RegionShapeOf(region, value) : nullptr;
    auto frameOf = [](QRegion area, int w, int h) {
        if (w > 0 || h > 0)
            area -= RegionErode(area, w, QPoint(1, 0)) & RegionErode(area, h, QPoint(0, 1));
        return area;
    };
    if (!shape)
        return DcRegionToDevice(dc, frameOf(value, width, height));
    QRegion device;
    for (const auto& [polygon, rule] : shape->polygons) {
        QPolygon mapped;
        for (const QPoint& p : polygon)
            mapped << DcToDevice(dc, p.x(), p.y());
        device += QRegion(mapped, rule);
    }
    return frameOf(device, width * dc.scale, height * dc.scale);
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return GdiObjectAdd(QRegion(RectFromEdges(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return 0;
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    const Qt::FillRule rule = fillMode == ALTERNATE ? Qt::OddEvenFill : Qt::WindingFill;
    const QRegion pixels = count < 3 ? QRegion() : QRegion(polygon, rule);
    const HRGN region = GdiObjectAdd(pixels);
    if (region && FineScreens())
        Shapes()[region] = RegionShape{pixels, {{polygon, rule}}};
    return region;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    const QRect r = RectFromEdges(left, top, right, bottom);
    return GdiObjectAdd(RasterRoundRectRegion(r, r.width() / 2.0, r.height() / 2.0));
}

void SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    if (QRegion* value = GdiObjectGet<QRegion>(region))
        *value = QRegion(RectFromEdges(left, top, right, bottom));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    QRegion* out = GdiObjectGet<QRegion>(dest);
    const QRegion* a = GdiObjectGet<QRegion>(src1);
    const QRegion* b = GdiObjectGet<QRegion>(src2);
    if (!out || !a || (mode != RGN_COPY && !b))
        return RGN_ERROR;
    // Polygons survive copying and unions (an empty region adds none).
    std::optional<RegionShape> shape;
    auto polygonsOf =
        [](HRGN region,
           const QRegion& value) -> std::optional<std::vector<std::pair<QPolygon, Qt::FillRule>>> {
        if (value.isEmpty())
            return std::vector<std::pair<QPolygon, Qt::FillRule>>{};
        if (const RegionShape* known = RegionShapeOf(region, value))
            return known->polygons;
        return std::nullopt;
    };
    if (mode == RGN_COPY || mode == RGN_OR) {
        auto first = polygonsOf(src1, *a);
        using Polygons = std::vector<std::pair<QPolygon, Qt::FillRule>>;
        auto second = mode == RGN_OR ? polygonsOf(src2, *b) : std::optional<Polygons>(Polygons{});
        if (first && second) {
            shape = RegionShape{};
            shape->polygons = *first;
            shape->polygons.insert(shape->polygons.end(), second->begin(), second->end());
        }
    }
    switch (mode) {
    case RGN_AND: *out = *a & *b; break;
    case RGN_OR: *out = *a | *b; break;
    case RGN_XOR: *out = *a ^ *b; break;
    case RGN_DIFF: *out = *a - *b; break;
    case RGN_COPY: *out = *a; break;
    default: return RGN_ERROR;
    }
    if (shape && !shape->polygons.empty() && FineScreens()) {
        shape->pixels = *out;
        Shapes()[dest] = std::move(*shape);
    }
    return RegionKind(*out);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    QRegion* value = GdiObjectGet<QRegion>(region);
    if (!value)
        return RGN_ERROR;
    const RegionShape* shape = RegionShapeOf(region, *value);
    value->translate(dx, dy);
    if (shape) {
        RegionShape& moved = Shapes()[region];
        moved.pixels = *value;
        for (auto& polygon : moved.polygons)
            polygon.first.translate(dx, dy);
    }
    return RegionKind(*value);
}

int GetRgnBox(HRGN region, RECT* box)
{
    const QRegion* value = GdiObjectGet<QRegion>(region);
    if (!value || !box)
        return RGN_ERROR;
    const QRect r = value->boundingRect();
    *box = value->isEmpty() ? RECT{0, 0, 0, 0}
                            : RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return RegionKind(*value);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    const QRegion* value = GdiObjectGet<QRegion>(region);
    return value && value->contains(QPoint(x, y));
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    const QRegion* first = GdiObjectGet<QRegion>(a);
    const QRegion* second = GdiObjectGet<QRegion>(b);
    return first && second && *first == *second;
}

namespace {

bool RegionPaint(HDC hdc, HRGN region, HBRUSH handle, int rop2, int width, int height)
{
    Dc* dc = DcFind(hdc);
    const QRegion* value = GdiObjectGet<QRegion>(region);
    const BrushData* brush = GdiObjectGet<BrushData>(handle);
    if (!dc || !value || !brush)
        return false;
    if (brush->null)
        return true;
    // A frame is what lies within reach of the outside along a row or a column.
    RasterFillRegion(*dc, RegionDevicePixels(*dc, region, *value, width, height),
                     DcResolveColour(*dc, brush->colour), rop2);
    return true;
}

}  // namespace

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush)
{
    return RegionPaint(hdc, region, brush, R2_COPYPEN, 0, 0);
}

BOOL PaintRgn(HDC hdc, HRGN region)
{
    const Dc* dc = DcFind(hdc);
    return dc && RegionPaint(hdc, region, dc->state.brush, dc->state.rop2, 0, 0);
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height)
{
    if (width < 1 || height < 1)
        return FALSE;
    return RegionPaint(hdc, region, brush, R2_COPYPEN, width, height);
}

BOOL InvertRgn(HDC hdc, HRGN region)
{
    Dc* dc = DcFind(hdc);
    const QRegion* value = GdiObjectGet<QRegion>(region);
    if (!dc || !value)
        return FALSE;
    RasterInvertRegion(*dc, RegionDevicePixels(*dc, region, *value, 0, 0));
    return TRUE;
}

QRegion RegionToQt(HRGN region)
{
    const QRegion* value = GdiObjectGet<QRegion>(region);
    return value ? *value : QRegion();
}

bool RegionSetFromQt(HRGN region, const QRegion& value)
{
    QRegion* target = GdiObjectGet<QRegion>(region);
    if (!target)
        return false;
    *target = value;
    return true;
}
