// Painting: the update region of each window, the DCs on its image, and scrolling it.
#include "foundation/win/gdi.h"
#include "foundation/win/gdi_qt.h"
#include "foundation/win/msgloop_qt.h"
#include "foundation/win/window_qt.h"
#include "foundation/win/window_widget_qt.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// Keeps each window's update region and hands out the DCs through which it is painted. The
// invalidating calls add to the region, clipped to the client area; UpdateWindow sends WM_PAINT
// while something waits, and BeginPaint takes the region over and empties it. DCs draw into the
// store image, and EndPaint or ReleaseDC then asks the client widget to show the result. Window
// DCs are listed in openDcs until released, desktop DCs in a list of their own. Sent messages can
// run handlers that destroy windows, so records are looked up again by handle after them.
QRegion ClientRegion(const WindowRecord* w)
{
    return QRegion(QRect(QPoint(0, 0), WindowClientSize(w)));
}

// A RECT's right and bottom lie just outside it, while QRect's corners are inclusive: 0, 0, 10, 10
// becomes corners 0, 0 and 9, 9, still 10 wide.
QRect ToQt(const RECT& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

RECT FromQt(const QRect& r)
{
    if (r.isEmpty())
        return RECT{0, 0, 0, 0};
    return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void Invalidate(HWND hwnd, const QRegion& region, BOOL erase)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return;
    QRegion add = region.intersected(ClientRegion(w));
    if (add.isEmpty())
        return;
    w->update += add;
    // The flag is only ever set here: a later call without erase does not cancel an erase already
    // asked for.
    if (erase)
        w->updateErase = true;
}

void ForgetDc(WindowRecord* w, HDC hdc)
{
    w->openDcs.erase(std::remove(w->openDcs.begin(), w->openDcs.end(), hdc), w->openDcs.end());
}

}  // namespace

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !ps)
        return 0;
    *ps = PAINTSTRUCT{};
    // What is covered now is invalidated again when it comes into view.
    QRegion region = w->update.intersected(WindowVisibleRegion(w));
    bool erase = w->updateErase;
    // Emptied before the store is fetched and WM_ERASEBKGND is sent, so that whatever these
    // invalidate stays waiting for the next paint.
    w->update = QRegion();
    w->updateErase = false;
    HDC hdc = DcCreateOnImage(WindowStoreImage(w), WindowStoreOffset(w), region);
    if (!hdc)
        return 0;
    w->openDcs.push_back(hdc);
    ps->hdc = hdc;
    ps->rcPaint = FromQt(region.boundingRect());
    if (erase && !region.isEmpty()) {
        // A handler that answers 0 has not erased, and fErase then tells the program to do it
        // itself.
        ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, WPARAM(hdc), 0) ? FALSE : TRUE;
        // The erase drew inside the region only.
        if (WindowRecord* again = WindowGet(hwnd)) {
            const QRect bounds = region.boundingRect();
            WindowRefresh(again, &bounds);
        }
    }
    return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!ps || !ps->hdc)
        return;
    if (w) {
        QRect r = ToQt(ps->rcPaint);
        WindowRefresh(w, &r);
        ForgetDc(w, ps->hdc);
    }
    // The DC is released even when the window was destroyed between BeginPaint and here.
    DcRelease(ps->hdc);
}

// The desktop's DC answers the screen's capabilities; drawing on it shows nothing, since
// the program owns no pixels outside its windows.
static std::vector<HDC>& DesktopDcs()
{
    static std::vector<HDC> dcs;
    return dcs;
}

static HDC DesktopDcCreate()
{
    static QImage desktop(1, 1, QImage::Format_RGB32);
    HDC hdc = DcCreateOnImage(&desktop, QPoint(0, 0), QRegion());
    if (hdc)
        DesktopDcs().push_back(hdc);
    return hdc;
}

HDC GetDC(HWND hwnd)
{
    if (hwnd == 0)
        return DesktopDcCreate();
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return 0;
    HDC hdc = DcCreateOnImage(WindowStoreImage(w), WindowStoreOffset(w), WindowVisibleRegion(w));
    if (hdc)
        w->openDcs.push_back(hdc);
    return hdc;
}

int ReleaseDC(HWND hwnd, HDC hdc)
{
    if (hwnd == 0) {
        auto& dcs = DesktopDcs();
        auto it = std::find(dcs.begin(), dcs.end(), hdc);
        // A handle not in the list, such as one released before, gives 0 and never reaches
        // DcRelease.
        if (it == dcs.end())
            return 0;
        dcs.erase(it);
        DcRelease(hdc);
        return 1;
    }
    WindowRecord* w = WindowGet(hwnd);
    if (w && std::find(w->openDcs.begin(), w->openDcs.end(), hdc) != w->openDcs.end()) {
        ForgetDc(w, hdc);
        // The screen shows again what the DC drew: an inverted cell, not the whole window.
        QRect drawn;
        // Asked before DcRelease ends the DC. Without known bounds the whole client is refreshed;
        // with empty bounds nothing is.
        if (!DcDrawnBounds(hdc, &drawn))
            WindowRefresh(w, nullptr);
        else if (!drawn.isEmpty())
            WindowRefresh(w, &drawn);
        DcRelease(hdc);
        return 1;
    }
    return 0;
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return;
    Invalidate(hwnd, rect ? QRegion(ToQt(*rect)) : ClientRegion(w), erase);
}

void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return;
    Invalidate(hwnd, region ? RegionToQt(region) : ClientRegion(w), erase);
}

void ValidateRect(HWND hwnd, const RECT* rect)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return;
    w->update -= rect ? QRegion(ToQt(*rect)) : ClientRegion(w);
    // The erase request lasts as long as any part still waits to be painted.
    if (w->update.isEmpty())
        w->updateErase = false;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    WindowRecord* w = WindowGet(hwnd);
    QRect box = w ? w->update.boundingRect() : QRect();
    if (rect)
        *rect = FromQt(box);
    return !box.isEmpty();
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !RegionSetFromQt(region, w->update))
        return RGN_ERROR;
    if (w->update.isEmpty())
        return NULLREGION;
    return w->update.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void UpdateWindow(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    // A hidden or minimised window gets no message, but its update region is kept.
    if (w && !w->update.isEmpty() && IsWindowVisible(hwnd) && !IsIconic(hwnd))
        SendMessage(hwnd, WM_PAINT, 0, 0);
}

namespace {

void RedrawTree(HWND hwnd, const QRegion* region, UINT flags)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return;
    if (flags & RDW_INVALIDATE)
        Invalidate(hwnd, region ? *region : ClientRegion(w), (flags & RDW_ERASE) != 0);
    // The window paints before its children, and its handler may destroy it, hence the new lookup
    // below.
    if (flags & RDW_UPDATENOW)
        UpdateWindow(hwnd);
    if (!(flags & RDW_ALLCHILDREN) || !(w = WindowGet(hwnd)))
        return;
    // Goes through a copy, since paint handlers may change the list. Children are invalidated
    // whole, whatever region the parent was given, and a hidden child is skipped with all it
    // holds.
    for (HWND c : std::vector<HWND>(w->children))
        if (IsWindowVisible(c))
            RedrawTree(c, nullptr, flags);
}

// A window just shown may not be on the screen yet: it waits for that, then flushes.
void ShowPictureNow(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || WindowIsChild(w) || !w->outer || !w->outer->isVisible())
        return;
    QElapsedTimer waited;
    waited.start();
    // Pumping can destroy the window, so each round looks it up again. The wait ends after about a
    // second even if the window is never exposed.
    while ((w = WindowGet(hwnd)) && w->outer && w->outer->windowHandle() &&
           !w->outer->windowHandle()->isExposed() && waited.elapsed() < 1000) {
        QueuePumpDesktop(false);
        QThread::msleep(2);
    }
    if ((w = WindowGet(hwnd)) && w->outer)
        w->outer->repaint();
}

}  // namespace

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return FALSE;
    QRegion area;
    if (region)
        area = RegionToQt(region);
    else if (rect)
        area = QRegion(ToQt(*rect));
    // A region takes precedence over a rect. Null means the whole client, whereas an empty area
    // invalidates nothing.
    RedrawTree(hwnd, region || rect ? &area : nullptr, flags);
    if (flags & RDW_UPDATENOW)
        ShowPictureNow(hwnd);
    return TRUE;
}

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return;
    QRect client(QPoint(0, 0), WindowClientSize(w));
    QRect area = scroll ? ToQt(*scroll).intersected(client) : client;
    QRect limit = clip ? ToQt(*clip).intersected(client) : client;
    // Only pixels that show move; where the source was covered the window paints again.
    const QRegion visible = WindowVisibleRegion(w);
    // In a fully visible client 100 high, scrolling by dy = -10 takes the pixels to rows -10 to
    // 89, of which 0 to 89 remain; rows 90 to 99 are invalidated below.
    const QRegion moved = (visible & QRegion(area)).translated(dx, dy) & visible & limit;
    QImage* store = moved.isEmpty() ? nullptr : WindowStoreImage(w);
    if (store) {
        const int scale = int(store->devicePixelRatio());
        const QPoint offset = WindowStoreOffset(w);
        const QRect box = moved.boundingRect();
        // Goes back to where the pixels come from, then into store coordinates; the copy
        // multiplies by the scale to get image pixels.
        const QRect from = box.translated(-dx, -dy).translated(offset);
        // Source and target may overlap in the same image, so the pixels are copied out before
        // drawing.
        QImage source = store->copy(QRect(from.topLeft() * scale, from.size() * scale));
        source.setDevicePixelRatio(scale);
        QPainter p(store);
        // The bounding box can include covered parts that must not be overwritten, so drawing is
        // held to the moved region itself.
        p.setClipRegion(moved.translated(offset));
        p.drawImage(box.topLeft() + offset, source);
    }
    // What was waiting to be painted moves with the pixels.
    QRegion waiting = w->update.intersected(area).translated(dx, dy).intersected(limit);
    // The area's old entries are removed before the shifted ones are added: with dy = -10, waiting
    // rows 50 to 59 become 40 to 49.
    w->update = w->update.subtracted(QRegion(area)).united(waiting);
    Invalidate(hwnd, QRegion(area.intersected(limit)).subtracted(moved), TRUE);
    if (!scroll) {
        // WindowSetRect can send WM_MOVE, whose handler may change the children, so a copy is
        // walked and each child is looked up first.
        for (HWND c : std::vector<HWND>(w->children))
            if (WindowRecord* cw = WindowGet(c))
                WindowSetRect(cw, cw->rect.translated(dx, dy));
    }
    // Without a scroll rectangle the children moved too, and the whole window shows anew.
    if ((w = WindowGet(hwnd))) {
        const QRect shown = area.intersected(limit);
        WindowRefresh(w, scroll ? &shown : nullptr);
    }
}
