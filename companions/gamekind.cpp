#include "companions/gamekind.h"

#include "companions/gamewindow.h"
#include "resources/resources.h"
#include "shell/docwindows.h"

// No start-up window and no file: the inspector starts games (CreateGameWindow).
constinit const WindowKind GameWindowKind = {
    .className = GAME_CLASS,
    .registerClass = RegisterGameClass,
    .cleanup = GameClassCleanup,
    .child = {.noun = "game",
              .maximumText = "Maximum number of windows already open\n\n"
                             "Close one or more windows before opening a new game window.",
              .lowMemoryText = "Low memory\n\nTry closing other windows or applications "
                               "before opening a new game window.",
              .failureText = "Failed to create the requested game window -- memory could be "
                             "low.",
              .trialBytes = 2738,
              .placement = ChildPlacement::Column,
              .windows = &GameWindows},
    .iconName = GAME_WND_ICON,
};
