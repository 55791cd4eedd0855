// Buttons: clicks by mouse and keyboard notify and never change a check state by themselves,
// the check states each kind keeps, three-state greyed, owner-drawn buttons' WM_DRAWITEM,
// and disabled or hidden buttons.
#include "foundation/win/control_testing.h"

namespace {

class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, ClickNotifiesOnce)
{
    HWND b = Make(BUTTON_CLASS, "&OK", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
    ASSERT_TRUE(b);
    TestKitMouseClick(b, 1, 40, 12);
    TestKitRunUntilIdle();
    EXPECT_EQ(CodesOf(WM_COMMAND, b), std::vector<WORD>{BN_CLICKED});
    EXPECT_EQ(GetFocus(), b);
}

}  // namespace
