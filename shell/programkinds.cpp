// The kinds of window the program has, and its WinMain.
#include "shell/startup.h"
#include "companions/gamewindow.h"
#include "shell/windowkinds.h"
#include "world/worldfilewin.h"
#include "world/worldwindow.h"

// One row per kind of window that exists, in registration order: sentence, world, game,
// keyboard, inspector. A row reads, for example:
//   {WORLD_CLASS, RegisterWorldClass, OPEN_WORLD, WindowKindOpenWorld, nullptr,
//    {WorldFileRead, WorldFileSave, WorldWindowIsEmpty}},
const std::vector<WindowKind> VornixWindowKinds = {
    {WORLD_CLASS, RegisterWorldClass, OPEN_WORLD, WindowKindOpenWorld, nullptr,
     {WorldFileRead, WorldFileSave, WorldWindowIsEmpty}},
    {GAME_CLASS, RegisterGameClass, 0, nullptr, GameClassCleanup, {}},
};

int VornixWinMain(HINSTANCE instance, HINSTANCE previous, LPCSTR, int show)
{
    return StartupRun(instance, previous, show, VornixWindowKinds);
}
