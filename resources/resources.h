// The program's resources: the menu "VornixMenu" and its accelerators, the dialog templates,
// and the icons, cursors and bitmaps drawn in xpm/. Registered with the window layer once,
// before start-up loads any of them.
#pragma once

#include "foundation/win/wintypes.h"

inline constexpr const char* VORNIX_MENU = "VornixMenu";
inline constexpr const char* GAME_WND_ICON = "GameWndIcon";
inline constexpr const char* RIGHT_ARROW_CURSOR = "RightArrowCursor";
inline constexpr const char* NEW_SENTENCE_CURSOR = "NewSentenceCursor";
inline constexpr const char* SENT_WND_CHECK = "SentWndCheck";
inline constexpr const char* SENT_WND_X = "SentWndX";
inline constexpr const char* KEYBOARD_RETURN = "KeyboardReturn";
inline constexpr const char* KEYBOARD_DELETE = "KeyboardDelete";

// Every resource of the program; nonzero when all were registered. Later calls do it again,
// which changes nothing.
BOOL ResourcesRegister();

BOOL ResourcesRegisterMenu();
BOOL ResourcesRegisterImages();
BOOL ResourcesRegisterDialogs();
BOOL ResourcesRegisterAbortDialog();
