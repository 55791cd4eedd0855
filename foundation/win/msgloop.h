// The message queue of the window layer. Rules:
// - The program has one queue. Input (keys, mouse), posted messages, WM_PAINT and WM_TIMER
//   all come out of it through GetMessage or PeekMessage, in this order of preference:
//   posted and input messages as they came, then WM_QUIT, then WM_PAINT for a window whose
//   update region is not empty, then WM_TIMER for a timer that has fired.
// - GetMessage and PeekMessage keep the desktop's events flowing, so windows keep painting
//   and timers keep firing in every loop, also in nested modal loops and in a PeekMessage
//   loop that runs while a job is under way. A modal loop is just another GetMessage loop
//   on the same queue (and calls TestKitModalHook when it starts, testkit.h).
// - Keys reach the window only through the queue, so the program's loop can offer them to
//   TranslateMDISysAccel and TranslateAccelerator first; the desktop's own shortcuts never
//   take a key away from it.
// - SendMessage calls the receiver's procedure at once and returns its result.
// - GetKeyState answers as of the last input message taken from the queue.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Waits for a message of `hwnd` (0: any window, and messages for no window) in the range
// [first, last] (both 0: any). FALSE when the message is WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
// The same without waiting: FALSE when nothing waits. WM_PAINT stays until the window is
// validated, whether removed or not.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags);
// Waits until something is in the queue.
void WaitMessage();
// Nonzero while a key message or a mouse click waits in the queue, not yet handled. Asks the
// queue only: desktop events not yet taken in are not seen, and nothing is handled.
BOOL GetInputState();
// Key downs of printable characters (and Enter, Backspace, Tab, Escape, control letters)
// post WM_CHAR (WM_SYSCHAR with Alt) after the key message, one per byte of the character's
// UTF-8 form. Nonzero when one was posted.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// hwnd 0 posts a message for no window (it is returned but dispatched to nobody).
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
