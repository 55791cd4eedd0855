// The keyboard window: a fixed-size tool window of 39 owner-drawn buttons for the logic
// alphabet, names, variables and predicates. A button sends its number to the current
// sentence window, which inserts the text; keys typed into the keyboard window go on there
// too. It exists for the whole run and is only shown and hidden.
#pragma once

#include "foundation/win/win.h"

#include <array>

inline constexpr const char* KEYBOARD_TITLE = "Keyboard";

constexpr int KEYBOARD_BUTTON_COUNT = 39;

extern int KeyboardWidth;
extern int KeyboardHeight;

BOOL RegisterKeyboardClass(HINSTANCE instance);
// Through the MDI client, at the right of the usable area, with its buttons; nonzero: made.
BOOL CreateKeyboardWindow(HINSTANCE instance, RECT usable);
LRESULT KBKEYBOARDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// How a button shows what it types.
enum class KeyFace { Symbol, Text, DeleteBitmap, ReturnBitmap };

struct KeyboardKey {
    int number;  // 5501 to 5541: the message the sentence window gets
    KeyFace face;
    char text[12];  // the characters drawn (SymbolFont or TextFont)
};

struct KeyPlace {
    int number;
    int x, y, width, height;
};

// The 39 buttons, in creation order.
extern const std::array<KeyboardKey, KEYBOARD_BUTTON_COUNT> KeyboardKeys;
// Their places inside a keyboard window whose inside is insideWidth by insideHeight.
std::array<KeyPlace, KEYBOARD_BUTTON_COUNT> KeyboardLayout(int insideWidth, int insideHeight);
const KeyboardKey* KeyboardKeyFind(int number);
