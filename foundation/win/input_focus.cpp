// The keyboard focus and the mouse capture.
#include "foundation/win/input_qt.h"

#include "foundation/win/mdi_qt.h"
#include "foundation/win/msgloop.h"
#include "foundation/win/window_qt.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>

namespace {

// Keeps which window has the focus and which has the mouse capture, as bare handles. A handle may
// outlive its window, so the getters answer 0 for a dead one and the destroyed hooks clear a
// match. SetFocus moves Qt's focus along with this record.
HWND focus = 0;
HWND capture = 0;

void GiveQtFocus(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    if (w && w->client)
        w->client->setFocus(Qt::OtherFocusReason);
}

}  // namespace

HWND SetFocus(HWND hwnd)
{
    HWND old = IsWindow(focus) ? focus : 0;
    if (hwnd && !WindowGet(hwnd))
        return 0;
    if (hwnd == old) {
        GiveQtFocus(hwnd);
        return old;
    }
    // Focus inside an MDI child that is not the active one makes it active first.
    if (HWND child = WindowMdiChildOf(hwnd)) {
        WindowRecord* c = WindowGet(child);
        if (c && MdiActiveChild(c->parent) != child)
            MdiActivate(child, false);
        // Activating the child may already have moved the focus, so the window to notify is read
        // again.
        if (focus != old)
            old = IsWindow(focus) ? focus : 0;
        if (hwnd == old)
            return old;
    }
    focus = hwnd;
    if (old)
        SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    // A WM_KILLFOCUS handler may call SetFocus itself; that later choice stands and hwnd gets no
    // WM_SETFOCUS.
    if (focus != hwnd)
        return old;
    if (hwnd) {
        GiveQtFocus(hwnd);
        SendMessage(hwnd, WM_SETFOCUS, old, 0);
    }
    return old;
}

HWND GetFocus() { return WindowGet(focus) ? focus : 0; }

void FocusWindowDestroyed(HWND hwnd)
{
    if (focus == hwnd)
        focus = 0;
}

HWND SetCapture(HWND hwnd)
{
    HWND old = GetCapture();
    capture = WindowGet(hwnd) ? hwnd : 0;
    return old;
}

void ReleaseCapture() { capture = 0; }

HWND GetCapture() { return WindowGet(capture) ? capture : 0; }

void CaptureWindowDestroyed(HWND hwnd)
{
    if (capture == hwnd)
        capture = 0;
}
