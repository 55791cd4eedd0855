// The menu bar "VornixMenu" and the accelerator table of the same name, from one list.
#include "resources/menu.h"

#include "resources/ids.h"
#include "resources/resources.h"

#include <iterator>
#include <vector>

namespace {

// Keeps the menu bar and its shortcuts in one table, so that an item and its keys send the same
// command. Registration walks the rows once, turning each into a menu item and each key it holds
// into an accelerator. A second table holds the texts and numbers of the items that change at run
// time, and MenuSetToggle applies one of its rows to a live menu. The small key helpers put
// FVIRTKEY in the flags, which is what tells a real shortcut from an empty one.
constexpr MenuKey Plain(WORD key) { return {FVIRTKEY, key}; }
constexpr MenuKey Shift(WORD key) { return {FVIRTKEY | FSHIFT, key}; }
// A letter's virtual-key code is its upper-case character, so callers must pass 'Z'. A lower-case
// 'z' is 0x7A, the code of VK_F11.
constexpr MenuKey Ctrl(WORD key) { return {FVIRTKEY | FCONTROL, key}; }
constexpr MenuKey Alt(WORD key) { return {FVIRTKEY | FALT, key}; }
// Modifiers have to match exactly, so Ctrl+Shift+Z can mean Redo while Ctrl+Z stays Undo.
constexpr MenuKey ShiftCtrl(WORD key) { return {FVIRTKEY | FSHIFT | FCONTROL, key}; }

// No item starts greyed or checked. The blanks before each tab line up the shortcuts.
// Alt+F1 and Alt+F2 send the number their item starts with; the windows treat both numbers
// of a pair alike.
const MenuRow kMenuRows[] = {
    {MF_POPUP, 0, "&File"},
    {MF_POPUP, 0, "&New"},
    {MF_STRING, CMD_NEW_WORLD, "&World    \tF1", Plain(VK_F1)},
    {MF_STRING | MF_END, CMD_NEW_SENTENCE, "&Sentence \tF2", Plain(VK_F2)},
    {MF_POPUP, 0, "&Open..."},
    {MF_STRING, CMD_OPEN_WORLD, "&World    \tF3", Plain(VK_F3)},
    {MF_STRING | MF_END, CMD_OPEN_SENTENCE, "&Sentence \tF4", Plain(VK_F4)},
    {MF_POPUP, 0, "&Save"},
    {MF_STRING, CMD_SAVE_WORLD, "&World    \tF5", Plain(VK_F5)},
    {MF_STRING | MF_END, CMD_SAVE_SENTENCE, "&Sentence \tF6", Plain(VK_F6)},
    {MF_POPUP, 0, "Save &As..."},
    {MF_STRING, CMD_SAVE_WORLD_AS, "&World    \tF7", Plain(VK_F7)},
    {MF_STRING | MF_END, CMD_SAVE_SENTENCE_AS, "&Sentence \tF8", Plain(VK_F8)},
    {MF_POPUP, 0, "&Print..."},
    {MF_STRING, CMD_PRINT_WORLD, "&World    \tF11", Plain(VK_F11)},
    {MF_STRING | MF_END, CMD_PRINT_SENTENCE, "&Sentence \tF12", Plain(VK_F12)},
    {MF_STRING, CMD_EXPORT_PICTURE, "Export &Picture..."},
    {MF_STRING, CMD_PRINT_PDF, "Print to P&DF File..."},
    {MF_STRING, CMD_CLOSE, "&Close        \tF9", Plain(VK_F9)},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, CMD_ABOUT, "A&bout Vornix..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, CMD_EXIT, "E&xit         \tF10", Plain(VK_F10)},

    {MF_POPUP, 0, "&Edit"},
    // Alt+Backspace arrives as a system key, which only the accelerators see.
    {MF_STRING, CMD_UNDO, "&Undo       \tCtrl+Z", Ctrl('Z'), Alt(VK_BACK)},
    {MF_STRING, CMD_REDO, "&Redo       \tCtrl+Y", Ctrl('Y'), ShiftCtrl('Z')},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, CMD_CUT, "Cu&t        \tShift+Del", Shift(VK_DELETE)},
    {MF_STRING, CMD_COPY, "&Copy       \tCtrl+Ins", Ctrl(VK_INSERT)},
    {MF_STRING, CMD_PASTE, "&Paste      \tShift+Ins", Shift(VK_INSERT)},
    {MF_STRING, CMD_DELETE, "&Delete"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, CMD_SELECT_ALL, "&Select All \tShift+F1", Shift(VK_F1)},
    {MF_STRING, CMD_ADD_AFTER, "Add &After  \tShift+F2", Shift(VK_F2)},
    {MF_STRING, CMD_ADD_BEFORE, "Add &Before \tShift+F3", Shift(VK_F3)},
    {MF_STRING, CMD_DELETE_SENTENCE, "De&lete Sent\tShift+F4", Shift(VK_F4)},
    {MF_STRING | MF_END, CMD_VERIFY_ALL, "&Verify All \tShift+F5", Shift(VK_F5)},

    {MF_POPUP, 0, "&Display"},
    {MF_STRING, CMD_VIEW_2D, "2-D &View      \tAlt+F1", Alt(VK_F1)},
    {MF_STRING, CMD_HIDE_LABELS, "&Hide Labels   \tAlt+F2", Alt(VK_F2)},
    {MF_STRING, CMD_ROTATE_LEFT, "Rotate &Left   \tAlt+F3", Alt(VK_F3)},
    {MF_STRING, CMD_ROTATE_RIGHT, "Rotate &Right  \tAlt+F5", Alt(VK_F5)},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, CMD_KEYBOARD_TOGGLE, "Show &Keyboard \tAlt+F6", Alt(VK_F6)},
    {MF_STRING | MF_END, CMD_INSPECTOR_TOGGLE, "Show &Inspector\tAlt+F7", Alt(VK_F7)},

    // The MDI window list (sub-menu 3): the client appends one item per document window.
    {MF_POPUP, 0, "&Windows"},
    {MF_STRING, CMD_ARRANGE_ICONS, "&Arrange Icons\tCtrl+F1", Ctrl(VK_F1)},
    {MF_STRING | MF_END, CMD_CLOSE_ALL, "&Close All    \tCtrl+F2", Ctrl(VK_F2)},

    {MF_POPUP | MF_END, 0, "&Help"},
    {MF_STRING, CMD_HELP_ALPHABET, "&Logic Alphabet"},
    {MF_STRING, CMD_HELP_KEYS, "&Keys"},
    {MF_STRING | MF_END, CMD_HELP_ABOUT, "&About Vornix"},
};

// The menu starts with CMD_VIEW_2D and CMD_HIDE_LABELS, the states of the View2D and HideLabels
// rows. In the keyboard and inspector rows both numbers are equal, so only the text changes. A
// state without a row here would make MenuSetToggle do nothing.
const MenuToggleRow kMenuToggleRows[] = {
    {MenuToggle::View2D, CMD_VIEW_2D, CMD_VIEW_3D, "2-D &View\tAlt+F1"},
    {MenuToggle::View3D, CMD_VIEW_3D, CMD_VIEW_2D, "3-D &View\tAlt+F1"},
    {MenuToggle::HideLabels, CMD_HIDE_LABELS, CMD_SHOW_LABELS, "&Hide Labels\tAlt+F2"},
    {MenuToggle::ShowLabels, CMD_SHOW_LABELS, CMD_HIDE_LABELS, "&Show Labels\tAlt+F2"},
    {MenuToggle::ShowKeyboard, CMD_KEYBOARD_TOGGLE, CMD_KEYBOARD_TOGGLE, "Show &Keyboard\tAlt+F6"},
    {MenuToggle::HideKeyboard, CMD_KEYBOARD_TOGGLE, CMD_KEYBOARD_TOGGLE, "Hide &Keyboard\tAlt+F6"},
    {MenuToggle::ShowInspector, CMD_INSPECTOR_TOGGLE, CMD_INSPECTOR_TOGGLE,
     "Show &Inspector\tAlt+F7"},
    {MenuToggle::HideInspector, CMD_INSPECTOR_TOGGLE, CMD_INSPECTOR_TOGGLE,
     "Hide &Inspector\tAlt+F7"},
};

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run.
std::span<const MenuRow> MenuRows() { return kMenuRows; }

std::span<const MenuToggleRow> MenuToggleRows() { return kMenuToggleRows; }

// Finds the row of the wanted state, then the item under whichever number of the pair it now
// carries. The caller need not know the current state, and setting the same state twice is
// harmless.
void MenuSetToggle(HMENU menu, MenuToggle toggle)
{
    if (menu == 0)
        return;
    for (const MenuToggleRow& row : kMenuToggleRows) {
        if (row.toggle != toggle)
            continue;
        // With CMD_VIEW_2D on the menu, View3D first tries 5851, which is absent, then finds the
        // item under its partner 5850 and renumbers it to 5851. GetMenuState answers UINT(-1) for
        // a number that is not on the menu.
        for (UINT id : {row.command, row.partner})
            if (GetMenuState(menu, id, MF_BYCOMMAND) != UINT(-1)) {
                // The id finds the item and row.command becomes its new number. The flags replace
                // the old state too, so an item that was greyed or checked comes out enabled and
                // unchecked.
                ModifyMenu(menu, id, MF_BYCOMMAND | MF_STRING, row.command, row.text);
                // One item stands for the whole pair, so the first hit ends the work. For the tool
                // items, going on would repeat the same change, as the partner is the same number.
                return;
            }
    }
}

BOOL ResourcesRegisterMenu()
{
    std::vector<MenuTemplateItem> items;
    std::vector<ACCEL> accelerators;
    for (const MenuRow& row : kMenuRows) {
        // Pop-ups and separators are passed on as well, since row order and flags carry the
        // nesting: MF_POPUP opens a level and MF_END marks its last item. After the Sentence row
        // under "&New", for example, "&Open..." is back at the level of File.
        items.push_back({row.flags, row.command, row.text});
        // A row gives none, one or two accelerators. Undo gives two, Ctrl+Z and Alt+Backspace,
        // both sending CMD_UNDO, while Delete has no key and gives none.
        for (const MenuKey& key : {row.key, row.alsoKey})
            if (key.flags != 0)
                accelerators.push_back({key.flags, key.key, WORD(row.command)});
    }
    // Menu and accelerators are different kinds of resource, so they can share one name. The
    // accelerators are registered only if the menu was, and a failure of either makes the result
    // zero.
    return RegisterMenuResource(VORNIX_MENU, items.data(), items.size()) &&
           RegisterAcceleratorResource(VORNIX_MENU, accelerators.data(), accelerators.size());
}
