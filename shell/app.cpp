#include "shell/app.h"

#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/openfile.h"

// Each global of app.h once, with its value before start-up: defined from this list, and
// set back to it by AppStateReset.
#define APP_GLOBALS(X)                      \
    X(HINSTANCE, AppInstance, 0)            \
    X(short, PreWin95, 0)                   \
    X(short, PaletteDevice, 0)              \
    X(HMENU, MainMenu, 0)                   \
    X(HMENU, WindowsMenu, 0)                \
    X(HWND, FrameWnd, 0)                    \
    X(HWND, MdiClientWnd, 0)                \
    X(RECT, UsableArea, (RECT{0, 0, 0, 0})) \
    X(HFONT, TextFont, 0)                   \
    X(HFONT, SymbolFont, 0)                 \
    X(HFONT, SystemFont, 0)

#define APP_GLOBAL_DEFINE(type, name, initial) type name = initial;
APP_GLOBALS(APP_GLOBAL_DEFINE)
#undef APP_GLOBAL_DEFINE

void AppStateReset()
{
#define APP_GLOBAL_RESET(type, name, initial) name = initial;
    APP_GLOBALS(APP_GLOBAL_RESET)
#undef APP_GLOBAL_RESET
    DocWindowsReset();
    ChildCountersReset();
    OpenFilesForget();
}
