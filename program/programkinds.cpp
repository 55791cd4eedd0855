// The kinds of window the program has, and its WinMain.
#include "program/programkinds.h"

#include "companions/gamekind.h"
#include "companions/inspectorkind.h"
#include "companions/keyboardkind.h"
#include "shell/startup.h"
#include "sentences/window/sentencekind.h"
#include "shell/windowkinds.h"
#include "world/window/worldkind.h"

// One row per kind of window that exists, in registration order: sentence, world, game,
// keyboard, inspector. Each kind defines its row in its own folder (windowkinds.h).
const std::vector<WindowKind> VornixWindowKinds = {
    SentenceWindowKind, WorldWindowKind, GameWindowKind, KeyboardWindowKind, InspectorWindowKind,
};

int VornixWinMain(HINSTANCE instance, HINSTANCE previous, LPCSTR, int show)
{
    return StartupRun(instance, previous, show, VornixWindowKinds);
}
