// Inside the window layer only: how the desktop's input becomes queued messages, and the
// pieces of input state other parts of the layer need. Rules:
// - The live keyboard state follows the desktop's events as they arrive; each queued input
//   message carries a copy, which becomes the state GetKeyState reports once the message is
//   taken from the queue.
// - Native Qt widgets inside a window (the controls of the dialog half) pass the keys they do
//   not want to InputPostKey, so accelerators still see them.
#pragma once

#include "foundation/win/input.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPainter>

#include <array>

struct WindowRecord;

using KeyStateTable = std::array<uint8_t, 256>;  // bit 7 down, bit 0 toggled

const KeyStateTable& InputLiveKeys();
void InputSetMessageKeys(const KeyStateTable& keys);  // the queue, as a message is taken

// Qt key codes and virtual keys (0 when the key has none).
UINT InputVirtualKeyFromQt(int qtKey);
int InputQtKeyFromVirtual(UINT virtualKey);
// The character a key types with the given modifiers on a US layout, or 0 (for the test kit).
char InputCharForVirtualKey(UINT virtualKey, bool shift);

// Posts WM_KEYDOWN/WM_KEYUP (WM_SYSKEY* with Alt and for F10) to the focus window, or to
// `hwnd` when nothing has the focus. The character the key types is queued with its
// message for TranslateMessage.
void InputPostKey(HWND hwnd, const QKeyEvent* event);
enum class MouseKind { Press, Release, DoubleClick, Move };
// Posts the client mouse message for an event on `widget` of window hwnd (or to the capture
// window), with client coordinates of the receiver.
void InputPostMouse(HWND hwnd, const QMouseEvent* event, MouseKind kind);
// The character a key message types, worked out from its virtual key and the Shift state
// as of the message, or -1: for key messages that did not come from the desktop.
int InputCharOfVirtualKeyMessage(const MSG* msg);
// Current keyboard modifiers as mouse flags (MK_SHIFT, MK_CONTROL) for non-client messages.
WPARAM InputMouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
void InputNoteMouseEvent(const QMouseEvent* event);  // keeps the live button state

// The focus and the capture, as windows go.
void FocusWindowDestroyed(HWND hwnd);
void CaptureWindowDestroyed(HWND hwnd);

// The caret, drawn by the client widget over the image. Where the store is Qt's own backing
// store, the caret is inverted into the store's pixels while it shows (CaretDrawInStore, from
// the owner's paint event) and inverted back before anything else reads or draws them
// (CaretLeaveStore, from every use of the store); CaretForgetStore when the pixels are lost.
void CaretPaint(HWND hwnd, QPainter& painter);
void CaretDrawInStore(HWND hwnd, const QRegion& painted);
void CaretLeaveStore(const WindowRecord* owner);
void CaretForgetStore(const WindowRecord* owner);
void CaretWindowDestroyed(HWND hwnd);
bool CaretIsShownIn(HWND hwnd);  // visible now, whatever the blink phase

// Timers.
void TimerWindowDestroyed(HWND hwnd);
// Takes the next fired timer matching hwnd (0: any) into msg; false when none fired.
bool TimerTakeFired(HWND hwnd, MSG* msg, bool remove);
void TimerResetAll();

// Cursors and icons.
QCursor CursorToQt(HCURSOR cursor);
void CursorApplyTo(HWND hwnd);  // the class cursor, or the one SetCursor last chose
QPixmap IconPixmap(HICON icon, int size);
void CursorNoteMouseWindow(HWND hwnd);  // the window the mouse is over
