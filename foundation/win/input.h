// Keyboard, mouse, focus, caret, timers, cursors and icons. Rules:
// - Virtual keys: letters are 'A' to 'Z' and digits '0' to '9' whatever the modifiers; the
//   other keys have the VK_ codes below. Key messages carry the virtual key in wParam and, in
//   lParam, the repeat count (low word), KF_ALTDOWN, KF_REPEAT and KF_UP.
// - Mouse messages carry the client point of the window under the mouse, or of the window
//   that has the capture (then also outside it, as negative or large values). While a button
//   is held, moves keep coming to the window where it went down.
// - The focus window gets the keys. SetFocus sends WM_KILLFOCUS to the window losing it and
//   then WM_SETFOCUS to the one gaining it, each naming the other in wParam.
// - The caret is one for the program. Its owner is the window that created it; it stays
//   when the focus moves elsewhere until it is destroyed. It is hidden while the hide count
//   is above zero (CreateCaret starts at 1; HideCaret adds 1, ShowCaret takes 1 away), and
//   blinks over the window's content without changing the window's image.
// - Timers post WM_TIMER (wParam = id) when the queue is otherwise empty; one pending per
//   timer, however long the program was busy.
// - The program's own icons and cursors are XPM pictures registered by name or number.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

// ---- Virtual keys ------------------------------------------------------------------------
constexpr UINT VK_LBUTTON = 0x01;
constexpr UINT VK_RBUTTON = 0x02;
constexpr UINT VK_MBUTTON = 0x03;
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x0E;
constexpr UINT VK_CONTROL = 0x0F;
constexpr UINT VK_MENU = 0x10;  // Alt
constexpr UINT VK_CAPITAL = 0x11;
constexpr UINT VK_PAUSE = 0x12;
constexpr UINT VK_LEFT = 0x14;
constexpr UINT VK_UP = 0x15;
constexpr UINT VK_RIGHT = 0x16;
constexpr UINT VK_DOWN = 0x17;
constexpr UINT VK_HOME = 0x18;
constexpr UINT VK_END = 0x19;
constexpr UINT VK_PRIOR = 0x1A;  // Page Up
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_NEXT = 0x1C;  // Page Down
constexpr UINT VK_INSERT = 0x1D;
constexpr UINT VK_DELETE = 0x1E;
constexpr UINT VK_SPACE = 0x20;
// '0' to '9' = 0x30 to 0x39, 'A' to 'Z' = 0x41 to 0x5A
constexpr UINT VK_F1 = 0x60;
constexpr UINT VK_F2 = 0x61;
constexpr UINT VK_F3 = 0x62;
constexpr UINT VK_F4 = 0x63;
constexpr UINT VK_F5 = 0x64;
constexpr UINT VK_F6 = 0x65;
constexpr UINT VK_F7 = 0x66;
constexpr UINT VK_F8 = 0x67;
constexpr UINT VK_F9 = 0x68;
constexpr UINT VK_F10 = 0x69;
constexpr UINT VK_F11 = 0x6A;
constexpr UINT VK_F12 = 0x6B;
// Punctuation keys, by what they show unshifted on a US keyboard.
constexpr UINT VK_OEM_MINUS = 0x70;
constexpr UINT VK_OEM_PLUS = 0x71;  // '='
constexpr UINT VK_OEM_COMMA = 0x72;
constexpr UINT VK_OEM_PERIOD = 0x73;
constexpr UINT VK_OEM_1 = 0x74;      // ';'
constexpr UINT VK_OEM_2 = 0x75;      // '/'
constexpr UINT VK_OEM_3 = 0x76;      // '`'
constexpr UINT VK_OEM_4 = 0x77;      // '['
constexpr UINT VK_OEM_5 = 0x78;      // '\'
constexpr UINT VK_OEM_6 = 0x79;      // ']'
constexpr UINT VK_OEM_7 = 0x7A;      // '\''
constexpr UINT VK_OEM_OTHER = 0x7B;  // any other key that types a character

// Key message lParam bits (high word)
constexpr LPARAM KF_ALTDOWN = LPARAM(1) << 29;
constexpr LPARAM KF_REPEAT = LPARAM(1) << 30;  // the key was already down
constexpr LPARAM KF_UP = LPARAM(1) << 31;

// Mouse message wParam flags
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Down: the result is negative (high bit set). Toggled (Caps Lock on): bit 0.
short GetKeyState(int virtualKey);

// ---- Mouse capture and focus ---------------------------------------------------------------
HWND SetCapture(HWND hwnd);  // the previous capture window
void ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND hwnd);  // the previous focus window; 0 takes the focus from every window
HWND GetFocus();

// ---- Caret -------------------------------------------------------------------------------
// bitmap 0: solid black (drawn inverting); 1: grey. width 0: the system width.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);  // in the owner's client coordinates
BOOL GetCaretPos(POINT* point);
BOOL ShowCaret(HWND hwnd);  // hwnd 0 or the owner
BOOL HideCaret(HWND hwnd);
UINT GetCaretBlinkTime();
void SetCaretBlinkTime(UINT milliseconds);

// ---- Timers ------------------------------------------------------------------------------
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);
// Setting an existing (hwnd, id) again restarts it. With hwnd 0 the layer chooses the id.
// The result is the id, or 0 on failure. A window's timers end with the window.
UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);

// ---- Cursors and icons -------------------------------------------------------------------
// System cursors and icons for LoadCursor(0, ...) and LoadIcon(0, ...).
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(0x7F00);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(0x7F01);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(0x7F02);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCE(0x7F03);
inline const LPCSTR IDC_UPARROW = MAKEINTRESOURCE(0x7F04);
inline const LPCSTR IDC_SIZEALL = MAKEINTRESOURCE(0x7F05);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCE(0x7F06);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCE(0x7F07);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(0x7F08);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCE(0x7F09);
inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(0x7F80);
inline const LPCSTR IDI_HAND = MAKEINTRESOURCE(0x7F81);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(0x7F82);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(0x7F83);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(0x7F84);

// The program's own, from XPM data (copied). Icons may give several sizes of one picture.
BOOL RegisterCursorResource(LPCSTR name, const char* const* xpm, int hotX, int hotY);
BOOL RegisterIconResource(LPCSTR name, const char* const* const* xpmSizes, int count);

// instance 0: a system cursor or icon. The same handle comes back on every call.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// Shows the cursor over the window under the mouse (or the capture window) until the next
// SetCursor or the next move over a window with a class cursor; 0 hides it. Returns the
// previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);  // 32 x 32
