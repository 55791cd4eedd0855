// The frame's WM_COMMAND: every command of the menu and the accelerators.
#pragma once

#include "foundation/win/win.h"

LRESULT FrameOnCommand(HWND frame, WPARAM wParam, LPARAM lParam);
