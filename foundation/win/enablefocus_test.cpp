// Disabling the control that has the keyboard focus hands the focus to the window holding it,
// so the user's keys still reach the program (a tool window forwards them, a dialog gives
// them to its first control that can take them).
#include "foundation/win/control_testing.h"

namespace {

// A global, because the window procedure that fills it has no access to the fixture; SetUp empties
// it for each test.
std::vector<WPARAM> charsSeen;

// Notes each character and still passes every message on, so the holder otherwise behaves like the
// usual test parent.
LRESULT KEYSPARENTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR)
        charsSeen.push_back(wParam);
    return CONTROLTESTPARENTPROC(hwnd, message, wParam, lParam);
}

// The order of the items matters: the search for the first control that can take the focus follows
// it, and the cases below count on 5618, 5619, 5624.
const DialogItemTemplate rowItems[] = {
    {BUTTON_CLASS, 5618, "Yes", BS_CHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 5, 40, 10},
    {BUTTON_CLASS, 5619, "No", BS_CHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 20, 40, 10},
    {BUTTON_CLASS, 5624, "Verify", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 60, 5, 40, 14},
};
const DialogTemplate rowBox{"Row",    WS_POPUP | WS_CAPTION, 10, 10, 110, 40, 8, "Helv",
                            rowItems, std::size(rowItems)};

// Answering TRUE to WM_INITDIALOG lets the dialog choose its initial focus; FALSE for the rest
// leaves them to the default handling.
BOOL ROWDLGPROC(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Sets up the two kinds of holder a focused control can have, a plain window that records
// characters and a dialog built from the registered template.
class EnableFocusTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        charsSeen.clear();
        RegisterDialogResource("Row", &rowBox);
    }
    // A tool window of its own that notes the characters it gets.
    HWND MakeHolder()
    {
        TestKitRegisterClass("EnableFocus Holder", KEYSPARENTPROC, 0, 0,
                             GetSysColorBrush(COLOR_WINDOW));
        HWND h = TestKitCreateChild("EnableFocus Holder", "Inspector", 0, 0, 300, 200);
        TestKitRunUntilIdle();
        return h;
    }
    static HWND MakeIn(HWND holder, LPCSTR text, DWORD style, int y, int id)
    {
        // For a child window the menu argument carries the control's id.
        return CreateWindow(BUTTON_CLASS, text, WS_CHILD | WS_VISIBLE | style, 10, y, 60, 20,
                            holder, HMENU(WORD(id)), INSTANCE_THIS, nullptr);
    }
};

TEST_F(EnableFocusTest, DisablingTheFocusedControlGivesTheFocusToItsWindow)
{
    HWND holder = MakeHolder();
    HWND yes = MakeIn(holder, "Yes", BS_CHECKBOX, 10, 5618);
    HWND other = MakeIn(holder, "Verify", BS_PUSHBUTTON, 40, 5624);
    SetFocus(yes);
    TestKitRunUntilIdle();
    ASSERT_EQ(GetFocus(), yes);
    EnableWindow(other, FALSE);
    EXPECT_EQ(GetFocus(), yes) << "another control's state moves nothing";
    EnableWindow(yes, FALSE);
    EXPECT_EQ(GetFocus(), holder);
    // Only the holder's procedure fills charsSeen, so finding the "a" there shows that keys really
    // arrive at the window, beyond what GetFocus reports.
    TestKitType("a");
    TestKitRunUntilIdle();
    EXPECT_EQ(charsSeen, std::vector<WPARAM>{'a'});
    EnableWindow(yes, TRUE);
    EXPECT_EQ(GetFocus(), holder) << "enabling takes no focus";
}

TEST_F(EnableFocusTest, InADialogTheFocusGoesToTheFirstControlThatTakesIt)
{
    HWND d = CreateDialog(INSTANCE_THIS, "Row", TestKitFrame(), ROWDLGPROC);
    ASSERT_TRUE(d);
    ShowWindow(d, SW_SHOW);
    TestKitRunUntilIdle();
    struct Case {
        int focused;
        int disabledFirst;  // 0: none
        int expected;
    };
    // With 5618 disabled beforehand and 5624 losing the focus, the first control still enabled is
    // 5619.
    const Case cases[] = {
        {5619, 0, 5618},
        {5618, 0, 5619},
        {5624, 5618, 5619},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused);
        // The previous case left controls disabled, and a disabled one could not take the focus
        // this case starts from.
        for (int id : {5618, 5619, 5624})
            EnableWindow(GetDlgItem(d, id), TRUE);
        if (c.disabledFirst)
            EnableWindow(GetDlgItem(d, c.disabledFirst), FALSE);
        SetFocus(GetDlgItem(d, c.focused));
        ASSERT_EQ(GetDlgCtrlID(GetFocus()), c.focused);
        EnableWindow(GetDlgItem(d, c.focused), FALSE);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.expected);
        EXPECT_EQ(GetParent(GetFocus()), d);
    }
    DestroyWindow(d);
}

}  // namespace
