// The save prompt that world and sentence windows show when they close.
#pragma once

#include "foundation/win/win.h"

// The save prompt for a changed world (isWorld 1) or sentence list (0): 1 lets the close go
// ahead, 0 refuses it (Cancel).
BOOL ConfirmCloseDocument(HWND window, BOOL isWorld);
