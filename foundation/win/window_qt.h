// Inside the window layer only: the window table and the Qt widgets behind each window.
// Rules:
// - A window record owns two widgets: the outer one is the whole window (frame, caption and
//   menu bar, drawn by the layer for child windows, by the desktop for top-level ones), the
//   client one is the client area. Child windows' outer widgets are children of the parent's
//   client widget, so they are clipped to it.
// - The record's rect is the truth for geometry (parent client coordinates for children,
//   screen coordinates for top-level windows); the widgets follow it. A top-level window that
//   the desktop moves or resizes updates the rect from its widget.
// - A top-level window's image is the backing store of its client area and of every child
//   window inside it (window_store.cpp): a view into the pixels of Qt's backing store of its
//   widget where it can be, else an image of its own that each client widget shows its part
//   of. The caret goes over it. Nothing else draws into the client widget. A child window
//   keeps no pixels of its own: what is covered, hidden or moved is painted again when it
//   shows.
// - Widgets are never deleted while Qt may be inside one of their handlers: a destroyed
//   window's widgets are hidden at once and deleted later, from the queue.
// - Built-in classes (the MDI client, icon titles, and the controls of the dialog half) may
//   put their own Qt widgets into the client widget.
#pragma once

#include "foundation/win/input.h"
#include "foundation/win/msgloop.h"
#include "foundation/win/sysinfo.h"
#include "foundation/win/window.h"
#include "foundation/win/window_widget_qt.h"

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

class QMenuBar;
class QPainter;

struct ClassRecord {
    std::string name;
    WNDCLASS wc{};
    std::string menuName;
};

// Interactive move or size of a child window with a caption, begun by DefWindowProc.
struct NcTracking {
    int hit = HTNOWHERE;
    QPoint startGlobal;
    QRect startRect;
};

struct WindowRecord {
    HWND handle = 0;
    ClassRecord* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    // The minimise and maximise boxes of the style the window was created with: its system
    // menu is made then, so Minimize and Maximize stay available when a window removes the
    // boxes from its style later (a tool window then hides, or ignores the command).
    DWORD systemMenuBoxes = 0;
    std::string title;
    HWND parent = 0;  // WS_CHILD windows only
    HWND owner = 0;
    WORD id = 0;
    HMENU menu = 0;  // a top-level window's menu bar
    HINSTANCE instance = 0;
    std::vector<uint8_t> extra;
    std::map<int, std::pair<uint32_t, uint32_t>> longHigh;  // offset -> (low, high)
    std::vector<std::pair<std::string, LONG>> props;
    std::vector<HWND> children;  // top first
    QRect rect;
    QRect restoreRect;  // the rect before minimising or maximising
    QRect normalRect;   // a top-level window's geometry before the layer maximised it
    QSize sentClientSize{-1, -1};
    QPoint sentClientPos{INT32_MIN, INT32_MIN};
    QPointer<WinOuterWidget> outer;
    QPointer<WinClientWidget> client;
    QPointer<QMenuBar> menuBar;
    // Top-level windows only: the backing store, made at the first drawing. Where it can, it
    // is a view into the pixels of the Qt backing store of the window's widget (imageShared),
    // so that the pixels are kept once; sharedBits is the start of those pixels.
    QImage image;
    bool imageShared = false;
    const uchar* sharedBits = nullptr;
    // Where the client lay in the store when the window last followed its layout, and its
    // outer rect then (parent client coordinates).
    QRect storePlace;
    QRect storeOuter;
    bool storePlaced = false;
    QRegion update;
    bool updateErase = false;
    bool destroying = false;
    bool restoreZoomed = false;  // minimised while maximised: SW_RESTORE maximises again
    bool created = false;        // WM_CREATE has been answered
    NcTracking tracking;
    HWND remoteHandle = 0;      // the window's handle in the other process
    std::vector<HDC> openDcs;   // BeginPaint and GetDC contexts not yet released
    void* classData = nullptr;  // owned by the built-in class (MDI client state)
    void (*freeClassData)(void*) = nullptr;
};

// The table. Windows of the running copy of the program in another process have records
// too (remoteHandle set), reached only through WindowGetRemote.
WindowRecord* WindowAllocate();
void WindowFree(HWND hwnd);
WindowRecord* WindowGet(HWND hwnd);  // null for 0, stale and remote handles
WindowRecord* WindowGetRemote(HWND hwnd);
// Image pixels per logical pixel of the window's backing store: the screen's device pixel
// ratio, as a whole number.
int WindowImageScale(const WindowRecord* w);
std::vector<HWND> WindowAllHandles();  // creation order
ClassRecord* ClassFind(LPCSTR name);
bool ClassNameIs(const WindowRecord* w, LPCSTR name);
QWidget* WindowOuterWidget(HWND hwnd);
bool WindowIsChild(const WindowRecord* w);
bool WindowIsMdiChild(const WindowRecord* w);
HWND WindowMdiChildOf(HWND hwnd);  // the MDI child that holds hwnd (itself too), or 0
HWND WindowTopLevelOf(HWND hwnd);
// Asks the desktop to give its activation (and so the keys) to a top-level window that is
// ours already, after a window of another kind (a message box) took it.
void WindowDesktopActivate(HWND hwnd);

// Geometry.
QMargins WindowNcMargins(const WindowRecord* w);  // outer rect minus client rect
QSize WindowClientSize(const WindowRecord* w);
QPoint WindowClientOriginGlobal(const WindowRecord* w);
// Sets the record's rect and moves the widgets; sends WM_MOVE and WM_SIZE when the client
// moved or changed size.
void WindowSetRect(WindowRecord* w, const QRect& rect);
// After a change of style or state: lays the widgets out again, sends WM_SIZE as needed.
void WindowRelayout(WindowRecord* w);
// The desktop changed a top-level window's geometry.
void WindowTopLevelGeometryChanged(WindowRecord* w);
// Client-area repaint of the widget from the image (rect in client coordinates; null: all).
void WindowRefresh(WindowRecord* w, const QRect* rect = nullptr);

// The backing store (window_store.cpp).
WindowRecord* WindowStoreOwner(WindowRecord* w);  // the top-level window holding the store
QPoint WindowStoreOffset(const WindowRecord* w);  // the client's place in the store
QImage* WindowStoreImage(WindowRecord* w);        // made or resized to the owner's client
// A top-level window was hidden: it keeps no pixels until it shows again, and paints whole.
void WindowStoreDrop(WindowRecord* top);
// The client widget paints its part of the store (client coordinates) with the painter: from
// a store of its own, or, where the store is Qt's own, only when the painter draws elsewhere.
void WindowStorePaint(WindowRecord* w, QPainter& painter, const QRegion& region);
// The part of the client area that shows (client coordinates): empty while hidden.
QRegion WindowVisibleRegion(const WindowRecord* w);
// The whole client area of the window and of everything inside it is to be painted again.
void WindowInvalidateTree(WindowRecord* w);
// The parent's and the siblings' pixels under a child's outer rect are to be painted again.
void WindowExposeInParent(WindowRecord* w, const QRect& outer);
// After a child's client moved or changed size: it paints whole, what it left is exposed.
void WindowStoreFollowLayout(WindowRecord* w);
// Puts a child window on top of its siblings or below them, in the parent's list and on the
// screen; what comes into view is painted.
void WindowStackChild(WindowRecord* w, bool top);

// Non-client area of child windows with a frame or caption.
int WindowNcHitTest(const WindowRecord* w, QPoint outerPoint);
QRect WindowNcButtonRect(const WindowRecord* w, int hit);  // in outer coordinates
void WindowNcTrackMove(WindowRecord* w, QPoint global);
void WindowNcTrackEnd(WindowRecord* w);
// Shows the window's system menu under its system box (or at the given global point).
void WindowShowSystemMenu(HWND hwnd, QPoint global);
bool WindowIsActiveCaption(const WindowRecord* w);

void WindowPaintNonClient(const WindowRecord* w, QPainter& painter);

// A built-in class (registered by the layer itself, not by the program).
BOOL ClassRegisterBuiltin(LPCSTR name, WNDPROC proc, UINT style, HBRUSH background,
                          HCURSOR cursor);
void WindowClassesEnsureBuiltin();  // registers "MDICLIENT" and the icon title class
