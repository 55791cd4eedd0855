// The frame window: the menu bar and the MDI client. Its commands, its closing and the
// save prompt live in framecommands.h, frameclose.h and saveprompt.h, the About box in
// about.h.
#pragma once

#include "foundation/win/win.h"

LRESULT FRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FrameRegisterClass(HINSTANCE instance);
