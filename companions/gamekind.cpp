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
              .trialBytes = 2738,
              .placement = ChildPlacement::Column,
              .windows = &GameWindows},
    .iconName = GAME_WND_ICON,
};
