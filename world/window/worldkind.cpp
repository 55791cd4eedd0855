/*
 * Describes the world window to the shell as one constant row: how to register, open, read, save
 * and name such windows, and which words to show when one cannot be made.
 */
#include "world/window/worldkind.h"

#include "resources/ids.h"
#include "shell/docwindows.h"
#include "world/window/worldfilewin.h"
#include "world/window/worldwindow.h"

// constinit has the row filled in at compile time, so code that runs before main can already read
// it.
constinit const WindowKind WorldWindowKind = {
    .className = WORLD_CLASS,
    .registerClass = RegisterWorldClass,
    .openOrder = kOpenWorld,
    .open = WindowKindOpenWorld,
    .files = {.read = WorldFileRead, .save = WorldFileSave, .isEmpty = WorldWindowIsEmpty},
    .child = {.noun = "world",
              .maximumText = "Maximum number of windows already open\n\n"
                             "Close one or more windows before opening a new world window.",
              .lowMemoryText = "Low memory\n\nTry closing other windows or applications "
                               "before opening a new world window.",
              .failureText = "Failed to create the requested world window -- memory could be "
                             "low.",
              .trialBytes = 5348,
              .untitledPattern = "NEW%d.WLD",
              .placement = ChildPlacement::UpperBand,
              .windows = &WorldWindows},
    .iconId = ICON_WORLD,
};
