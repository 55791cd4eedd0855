// Creating and destroying windows, the default window procedure, and the calls that change a
// window's visibility, geometry, state, text and relations.
#include "foundation/utf8.h"
#include "foundation/win/gdi.h"
#include "foundation/win/gdi_qt.h"
#include "foundation/win/input_qt.h"
#include "foundation/win/mdi_qt.h"
#include "foundation/win/menu_qt.h"
#include "foundation/win/msgloop_qt.h"
#include "foundation/win/instance_qt.h"
#include "foundation/win/sysinfo.h"
#include "foundation/win/window_qt.h"
#include "foundation/win/window_widget_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace {

// The active top-level window, or 0. ActivateTopLevel sets it and DestroyTree clears it; the
// desktop's own idea of the active window may differ for a while.
HWND activeTopLevel = 0;

// The offscreen platform has no stacking to change and says so on every call.
void RaiseTopLevel(QWidget* widget)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        widget->raise();
}
int defaultPlacement = 0;

WindowRecord* Parent(const WindowRecord* w) { return WindowGet(w->parent); }

void LinkToParent(WindowRecord* w)
{
    // The newest child goes to the front of the list, the end that GetWindow gives as GW_CHILD and
    // GW_HWNDFIRST.
    if (WindowRecord* p = Parent(w))
        p->children.insert(p->children.begin(), w->handle);
}

void UnlinkFromParent(WindowRecord* w)
{
    if (WindowRecord* p = Parent(w))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), w->handle),
                          p->children.end());
}

QRect DefaultTopLevelRect(int x, int y, int width, int height)
{
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (x == CW_USEDEFAULT) {
        // Windows placed by default step down in a cascade of eight: the first is 32 pixels in
        // from the corner, the second 56, the eighth 200, and the ninth starts again at 32.
        int step = 24 * (defaultPlacement++ % 8);
        x = screen.left() + 32 + step;
        y = screen.top() + 32 + step;
    }
    // A default width decides the height as well, whatever height was passed, just as a default x
    // decides y above. On a free area of 1600 x 1200 the window gets 1200 x 900.
    if (width == CW_USEDEFAULT) {
        width = screen.width() * 3 / 4;
        height = screen.height() * 3 / 4;
    }
    return QRect(x, y, std::max(width, 1), std::max(height, 1));
}

// Builds the two widgets of a window: the outer one for the whole of it and the client one inside.
// A child's outer widget sits in its parent's client widget, so the parent must exist, which
// CreateWindowEx checks beforehand; class, style, title, owner and menu must be in the record by
// now too.
void MakeWidgets(WindowRecord* w)
{
    QWidget* parentWidget = nullptr;
    Qt::WindowFlags flags;
    if (WindowIsChild(w)) {
        parentWidget = Parent(w)->client;
    } else {
        flags = Qt::Window;
        // The whole mask is compared, so a style with just some of its bits counts as having no
        // caption.
        if ((w->style & WS_CAPTION) != WS_CAPTION)
            flags |= Qt::FramelessWindowHint;
        if (w->owner)
            flags = (flags & ~Qt::Window) | Qt::Dialog;
    }
    w->outer = new WinOuterWidget(w->handle, parentWidget, flags);
    w->client = new WinClientWidget(w->handle, w->outer);
    if (!WindowIsChild(w)) {
        w->outer->setWindowTitle(QString::fromUtf8(w->title.c_str()));
        if (w->cls->wc.hIcon)
            w->outer->setWindowIcon(QIcon(IconPixmap(w->cls->wc.hIcon, 32)));
        if (WindowRecord* owner = WindowGet(w->owner)) {
            // Asking for winId makes Qt create the native window; before that windowHandle() is
            // null, and the owner could not be set as transient parent. The same goes for the
            // owner two lines on.
            w->outer->winId();
            if (owner->outer) {
                owner->outer->winId();
                w->outer->windowHandle()->setTransientParent(owner->outer->windowHandle());
            }
        }
        if (w->menu)
            MenuAttachToWindow(w);
    }
    if (WindowIsMdiChild(w) && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // On X each document and tool window is a window of the display too, named by its
        // title, so the desktop's tools (and the end-to-end runs) see it as the user does.
        w->outer->setAttribute(Qt::WA_NativeWindow);
        w->outer->winId();
        w->outer->windowHandle()->setTitle(QString::fromUtf8(w->title.c_str()));
    }
    if (w->cls->wc.hCursor)
        w->client->setCursor(CursorToQt(w->cls->wc.hCursor));
    if (w->style & WS_DISABLED)
        w->outer->setEnabled(false);
}

bool SameString(const std::string& a, LPCSTR b) { return b && a == b; }

// Messages to the windows of a subtree, parents first, as the subtree goes.
void DestroyTree(HWND hwnd)
{
    // Every message sent below may run code that destroys windows and frees this record, so the
    // record is looked up again after a send instead of keeping the old pointer.
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return;
    // Marked before anything is sent: DestroyWindow refuses a marked window, so a procedure
    // calling it again from WM_DESTROY does not start a second round, and FindWindow and the
    // enumerations pass the window over.
    w->destroying = true;
    // Owned windows are no children and would be missed by the walk below, so they are destroyed
    // here, before their owner hears of its own end.
    for (HWND h : WindowAllHandles())
        if (WindowRecord* o = WindowGet(h); o && o->owner == hwnd && !o->destroying)
            DestroyWindow(h);
    if (WindowIsMdiChild(w))
        MdiBeforeChildDestroyed(hwnd);
    // Noted while the record exists; it is needed after WindowFree.
    HWND client = WindowIsMdiChild(w) ? w->parent : 0;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if (!(w = WindowGet(hwnd)))
        return;
    // A copy, since each child takes itself out of the parent's list as it goes.
    std::vector<HWND> children = w->children;
    for (HWND c : children)
        if (WindowRecord* cw = WindowGet(c); cw && !cw->destroying)
            DestroyTree(c);
        else if (cw && cw->destroying)
            DestroyTree(c);
    if (!(w = WindowGet(hwnd)))
        return;
    // Comes after the children are gone. For a parent P with a child C the order is WM_DESTROY to
    // P, WM_DESTROY to C, WM_NCDESTROY to C, WM_NCDESTROY to P.
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    if (!(w = WindowGet(hwnd)))
        return;
    // Focus, capture, caret, timers and queue let go of the handle while the record can still be
    // looked up; afterwards no message may reach the window.
    FocusWindowDestroyed(hwnd);
    CaptureWindowDestroyed(hwnd);
    CaretWindowDestroyed(hwnd);
    TimerWindowDestroyed(hwnd);
    QueueForgetWindow(hwnd);
    for (HDC dc : w->openDcs)
        DcRelease(dc);
    if (activeTopLevel == hwnd)
        activeTopLevel = 0;
    UnlinkFromParent(w);
    MenuDetachFromWindow(w);
    if (w->outer) {
        // Hidden at once but deleted later, because the destruction may have begun in an event
        // handler of this very widget.
        w->outer->hide();
        QueueDeleteLater(w->outer);
    }
    WindowFree(hwnd);
    // Told last, when the child is already out of the client's list and its handle is dead.
    if (client)
        MdiAfterChildDestroyed(client);
}

}  // namespace

BOOL IsWindow(HWND hwnd)
{
    // Windows with a record here are answered directly; for other handles a remote window, if one
    // is known, is asked.
    if (WindowGet(hwnd))
        return TRUE;
    return WindowGetRemote(hwnd) ? RemoteQuery(hwnd, "ISWINDOW") != 0 : FALSE;
}

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param)
{
    return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menuOrId,
                          instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    void* param)
{
    // The order below matters: record, widgets, link to the parent, rectangle, then WM_NCCREATE
    // and WM_CREATE, and the showing last. The window is thus complete enough to be used from its
    // own WM_CREATE, and a procedure that refuses leaves nothing on the screen.
    WindowClassesEnsureBuiltin();
    ClassRecord* cls = ClassFind(className);
    if (!cls)
        return 0;
    WindowRecord* parentRecord = WindowGet(parent);
    if ((style & WS_CHILD) && !parentRecord)
        return 0;
    WindowRecord* w = WindowAllocate();
    if (!w)
        return 0;
    HWND hwnd = w->handle;
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    // The visible, minimised and maximised bits are left out here and come in through ShowWindow
    // at the end. Were WS_VISIBLE set already, ShowWindow would see no change for a child and
    // return before showing its widget.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->systemMenuBoxes = style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    w->exStyle = exStyle;
    w->title = title ? title : "";
    w->instance = instance;
    w->extra.assign(size_t(cls->wc.cbWndExtra), 0);
    // The same argument is a number for a child and a menu for other windows.
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = menuOrId;
    } else {
        // An owner is a top-level window: when a child is passed as parent, the top-level window
        // holding it is taken.
        w->owner = parent ? WindowTopLevelOf(parent) : 0;
        w->menu = menuOrId;
        // A menu passed by the caller wins over the one named by the class.
        if (!w->menu && cls->wc.lpszMenuName)
            w->menu = LoadMenu(instance, cls->wc.lpszMenuName);
    }
    MakeWidgets(w);
    QRect rect;
    if (style & WS_CHILD) {
        rect = QRect(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                     width == CW_USEDEFAULT ? 0 : std::max(width, 0),
                     height == CW_USEDEFAULT ? 0 : std::max(height, 0));
    } else {
        rect = DefaultTopLevelRect(x, y, width, height);
    }
    // Linked before any message is sent, so the window's procedure finds it among its parent's
    // children already.
    LinkToParent(w);
    WindowSetRect(w, rect);
    // The whole client area starts out as due for painting, background included.
    w->update = QRegion(QRect(QPoint(0, 0), WindowClientSize(w)));
    w->updateErase = true;

    // Filled by position, height before width and y before x. The rectangle is the one worked out
    // above, so the procedure sees real numbers where the caller passed CW_USEDEFAULT.
    CREATESTRUCT cs{param,    instance, menuOrId, parent, rect.height(), rect.width(),
                    rect.y(), rect.x(), style,    title,  className,     exStyle};
    // A zero answer calls the creation off. DefWindowProc answers TRUE, so a procedure that passes
    // the message on is not affected.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, LPARAM(&cs))) {
        DestroyWindow(hwnd);
        return 0;
    }
    // The window may have destroyed itself during WM_NCCREATE; then DestroyWindow finds no record
    // and does nothing. An answer of -1 to WM_CREATE calls the creation off as well.
    if (!IsWindow(hwnd) || SendMessage(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (!(w = WindowGet(hwnd)))
        return 0;
    w->created = true;
    WindowRelayout(w);
    if (!IsWindow(hwnd))
        return 0;
    // Minimised wins over maximised when both are asked for. A plain child is shown without
    // activation, and an MDI child with just WS_VISIBLE is not shown from here.
    if (style & WS_MINIMIZE)
        ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINNOACTIVE : SW_MINIMIZE);
    else if (style & WS_MAXIMIZE)
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if ((style & WS_VISIBLE) && !WindowIsMdiChild(WindowGet(hwnd)))
        ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    // Showing sends messages too, so the handle is checked once more before it is handed out.
    return IsWindow(hwnd) ? hwnd : 0;
}

BOOL DestroyWindow(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    // FALSE also for a window whose destruction is under way, which is what stops recursion from
    // WM_DESTROY.
    if (!w || w->destroying)
        return FALSE;
    if (w->style & WS_VISIBLE && !WindowIsChild(w))
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (w->outer && !WindowIsChild(w))
        w->outer->hide();
    DestroyTree(hwnd);
    return TRUE;
}

// ---- The default procedure ---------------------------------------------------------------

namespace {

bool altAlone = false;  // Alt went down and nothing else since

LRESULT DefSysCommand(HWND hwnd, WPARAM command, LPARAM lParam)
{
    // The mask takes off the low bits of wParam, which do not belong to the command.
    switch (command & SC_MASK) {
    // Goes through WM_CLOSE rather than DestroyWindow, so the window's procedure can ask the user
    // or refuse.
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    // lParam carries the letter typed with Alt, or 0 when the menu bar is entered by Alt alone or
    // F10.
    case SC_KEYMENU: MenuOpenFromKeyboard(WindowTopLevelOf(hwnd), char(lParam)); return 0;
    default: return 0;
    }
}

LRESULT DefNonClientButton(HWND hwnd, int hit, LPARAM lParam)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return 0;
    // The halves are signed: on a screen left of the main one a low word of 0xFFF6 means -10, not
    // 65526.
    QPoint global(int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
    switch (hit) {
    case HTSYSMENU: {
        QRect b = WindowNcButtonRect(w, HTSYSMENU);
        // The menu hangs from the lower left corner of the box; without a widget it opens where
        // the click was.
        QPoint at = w->outer ? w->outer->mapToGlobal(b.bottomLeft()) : global;
        WindowShowSystemMenu(hwnd, at);
        return 0;
    }
    // The buttons go through WM_SYSCOMMAND, so a window may do otherwise (a tool window hides).
    case HTMINBUTTON: return SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
    case HTMAXBUTTON:
        return SendMessage(hwnd, WM_SYSCOMMAND,
                           (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
    // Posted, unlike the other buttons, so the handling of this press is over before the window
    // can be destroyed.
    case HTCLOSE: PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam); return 0;
    case HTCAPTION:
        // A maximised window cannot be dragged by its caption; otherwise the caption is handled
        // like the borders.
        if (w->style & WS_MAXIMIZE)
            return 0;
        [[fallthrough]];
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTBOTTOM:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // The press was noted with its position; the moves that follow move or size.
        if (InputLiveKeys()[VK_LBUTTON] & 0x80)
            w->tracking.hit = hit;
        return 0;
    default: return 0;
    }
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return 0;
    switch (message) {
    // Needed for creation to go on: CreateWindowEx gives up on 0.
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair marks the area as painted; without it WM_PAINT would keep
        // coming back.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls->wc.hbrBackground;
        // 0 tells the sender that the background was not erased, as the class has no brush for it.
        if (!brush)
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(HDC(wParam), &r, brush);
        return 1;
    }
    case WM_SETTEXT:
        w->title = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // A top-level window shows what MdiFrameTitle makes of its title, which may differ from
        // the stored text that WM_GETTEXT returns. A child has a desktop title just when it has a
        // native window of its own.
        if (w->outer && !WindowIsChild(w))
            w->outer->setWindowTitle(QString::fromUtf8(MdiFrameTitle(hwnd).c_str()));
        if (w->outer && w->outer->windowHandle() && WindowIsChild(w))
            w->outer->windowHandle()->setTitle(QString::fromUtf8(w->title.c_str()));
        if (w->outer)
            w->outer->update();
        // Comes after the new title is stored, so the MDI side reads the new text.
        MdiChildChanged(hwnd);
        return TRUE;
    case WM_GETTEXT: {
        if (!lParam || wParam == 0)
            return 0;
        auto* out = reinterpret_cast<char*>(lParam);
        // wParam counts the closing zero: a buffer of 10 holds at most 9 bytes of text.
        const size_t n = Utf8FitLength(w->title.data(), w->title.size(), size_t(wParam) - 1);
        std::memcpy(out, w->title.data(), n);
        out[n] = 0;
        return LRESULT(n);
    }
    // Counted in bytes, without the closing zero.
    case WM_GETTEXTLENGTH: return LRESULT(w->title.size());
    case WM_SYSCOMMAND: return DefSysCommand(hwnd, wParam, lParam);
    case WM_NCLBUTTONDOWN: return DefNonClientButton(hwnd, int(wParam), lParam);
    case WM_NCLBUTTONDBLCLK:
        // Turns maximised into restored and back, but just for a window with a maximise box.
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            return SendMessage(hwnd, WM_SYSCOMMAND,
                               (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        if (wParam == HTSYSMENU)
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_ACTIVATE:
        // Brings the focus into the window unless it is somewhere inside already, so a control
        // keeps the focus it has. A minimised window does not take it.
        if (wParam != WA_INACTIVE && !(w->style & WS_MINIMIZE)) {
            HWND f = GetFocus();
            if (!f || WindowTopLevelOf(f) != hwnd)
                SetFocus(hwnd);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        // A child lets its parent decide first.
        if (WindowIsChild(w) && WindowGet(w->parent))
            if (LRESULT answer = SendMessage(w->parent, message, wParam, lParam))
                return answer;
        return MA_ACTIVATE;
    case WM_SYSKEYDOWN:
        // True for the Alt key itself, false for another key pressed with it. Alt down, F down,
        // Alt up thus ends with false and the release opens no menu, while Alt down and up alone
        // does.
        altAlone = wParam == VK_MENU;
        if (wParam == VK_F4 && (lParam & KF_ALTDOWN) && !WindowIsChild(w))
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == VK_F10)
            SendMessage(WindowTopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_KEYDOWN: altAlone = false; return 0;
    case WM_SYSKEYUP:
        // The menu bar is entered on the release, since at the press it is not yet known whether
        // another key follows.
        if (wParam == VK_MENU && altAlone)
            SendMessage(WindowTopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        altAlone = false;
        return 0;
    case WM_SYSCHAR:
        // Alt with a character opens the menu by that letter; it travels in lParam through
        // WM_SYSCOMMAND to DefSysCommand.
        altAlone = false;
        if (!(WindowIsChild(w) && !WindowGet(WindowTopLevelOf(hwnd))))
            SendMessage(WindowTopLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(BYTE(wParam)));
        return 0;
    case WM_SETCURSOR:
        // The class cursor is for the client area; over the frame the answer is FALSE and the
        // cursor is left alone.
        if (w->cls->wc.hCursor && LOWORD(lParam) == HTCLIENT) {
            SetCursor(w->cls->wc.hCursor);
            return TRUE;
        }
        return FALSE;
    default: return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// ---- State ---------------------------------------------------------------------------------

BOOL IsWindowVisible(HWND hwnd)
{
    if (WindowGetRemote(hwnd))
        return RemoteQuery(hwnd, "ISVISIBLE") != 0;
    // Walks up from the window to its top-level window, and one hidden link is enough for FALSE: a
    // child with WS_VISIBLE in a hidden parent is not visible. Owners are not part of the walk.
    for (WindowRecord* w = WindowGet(hwnd); w; w = WindowIsChild(w) ? Parent(w) : nullptr)
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return WindowGet(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    // Looks at the window's own bit; a child of a disabled parent still counts as enabled here.
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd)
{
    if (WindowGetRemote(hwnd))
        return RemoteQuery(hwnd, "ISICONIC") != 0;
    WindowRecord* w = WindowGet(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd)
{
    if (WindowGetRemote(hwnd))
        return RemoteQuery(hwnd, "ISZOOMED") != 0;
    WindowRecord* w = WindowGet(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    // Stops at the first window that is no child, so owned windows do not count, and a window is
    // not its own child.
    while (w && WindowIsChild(w)) {
        if (w->parent == parent)
            return TRUE;
        w = Parent(w);
    }
    return FALSE;
}

namespace {

// A window about to be maximised takes the place the desktop will give it now, so that it
// is laid out and painted once at that size rather than first at its old one; the desktop's
// answer corrects it where it differs. Its normal geometry is kept for a later restore.
void TakeMaximisedPlace(WindowRecord* w)
{
    QScreen* screen = w->outer->screen();
    // Already maximised: going on would put the maximised place over the saved normal geometry.
    if (!screen || w->outer->isMaximized())
        return;
    w->normalRect = w->outer->normalGeometry();
    w->outer->setWindowState(w->outer->windowState() | Qt::WindowMaximized);
    w->outer->winId();  // the desktop's window, which knows the frame it will draw
    const QWindow* native = w->outer->windowHandle();
    const QMargins frame = native ? native->frameMargins() : QMargins();
    // The window's rectangle lies inside the desktop's frame, so the frame is taken off. A free
    // area of 1920 x 1040 with a margin of 30 at the top leaves 1920 x 1010.
    WindowSetRect(w, screen->availableGeometry().marginsRemoved(frame));
}

BOOL ShowTopLevel(WindowRecord* w, int command)
{
    HWND hwnd = w->handle;
    bool was = w->style & WS_VISIBLE;
    bool show = command != SW_HIDE;
    // Sent when the visibility changes, and before it does; a change from normal to maximised
    // sends none.
    if (show != was)
        SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
    if (!(w = WindowGet(hwnd)) || !w->outer)
        return was;
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    // SW_SHOWMINIMIZED activates, SW_MINIMIZE and SW_SHOWMINNOACTIVE do not. The attribute below
    // must be set before the widget is shown, as Qt reads it then.
    bool activate = command != SW_SHOWNOACTIVATE && command != SW_SHOWNA &&
                    command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE && show;
    w->outer->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    switch (command) {
    case SW_HIDE: w->outer->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: w->outer->showMinimized(); break;
    case SW_SHOWMAXIMIZED:
        TakeMaximisedPlace(w);
        // Taking the new place may run the window's procedure, hence the second look.
        if ((w = WindowGet(hwnd)) && w->outer)
            w->outer->showMaximized();
        break;
    case SW_RESTORE:
        // An icon comes back as the window it was, maximised too.
        if ((w->style & WS_MINIMIZE) && w->restoreZoomed)
            w->outer->showMaximized();
        else
            w->outer->showNormal();
        break;
    case SW_SHOWNORMAL: w->outer->showNormal(); break;
    default: w->outer->show(); break;
    }
    if (activate && (w = WindowGet(hwnd)))
        SetActiveWindow(hwnd);
    // An owned window that is hidden while active, such as a dialog, hands activation to its
    // owner; it would otherwise stay the active window unseen.
    if (!show && activeTopLevel == hwnd && (w = WindowGet(hwnd)) && w->owner)
        SetActiveWindow(w->owner);
    // As ShowWindow promises, the result tells whether the window was visible before, not whether
    // the call worked.
    return was;
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command)
{
    if (WindowGetRemote(hwnd))
        return RemoteQuery(hwnd, "SHOW " + std::to_string(command)) != 0;
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return FALSE;
    // MDI children and top-level windows have their own ways of showing; what follows is for plain
    // children, for which the command matters just as hide or not hide.
    if (WindowIsMdiChild(w))
        return MdiShowChild(w, command);
    if (!WindowIsChild(w))
        return ShowTopLevel(w, command);
    bool was = w->style & WS_VISIBLE;
    bool show = command != SW_HIDE;
    if (show == was)
        return was;
    SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
    if (!(w = WindowGet(hwnd)))
        return was;
    if (show)
        w->style |= WS_VISIBLE;
    else
        w->style &= ~WS_VISIBLE;
    if (w->outer)
        w->outer->setVisible(show);
    // Keys must not go to something unseen: if the focus is in the hidden child or below it, the
    // parent gets it.
    if (!show) {
        HWND f = GetFocus();
        if (f && (f == hwnd || IsChild(hwnd, f)))
            SetFocus(w->parent);
    }
    return was;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return FALSE;
    bool wasDisabled = w->style & WS_DISABLED;
    // Nothing changes, so no WM_ENABLE is sent. The result is the former state, nonzero when the
    // window was disabled. The cast to bool lets an enable of 5 count as TRUE.
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (w->outer)
        w->outer->setEnabled(enable);
    if (!enable) {
        // The focus leaves for the nearest enabled window holding this one, where the keys
        // are still heard (a dialog passes it on to its first control that takes it).
        HWND f = GetFocus();
        if (f && (f == hwnd || IsChild(hwnd, f))) {
            // A top-level window has no holder, so disabling it while it has the focus passes 0 to
            // SetFocus.
            HWND holder = WindowIsChild(w) ? w->parent : 0;
            while (holder && !IsWindowEnabled(holder)) {
                WindowRecord* h = WindowGet(holder);
                holder = h && WindowIsChild(h) ? h->parent : 0;
            }
            SetFocus(holder);
        }
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return FALSE;
    WindowSetRect(w, QRect(x, y, std::max(width, 0), std::max(height, 0)));
    // Setting the rectangle may have ended the window, so it is looked up before being marked for
    // painting.
    if (repaint && (w = WindowGet(hwnd)))
        InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int width, int height, UINT flags)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return FALSE;
    // Starts from the present rectangle, so whatever the flags exclude stays as it is.
    QRect r = w->rect;
    if (!(flags & SWP_NOMOVE))
        r.moveTopLeft(QPoint(x, y));
    if (!(flags & SWP_NOSIZE))
        r.setSize(QSize(std::max(width, 0), std::max(height, 0)));
    // An unchanged rectangle is not set again unless the caller says the frame changed, when the
    // layout has to be redone at the same size.
    if (r != w->rect || (flags & SWP_FRAMECHANGED))
        WindowSetRect(w, r);
    if (!(flags & SWP_NOZORDER) && (w = WindowGet(hwnd))) {
        if (after == HWND_BOTTOM) {
            if (Parent(w))
                WindowStackChild(w, false);
            else if (w->outer)
                w->outer->lower();
        } else if (after == HWND_TOP) {
            // Raising alone, without activation. An MDI child goes to BringWindowToTop instead,
            // unless SWP_NOACTIVATE is given, because there coming to the top and becoming active
            // belong together.
            if (flags & SWP_NOACTIVATE || !WindowIsMdiChild(w)) {
                if (Parent(w))
                    WindowStackChild(w, true);
                else if (w->outer)
                    w->outer->raise();
            } else {
                BringWindowToTop(hwnd);
            }
        }
    }
    // After the move and the stacking, so the window appears in its new place rather than jumping
    // there.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd)
{
    if (WindowGetRemote(hwnd))
        return RemoteQuery(hwnd, "TOTOP") != 0;
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return FALSE;
    if (Parent(w))
        WindowStackChild(w, true);
    else if (w->outer)
        RaiseTopLevel(w->outer);
    // An MDI child becomes active within its client and a top-level window becomes the active one;
    // a plain child just moves up among its siblings.
    if (WindowIsMdiChild(w))
        MdiActivate(hwnd, true);
    else if (!WindowIsChild(w))
        SetActiveWindow(hwnd);
    return TRUE;
}

namespace {

// askDesktop false: the desktop itself reported the window active, so it is not asked again;
// asking would answer its reports of our own earlier requests, which arrive later, with new
// requests, and two quick activations would then chase each other for ever.
HWND ActivateTopLevel(HWND hwnd, bool askDesktop)
{
    WindowRecord* w = WindowGet(hwnd);
    HWND old = activeTopLevel;
    // An unknown handle, 0 included, leaves the active window as it is. The result is the window
    // that was active before.
    if (!w || old == hwnd)
        return old;
    // Set before the messages go out, so GetActiveWindow gives the new window inside their
    // handlers and a nested call for the same window ends at the test above.
    activeTopLevel = hwnd;
    if (IsWindow(old))
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, 0));
    // The window losing activation may have activated another one or destroyed this one in its
    // handler; that later choice stands, and no WA_ACTIVE is sent here.
    if (activeTopLevel != hwnd || !(w = WindowGet(hwnd)))
        return old;
    if (askDesktop && w->outer && w->outer->isVisible()) {
        RaiseTopLevel(w->outer);
        w->outer->activateWindow();
    }
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(old, 0));
    return old;
}

}  // namespace

void WindowDesktopActivate(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    // Asks the desktop alone: the active window kept here is not changed and no message is sent.
    if (w && !WindowIsChild(w) && w->outer && w->outer->isVisible()) {
        RaiseTopLevel(w->outer);
        w->outer->activateWindow();
    }
}

void WindowActivationChanged(HWND hwnd, bool active)
{
    // A window shut out by a modal one is not activated, whatever the desktop says.
    if (active && activeTopLevel != hwnd && IsWindowEnabled(hwnd))
        ActivateTopLevel(hwnd, false);
}

HWND SetActiveWindow(HWND hwnd)
{
    if (WindowGetRemote(hwnd))
        return HWND(RemoteQuery(hwnd, "ACTIVATE"));
    WindowRecord* w = WindowGet(hwnd);
    // A child is never stored as the active window. An MDI child is activated in its client, and
    // the result is the active top-level window.
    if (w && WindowIsChild(w)) {
        if (WindowIsMdiChild(w))
            MdiActivate(hwnd, true);
        return activeTopLevel;
    }
    return ActivateTopLevel(hwnd, true);
}

HWND GetActiveWindow() { return IsWindow(activeTopLevel) ? activeTopLevel : 0; }

HWND GetParent(HWND hwnd)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return 0;
    // For a child its parent, for other windows the owner, which may be 0.
    return WindowIsChild(w) ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w)
        return 0;
    if (relation == GW_OWNER)
        return w->owner;
    if (relation == GW_CHILD)
        return w->children.empty() ? 0 : w->children.front();
    std::vector<HWND> siblings;
    if (WindowRecord* p = Parent(w); p && WindowIsChild(w)) {
        siblings = p->children;
    } else {
        // Top-level windows are listed in the reverse of the handle list: handles 1, 2, 3 give 3,
        // 2, 1. The desktop's stacking is not asked.
        for (HWND h : WindowAllHandles())
            if (!WindowIsChild(WindowGet(h)))
                siblings.insert(siblings.begin(), h);
    }
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it != siblings.end() && it + 1 != siblings.end() ? *(it + 1) : 0;
    case GW_HWNDPREV: return it != siblings.end() && it != siblings.begin() ? *(it - 1) : 0;
    default: return 0;
    }
}

HWND FindWindow(LPCSTR className, LPCSTR title)
{
    // A null class name or title matches whatever is there. Windows here come first; remote ones
    // are asked for when none of them fits.
    for (HWND h : WindowAllHandles()) {
        WindowRecord* w = WindowGet(h);
        if (WindowIsChild(w) || w->destroying)
            continue;
        if (className && !ClassNameIs(w, className))
            continue;
        if (title && !SameString(w->title, title))
            continue;
        return h;
    }
    return RemoteFindWindow(className, title);
}

namespace {

void CollectDescendants(HWND parent, std::vector<HWND>& out)
{
    WindowRecord* p = WindowGet(parent);
    if (!p)
        return;
    // A child comes before its own children: A holding A1, followed by B, gives A, A1, B.
    for (HWND c : p->children) {
        out.push_back(c);
        CollectDescendants(c, out);
    }
}

}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    // The handles are gathered before the first call, since the callback may create or destroy
    // windows. Those destroyed meanwhile are skipped and new ones are not visited.
    std::vector<HWND> all;
    CollectDescendants(parent, all);
    for (HWND h : all) {
        WindowRecord* w = WindowGet(h);
        if (!w || w->destroying)
            continue;
        // A zero answer ends the walk and becomes the result.
        if (!proc(h, lParam))
            return FALSE;
    }
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    std::vector<HWND> all = WindowAllHandles();
    // Backwards through the handle list, the same order GetWindow gives for top-level windows.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        WindowRecord* w = WindowGet(*it);
        if (!w || WindowIsChild(w) || w->destroying)
            continue;
        if (!proc(*it, lParam))
            return FALSE;
    }
    return TRUE;
}

// ---- Text ------------------------------------------------------------------------------------

void SetWindowText(HWND hwnd, LPCSTR text)
{
    // Sent as a message, so a window's procedure can keep its text its own way; null becomes the
    // empty text.
    SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Emptied first, so the caller has a terminated string even when the window does not exist.
    buffer[0] = 0;
    if (WindowGetRemote(hwnd)) {
        std::string text = RemoteQueryText(hwnd, "GETTEXT");
        const size_t n = Utf8FitLength(text.data(), text.size(), size_t(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
        return int(n);
    }
    if (!IsWindow(hwnd))
        return 0;
    // The size is capped at 65535: a buffer of 100000 bytes is offered as 65535.
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(std::min(size, 0xFFFF)), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return IsWindow(hwnd) ? int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

// ---- Rectangles ------------------------------------------------------------------------------

BOOL PtInRect(const RECT* r, POINT p)
{
    // Left and top belong to the rectangle, right and bottom do not: from 0 to 10, 9 is inside and
    // 10 is outside. An empty rectangle holds no point.
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
void OffsetRect(RECT* r, int dx, int dy)
{
    if (r)
        *r = RECT{r->left + dx, r->top + dy, r->right + dx, r->bottom + dy};
}
void InflateRect(RECT* r, int dx, int dy)
{
    // Each side moves, so the width changes by twice dx: 10 to 20 with dx 3 becomes 7 to 23.
    // Negative values shrink it, with no stop at empty: dx -6 gives 16 to 14.
    if (r)
        *r = RECT{r->left - dx, r->top - dy, r->right + dx, r->bottom + dy};
}
