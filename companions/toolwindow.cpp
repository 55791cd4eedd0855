/*
 * Handles the messages by which a companion window is sized, hidden and shown, driven by a
 * ToolWindowKind, which supplies its size, toggle command and menu texts. Minimise and close are
 * sent back to the window as its toggle command, so it is hidden and never destroyed by them.
 * Showing and hiding also change the menu item, once there is a main menu.
 */
#include "companions/toolwindow.h"

#include "shell/app.h"

void ToolRemoveBoxes(HWND hwnd)
{
    const LONG style = GetWindowLong(hwnd, GWL_STYLE);
    SetWindowLong(hwnd, GWL_STYLE, style & ~LONG(WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
}

void ToolOnSize(HWND hwnd, const ToolWindowKind& kind, WPARAM how, LPARAM)
{
    if (how == SIZE_MINIMIZED || how == SIZE_MAXIMIZED) {
        SendMessage(GetParent(hwnd), WM_MDIRESTORE, hwnd, 0);
        return;
    }
    RECT r;
    GetWindowRect(hwnd, &r);
    // SetWindowPos brings another WM_SIZE; the sizes then match and the recursion ends here.
    if (r.right - r.left == *kind.width && r.bottom - r.top == *kind.height)
        return;
    // Without SWP_NOACTIVATE the layer would make the tool window the active child.
    SetWindowPos(hwnd, 0, 0, 0, *kind.width, *kind.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ToolOnSysCommand(HWND hwnd, const ToolWindowKind& kind, WPARAM command)
{
    switch (command & SC_MASK) {
    case SC_MINIMIZE:
    case SC_CLOSE:
        // Already hidden, the toggle would show the window, so the command is only swallowed.
        if (IsWindowVisible(hwnd))
            SendMessage(hwnd, WM_COMMAND, kind.toggle, 0);
        return true;
    case SC_MAXIMIZE: return true;
    default: return false;
    }
}

namespace {

void ToolSetMenuText(MenuToggle toggle)
{
    if (MainMenu != 0)
        MenuSetToggle(MainMenu, toggle);
}

}  // namespace

void ToolShow(HWND hwnd, const ToolWindowKind& kind)
{
    if (IsWindowVisible(hwnd))
        return;
    ShowWindow(hwnd, SW_SHOWNA);
    ToolSetMenuText(kind.hide);
}

void ToolToggle(HWND hwnd, const ToolWindowKind& kind)
{
    if (!IsWindowVisible(hwnd)) {
        ToolShow(hwnd, kind);
        return;
    }
    const HWND client = GetParent(hwnd);
    // Asked before hiding, since hiding may change which child is active.
    const bool wasActive = HWND(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) == hwnd;
    ShowWindow(hwnd, SW_HIDE);
    ToolSetMenuText(kind.show);
    if (wasActive)
        PostMessage(client, WM_MDINEXT, 0, 0);
}

bool ToolPass(HWND target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (target == 0 || !IsWindow(target))
        return false;
    const LRESULT answer = SendMessage(target, message, wParam, lParam);
    if (result)
        *result = answer;
    return true;
}
