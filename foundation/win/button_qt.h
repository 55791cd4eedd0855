// Inside the window layer only: the parts of a button the desktop's QStyle draws (bevel,
// check and radio indicators, group frame, focus frames). button.cpp lays a button out and
// draws its text with the layer's own calls; these draw on the DC's image through a
// DcPainter and return false when the DC has no image to draw on (nothing is drawn then).
#pragma once

#include "foundation/win/wintypes.h"

// The push button's bevel over rc, sunken while pushed, with the focus frame inside it.
bool ButtonDrawBevel(HWND hwnd, HDC hdc, const RECT& rc, bool isDefault, bool pushed, bool focus);
// The side of the square indicator of a radio button or a check box.
int ButtonIndicatorSide(bool radio);
// The indicator in box for the check state (BST_*), sunken while pushed; with focusText
// the focus frame goes one pixel around it.
bool ButtonDrawIndicator(HWND hwnd, HDC hdc, const RECT& box, bool radio, WPARAM check,
                         bool pushed, const RECT* focusText);
// The group box's frame over rc, its top line half a text line down.
bool ButtonDrawGroupFrame(HWND hwnd, HDC hdc, const RECT& rc, int textHeight);
