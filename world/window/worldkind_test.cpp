// The world window's row of the kinds table, used by the shell as the program uses it.
#include "world/window/worldkind.h"

#include <gtest/gtest.h>

#include "foundation/win/instance.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "world/window/worldfilewin.h"
#include "world/window/worldtesting.h"

namespace {

// Puts the world's row alone into the shell's table and starts the child counters afresh. Both are
// program-wide, so TearDown resets them for the next test.
class WorldKindTest : public WorldWindowTest {
protected:
    void SetUp() override
    {
        WorldWindowTest::SetUp();
        WindowKindsUse({&WorldWindowKind, 1});
        ChildCountersReset();
        UsableArea = {0, 0, 900, 600};
    }
    void TearDown() override
    {
        WindowKindsUse({});
        ChildCountersReset();
        WorldWindowTest::TearDown();
    }
};

// With no title given, the name comes from the row's pattern "NEW%d.WLD", counting from 0:
// NEW0.WLD, then NEW1.WLD.
TEST_F(WorldKindTest, TheShellMakesUntitledWorldsByTheRow)
{
    const HWND first = CreateWorldWindow(nullptr);
    ASSERT_NE(first, 0);
    char title[32] = {};
    GetWindowText(first, title, sizeof title);
    EXPECT_STREQ(title, "NEW0.WLD");
    EXPECT_EQ(GetWindowWord(first, DOC_UNTITLED), 1);
    EXPECT_TRUE(WorldWindowIsEmpty(first));
    EXPECT_EQ(WorldWindows, first);
    const HWND second = CreateWorldWindow(nullptr);
    GetWindowText(second, title, sizeof title);
    EXPECT_STREQ(title, "NEW1.WLD");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WorldKindTest, TheRefusalNamesAWorldWindow)
{
    // Pretends the limit is reached instead of opening that many windows. The count is set back at
    // the end because it is shared by the program.
    DocWindowCount = kMaxDocWindows;
    EXPECT_EQ(CreateWorldWindow(nullptr), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Maximum number of windows already open\n\n"
              "Close one or more windows before opening a new world window.");
    DocWindowCount = 0;
}

TEST_F(WorldKindTest, TheClassCarriesTheWorldIcon)
{
    WNDCLASS wc = {};
    ASSERT_TRUE(GetClassInfo(INSTANCE_THIS, WORLD_CLASS, &wc));
    EXPECT_NE(wc.hIcon, 0);
    EXPECT_EQ(wc.hIcon, WindowKindIcon(INSTANCE_THIS, WorldWindowKind));
    // A kind with no icon id must give 0, which shows that the icon above comes from the world's
    // row.
    EXPECT_EQ(WindowKindIcon(INSTANCE_THIS, WindowKind{}), 0);
}

}  // namespace
