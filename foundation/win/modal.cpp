// The nested loop of modal windows.
#include "foundation/win/modal.h"

#include "foundation/win/input.h"
#include "foundation/win/msgloop.h"
#include "foundation/win/testkit.h"
#include "foundation/win/window_qt.h"

#include <algorithm>

namespace {

// Shuts out windows, pumps the message queue until an end condition holds, and lets the windows in
// again. ModalRun ties the steps together: the list that ModalDisableWindows returns is kept for
// ModalEnableWindows, and the hook and the loop run in between. Focus and activation go back only
// after ModalRun has returned, because the functions for that skip windows that are still
// disabled. This counter covers the hook as well as the loop.
int depth = 0;

struct TopLevels {
    HWND except;
    std::vector<HWND> found;
};

BOOL CollectTopLevel(HWND hwnd, LPARAM lParam)
{
    auto* t = reinterpret_cast<TopLevels*>(lParam);
    // In a nested call the windows that the outer call disabled are skipped, so the inner one
    // cannot enable them too early.
    if (hwnd != t->except && IsWindowEnabled(hwnd))
        t->found.push_back(hwnd);
    return TRUE;
}

}  // namespace

std::vector<HWND> ModalDisableWindows(HWND owner, bool taskModal, HWND except)
{
    std::vector<HWND> disabled;
    if (taskModal) {
        TopLevels t{except, {}};
        EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&t));
        disabled = t.found;
    } else {
        HWND top = WindowTopLevelOf(owner);
        if (top && top != except && IsWindowEnabled(top))
            disabled.push_back(top);
    }
    for (HWND h : disabled)
        EnableWindow(h, FALSE);
    return disabled;
}

void ModalEnableWindows(const std::vector<HWND>& windows)
{
    for (HWND h : windows)
        if (IsWindow(h))
            EnableWindow(h, TRUE);
}

int ModalDepth() { return depth; }

void ModalWake(HWND modal) { PostMessage(modal, WM_NULL, 0, 0); }

void ModalActivateOwner(HWND owner)
{
    HWND top = WindowTopLevelOf(owner);
    if (!top || !IsWindowEnabled(top))
        return;
    if (GetActiveWindow() == top)
        WindowDesktopActivate(top);
    else
        SetActiveWindow(top);
}

ModalFocus ModalFocusSave() { return ModalFocus{GetActiveWindow(), GetFocus()}; }

void ModalFocusRestore(const ModalFocus& before)
{
    if (before.active && IsWindow(before.active) && IsWindowEnabled(before.active)) {
        if (GetActiveWindow() != before.active)
            SetActiveWindow(before.active);
        else
            WindowDesktopActivate(before.active);
    }
    // Focus comes second because activating a window can itself move the focus.
    if (before.focus && IsWindow(before.focus) && IsWindowEnabled(before.focus) &&
        GetFocus() != before.focus)
        SetFocus(before.focus);
}

ModalResult ModalRun(const ModalRequest& request, const bool* done)
{
    ModalResult result;
    std::vector<HWND> disabled =
        ModalDisableWindows(request.owner, request.taskModal, request.modal);
    ++depth;
    int answer = TestKitModalHook(request.hookKind, request.modal, request.text, request.caption,
                                  request.flags);
    if (answer != 0) {
        result.end = ModalEnd::Hook;
        result.hookAnswer = answer;
    } else {
        for (;;) {
            // Tested before the window check, so a window that set the flag and was then destroyed
            // counts as Done.
            if (*done) {
                result.end = ModalEnd::Done;
                break;
            }
            if (request.modal && !IsWindow(request.modal)) {
                result.end = ModalEnd::Destroyed;
                break;
            }
            MSG msg{};
            if (!GetMessage(&msg, 0, 0, 0)) {
                // Keeps the exit code: PostQuitMessage(4) inside the loop reaches the outer loop
                // as wParam 4.
                PostQuitMessage(int(msg.wParam));
                result.end = ModalEnd::Quit;
                break;
            }
            // A message the filter took still leads back to the checks above, so the filter may
            // end the loop.
            if (request.filter && request.filter(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    --depth;
    ModalEnableWindows(disabled);
    return result;
}
