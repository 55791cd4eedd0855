// Window geometry: the frame around the client area, placing the widgets, and the size and
// move messages that follow a change.
#include "foundation/win/msgloop.h"
#include "foundation/win/sysinfo.h"
#include "foundation/win/window_qt.h"
#include "foundation/win/window_widget_qt.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

// Derives everything that follows from a window record's rect and style: the margins, the client
// size, the widgets' places, the area to paint again, and WM_MOVE and WM_SIZE. WindowSetRect and
// WindowTopLevelGeometryChanged store a new rect and hand over to WindowRelayout, which places the
// widgets, then adjusts the store and update region, and sends messages last, so that handlers
// find the new layout in place. WindowNcMargins is the base of the sizes, origins and coordinate
// conversions alike. sentClientPos and sentClientSize hold what the window was last told, so that
// only real changes are sent.
bool HasCaption(const WindowRecord* w) { return (w->style & WS_CAPTION) == WS_CAPTION; }

int BorderWidth(const WindowRecord* w)
{
    if (w->style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if (HasCaption(w) || (w->style & WS_BORDER))
        return GetSystemMetrics(SM_CXBORDER);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so only a dialog frame without WS_BORDER
    // gets this far.
    if (w->style & WS_DLGFRAME)
        return GetSystemMetrics(SM_CXDLGFRAME);
    return 0;
}

WPARAM SizeKind(const WindowRecord* w)
{
    if (w->style & WS_MINIMIZE)
        return SIZE_MINIMIZED;
    if (w->style & WS_MAXIMIZE)
        return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

}  // namespace

int WindowImageScale(const WindowRecord* w)
{
    const double ratio = w && w->client ? w->client->devicePixelRatioF()
                         : QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->devicePixelRatio()
                             : 1.0;
    // Rounds to a whole number, at least 1: a ratio of 1.25 gives 1, and 1.5 gives 2.
    return std::max(1, int(std::lround(ratio)));
}

namespace {

// A top-level window's store keeps what was painted where it still fits; the rest is
// invalid, all of it when the class asks to be redrawn after a change of width or height.
// A store not made yet is not made here: the first drawing makes it at the size of then.
// A child window has no pixels of its own to keep: it paints whole where it now lies.
void ResizeImage(WindowRecord* w, QSize size)
{
    w->update = w->update.intersected(QRegion(QRect(QPoint(0, 0), size)));
    if (WindowIsChild(w)) {
        WindowStoreFollowLayout(w);
        return;
    }
    const int scale = WindowImageScale(w);
    QSize old = w->storePlaced ? w->storePlace.size() : QSize(0, 0);
    // A change of scale alone goes on, so that an existing image is remade even though no area
    // becomes fresh.
    if (w->storePlaced && old == size && int(w->image.devicePixelRatio()) == scale)
        return;
    w->storePlaced = true;
    w->storePlace = QRect(QPoint(0, 0), size);
    if (!w->image.isNull())
        WindowStoreImage(w);
    UINT cs = w->cls ? w->cls->wc.style : 0;
    // Growing from 300x200 to 400x200 invalidates all of it with CS_HREDRAW, but only the strip
    // from x = 300 without it.
    bool all = ((cs & CS_HREDRAW) && old.width() != size.width()) ||
               ((cs & CS_VREDRAW) && old.height() != size.height());
    QRegion full(QRect(QPoint(0, 0), size));
    QRegion fresh = all ? full : full.subtracted(QRegion(QRect(QPoint(0, 0), old)));
    w->update = w->update.united(fresh);
    if (!fresh.isEmpty())
        w->updateErase = true;
    if (all && w->client)
        w->client->update();
}

void LayoutWidgets(WindowRecord* w)
{
    if (!w->outer)
        return;
    QMargins m = WindowNcMargins(w);
    QSize cs = WindowClientSize(w);
    if (w->menuBar)
        w->menuBar->setGeometry(0, 0, w->rect.width(), GetSystemMetrics(SM_CYMENU));
    if (w->client) {
        w->client->setGeometry(QRect(QPoint(m.left(), m.top()), cs));
        w->client->setVisible(!(w->style & WS_MINIMIZE));
    }
    w->outer->update();
}

}  // namespace

QMargins WindowNcMargins(const WindowRecord* w)
{
    // A minimised child has no frame margins, so its client size equals its whole rect.
    if (w->style & WS_MINIMIZE && WindowIsChild(w))
        return QMargins(0, 0, 0, 0);
    int menu = (!WindowIsChild(w) && w->menuBar) ? GetSystemMetrics(SM_CYMENU) : 0;
    if (!WindowIsChild(w) && HasCaption(w))
        return QMargins(0, menu, 0, 0);  // the desktop draws the rest
    // For a captioned child with a border of 4 and a caption of 20, the margins are 4, 24, 4, 4.
    int b = BorderWidth(w);
    int caption = WindowIsChild(w) && HasCaption(w) ? GetSystemMetrics(SM_CYCAPTION) : 0;
    return QMargins(b, b + caption + menu, b, b);
}

QSize WindowClientSize(const WindowRecord* w)
{
    QMargins m = WindowNcMargins(w);
    // A rect narrower than its borders gives 0, not a negative size: width 6 with two borders of
    // 4.
    return QSize(std::max(0, w->rect.width() - m.left() - m.right()),
                 std::max(0, w->rect.height() - m.top() - m.bottom()));
}

QPoint WindowClientOriginGlobal(const WindowRecord* w)
{
    QMargins m = WindowNcMargins(w);
    QPoint at = w->rect.topLeft() + QPoint(m.left(), m.top());
    if (!WindowIsChild(w))
        return at;
    // A child's rect is relative to its parent's client area, so the origins add up through the
    // ancestors until a top-level window.
    WindowRecord* p = WindowGet(w->parent);
    return p ? WindowClientOriginGlobal(p) + at : at;
}

void WindowSetRect(WindowRecord* w, const QRect& rect)
{
    w->rect = rect;
    if (w->outer)
        w->outer->setGeometry(rect);
    WindowRelayout(w);
}

void WindowRelayout(WindowRecord* w)
{
    LayoutWidgets(w);
    QSize cs = WindowClientSize(w);
    ResizeImage(w, cs);
    // Before creation is done nothing is sent and the sent values stay as they were, so a later
    // relayout still reports them.
    if (!w->created)
        return;
    HWND h = w->handle;
    QMargins m = WindowNcMargins(w);
    QPoint pos = w->rect.topLeft() + QPoint(m.left(), m.top());
    if (pos != w->sentClientPos) {
        // Stored before sending, so that a relayout from inside the handler does not report the
        // same position again.
        w->sentClientPos = pos;
        SendMessage(h, WM_MOVE, 0, MAKELPARAM(WORD(int16_t(pos.x())), WORD(int16_t(pos.y()))));
        // The WM_MOVE handler may destroy the window, so the record is looked up again by its
        // handle.
        w = WindowGet(h);
        if (!w)
            return;
    }
    if (cs != w->sentClientSize) {
        w->sentClientSize = cs;
        SendMessage(h, WM_SIZE, SizeKind(w), MAKELPARAM(WORD(cs.width()), WORD(cs.height())));
    }
}

void WindowTopLevelGeometryChanged(WindowRecord* w)
{
    if (!w->outer || WindowIsChild(w))
        return;
    QRect g = w->outer->geometry();
    // The second test lets through a client size not yet reported although the outer rect is the
    // same.
    if (g == w->rect && WindowClientSize(w) == w->sentClientSize)
        return;
    w->rect = g;
    WindowRelayout(w);
}

void WindowRefresh(WindowRecord* w, const QRect* rect)
{
    if (!w->client)
        return;
    if (rect)
        w->client->update(*rect);
    else
        w->client->update();
}

void GetClientRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return;
    WindowRecord* w = WindowGet(hwnd);
    QSize cs = w ? WindowClientSize(w) : QSize(0, 0);
    *rect = RECT{0, 0, cs.width(), cs.height()};
}

void GetWindowRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return;
    WindowRecord* w = WindowGet(hwnd);
    if (!w) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    // Adds the parent's client origin, not the window's own, which would wrongly include its own
    // margins.
    QPoint at = w->rect.topLeft();
    if (WindowIsChild(w))
        if (WindowRecord* p = WindowGet(w->parent))
            at += WindowClientOriginGlobal(p);
    *rect = RECT{at.x(), at.y(), at.x() + w->rect.width(), at.y() + w->rect.height()};
}

void ClientToScreen(HWND hwnd, POINT* point)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !point)
        return;
    QPoint o = WindowClientOriginGlobal(w);
    point->x += o.x();
    point->y += o.y();
}

void ScreenToClient(HWND hwnd, POINT* point)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w || !point)
        return;
    QPoint o = WindowClientOriginGlobal(w);
    point->x -= o.x();
    point->y -= o.y();
}
