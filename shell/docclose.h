// Closing a document window through its MDI client.
#pragma once

#include "foundation/win/win.h"

// A maximized window is restored first, then the client destroys it.
void DocWindowDestroy(HWND hwnd);
