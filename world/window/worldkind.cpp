#include "world/window/worldkind.h"

#include "resources/ids.h"
#include "shell/docwindows.h"
#include "world/window/worldfilewin.h"
#include "world/window/worldwindow.h"
#include "world/world.h"

constinit const WindowKind WorldWindowKind = {
    .className = WORLD_CLASS,
    .registerClass = RegisterWorldClass,
    .openOrder = OPEN_WORLD,
    .open = WindowKindOpenWorld,
    .files = {.read = WorldFileRead, .save = WorldFileSave, .isEmpty = WorldWindowIsEmpty},
    .child = {.noun = "world",
              .trialBytes = 5348,
              .untitledPattern = "NEW%d.WLD",
              .placement = ChildPlacement::UpperBand,
              .windows = &WorldWindows},
    .iconId = ICON_WORLD,
};

BOOL WorldWindowIsEmpty(HWND window)
{
    const auto* world = reinterpret_cast<const World*>(GetWindowLong(window, DOC_MODEL));
    return world && WorldBlockCount(world) == 0;
}
