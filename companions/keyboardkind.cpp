#include "companions/keyboardkind.h"

#include "companions/keyboard.h"
#include "resources/ids.h"

// A tool window: start-up opens it, the shell makes no others.
constinit const WindowKind KeyboardWindowKind = {
    .className = KEYBOARD_CLASS,
    .registerClass = RegisterKeyboardClass,
    .openOrder = kOpenKeyboard,
    .open = CreateKeyboardWindow,
    .iconId = ICON_VORNIX,
};
