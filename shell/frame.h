// The frame window: the menu bar, the MDI client and every command of the menu and the
// accelerators; the save prompt that world and sentence windows show when they close.
#pragma once

#include "foundation/win/win.h"

LRESULT FRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FrameRegisterClass(HINSTANCE instance);

// Close All: each MDI child that agrees to close is destroyed; the first refusal stops it.
BOOL CLOSEENUMPROC(HWND window, LPARAM lParam);

// The save prompt for a changed world (isWorld 1) or sentence list (0): 1 lets the close go
// ahead, 0 refuses it (Cancel).
BOOL ConfirmCloseDocument(HWND window, BOOL isWorld);

// The About box: from the menu it waits for OK; at start-up it also ends after two seconds.
BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ABOUTSTARTUPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr const char* ABOUT_BOX = "AboutBox";

// Parts of the frame's procedure, in their own files.
LRESULT FrameOnCommand(HWND frame, WPARAM wParam, LPARAM lParam);
void FrameCloseActive();
LRESULT FrameOnClose(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
