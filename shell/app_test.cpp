// The application globals go back to their values before start-up, every one of them.
#include "shell/app.h"

#include "shell/docwindows.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(AppStateReset, EveryGlobalGoesBackToItsValueBeforeStartUp)
{
    // Handles and the 16-bit flags and count, each given a value of its own.
    uint16_t* const handles[] = {
        &AppInstance, &MainMenu,    &WindowsMenu,  &FrameWnd,     &MdiClientWnd,
        &TextFont,    &SymbolFont,  &SystemFont,   &WorldWindows, &SentenceWindows,
        &GameWindows, &KeyboardWnd, &InspectorWnd,
    };
    short* const numbers[] = {&PreWin95, &PaletteDevice, &DocWindowCount};
    uint16_t value = 1;
    for (uint16_t* handle : handles)
        *handle = value++;
    for (short* number : numbers)
        *number = short(value++);
    UsableArea = {1, 2, 3, 4};
    AppStateReset();
    for (const uint16_t* handle : handles)
        EXPECT_EQ(*handle, 0);
    for (const short* number : numbers)
        EXPECT_EQ(*number, 0);
    EXPECT_EQ(UsableArea.left | UsableArea.top | UsableArea.right | UsableArea.bottom, 0);
}

}  // namespace
