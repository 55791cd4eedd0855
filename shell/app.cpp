#include "shell/app.h"

#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/globallist.h"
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

GLOBAL_LIST_DEFINE(APP_GLOBALS)

void AppStateReset()
{
    GLOBAL_LIST_RESET(APP_GLOBALS)
    DocWindowsReset();
    ChildCountersReset();
    OpenFilesForget();
}
