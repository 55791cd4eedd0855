// The menu bar "VornixMenu" and the accelerator table of the same name.
#include "resources/resources.h"

#include "foundation/win/win.h"
#include "resources/ids.h"

#include <iterator>

namespace {

// No item starts greyed or checked. The blanks before each tab line up the shortcuts.
const MenuTemplateItem MenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_POPUP, 0, "&New"},
    {MF_STRING, CMD_NEW_WORLD, "&World    \tF1"},
    {MF_STRING | MF_END, CMD_NEW_SENTENCE, "&Sentence \tF2"},
    {MF_POPUP, 0, "&Open..."},
    {MF_STRING, CMD_OPEN_WORLD, "&World    \tF3"},
    {MF_STRING | MF_END, CMD_OPEN_SENTENCE, "&Sentence \tF4"},
    {MF_POPUP, 0, "&Save"},
    {MF_STRING, CMD_SAVE_WORLD, "&World    \tF5"},
    {MF_STRING | MF_END, CMD_SAVE_SENTENCE, "&Sentence \tF6"},
    {MF_POPUP, 0, "Save &As..."},
    {MF_STRING, CMD_SAVE_WORLD_AS, "&World    \tF7"},
    {MF_STRING | MF_END, CMD_SAVE_SENTENCE_AS, "&Sentence \tF8"},
    {MF_POPUP, 0, "&Print..."},
    {MF_STRING, CMD_PRINT_WORLD, "&World    \tF11"},
    {MF_STRING | MF_END, CMD_PRINT_SENTENCE, "&Sentence \tF12"},
    {MF_STRING, CMD_CLOSE, "&Close        \tF9"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, CMD_ABOUT, "A&bout Vornix..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, CMD_EXIT, "E&xit         \tF10"},

    {MF_POPUP, 0, "&Edit"},
    {MF_STRING, CMD_CUT, "Cu&t        \tShift+Del"},
    {MF_STRING, CMD_COPY, "&Copy       \tCtrl+Ins"},
    {MF_STRING, CMD_PASTE, "&Paste      \tShift+Ins"},
    {MF_STRING, CMD_DELETE, "&Delete"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, CMD_SELECT_ALL, "&Select All \tShift+F1"},
    {MF_STRING, CMD_ADD_AFTER, "Add &After  \tShift+F2"},
    {MF_STRING, CMD_ADD_BEFORE, "Add &Before \tShift+F3"},
    {MF_STRING, CMD_DELETE_SENTENCE, "De&lete Sent\tShift+F4"},
    {MF_STRING | MF_END, CMD_VERIFY_ALL, "&Verify All \tShift+F5"},

    {MF_POPUP, 0, "&Display"},
    {MF_STRING, CMD_VIEW_2D, "2-D &View      \tAlt+F1"},
    {MF_STRING, CMD_HIDE_LABELS, "&Hide Labels   \tAlt+F2"},
    {MF_STRING, CMD_ROTATE_LEFT, "Rotate &Left   \tAlt+F3"},
    {MF_STRING, CMD_ROTATE_RIGHT, "Rotate &Right  \tAlt+F5"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, CMD_KEYBOARD_TOGGLE, "Show &Keyboard \tAlt+F6"},
    {MF_STRING | MF_END, CMD_INSPECTOR_TOGGLE, "Show &Inspector\tAlt+F7"},

    // The MDI window list: the client appends one item per document window.
    {MF_POPUP | MF_END, 0, "&Windows"},
    {MF_STRING, CMD_ARRANGE_ICONS, "&Arrange Icons\tCtrl+F1"},
    {MF_STRING | MF_END, CMD_CLOSE_ALL, "&Close All    \tCtrl+F2"},
};

constexpr BYTE Plain = FVIRTKEY;
constexpr BYTE Shift = FVIRTKEY | FSHIFT;
constexpr BYTE Ctrl = FVIRTKEY | FCONTROL;
constexpr BYTE Alt = FVIRTKEY | FALT;

// Alt+F1 and Alt+F2 send one number of their toggle pair; the windows treat both alike.
const ACCEL Accelerators[] = {
    {Plain, VK_F1, CMD_NEW_WORLD},
    {Plain, VK_F2, CMD_NEW_SENTENCE},
    {Plain, VK_F3, CMD_OPEN_WORLD},
    {Plain, VK_F4, CMD_OPEN_SENTENCE},
    {Plain, VK_F5, CMD_SAVE_WORLD},
    {Plain, VK_F6, CMD_SAVE_SENTENCE},
    {Plain, VK_F7, CMD_SAVE_WORLD_AS},
    {Plain, VK_F8, CMD_SAVE_SENTENCE_AS},
    {Plain, VK_F11, CMD_PRINT_WORLD},
    {Plain, VK_F12, CMD_PRINT_SENTENCE},
    {Plain, VK_F9, CMD_CLOSE},
    {Plain, VK_F10, CMD_EXIT},
    {Shift, VK_DELETE, CMD_CUT},
    {Ctrl, VK_INSERT, CMD_COPY},
    {Shift, VK_INSERT, CMD_PASTE},
    {Shift, VK_F1, CMD_SELECT_ALL},
    {Shift, VK_F2, CMD_ADD_AFTER},
    {Shift, VK_F3, CMD_ADD_BEFORE},
    {Shift, VK_F4, CMD_DELETE_SENTENCE},
    {Shift, VK_F5, CMD_VERIFY_ALL},
    {Alt, VK_F1, CMD_VIEW_2D},
    {Alt, VK_F2, CMD_HIDE_LABELS},
    {Alt, VK_F3, CMD_ROTATE_LEFT},
    {Alt, VK_F5, CMD_ROTATE_RIGHT},
    {Alt, VK_F6, CMD_KEYBOARD_TOGGLE},
    {Alt, VK_F7, CMD_INSPECTOR_TOGGLE},
    {Ctrl, VK_F1, CMD_ARRANGE_ICONS},
    {Ctrl, VK_F2, CMD_CLOSE_ALL},
};

}  // namespace

BOOL ResourcesRegisterMenu()
{
    return RegisterMenuResource(VORNIX_MENU, MenuItems, std::size(MenuItems)) &&
           RegisterAcceleratorResource(VORNIX_MENU, Accelerators, std::size(Accelerators));
}
