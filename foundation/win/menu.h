// Menus and accelerator tables. Rules:
// - The program's menus and accelerator tables are its own resource tables, registered by
//   name (or number, MAKEINTRESOURCE) before LoadMenu and LoadAccelerators read them.
// - Items are found by command (MF_BYCOMMAND, searched through pop-ups too) or by position.
//   Changes show at once in the window's menu bar; DrawMenuBar is kept for callers.
// - Item text: '&' marks the mnemonic ("&&" is a plain '&'); the text after a tab is shown
//   at the right as the shortcut. The menu shows the shortcut; the accelerator table makes it
//   work.
// - Choosing an item sends nothing but posts WM_COMMAND (command, 0) to the window that owns
//   the menu bar. A grey or disabled item cannot be chosen, by mouse or by accelerator.
// - TranslateAccelerator sees a key before the window does (the program's loop calls it) and
//   sends WM_COMMAND (command, MAKELPARAM(0, 1)) for a key in the table.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

#include <cstddef>

// Item flags
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;  // the command is the HMENU of a pop-up
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_END = 0x0080;  // template only: the last item of its level
constexpr UINT MF_HELP = 0x4000;

// One line of a menu resource. A pop-up's items follow it directly; the last item of each
// level carries MF_END. A bar with File > New > World, Sentence:
//   { MF_POPUP, 0, "&File" },
//     { MF_POPUP, 0, "&New" },
//       { MF_STRING, 5811, "&World\tF1" }, { MF_STRING | MF_END, 5810, "&Sentence\tF2" },
//     { MF_SEPARATOR, 0, nullptr },
//     { MF_STRING | MF_END, 5821, "E&xit\tF10" },
//   { MF_POPUP | MF_END, 0, "&Edit" }, ...
struct MenuTemplateItem {
    UINT flags;
    UINT id;
    const char* text;
};

// Accelerator flags and entries.
constexpr BYTE FVIRTKEY = 0x01;  // key is a virtual key (else a character of WM_CHAR)
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
struct ACCEL {
    BYTE fVirt;  // FVIRTKEY and the modifiers that must be down; the others must be up
    WORD key;
    WORD cmd;
};

// The tables are copied; names compare without regard to case.
BOOL RegisterMenuResource(LPCSTR name, const MenuTemplateItem* items, size_t count);
BOOL RegisterAcceleratorResource(LPCSTR name, const ACCEL* entries, size_t count);

HMENU LoadMenu(HINSTANCE instance, LPCSTR name);  // a new menu bar; 0 when unknown
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
// Nonzero when the key message was an accelerator of the table (WM_COMMAND was sent).
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

HMENU CreateMenu();  // a menu bar
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);  // with its pop-ups
BOOL IsMenu(HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // -1 for a pop-up
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // MF_* flags, or -1 when not found

BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text);
// Replaces the item in place: its new flags, command (or pop-up) and text.
BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);  // destroys a pop-up item's menu
// The previous MF_GRAYED / MF_DISABLED state, or -1 when the item is not found.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
void DrawMenuBar(HWND hwnd);
