// Numbers of the two tool windows: the keyboard's buttons, the inspector's controls, and the
// texts of their Display menu items. The messages they exchange with the world and sentence
// windows are the world window's (world/worldmessages.h).
#pragma once

// Keyboard buttons: the number a button sends to the current sentence window.
constexpr int KEY_FIRST = 5501;
constexpr int KEY_LAST = 5541;
constexpr int KEYBOARD_BUTTON_COUNT = 39;

// Inspector controls.
constexpr int ID_PAGE_LIST = 5610;
constexpr int ID_SENTENCE_LABEL = 5613;
constexpr int ID_WFF_LABEL = 5614;
constexpr int ID_WFF_YES = 5615;
constexpr int ID_WFF_NO = 5616;
constexpr int ID_SENTENCE_ROW = 5617;  // "Sentence?": the label; its boxes follow
constexpr int ID_SENTENCE_YES = 5618;
constexpr int ID_SENTENCE_NO = 5619;
constexpr int ID_TRUE_ROW = 5620;      // "True?": the label; its boxes follow
constexpr int ID_TRUE_YES = 5621;
constexpr int ID_TRUE_NO = 5622;
constexpr int ID_GAME = 5623;
constexpr int ID_VERIFY = 5624;
constexpr int ID_YES_NO_HEADER = 5625;
constexpr int ID_HEADER_LINE = 5626;
constexpr int ID_NAMES_FRAME = 5630;
constexpr int ID_SHAPE_FRAME = 5631;
constexpr int ID_SIZE_FRAME = 5632;
constexpr int ID_REVERT = 5633;
constexpr int ID_NAME_A = 5634;  // to 5639 for f
constexpr int ID_TET = 5640;     // 5641 Cube, 5642 Dodec
constexpr int ID_SMALL = 5643;   // 5644 Medium, 5645 Large
constexpr int ID_OK = 1;

// The Display menu items of the two toggles.
inline constexpr const char* SHOW_KEYBOARD_TEXT = "Show &Keyboard\tAlt+F6";
inline constexpr const char* HIDE_KEYBOARD_TEXT = "Hide &Keyboard\tAlt+F6";
inline constexpr const char* SHOW_INSPECTOR_TEXT = "Show &Inspector\tAlt+F7";
inline constexpr const char* HIDE_INSPECTOR_TEXT = "Hide &Inspector\tAlt+F7";

// WM_COMMAND from the sentence window and the keyboard to the inspector.
constexpr unsigned CMD_SHOW_SENTENCE_PAGE = 5867;
