// The keyboard window's numbers by what each types, read from their rows in
// resources/ids.def, for the keyboard that sends them and the sentence window that takes
// them.
#pragma once

#include "logic/symbols.h"
#include "resources/ids.h"

enum class KeyboardTypes {
    Sign,    // the sign of `what`, an alphabet code (a letter for names and variables)
    Char,    // the character `what`, which is no sign
    Delete,  // acts as the Delete key
    Return,  // acts as Shift+Enter: a new sentence
};

struct KeyboardButton {
    unsigned number;
    KeyboardTypes types;
    int what;
};

inline constexpr KeyboardButton kKeyboardButtons[] = {
#define VORNIX_KEY(name, number, types, what) {number, KeyboardTypes::types, what},
#include "resources/ids.def"
};

// The row of a number, or null outside the keyboard's range.
constexpr const KeyboardButton* KeyboardButtonOf(unsigned number)
{
    for (const KeyboardButton& button : kKeyboardButtons)
        if (button.number == number)
            return &button;
    return nullptr;
}

// The row that types the sign of an alphabet code, or null.
constexpr const KeyboardButton* KeyboardButtonForSign(int code)
{
    for (const KeyboardButton& button : kKeyboardButtons)
        if (button.types == KeyboardTypes::Sign && button.what == code)
            return &button;
    return nullptr;
}
