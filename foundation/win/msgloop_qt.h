// Inside the window layer only: the queue's own operations for the rest of the layer.
#pragma once

#include "foundation/win/input_qt.h"
#include "foundation/win/msgloop.h"

// An input message with the keyboard state after it and, for a key press, the character it
// types (-1: none), which TranslateMessage gives once the message is taken.
void QueuePostInput(const MSG& msg, const KeyStateTable& keys, int character = -1);
// When the last queued input message is `from` for hwnd, it becomes `to`; false otherwise.
bool QueueReplaceLastInput(HWND hwnd, UINT from, UINT to);
// Forgets the queued messages of a destroyed window.
void QueueForgetWindow(HWND hwnd);
// Lets the desktop's events through once (waiting for one when asked), and deletes the
// widgets of destroyed windows when no Qt handler is running.
void QueuePumpDesktop(bool wait);
// Empties the queue and the quit flag (the test kit).
void QueueReset();
// Nonzero while a window has an update region (so the loop has a WM_PAINT to give).
HWND QueueWindowToPaint(HWND filter);
// Milliseconds since the program started.
DWORD QueueTicks();
// The desktop handlers call this around their work, so widgets are not deleted under them.
struct QueueHandlerScope {
    QueueHandlerScope();
    ~QueueHandlerScope();
};
bool QueueInsideHandler();
// Widgets waiting to be deleted once no handler runs.
void QueueDeleteLater(QObject* object);
