// The nested loop of modal windows (dialog boxes, message boxes). Rules:
// - A modal window shuts out its owner: the owner's top-level window (task-modal: every
//   enabled top-level window of the program except the modal one) is disabled while the
//   loop runs and enabled again before it returns; windows that were already disabled stay
//   disabled.
// - The loop runs the one queue (GetMessage, then the filter, then TranslateMessage and
//   DispatchMessage), so every other window keeps painting and timers keep firing. It does
//   not offer keys to the program's accelerators.
// - TestKitModalHook is called once, after the owner is disabled and before the first
//   message, with the request's kind, window, text, caption and flags; a nonzero answer
//   ends the loop at once with that value.
// - The loop ends when *done becomes true (checked before waiting and after every message),
//   when the modal window is destroyed, or on WM_QUIT, which is posted again so the
//   program's own loop ends too. Code that sets *done outside a dispatched message posts
//   WM_NULL to the modal window so a waiting loop wakes up (ModalWake).
// - The caller creates and shows its window before, and hides and destroys it after; then
//   ModalActivateOwner gives the activation back to the owner.
// - The standard answers (IDOK, IDCANCEL, IDYES, IDNO, ...) are declared in msgbox.h.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

#include <functional>
#include <vector>

struct ModalRequest {
    HWND modal = 0;          // the modal window itself (never disabled)
    HWND owner = 0;          // its owner; its top-level window is disabled (0: none)
    bool taskModal = false;  // disable every top-level window of the program instead
    int hookKind = 0;        // TESTKIT_DIALOG or TESTKIT_MESSAGEBOX (testkit.h)
    LPCSTR text = nullptr;   // for the hook: a message box's text, caption and flags
    LPCSTR caption = nullptr;
    UINT flags = 0;
    // Offered every message first (IsDialogMessage for a dialog); true: it took the message.
    std::function<bool(MSG*)> filter;
};

enum class ModalEnd {
    Done,       // *done became true
    Hook,       // the test kit's hook answered; hookAnswer holds its value
    Destroyed,  // the modal window went away
    Quit,       // WM_QUIT came; it has been posted again
};

struct ModalResult {
    ModalEnd end = ModalEnd::Done;
    int hookAnswer = 0;
};

ModalResult ModalRun(const ModalRequest& request, const bool* done);

// The active window and the keyboard focus before a modal window opens. When it has gone,
// both go back where they were, so the user's next key reaches the window it reached before.
struct ModalFocus {
    HWND active = 0;
    HWND focus = 0;
};
ModalFocus ModalFocusSave();
void ModalFocusRestore(const ModalFocus& before);

// Wakes a loop that waits in GetMessage after *done was set from outside a message.
void ModalWake(HWND modal);
// After the modal window is hidden or destroyed: activates the owner's top-level window.
void ModalActivateOwner(HWND owner);

// The pieces, for modeless windows that shut out others themselves: disables the owner's
// top-level window (or, taskModal, all top-level windows but `except`) and lists those it
// disabled; ModalEnableWindows enables exactly those again.
std::vector<HWND> ModalDisableWindows(HWND owner, bool taskModal, HWND except);
void ModalEnableWindows(const std::vector<HWND>& windows);
// Nonzero while a modal loop runs (the depth of nesting).
int ModalDepth();
