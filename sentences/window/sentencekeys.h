// What the keys do in a sentence window: typed characters, line breaks, deleting, caret
// movement, the Shift extensions of a selection, the Ctrl shortcuts, and the buttons of the
// keyboard window.
#pragma once

#include "foundation/win/win.h"
#include "sentences/window/sentenceview.h"

LRESULT SentenceOnChar(HWND hwnd, SentenceView* view, WPARAM character);
LRESULT SentenceOnKeyDown(HWND hwnd, SentenceView* view, WPARAM key, LPARAM lParam);
// Messages 5501 to 5541.
LRESULT SentenceOnKeyboardKey(HWND hwnd, SentenceView* view, UINT message);
