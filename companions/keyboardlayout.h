// The keyboard window's 39 buttons: what each one's face shows (from its row in
// resources/ids.def and its sign's row in the alphabet) and where it sits inside the window.
#pragma once

#include <array>

constexpr int KEYBOARD_BUTTON_COUNT = 39;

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
