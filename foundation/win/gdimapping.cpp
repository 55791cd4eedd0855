// Mapping modes: logical coordinates to device pixels through the window and viewport
// origins and extents.
#include "foundation/win/gdiinternal.h"

#include <cmath>
#include <cstdlib>

namespace {

// Converts points, lengths and regions between a program's logical units and pixels, using the
// origins, extents and map mode kept in each DC's state. The setters store a value and then run
// DcMappingAdjust, so the conversions read extents that already fit the map mode. There are two
// pixel spaces: LPtoDP and DPtoLP stay in the program's own pixels, while DcToDevice and its
// relatives also multiply by dc.scale to reach the pixels of a finer image. Extents must stay
// nonzero, because they are divisors in both directions.
double ScaleX(const DcState& s) { return double(s.viewportExt.x) / s.windowExt.x; }
double ScaleY(const DcState& s) { return double(s.viewportExt.y) / s.windowExt.y; }

int Round(double v) { return int(std::lround(v)); }

// Packs x into the low word and y into the high word, keeping 16 bits of each: (-1, 2) becomes
// 0x0002FFFF.
DWORD PackPoint(POINT p) { return DWORD(WORD(p.x)) | (DWORD(WORD(p.y)) << 16); }

// Shared body of the four origin and extent setters; the member pointer picks the field. The
// result is the packed value from before the call, or 0 for an unknown DC or a zero extent.
DWORD DcSetPoint(HDC hdc, POINT DcState::*field, int x, int y, bool extent)
{
    Dc* dc = DcFind(hdc);
    if (!dc)
        return 0;
    DcState& s = dc->state;
    const DWORD previous = PackPoint(s.*field);
    if (extent) {
        if (x == 0 || y == 0)
            return 0;
        // Extents mean nothing in MM_TEXT, where a unit is always one pixel.
        if (s.mapMode == MM_TEXT)
            return previous;
    }
    // The requested viewport extent is kept apart from the effective one, since MM_ISOTROPIC
    // shrinks the latter. Adjusting again after a window extent change then starts from the
    // request instead of shrinking an already shrunk value.
    if (field == &DcState::viewportExt)
        s.requestedViewportExt = POINT{x, y};
    else
        s.*field = POINT{x, y};
    DcMappingAdjust(s, DcDeviceDpiX(*dc), DcDeviceDpiY(*dc));
    return previous;
}

DWORD DcGetPoint(HDC hdc, POINT DcState::*field)
{
    const Dc* dc = DcFind(hdc);
    return dc ? PackPoint(dc->state.*field) : 0;
}

}  // namespace

// Derives the effective viewport extent from the requested one. It must run after a change of map
// mode or extent. In MM_TEXT it also overwrites the window and requested extents with 1, so
// earlier extents do not come back when a scaled mode is set later.
void DcMappingAdjust(DcState& s, int dpiX, int dpiY)
{
    if (s.mapMode == MM_TEXT) {
        s.windowExt = POINT{1, 1};
        s.viewportExt = s.requestedViewportExt = POINT{1, 1};
        return;
    }
    s.viewportExt = s.requestedViewportExt;
    if (s.mapMode != MM_ISOTROPIC)
        return;
    // One logical unit must cover the same distance on both axes: take the smaller of the
    // two scales (in inches per unit) and shrink the other axis' viewport extent to it.
    const double inchesX = std::abs(ScaleX(s)) / dpiX;
    const double inchesY = std::abs(ScaleY(s)) / dpiY;
    const double inches = std::min(inchesX, inchesY);
    const int sx = s.viewportExt.x < 0 ? -1 : 1;
    const int sy = s.viewportExt.y < 0 ? -1 : 1;
    if (inchesX > inches)
        s.viewportExt.x = sx * Round(inches * dpiX * std::abs(s.windowExt.x));
    if (inchesY > inches)
        s.viewportExt.y = sy * Round(inches * dpiY * std::abs(s.windowExt.y));
    // Rounding can bring a shrunk extent to 0, which would make the scale 0 and the reverse
    // conversion divide by it; one pixel in the original direction is the least allowed.
    if (s.viewportExt.x == 0)
        s.viewportExt.x = sx;
    if (s.viewportExt.y == 0)
        s.viewportExt.y = sy;
}

namespace {

// Logical coordinates to the program's device pixels (those of one logical pixel each).
QPoint ProgramDevice(const DcState& s, int x, int y)
{
    if (s.mapMode == MM_TEXT)
        return QPoint(x - s.windowOrg.x + s.viewportOrg.x, y - s.windowOrg.y + s.viewportOrg.y);
    // The origin is subtracted before scaling and the other added after it. With window origin 10,
    // viewport origin 5 and scale 2, x = 20 gives 5 + 10 * 2 = 25.
    return QPoint(s.viewportOrg.x + Round((x - s.windowOrg.x) * ScaleX(s)),
                  s.viewportOrg.y + Round((y - s.windowOrg.y) * ScaleY(s)));
}

QPoint ProgramLogical(const DcState& s, int x, int y)
{
    if (s.mapMode == MM_TEXT)
        return QPoint(x - s.viewportOrg.x + s.windowOrg.x, y - s.viewportOrg.y + s.windowOrg.y);
    return QPoint(s.windowOrg.x + Round((x - s.viewportOrg.x) / ScaleX(s)),
                  s.windowOrg.y + Round((y - s.viewportOrg.y) / ScaleY(s)));
}

// Rounds towards minus infinity for a positive d, where plain division would round towards zero.
// With d = 2, both -1 and -2 give -1, so each logical pixel left of zero also owns exactly d image
// pixels.
int FloorDivide(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

}  // namespace

QRegion DcScaleRegion(const QRegion& region, int scale)
{
    if (scale == 1)
        return region;
    QRegion scaled;
    for (const QRect& r : region)
        scaled += QRect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
    return scaled;
}

QPoint DcToDevice(const Dc& dc, int x, int y) { return ProgramDevice(dc.state, x, y) * dc.scale; }

QPoint DcToLogical(const Dc& dc, int x, int y)
{
    if (dc.scale != 1)
        return ProgramLogical(dc.state, FloorDivide(x, dc.scale), FloorDivide(y, dc.scale));
    const DcState& s = dc.state;
    if (s.mapMode == MM_TEXT)
        return QPoint(x - s.viewportOrg.x + s.windowOrg.x, y - s.viewportOrg.y + s.windowOrg.y);
    return QPoint(s.windowOrg.x + Round((x - s.viewportOrg.x) / ScaleX(s)),
                  s.windowOrg.y + Round((y - s.viewportOrg.y) / ScaleY(s)));
}

// Maps two opposite corners and sorts them, because an extent of negative sign mirrors an axis and
// swaps the edges. Right and bottom are exclusive, so the differences are the width and height.
QRect DcRectToDevice(const Dc& dc, int left, int top, int right, int bottom)
{
    const QPoint a = DcToDevice(dc, left, top);
    const QPoint b = DcToDevice(dc, right, bottom);
    const int x0 = std::min(a.x(), b.x());
    const int x1 = std::max(a.x(), b.x());
    const int y0 = std::min(a.y(), b.y());
    const int y1 = std::max(a.y(), b.y());
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

bool DcMappingIsIdentityScale(const Dc& dc)
{
    const DcState& s = dc.state;
    return s.mapMode == MM_TEXT ||
           (s.viewportExt.x == s.windowExt.x && s.viewportExt.y == s.windowExt.y);
}

QRegion DcRegionToDevice(const Dc& dc, const QRegion& logical)
{
    if (DcMappingIsIdentityScale(dc)) {
        // The shift already includes dc.scale, so the region is scaled first and moved afterwards.
        // With scale 2 and viewport origin 5, pixel 3 goes to 6 and then to 16, the same as (3 +
        // 5) * 2.
        const QPoint shift = DcToDevice(dc, 0, 0);
        return DcScaleRegion(logical, dc.scale).translated(shift);
    }
    // Each band's edges map through the same rounding, so neighbouring rectangles stay
    // neighbours without gaps or overlaps.
    QRegion device;
    for (const QRect& r : logical) {
        // QRect's right and bottom are inclusive, hence the + 1 to pass exclusive edges.
        // Rectangles that shrink to nothing are dropped.
        const QRect mapped = DcRectToDevice(dc, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        if (!mapped.isEmpty())
            device += mapped;
    }
    return device;
}

int DcWidthToDevice(const Dc& dc, int width)
{
    // A zero or negative width means the thinnest line, one logical pixel. Wider ones use the x
    // scale and never fall below that: width 1 at scale 0.25 rounds to 0 and is raised to 1 before
    // dc.scale is applied.
    if (width <= 0)
        return dc.scale;
    if (dc.state.mapMode == MM_TEXT)
        return width * dc.scale;
    return std::max(1, Round(width * std::abs(ScaleX(dc.state)))) * dc.scale;
}

int DcHeightToDevice(const Dc& dc, int height)
{
    // Zero stays zero, and otherwise the sign of the height survives whatever the direction of the
    // y axis: -12 at a y scale of 1.5 or -1.5 gives -18 times dc.scale.
    if (dc.state.mapMode == MM_TEXT || height == 0)
        return height * dc.scale;
    const int device = Round(std::abs(height * ScaleY(dc.state)));
    return (height < 0 ? -1 : 1) * std::max(1, device) * dc.scale;
}

int SetMapMode(HDC hdc, int mode)
{
    Dc* dc = DcFind(hdc);
    if (!dc || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC))
        return 0;
    const int previous = dc->state.mapMode;
    dc->state.mapMode = mode;
    DcMappingAdjust(dc->state, DcDeviceDpiX(*dc), DcDeviceDpiY(*dc));
    return previous;
}

int GetMapMode(HDC hdc)
{
    const Dc* dc = DcFind(hdc);
    return dc ? dc->state.mapMode : 0;
}

DWORD SetWindowExt(HDC hdc, int x, int y)
{
    return DcSetPoint(hdc, &DcState::windowExt, x, y, true);
}
DWORD SetViewportExt(HDC hdc, int x, int y)
{
    return DcSetPoint(hdc, &DcState::viewportExt, x, y, true);
}
DWORD SetWindowOrg(HDC hdc, int x, int y)
{
    return DcSetPoint(hdc, &DcState::windowOrg, x, y, false);
}
DWORD SetViewportOrg(HDC hdc, int x, int y)
{
    return DcSetPoint(hdc, &DcState::viewportOrg, x, y, false);
}
DWORD GetViewportExt(HDC hdc) { return DcGetPoint(hdc, &DcState::viewportExt); }

BOOL LPtoDP(HDC hdc, POINT* points, int count)
{
    const Dc* dc = DcFind(hdc);
    if (!dc || !points || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        const QPoint p = ProgramDevice(dc->state, points[i].x, points[i].y);
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count)
{
    const Dc* dc = DcFind(hdc);
    if (!dc || !points || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        const QPoint p = ProgramLogical(dc->state, points[i].x, points[i].y);
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}
