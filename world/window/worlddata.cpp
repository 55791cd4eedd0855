/*
 * Reads the World pointer from a window's extra data, or from the first listed window.
 */
#include "world/window/worlddata.h"

#include "shell/docwindows.h"

World* WorldWindowWorld(HWND hwnd)
{
    return reinterpret_cast<World*>(GetWindowLong(hwnd, DOC_MODEL));
}

World* CurrentWorld()
{
    return WindowListHasMembers(WorldWindows) ? WorldWindowWorld(WorldWindows) : nullptr;
}
