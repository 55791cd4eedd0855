// The palette messages of a document window that draws with a logical palette: realized into
// a window DC when the window gains the focus or another window changed the system palette.
#pragma once

#include "foundation/win/win.h"

// WM_QUERYNEWPALETTE: 1 when realizing palette changed system entries (the window repaints).
LRESULT DocOnQueryNewPalette(HWND hwnd, HPALETTE palette);
// WM_PALETTECHANGED: the colours brought up to date unless changer is hwnd itself.
LRESULT DocOnPaletteChanged(HWND hwnd, HPALETTE palette, WPARAM changer, LPARAM lParam);
