/*
 * Gives the application's shared globals their storage, all zero until start-up fills them, and a
 * reset that clears them together with the window lists, document count, child counters and
 * open-file record declared in other headers.
 */
#include "shell/app.h"

#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/openfile.h"

HINSTANCE AppInstance = 0;
short PreWin95 = 0;
short PaletteDevice = 0;
HMENU MainMenu = 0;
HMENU WindowsMenu = 0;
HWND FrameWnd = 0;
HWND MdiClientWnd = 0;
RECT UsableArea = {0, 0, 0, 0};
HFONT TextFont = 0;
HFONT SymbolFont = 0;
HFONT SystemFont = 0;

void AppStateReset()
{
    AppInstance = 0;
    PreWin95 = 0;
    PaletteDevice = 0;
    MainMenu = 0;
    WindowsMenu = 0;
    FrameWnd = 0;
    MdiClientWnd = 0;
    UsableArea = {0, 0, 0, 0};
    TextFont = 0;
    SymbolFont = 0;
    SystemFont = 0;
    WorldWindows = 0;
    SentenceWindows = 0;
    GameWindows = 0;
    KeyboardWnd = 0;
    InspectorWnd = 0;
    DocWindowCount = 0;
    ChildCountersReset();
    OpenFilesForget();
}
