// The kinds of window the program has, and its WinMain.
#include "companions/inspector.h"
#include "companions/keyboard.h"
#include "shell/startup.h"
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
    {KEYBOARD_CLASS, RegisterKeyboardClass, OPEN_KEYBOARD, CreateKeyboardWindow, nullptr, {}},
    {INSPECTOR_CLASS, RegisterInspectorClass, OPEN_INSPECTOR, CreateInspectorWindow, nullptr,
     {}},
};

int VornixWinMain(HINSTANCE instance, HINSTANCE previous, LPCSTR, int show)
{
    return StartupRun(instance, previous, show, VornixWindowKinds);
}
