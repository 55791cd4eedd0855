// Command numbers of the menu "VornixMenu" and its accelerators, and the numbers of the
// program's icons. The menu table, the frame's routing and the windows that change menu
// items all use these names.
#pragma once

// File
constexpr unsigned CMD_NEW_SENTENCE = 5810;
constexpr unsigned CMD_NEW_WORLD = 5811;
constexpr unsigned CMD_OPEN_SENTENCE = 5812;
constexpr unsigned CMD_OPEN_WORLD = 5813;
constexpr unsigned CMD_SAVE_SENTENCE = 5814;
constexpr unsigned CMD_SAVE_WORLD = 5815;
constexpr unsigned CMD_SAVE_SENTENCE_AS = 5816;
constexpr unsigned CMD_SAVE_WORLD_AS = 5817;
constexpr unsigned CMD_PRINT_SENTENCE = 5818;
constexpr unsigned CMD_PRINT_WORLD = 5819;
constexpr unsigned CMD_CLOSE = 5820;
constexpr unsigned CMD_EXIT = 5821;
constexpr unsigned CMD_ABOUT = 5894;

// Edit
constexpr unsigned CMD_CUT = 5830;
constexpr unsigned CMD_COPY = 5831;
constexpr unsigned CMD_PASTE = 5832;
constexpr unsigned CMD_DELETE = 5833;
constexpr unsigned CMD_SELECT_ALL = 5834;
constexpr unsigned CMD_ADD_AFTER = 5835;
constexpr unsigned CMD_ADD_BEFORE = 5836;
constexpr unsigned CMD_DELETE_SENTENCE = 5837;
constexpr unsigned CMD_VERIFY_ALL = 5838;

// Windows
constexpr unsigned CMD_ARRANGE_ICONS = 5840;
constexpr unsigned CMD_CLOSE_ALL = 5841;

// Display: each pair is one toggle, its item carries the number of the state it leads to.
constexpr unsigned CMD_VIEW_2D = 5850;
constexpr unsigned CMD_VIEW_3D = 5851;
constexpr unsigned CMD_SHOW_LABELS = 5852;
constexpr unsigned CMD_HIDE_LABELS = 5853;
constexpr unsigned CMD_ROTATE_LEFT = 5854;
constexpr unsigned CMD_ROTATE_RIGHT = 5855;
constexpr unsigned CMD_KEYBOARD_TOGGLE = 5860;
constexpr unsigned CMD_INSPECTOR_TOGGLE = 5862;

// The MDI window list numbers its items from here.
constexpr unsigned CMD_FIRST_CHILD = 5870;

// Icons by number.
constexpr unsigned ICON_VORNIX = 5890;
constexpr unsigned ICON_WORLD = 5891;
constexpr unsigned ICON_SENTENCE = 5892;
