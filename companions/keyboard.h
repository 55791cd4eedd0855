// The keyboard window: a fixed-size tool window of 39 owner-drawn buttons for the logic
// alphabet, names, variables and predicates. A button sends its number to the current
// sentence window, which inserts the text; keys typed into the keyboard window go on there
// too. It exists for the whole run and is only shown and hidden.
#pragma once

#include "foundation/win/win.h"

inline constexpr const char* KEYBOARD_TITLE = "Keyboard";

extern int KeyboardWidth;
extern int KeyboardHeight;

BOOL RegisterKeyboardClass(HINSTANCE instance);
// Through the MDI client, at the right of the usable area, with its buttons; nonzero: made.
BOOL CreateKeyboardWindow(HINSTANCE instance, RECT usable);
LRESULT KBKEYBOARDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
