// The keyboard window's buttons as the sentence window reads them: numbers of the button
// range in resources/ids.def, each inserting its key, with three that act otherwise.
#pragma once

#include "resources/ids.h"

constexpr unsigned kKeyboardDelete = MSG_FIRST_KEYBOARD_BUTTON + 6;         // 5507: the Delete key
constexpr unsigned kKeyboardOpenBracket = MSG_FIRST_KEYBOARD_BUTTON + 9;    // 5510: "("
constexpr unsigned kKeyboardComma = MSG_FIRST_KEYBOARD_BUTTON + 10;         // 5511: ","
constexpr unsigned kKeyboardCloseBracket = MSG_FIRST_KEYBOARD_BUTTON + 11;  // 5512: ")"
constexpr unsigned kKeyboardSplit = MSG_LAST_KEYBOARD_BUTTON;               // 5541: Shift+Enter
constexpr unsigned kKeyboardLastKey = MSG_LAST_KEYBOARD_BUTTON - 1;         // 5540
