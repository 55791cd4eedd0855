// Multiple-document windows. Rules:
// - A frame window creates one "MDICLIENT" window filling its client area; documents are
//   MDI children of that client, created and destroyed only through it (WM_MDICREATE,
//   WM_MDIDESTROY) and passing what they do not handle to DefMDIChildProc.
// - One child at a time is active. Activation sends WM_MDIACTIVATE first to the child that
//   loses it and then to the one that gains it; the receiver's wParam is nonzero when it is
//   the one being activated, and lParam is MAKELPARAM(activated, deactivated). The active
//   child then gets the keyboard focus.
// - The client keeps the window menu: after the program's own items it lists the visible
//   children as items firstChild, firstChild + 1, ..., checked for the active one; choosing
//   one comes to the frame as WM_COMMAND and DefFrameProc activates the child.
// - A minimised child shows as its class icon at the bottom of the client with an icon
//   title below it: a separate window, child of the client, owned by the minimised child.
//   A maximised child fills the client; its title joins the frame's and its buttons move
//   into the frame's menu bar. Activating another child while one is maximised maximises it.
// - A child whose style lacks WS_THICKFRAME, WS_MINIMIZEBOX or WS_MAXIMIZEBOX (also after
//   SetWindowLong(GWL_STYLE) in its WM_CREATE) cannot be resized with the mouse or has no
//   such box. ShowWindow with SW_SHOWNOACTIVATE or SW_SHOWNA shows a child without
//   activating it; SW_SHOW, SW_SHOWNORMAL and SW_RESTORE activate it.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

inline constexpr const char* MDICLIENT_CLASS = "MDICLIENT";

// lpCreateParams of the "MDICLIENT" window.
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;  // the pop-up that lists the children (0: none)
    UINT idFirstChild;  // identifier and command of the first child
};

// lParam of WM_MDICREATE; also the child's CREATESTRUCT::lpCreateParams.
struct MDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HINSTANCE hOwner;
    int x;  // in the client's coordinates; CW_USEDEFAULT: cascaded
    int y;
    int cx;  // the whole window, caption and frame included; CW_USEDEFAULT: chosen
    int cy;
    DWORD style;  // added to the standard MDI child style
    LPARAM lParam;
};

// The style every MDI child gets.
constexpr DWORD MDI_CHILD_STYLE = WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU |
                                  WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_VISIBLE;

// WM_MDITILE
constexpr WPARAM MDITILE_VERTICAL = 0;
constexpr WPARAM MDITILE_HORIZONTAL = 1;

// The frame's default procedure: window-list commands, sizing the client, focus.
LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam);
// A child's default procedure: system commands, closing through the client, activation.
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes the active child (WM_SYSCOMMAND SC_CLOSE), Ctrl+F6 (Ctrl+Shift+F6) goes to
// the next (previous) child. Nonzero when the message was taken.
BOOL TranslateMDISysAccel(HWND mdiClient, const MSG* msg);
