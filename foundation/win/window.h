// Windows of the window layer: classes, creation and destruction, styles, geometry, text,
// per-window storage and painting. Rules:
// - A window is a small handle into the layer's table; after DestroyWindow the handle is
//   stale (IsWindow false) and every call given it does nothing and answers 0.
// - A window's procedure gets every message; what it does not handle goes to DefWindowProc
//   (DefFrameProc, DefMDIChildProc for the MDI windows, mdi.h).
// - Child windows (WS_CHILD) live in their parent's client area, in its coordinates. Other
//   windows are top-level desktop windows; an owner keeps them above it.
// - Every window's client area is backed by an image: what the window paints stays until it
//   paints again, and the layer only asks for WM_PAINT where the update region says so.
// - Messages are numbered by the layer; the program's own start at WM_USER.
#pragma once

#include "foundation/win/wintypes.h"

#include <cstdint>

using LPCSTR = const char*;
using LPSTR = char*;

// A resource named by number instead of by name (icons, cursors, menus).
inline LPCSTR MAKEINTRESOURCE(unsigned id) { return reinterpret_cast<LPCSTR>(uintptr_t(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return (uintptr_t(name) >> 16) == 0; }

// ---- Messages ---------------------------------------------------------------------------
// Lifetime and geometry
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;  // lParam: CREATESTRUCT*; -1 refuses creation
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_NCCREATE = 0x0003;  // lParam: CREATESTRUCT*; 0 refuses creation
constexpr UINT WM_NCDESTROY = 0x0004;
constexpr UINT WM_MOVE = 0x0005;        // lParam: client origin in the parent's client
constexpr UINT WM_SIZE = 0x0006;        // wParam: SIZE_*; lParam: client width, height
constexpr UINT WM_SHOWWINDOW = 0x0007;  // wParam: shown
constexpr UINT WM_ENABLE = 0x0008;      // wParam: enabled
constexpr UINT WM_CLOSE = 0x0009;
constexpr UINT WM_QUERYENDSESSION = 0x000A;  // nonzero: may end
constexpr UINT WM_ENDSESSION = 0x000B;
constexpr UINT WM_QUIT = 0x000C;       // wParam: exit code
constexpr UINT WM_QUERYOPEN = 0x000D;  // iconic window asked to open; nonzero: may
constexpr UINT WM_GETMINMAXINFO = 0x000E;
// Text
constexpr UINT WM_SETTEXT = 0x0010;  // lParam: const char*
constexpr UINT WM_GETTEXT = 0x0011;  // wParam: buffer size; lParam: char*; -> length
constexpr UINT WM_GETTEXTLENGTH = 0x0012;
constexpr UINT WM_SETFONT = 0x0013;  // wParam: HFONT; lParam: redraw
constexpr UINT WM_GETFONT = 0x0014;
// Between copies of a program: lParam is a COPYDATASTRUCT*, valid during the call only;
// wParam the sender's window (or 0). SendMessage only; PostMessage refuses it.
constexpr UINT WM_COPYDATA = 0x0018;
// Painting
constexpr UINT WM_PAINT = 0x0020;
constexpr UINT WM_ERASEBKGND = 0x0021;  // wParam: HDC; nonzero: erased
constexpr UINT WM_NCPAINT = 0x0022;
constexpr UINT WM_SYSCOLORCHANGE = 0x0023;
constexpr UINT WM_QUERYNEWPALETTE = 0x0024;
constexpr UINT WM_PALETTECHANGED = 0x0025;  // wParam: window that realized its palette
constexpr UINT WM_PALETTEISCHANGING = 0x0026;
// Activation and focus
constexpr UINT WM_ACTIVATE = 0x0030;  // wParam: WA_*; lParam low: the other window
constexpr UINT WM_ACTIVATEAPP = 0x0031;
constexpr UINT WM_SETFOCUS = 0x0032;   // wParam: window that lost the focus (or 0)
constexpr UINT WM_KILLFOCUS = 0x0033;  // wParam: window that gets the focus (or 0)
constexpr UINT WM_MOUSEACTIVATE = 0x0034;
constexpr UINT WM_CHILDACTIVATE = 0x0035;
constexpr UINT WM_NCACTIVATE = 0x0036;
constexpr UINT WM_CANCELMODE = 0x0037;
constexpr UINT WM_SETCURSOR = 0x0038;  // wParam: window under the mouse; lParam: HT_*
// Keyboard
constexpr UINT WM_KEYFIRST = 0x0040;
constexpr UINT WM_KEYDOWN = 0x0040;  // wParam: virtual key; lParam: repeat, flags
constexpr UINT WM_KEYUP = 0x0041;
constexpr UINT WM_CHAR = 0x0042;  // wParam: a byte; a character beyond ASCII
                                  // comes as its UTF-8 bytes, one message each
constexpr UINT WM_DEADCHAR = 0x0043;
constexpr UINT WM_SYSKEYDOWN = 0x0044;  // with Alt held, and F10
constexpr UINT WM_SYSKEYUP = 0x0045;
constexpr UINT WM_SYSCHAR = 0x0046;
constexpr UINT WM_SYSDEADCHAR = 0x0047;
constexpr UINT WM_KEYLAST = 0x0047;
// Mouse in the client area: wParam MK_* flags; lParam client x, y (signed 16-bit each)
constexpr UINT WM_MOUSEFIRST = 0x0050;
constexpr UINT WM_MOUSEMOVE = 0x0050;
constexpr UINT WM_LBUTTONDOWN = 0x0051;
constexpr UINT WM_LBUTTONUP = 0x0052;
constexpr UINT WM_LBUTTONDBLCLK = 0x0053;
constexpr UINT WM_RBUTTONDOWN = 0x0054;
constexpr UINT WM_RBUTTONUP = 0x0055;
constexpr UINT WM_RBUTTONDBLCLK = 0x0056;
constexpr UINT WM_MBUTTONDOWN = 0x0057;
constexpr UINT WM_MBUTTONUP = 0x0058;
constexpr UINT WM_MBUTTONDBLCLK = 0x0059;
constexpr UINT WM_MOUSELAST = 0x0059;
// Mouse in the frame and caption: wParam HT_*; lParam screen x, y
constexpr UINT WM_NCHITTEST = 0x0060;
constexpr UINT WM_NCMOUSEMOVE = 0x0061;
constexpr UINT WM_NCLBUTTONDOWN = 0x0062;
constexpr UINT WM_NCLBUTTONUP = 0x0063;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x0064;
constexpr UINT WM_NCRBUTTONDOWN = 0x0065;
constexpr UINT WM_NCRBUTTONUP = 0x0066;
// Commands, menus, timers, scrolling
constexpr UINT WM_COMMAND = 0x0070;     // wParam: command or control id; lParam below
constexpr UINT WM_SYSCOMMAND = 0x0071;  // wParam: SC_*; lParam: screen point or key
constexpr UINT WM_TIMER = 0x0072;       // wParam: timer id; lParam: TIMERPROC or 0
constexpr UINT WM_HSCROLL = 0x0073;     // wParam: SB_*; lParam: position, scroll bar
constexpr UINT WM_VSCROLL = 0x0074;
constexpr UINT WM_INITMENU = 0x0075;       // wParam: HMENU of the bar
constexpr UINT WM_INITMENUPOPUP = 0x0076;  // wParam: HMENU; lParam low: position
constexpr UINT WM_MENUSELECT = 0x0077;
constexpr UINT WM_MENUCHAR = 0x0078;
constexpr UINT WM_ENTERIDLE = 0x0079;
// Controls and dialogs (their classes are built on this layer)
constexpr UINT WM_INITDIALOG = 0x0080;
constexpr UINT WM_NEXTDLGCTL = 0x0081;
constexpr UINT WM_GETDLGCODE = 0x0082;
constexpr UINT WM_DRAWITEM = 0x0083;  // lParam: the item's drawing record
constexpr UINT WM_MEASUREITEM = 0x0084;
constexpr UINT WM_CTLCOLOR = 0x0085;
constexpr UINT WM_PARENTNOTIFY = 0x0086;
// MDI (mdi.h)
constexpr UINT WM_MDICREATE = 0x0090;    // lParam: MDICREATESTRUCT*; -> the new child
constexpr UINT WM_MDIDESTROY = 0x0091;   // wParam: child
constexpr UINT WM_MDIACTIVATE = 0x0092;  // to the client: wParam child; to a child below
constexpr UINT WM_MDIRESTORE = 0x0093;   // wParam: child
constexpr UINT WM_MDINEXT = 0x0094;      // wParam: child or 0; lParam nonzero: previous
constexpr UINT WM_MDIMAXIMIZE = 0x0095;  // wParam: child
constexpr UINT WM_MDITILE = 0x0096;
constexpr UINT WM_MDICASCADE = 0x0097;
constexpr UINT WM_MDIICONARRANGE = 0x0098;
constexpr UINT WM_MDIGETACTIVE = 0x0099;  // -> the active child (0 when none)
constexpr UINT WM_MDISETMENU = 0x009A;    // wParam: redraw; lParam: bar, window menu
// Clipboard owners
constexpr UINT WM_RENDERFORMAT = 0x00A0;
constexpr UINT WM_RENDERALLFORMATS = 0x00A1;
constexpr UINT WM_DESTROYCLIPBOARD = 0x00A2;

constexpr UINT WM_USER = 0x0400;

// WM_SIZE kinds
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_ACTIVATE kinds
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_MOUSEACTIVATE answers
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_NOACTIVATE = 2;

// WM_COMMAND lParam: a menu gives 0, an accelerator MAKELPARAM(0, 1), a control
// MAKELPARAM(control, notification code).
constexpr WORD COMMAND_FROM_ACCELERATOR = 1;

// WM_SYSCOMMAND commands (the low four bits are the layer's own and are masked off)
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;  // lParam: the mnemonic character, or 0
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_MASK = 0xFFF0;

// Hit-test codes (WM_NCHITTEST, the non-client mouse messages, WM_SETCURSOR)
constexpr int HTERROR = -2;
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTSYSMENU = 3;
constexpr int HTMENU = 5;
constexpr int HTMINBUTTON = 8;
constexpr int HTMAXBUTTON = 9;
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;
constexpr int HTBORDER = 18;
constexpr int HTCLOSE = 20;

// ---- Styles -----------------------------------------------------------------------------
// Window styles: the high word belongs to the layer, the low word to each class (the
// standard controls read their own bits there).
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_THICKFRAME = 0x00040000;  // a sizing border
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CAPTION = 0x00C00000;  // a title bar (implies a border)
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_GROUP = 0x00002000;  // dialog navigation, read by the dialog manager
constexpr DWORD WS_TABSTOP = 0x00001000;
constexpr DWORD WS_ICONIC = WS_MINIMIZE;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

// Class styles
constexpr UINT CS_VREDRAW = 0x0001;  // repaint all after a change of height
constexpr UINT CS_HREDRAW = 0x0002;  // repaint all after a change of width
constexpr UINT CS_DBLCLKS = 0x0008;  // double clicks become *BUTTONDBLCLK
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_GLOBALCLASS = 0x4000;

constexpr int CW_USEDEFAULT = int(0x80000000);  // x or width: the layer chooses

// ShowWindow commands. 7 is minimised without activation.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = SW_SHOWNORMAL;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = SW_SHOWMAXIMIZED;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;  // never a real window: handles start above it
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;  // the style changed: recompute the frame
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// GetWindow relations
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;  // the sibling below
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;  // the topmost child

// Negative offsets of Get/SetWindowWord and Get/SetWindowLong
constexpr int GWL_WNDPROC = -4;
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

// ---- Classes and creation --------------------------------------------------------------
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;  // bytes of window extra data, zero at creation
    HINSTANCE hInstance;
    HICON hIcon;           // shown for a minimised window
    HCURSOR hCursor;       // 0: the window sets the cursor itself
    HBRUSH hbrBackground;  // erases the update region; 0: the window erases itself
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct CREATESTRUCT {
    void* lpCreateParams;  // CreateWindow's last argument (MDI children: MDICREATESTRUCT*)
    HINSTANCE hInstance;
    HMENU hMenu;  // a top-level window's menu, a child's identifier
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    DWORD style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

// Class names compare without regard to case. Registering a name twice fails.
BOOL RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out);
int GetClassName(HWND hwnd, LPSTR buffer, int size);
WORD GetClassWord(HWND hwnd, int offset);
constexpr int GCW_HBRBACKGROUND = -10;
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;
constexpr int GCW_STYLE = -26;

// menuOrId: a top-level window's menu bar, or a child's identifier. Sends WM_NCCREATE,
// WM_CREATE, WM_SIZE and WM_MOVE; a refusal destroys the window and gives 0.
HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    void* param);
// WM_DESTROY goes to the window and then to each of its children and owned windows.
BOOL DestroyWindow(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- State and geometry ----------------------------------------------------------------
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);  // it and all its ancestors are shown
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);    // the previous visibility
BOOL EnableWindow(HWND hwnd, BOOL enable);  // nonzero when it was disabled before
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
HWND SetActiveWindow(HWND hwnd);  // top-level windows; the previous active window
HWND GetActiveWindow();
HWND GetParent(HWND hwnd);  // a child's parent, or a top-level window's owner
HWND GetWindow(HWND hwnd, UINT relation);
void GetClientRect(HWND hwnd, RECT* rect);  // (0, 0, width, height)
void GetWindowRect(HWND hwnd, RECT* rect);  // screen coordinates
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
// The first top-level window of the class and title (either may be null for any); when this
// program has none, the running copy's (instance.h).
HWND FindWindow(LPCSTR className, LPCSTR title);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Every descendant, parents before their children, siblings top first. Windows created or
// destroyed during the walk are handled safely: the callback sees live windows only.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);  // top-level windows

// ---- Text --------------------------------------------------------------------------------
void SetWindowText(HWND hwnd, LPCSTR text);            // WM_SETTEXT
int GetWindowText(HWND hwnd, LPSTR buffer, int size);  // WM_GETTEXT; at most size - 1
int GetWindowTextLength(HWND hwnd);

// ---- Per-window storage ----------------------------------------------------------------
// Offsets 0 and up address the class's window extra bytes. A word is two bytes, a long four;
// a long also keeps a pointer-wide value whole as long as its four bytes are not overwritten.
WORD GetWindowWord(HWND hwnd, int offset);
WORD SetWindowWord(HWND hwnd, int offset, WORD value);  // the previous value
LONG GetWindowLong(HWND hwnd, int offset);
LONG SetWindowLong(HWND hwnd, int offset, LONG value);
int GetDlgCtrlID(HWND hwnd);
// Named properties hold a pointer-wide value each.
BOOL SetProp(HWND hwnd, LPCSTR name, LONG data);
LONG GetProp(HWND hwnd, LPCSTR name);     // 0 when not set
LONG RemoveProp(HWND hwnd, LPCSTR name);  // the value it had

// ---- Painting ----------------------------------------------------------------------------
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // nonzero when the background still needs erasing
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};

// Asks for WM_ERASEBKGND (the class brush by default) when the update region wants erasing,
// clips to the update region and empties it.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A DC on the whole client area, for drawing outside WM_PAINT.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// rect null: the whole client area. erase: the background is erased at BeginPaint.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
void UpdateWindow(HWND hwnd);  // sends WM_PAINT now when the update region is not empty
// RedrawWindow flags. RDW_UPDATENOW paints now (with RDW_ALLCHILDREN the children too) and,
// for a top-level window, waits until the desktop shows it (at most a second) and puts the
// picture on the screen before it returns.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
// rect and region null: the whole client area.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
// Moves the client pixels (of `scroll`, or all) by (dx, dy) within `clip` (or all), moves
// children when `scroll` is null, and invalidates the uncovered part with erasing.
void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

// ---- Rectangles --------------------------------------------------------------------------
BOOL PtInRect(const RECT* rect, POINT point);  // right and bottom edges excluded
void OffsetRect(RECT* rect, int dx, int dy);
void InflateRect(RECT* rect, int dx, int dy);
