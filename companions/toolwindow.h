// What the keyboard and the inspector have in common: created once, only shown and hidden
// afterwards; a fixed size that WM_SIZE forces back; minimise and close in the system menu
// hide the window, maximise does nothing; a toggle command that keeps its Display menu item
// saying what the next choice does; and the keys they pass on to other windows.
#pragma once

#include "foundation/win/win.h"
#include "resources/menu.h"

struct ToolWindowKind {
    UINT toggle;       // CMD_KEYBOARD_TOGGLE or CMD_INSPECTOR_TOGGLE
    MenuToggle show;   // the menu item while the window is hidden
    MenuToggle hide;   // while it is shown
    const int* width;  // the fixed outer size
    const int* height;
};

// WM_CREATE: no minimise or maximise box and no sizing border.
void ToolRemoveBoxes(HWND hwnd);
// WM_SIZE: restored, the size goes back to the fixed one without moving or activating;
// minimised or maximised, the client restores the window.
void ToolOnSize(HWND hwnd, const ToolWindowKind& kind, WPARAM how, LPARAM size);
// WM_SYSCOMMAND: true when the command was taken (minimise, close, maximise).
bool ToolOnSysCommand(HWND hwnd, const ToolWindowKind& kind, WPARAM command);
// The toggle: hides a visible window (the next child becomes active if it was), shows a
// hidden one without activating it; the menu item follows.
void ToolToggle(HWND hwnd, const ToolWindowKind& kind);
// Shows a hidden window as the toggle does; nothing when it is visible.
void ToolShow(HWND hwnd, const ToolWindowKind& kind);

// The message goes to the window when it is a live one; false when it is not.
bool ToolPass(HWND target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);
