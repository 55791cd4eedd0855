// Device contexts: the table, creation on images and painters, memory DCs, saved states,
// colours and modes, clipping and device capabilities.
#include "foundation/win/gdiinternal.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include <cmath>
#include <deque>

namespace {

// Keeps the device contexts behind the HDC handles and answers what they draw on, where and with
// which settings. A Dc enters the table through DcAdd, is looked up again by DcFind when a call
// names its handle, and leaves through DcRelease. A handle is an index into entries, and is listed
// in live for as long as DcFind can find it. Drawing is bounded by the device, the visible region
// and the clip together, and the Dc notes what was touched. The table has no lock, so calls must
// not overlap on several threads.
struct DcTableData {
    std::vector<std::unique_ptr<Dc>> entries{1};  // slot 0 is never used
    std::deque<HDC> freeSlots;  // reused oldest first, once all handles have been given out
    // The handles in use, so that searches through the DCs need not walk the empty slots; DcAdd
    // and DcRelease keep it in step with entries.
    std::vector<HDC> live;
};

DcTableData& DcTable()
{
    static DcTableData table;
    return table;
}

// The state holds handles only. They are stock objects, and for a memory DC the shared default
// bitmap, so a new DC can draw before anything is selected into it.
DcState DcInitialState(DcKind kind)
{
    DcState s;
    s.pen = GetStockObject(BLACK_PEN);
    s.brush = GetStockObject(WHITE_BRUSH);
    s.font = GetStockObject(kind == DcKind::Printer ? DEVICE_DEFAULT_FONT : SYSTEM_FONT);
    s.palette = GetStockObject(DEFAULT_PALETTE);
    if (kind == DcKind::Memory)
        s.bitmap = GdiDefaultBitmap();
    return s;
}

// The clip region is not compared, because SelectClipRgn stores a copy and the region's handle is
// not held by the state.
bool StateUses(const DcState& s, HGDIOBJ object)
{
    return s.pen == object || s.brush == object || s.font == object || s.bitmap == object ||
           s.palette == object;
}

struct ScreenInfo {
    QSize size{1024, 768};
    int dpiX = 96;
    int dpiY = 96;
    double physicalDpiX = 96;
    double physicalDpiY = 96;
};

ScreenInfo Screen()
{
    ScreenInfo info;
    // primaryScreen needs a QGuiApplication. Without one, or without a screen, the defaults of
    // ScreenInfo stand, so capabilities can still be asked for.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return info;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        info.size = screen->geometry().size();
        info.dpiX = int(std::lround(screen->logicalDotsPerInchX()));
        info.dpiY = int(std::lround(screen->logicalDotsPerInchY()));
        info.physicalDpiX = screen->physicalDotsPerInchX();
        info.physicalDpiY = screen->physicalDotsPerInchY();
    }
    return info;
}

// With 96 dpi across and 48 down, x gives 100 * 48 / 96 = 50 and y gives 100: the denser axis has
// the smaller pixels.
int Aspect(double dpiOwn, double dpiX, double dpiY)
{
    // The relative size of a pixel along one axis, the larger axis being 100.
    return int(std::lround(100.0 * std::min(dpiX, dpiY) / dpiOwn));
}

int DcRegionKind(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

// Returns null for 0, for a number never given out and for a freed slot, whose entry is empty
// until DcAdd fills it again. Callers rely on this to refuse stale handles.
Dc* DcFind(HDC hdc)
{
    auto& table = DcTable();
    if (hdc == 0 || hdc >= table.entries.size())
        return nullptr;
    return table.entries[hdc].get();
}

// Returns a copy, so a caller may add or release DCs while it walks the list.
std::vector<HDC> DcAll() { return DcTable().live; }

// Returns 0 when no slot is left, and the Dc is then destroyed along with the parameter.
HDC DcAdd(std::unique_ptr<Dc> dc)
{
    auto& table = DcTable();
    HDC hdc = 0;
    // Handles grow from 1 to 0xFFFE before any slot is reused, so a stale handle stays refused for
    // as long as possible instead of soon naming another DC.
    if (table.entries.size() < 0xFFFF) {
        table.entries.push_back(std::move(dc));
        hdc = HDC(table.entries.size() - 1);
    } else if (!table.freeSlots.empty()) {
        hdc = table.freeSlots.front();
        table.freeSlots.pop_front();
        table.entries[hdc] = std::move(dc);
    }
    if (hdc)
        table.live.push_back(hdc);
    return hdc;
}

// Saved states count as well: RestoreDC would bring their handles back into use, so an object must
// outlive them too.
bool DcObjectInUse(HGDIOBJ object)
{
    for (HDC hdc : DcAll()) {
        const Dc* dc = DcFind(hdc);
        if (StateUses(dc->state, object))
            return true;
        for (const DcState& s : dc->saved)
            if (StateUses(s, object))
                return true;
    }
    return false;
}

// Also finds a bitmap that is held only by a saved state, and so is not what that DC draws on at
// present.
HDC DcHoldingBitmap(HBITMAP bitmap)
{
    for (HDC hdc : DcAll()) {
        const Dc* dc = DcFind(hdc);
        if (dc->state.bitmap == bitmap)
            return hdc;
        for (const DcState& s : dc->saved)
            if (s.bitmap == bitmap)
                return hdc;
    }
    return 0;
}

namespace {

// A memory DC has no image of its own. Its bitmap is looked up at each call, so selecting another
// one redirects drawing at once; null means that the handle no longer names a bitmap.
QImage* DcImageOf(const Dc& dc)
{
    if (dc.kind == DcKind::Memory) {
        BitmapData* bitmap = GdiObjectGet<BitmapData>(dc.state.bitmap);
        return bitmap ? &bitmap->image : nullptr;
    }
    return dc.image;
}

}  // namespace

// Handing out the image without an area gives up tracking: from then on DcDrawnBounds answers
// false for this DC. Use DcTargetImageFor when the touched area is known.
QImage* DcTargetImage(const Dc& dc)
{
    dc.drawnAnywhere = true;
    return DcImageOf(dc);
}

// The area is in device pixels, relative to the DC's origin. Only its bounding box is added, so
// two distant spots also count everything between them as drawn.
QImage* DcTargetImageFor(const Dc& dc, const QRegion& area)
{
    dc.drawn |= area.boundingRect();
    return DcImageOf(dc);
}

QRect DcDeviceBounds(const Dc& dc)
{
    if (dc.painter) {
        const QPaintDevice* device = dc.painter->device();
        return device ? QRect(0, 0, device->width(), device->height()) : QRect();
    }
    const QImage* image = DcImageOf(dc);
    if (!image)
        return QRect();
    // Device (0, 0) is the image pixel at origin, so the image itself starts at minus origin: with
    // origin (100, 50) its top left corner is device pixel (-100, -50).
    return image->rect().translated(dc.kind == DcKind::Memory ? QPoint() : -dc.origin);
}

// The one place where the limits meet: device bounds, visible region and clip, all in device
// pixels. An empty visible region or clip that is set means nothing can be drawn, unlike one that
// is not set.
QRegion DcDrawableRegion(const Dc& dc)
{
    QRegion region(DcDeviceBounds(dc));
    if (dc.hasVisible)
        region &= dc.visible;
    if (dc.state.hasClip)
        region &= dc.state.clip;
    return region;
}

int DcDeviceDpiX(const Dc& dc)
{
    if (dc.painter && dc.painter->device())
        return dc.painter->device()->logicalDpiX();
    return Screen().dpiX;
}

int DcDeviceDpiY(const Dc& dc)
{
    if (dc.painter && dc.painter->device())
        return dc.painter->device()->logicalDpiY();
    return Screen().dpiY;
}

bool DcIsMonochrome(const Dc& dc)
{
    if (dc.kind != DcKind::Memory)
        return false;
    const BitmapData* bitmap = GdiObjectGet<BitmapData>(dc.state.bitmap);
    return bitmap && bitmap->mono;
}

// Calls draw with a painter whose units are device pixels and whose clip is the drawable region.
// With nothing drawable, draw is not called and the DC is not marked as drawn on.
void DcWithPainter(Dc& dc, const std::function<void(QPainter&)>& draw)
{
    const QRegion drawable = DcDrawableRegion(dc);
    if (drawable.isEmpty())
        return;
    if (dc.painter) {
        // The painter belongs to the DC's creator, so its transform, clip and hints are put back
        // after the call, along with whatever draw changes.
        dc.painter->save();
        dc.painter->resetTransform();
        dc.painter->setClipRegion(drawable);
        dc.painter->setRenderHint(QPainter::Antialiasing, false);
        draw(*dc.painter);
        dc.painter->restore();
        return;
    }
    QImage* image = DcTargetImage(dc);
    if (!image || image->isNull())
        return;
    QPainter painter(image);
    // Qt scales a painter by the image's device pixel ratio; this cancels it. It must come before
    // the translation, as origin is already in image pixels: at ratio 2 an origin of 40 would
    // otherwise land at pixel 80.
    painter.scale(1 / image->devicePixelRatio(), 1 / image->devicePixelRatio());  // pixels
    if (dc.kind != DcKind::Memory)
        painter.translate(dc.origin);
    // The clip region is read through the current transform, so it is set after the scale and the
    // translation.
    painter.setClipRegion(drawable);
    painter.setRenderHint(QPainter::Antialiasing, false);
    draw(painter);
}

HDC DcCreateOnImage(QImage* image, QPoint origin, const QRegion& visible)
{
    if (!image)
        return 0;
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Screen;
    dc->image = image;
    dc->scale = std::max(1, int(std::lround(image->devicePixelRatio())));
    // Origin and visible region arrive in logical pixels and are stored in image pixels: at ratio
    // 2, origin (10, 20) becomes (20, 40).
    dc->origin = origin * dc->scale;
    dc->hasVisible = true;
    dc->visible = DcScaleRegion(visible, dc->scale);
    dc->state = DcInitialState(DcKind::Screen);
    return DcAdd(std::move(dc));
}

HDC DcCreateOnPainter(QPainter* painter, DcKind kind)
{
    // A memory DC is refused here because it finds its image through its selected bitmap, not
    // through a painter.
    if (!painter || !painter->isActive() || kind == DcKind::Memory)
        return 0;
    auto dc = std::make_unique<Dc>();
    dc->kind = kind;
    dc->painter = painter;
    dc->state = DcInitialState(kind);
    return DcAdd(std::move(dc));
}

BOOL DcRelease(HDC hdc)
{
    if (!DcFind(hdc))
        return FALSE;
    auto& table = DcTable();
    // The Dc leaves the table before its hook runs, so a hook that uses the handle finds nothing
    // and cannot release it twice. The local pointer keeps the Dc, and with it the hook, alive
    // until the return.
    std::unique_ptr<Dc> dc = std::move(table.entries[hdc]);
    table.freeSlots.push_back(hdc);
    std::erase(table.live, hdc);
    if (dc->releaseHook)
        dc->releaseHook();
    return TRUE;
}

void DcSetReleaseHook(HDC hdc, std::function<void()> hook)
{
    if (Dc* dc = DcFind(hdc))
        dc->releaseHook = std::move(hook);
}

QRegion DcVisibleRegion(HDC hdc)
{
    const Dc* dc = DcFind(hdc);
    if (!dc)
        return QRegion();
    return dc->hasVisible ? dc->visible : QRegion(DcDeviceBounds(*dc));
}

bool DcDrawnBounds(HDC hdc, QRect* logical)
{
    const Dc* dc = DcFind(hdc);
    if (!dc || dc->drawnAnywhere)
        return false;
    // The right and bottom of a QRect are its last pixels, so both ends are divided alike: at
    // scale 2, pixels 3 to 8 give logical pixels 1 to 4, with half-covered ones included.
    const QRect& r = dc->drawn;
    const int s = dc->scale;
    *logical = r.isEmpty() ? QRect()
                           : QRect(QPoint(r.left() / s, r.top() / s),
                                   QPoint(r.right() / s, r.bottom() / s));
    return true;
}

// Counts as drawing anywhere, even if the caller only reads the pixels, since the image is handed
// out whole.
QImage* DcImage(HDC hdc)
{
    const Dc* dc = DcFind(hdc);
    return dc ? DcTargetImage(*dc) : nullptr;
}

int DcImageScale(HDC hdc)
{
    const Dc* dc = DcFind(hdc);
    return dc ? dc->scale : 1;
}

QPoint DcImageOrigin(HDC hdc)
{
    const Dc* dc = DcFind(hdc);
    return dc && dc->kind == DcKind::Screen ? dc->origin : QPoint();
}

// The given DC is only checked to exist; none of its state or bitmap is taken over. 0 is accepted
// as well.
HDC CreateCompatibleDC(HDC hdc)
{
    if (hdc != 0 && !DcFind(hdc))
        return 0;
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Memory;
    dc->state = DcInitialState(DcKind::Memory);
    return DcAdd(std::move(dc));
}

BOOL DeleteDC(HDC hdc) { return DcRelease(hdc); }

int SaveDC(HDC hdc)
{
    Dc* dc = DcFind(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDC)
{
    Dc* dc = DcFind(hdc);
    if (!dc || dc->saved.empty())
        return FALSE;
    const int depth = savedDC == -1 ? int(dc->saved.size()) : savedDC;
    if (depth < 1 || depth > int(dc->saved.size()))
        return FALSE;
    // Restoring a depth also drops the states saved after it: with three saved, depth 2 brings
    // back saved[1] and leaves one on the stack.
    dc->state = dc->saved[depth - 1];
    dc->saved.resize(depth - 1);
    return TRUE;
}

namespace {

// Shared body of the setters: the field pointer picks the member of the state, and failure is
// returned for an unknown handle. Values are stored unchecked, so setters with a limited range
// test it first.
template <typename T>
T DcSwap(HDC hdc, T DcState::*field, T value, T failure)
{
    Dc* dc = DcFind(hdc);
    if (!dc)
        return failure;
    T previous = dc->state.*field;
    dc->state.*field = value;
    return previous;
}

template <typename T>
T DcRead(HDC hdc, T DcState::*field, T failure)
{
    const Dc* dc = DcFind(hdc);
    return dc ? dc->state.*field : failure;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF c)
{
    return DcSwap(hdc, &DcState::textColour, c, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc) { return DcRead(hdc, &DcState::textColour, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF c)
{
    return DcSwap(hdc, &DcState::bkColour, c, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc) { return DcRead(hdc, &DcState::bkColour, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return DcSwap(hdc, &DcState::bkMode, mode, 0);
}
int GetBkMode(HDC hdc) { return DcRead(hdc, &DcState::bkMode, 0); }

int SetROP2(HDC hdc, int mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return DcSwap(hdc, &DcState::rop2, mode, 0);
}

UINT SetTextAlign(HDC hdc, UINT align) { return DcSwap(hdc, &DcState::textAlign, align, 0u); }

int GetDeviceCaps(HDC hdc, int index)
{
    const Dc* dc = DcFind(hdc);
    if (!dc)
        return 0;
    const bool printer = dc->kind == DcKind::Printer;
    const bool mono = DcIsMonochrome(*dc);
    const ScreenInfo screen = Screen();
    QSize size = screen.size;
    double physicalX = screen.physicalDpiX;
    double physicalY = screen.physicalDpiY;
    // A painter DC takes its size and physical resolution from the painter's device. Other DCs,
    // memory DCs included, report the screen and not the size of their bitmap.
    if (dc->painter) {
        size = DcDeviceBounds(*dc).size();
        physicalX = dc->painter->device()->physicalDpiX();
        physicalY = dc->painter->device()->physicalDpiY();
    }
    const int dpiX = DcDeviceDpiX(*dc);
    const int dpiY = DcDeviceDpiY(*dc);
    switch (index) {
    case DRIVERVERSION: return 0x300;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Pixels to millimetres at 25.4 per inch: 1920 pixels at 96 dpi give 508. The lower bound of 1
    // keeps a device that reports no resolution from causing a division by zero.
    case HORZSIZE: return int(std::lround(size.width() * 25.4 / std::max(1.0, physicalX)));
    case VERTSIZE: return int(std::lround(size.height() * 25.4 / std::max(1.0, physicalY)));
    case HORZRES: return size.width();
    case VERTRES: return size.height();
    case BITSPIXEL: return mono ? 1 : 24;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return mono ? 2 : -1;  // true colour: too many to count
    case ASPECTX: return Aspect(dpiX, dpiX, dpiY);
    case ASPECTY: return Aspect(dpiY, dpiX, dpiY);
    case ASPECTXY: {
        const double x = Aspect(dpiX, dpiX, dpiY);
        const double y = Aspect(dpiY, dpiX, dpiY);
        return int(std::lround(std::sqrt(x * x + y * y)));
    }
    case LOGPIXELSX: return dpiX;
    case LOGPIXELSY: return dpiY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return mono ? 1 : 24;
    // RC_PALETTE is left out, in keeping with the palette size of 0 reported above.
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT;
    default: return 0;
    }
}

// Region 0 removes the clip, while an invalid handle leaves the old one in place. The answer
// describes what can really be drawn on, so a simple clip may still give COMPLEXREGION or
// NULLREGION.
int SelectClipRgn(HDC hdc, HRGN region)
{
    Dc* dc = DcFind(hdc);
    if (!dc)
        return RGN_ERROR;
    if (region == 0) {
        dc->state.hasClip = false;
        dc->state.clip = QRegion();
    } else {
        const QRegion* value = GdiObjectGet<QRegion>(region);
        if (!value)
            return RGN_ERROR;
        dc->state.hasClip = true;
        dc->state.clip = *value;
    }
    return DcRegionKind(DcDrawableRegion(*dc));
}

namespace {

int DcClipRect(HDC hdc, int left, int top, int right, int bottom, bool intersect)
{
    Dc* dc = DcFind(hdc);
    if (!dc)
        return RGN_ERROR;
    const QRegion rect(DcRectToDevice(*dc, left, top, right, bottom));
    // Without a clip the whole device is the starting point, since there must be a region to cut
    // from.
    QRegion current = dc->state.hasClip ? dc->state.clip : QRegion(DcDeviceBounds(*dc));
    dc->state.clip = intersect ? current & rect : current - rect;
    dc->state.hasClip = true;
    return DcRegionKind(DcDrawableRegion(*dc));
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return DcClipRect(hdc, left, top, right, bottom, true);
}

int GetClipBox(HDC hdc, RECT* box)
{
    const Dc* dc = DcFind(hdc);
    if (!dc || !box)
        return RGN_ERROR;
    const QRegion drawable = DcDrawableRegion(*dc);
    const QRect r = drawable.boundingRect();
    if (drawable.isEmpty()) {
        *box = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    const QPoint a = DcToLogical(*dc, r.left(), r.top());
    // Qt's right and bottom are the last pixels inside, a RECT's lie just outside, hence the 1:
    // pixels 0 to 9 end at 10. It is added before the mapping because it is a device pixel; the
    // minimum and maximum then keep the box upright when the mapping flips an axis.
    const QPoint b = DcToLogical(*dc, r.right() + 1, r.bottom() + 1);
    *box = RECT{std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                std::max(a.y(), b.y())};
    return DcRegionKind(drawable);
}
