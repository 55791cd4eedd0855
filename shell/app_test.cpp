// The application globals go back to their values before start-up, every one of them.
#include "shell/app.h"

#include "shell/docwindows.h"

#include <gtest/gtest.h>

namespace {

TEST(AppStateReset, EveryGlobalGoesBackToItsValueBeforeStartUp)
{
    AppInstance = 1;
    PreWin95 = 1;
    PaletteDevice = 1;
    MainMenu = 2;
    WindowsMenu = 3;
    FrameWnd = 4;
    MdiClientWnd = 5;
    UsableArea = {1, 2, 3, 4};
    TextFont = 6;
    SymbolFont = 7;
    SystemFont = 8;
    WorldWindows = 9;
    SentenceWindows = 10;
    GameWindows = 11;
    KeyboardWnd = 12;
    InspectorWnd = 13;
    DocWindowCount = 3;
    AppStateReset();
    for (HANDLE handle :
         {HANDLE(AppInstance), HANDLE(MainMenu), HANDLE(WindowsMenu), HANDLE(FrameWnd),
          HANDLE(MdiClientWnd), HANDLE(TextFont), HANDLE(SymbolFont), HANDLE(SystemFont),
          HANDLE(WorldWindows), HANDLE(SentenceWindows), HANDLE(GameWindows), HANDLE(KeyboardWnd),
          HANDLE(InspectorWnd)})
        EXPECT_EQ(handle, 0);
    EXPECT_EQ(PreWin95, 0);
    EXPECT_EQ(PaletteDevice, 0);
    EXPECT_EQ(DocWindowCount, 0);
    EXPECT_EQ(UsableArea.left | UsableArea.top | UsableArea.right | UsableArea.bottom, 0);
}

}  // namespace
