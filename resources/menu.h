// The menu bar "VornixMenu" and its accelerator table, both made from one list of rows
// {flags, command, text, key}: an item with a key gets an accelerator for it, and its text
// shows the key after the tab. Also the texts a toggled item takes while the program runs.
#pragma once

#include "foundation/win/win.h"

#include <span>

// A shortcut: FVIRTKEY and the modifiers (FSHIFT, FCONTROL, FALT), and the virtual key.
struct MenuKey {
    BYTE flags = 0;  // 0: no shortcut
    WORD key = 0;
};

struct MenuRow {
    UINT flags;
    unsigned command;  // 0 for pop-ups and separators
    const char* text;
    MenuKey key = {};
    MenuKey alsoKey = {};  // a second accelerator, not shown in the text
};

// The menu's rows in template order (MenuTemplateItem with a key beside each).
std::span<const MenuRow> MenuRows();

// The states of the items that change while the program runs (the world and game windows
// set the Display pairs, the keyboard and inspector their own items). Each Display pair is
// one item carrying the number of the state it leads to; the tool items keep their number.
// A window that changes an item's text adds its states here and a row to kMenuToggleRows.
enum class MenuToggle {
    View2D,      // "2-D &View\tAlt+F1" while a 3-D view is shown
    View3D,      // "3-D &View\tAlt+F1" while a 2-D view is shown
    HideLabels,  // while labels are shown
    ShowLabels,  // while they are hidden
    ShowKeyboard,
    HideKeyboard,
    ShowInspector,
    HideInspector,
};

struct MenuToggleRow {
    MenuToggle toggle;
    unsigned command;  // the number the item takes
    unsigned partner;  // the other number of its pair (the same for the tool items)
    const char* text;
};

std::span<const MenuToggleRow> MenuToggleRows();
// The item carrying either number of the toggle's pair takes the toggle's number and text.
// Nothing happens without a menu or when neither number is on it.
void MenuSetToggle(HMENU menu, MenuToggle toggle);
