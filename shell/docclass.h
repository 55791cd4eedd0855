// The window class of a document kind: the row's class name and icon, the document window
// extra data (docwindows.h) and no class cursor (each window sets its own as the mouse moves).
#pragma once

#include "foundation/win/win.h"

struct WindowKind;

// Registers kind's class with proc, the class style and the background brush; nonzero on
// success.
BOOL DocClassRegister(HINSTANCE instance, const WindowKind& kind, WNDPROC proc, UINT style,
                      HBRUSH background);
