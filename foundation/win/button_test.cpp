// Buttons: clicks by mouse and keyboard notify and never change a check state by themselves,
// the check states each kind keeps, three-state greyed, owner-drawn buttons' WM_DRAWITEM,
// and disabled or hidden buttons.
#include "foundation/win/control_testing.h"

#include <set>

namespace {

// Adds nothing to ControlTest but gives these tests their own suite name, and OwnerDrawTest builds
// on it.
class ButtonTest : public ControlTest {};

TEST_F(ButtonTest, ClickNotifiesOnceAndTakesTheFocus)
{
    HWND b = Make(BUTTON_CLASS, "&OK", BS_PUSHBUTTON, 10, 10, 80, 24, 7);
    ASSERT_TRUE(b);
    TestKitMouseClick(b, 1, 40, 12);
    TestKitRunUntilIdle();
    // An ASSERT, because the next two lines index the first notice and must not run on an empty
    // list.
    ASSERT_EQ(NoticesOf(WM_COMMAND, b).size(), 1u);
    EXPECT_EQ(NoticesOf(WM_COMMAND, b)[0].id, 7);
    EXPECT_EQ(NoticesOf(WM_COMMAND, b)[0].code, BN_CLICKED);
    EXPECT_EQ(GetFocus(), b);
}

// Two rounds on one button. In the first the mouse is released at 200,200, outside the 80 by 24
// button, and nothing may be notified; in the second it goes out, comes back and is released
// inside, which is a click.
TEST_F(ButtonTest, PressLeftOutsideIsNoClickAndComingBackIs)
{
    HWND b = Make(BUTTON_CLASS, "Go", BS_PUSHBUTTON, 10, 10, 80, 24, 7);
    TestKitMousePress(b, 1, 40, 12);
    TestKitRunUntilIdle();
    // The pushed look follows the mouse while the button is held down: set inside, cleared
    // outside, and set again on return.
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    TestKitMouseMove(b, 200, 200);
    TestKitRunUntilIdle();
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    TestKitMouseRelease(b, 1, 200, 200);
    TestKitRunUntilIdle();
    EXPECT_TRUE(CodesOf(WM_COMMAND, b).empty());

    TestKitMousePress(b, 1, 40, 12);
    TestKitRunUntilIdle();
    TestKitMouseMove(b, 200, 200);
    TestKitRunUntilIdle();
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    TestKitMouseMove(b, 41, 12);
    TestKitRunUntilIdle();
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    TestKitMouseRelease(b, 1, 41, 12);
    TestKitRunUntilIdle();
    // The first round left no notice, so the whole list for both rounds is this one click.
    EXPECT_EQ(CodesOf(WM_COMMAND, b), std::vector<WORD>{BN_CLICKED});
}

// The key going down only pushes the button; the notice waits for the key to come up. The checks
// between press and release would fail for a button that clicks on key down.
TEST_F(ButtonTest, SpaceClicksTheFocusedButtonAtItsRelease)
{
    HWND b = Make(BUTTON_CLASS, "Go", BS_PUSHBUTTON, 10, 10, 80, 24, 7);
    SetFocus(b);
    TestKitKeyPress(VK_SPACE);
    TestKitRunUntilIdle();
    EXPECT_TRUE(CodesOf(WM_COMMAND, b).empty());
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    TestKitKeyRelease(VK_SPACE);
    TestKitRunUntilIdle();
    EXPECT_EQ(CodesOf(WM_COMMAND, b), std::vector<WORD>{BN_CLICKED});
}

// A click on any kind only notifies: the program decides the check state.
TEST_F(ButtonTest, ClicksNeverChangeTheCheckState)
{
    struct Case {
        const char* name;
        DWORD style;
        WPARAM state;
    };
    const Case cases[] = {
        {"check box, unchecked", BS_CHECKBOX, BST_UNCHECKED},
        {"check box, checked", BS_CHECKBOX, BST_CHECKED},
        {"three-state, greyed", BS_3STATE, BST_INDETERMINATE},
        {"three-state, checked", BS_3STATE, BST_CHECKED},
        {"radio, unchecked", BS_RADIOBUTTON, BST_UNCHECKED},
        {"radio, checked", BS_RADIOBUTTON, BST_CHECKED},
        {"check box with its text at the left", BS_CHECKBOX | BS_LEFTTEXT, BST_UNCHECKED},
    };
    int id = 100;
    // Every case gets a new button with its own id, 101 for the first, and destroys it at the end,
    // so the notices of one case can't be counted in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND b = Make(BUTTON_CLASS, "a", c.style, 10, 50, 120, 24, ++id);
        SendMessage(b, BM_SETCHECK, c.state, 0);
        TestKitMouseClick(b, 1, 60, 12);
        // The space key goes to the focused window, so the focus is set explicitly instead of
        // relying on the mouse click before it.
        SetFocus(b);
        TestKitKeyClick(VK_SPACE);
        TestKitRunUntilIdle();
        // One BN_CLICKED comes from the mouse and one from the space key. The check state below
        // must still be the one set before both.
        EXPECT_EQ(CodesOf(WM_COMMAND, b), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
        EXPECT_EQ(WPARAM(SendMessage(b, BM_GETCHECK, 0, 0)), c.state);
        DestroyWindow(b);
    }
}

// BM_SETCHECK stores what the kind of button can show, which need not be the value sent. For
// example, 9 is kept as BST_CHECKED by both a check box and a three-state one, and a push button
// stays at BST_UNCHECKED whatever it is sent.
TEST_F(ButtonTest, EachKindKeepsTheStatesItHas)
{
    struct Case {
        const char* name;
        DWORD style;
        WPARAM set;
        WPARAM kept;
    };
    const Case cases[] = {
        {"three-state keeps greyed", BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {"three-state keeps checked", BS_3STATE, BST_CHECKED, BST_CHECKED},
        {"three-state keeps unchecked", BS_3STATE, BST_UNCHECKED, BST_UNCHECKED},
        {"a plain check box has no greyed: checked", BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED},
        {"radio with 1", BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED},
        {"any nonzero value checks", BS_CHECKBOX, 9, BST_CHECKED},
        {"three-state past greyed: checked", BS_3STATE, 9, BST_CHECKED},
        {"a push button has none", BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND b = Make(BUTTON_CLASS, "x", c.style, 10, 50, 120, 24, 5);
        SendMessage(b, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(WPARAM(SendMessage(b, BM_GETCHECK, 0, 0)), c.kept);
        // Setting the state from the program is silent: no WM_COMMAND follows, unlike a click.
        EXPECT_TRUE(CodesOf(WM_COMMAND, b).empty());
        DestroyWindow(b);
    }
}

// Greyed, checked and unchecked look different from one another; setting a state back
// gives back the same picture.
TEST_F(ButtonTest, ThreeStatesLookDifferent)
{
    HWND b = Make(BUTTON_CLASS, "", BS_3STATE, 10, 50, 30, 24, 5);
    // Reads the whole button, 30 by 24, as 720 colours row by row. UpdateWindow comes first so
    // that a repaint still pending after BM_SETCHECK is done before the pixels are read.
    auto picture = [b] {
        UpdateWindow(b);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 30; ++x)
                pixels.push_back(TestKitPixel(b, x, y));
        return pixels;
    };
    SendMessage(b, BM_SETCHECK, BST_UNCHECKED, 0);
    const auto unchecked = picture();
    SendMessage(b, BM_SETCHECK, BST_CHECKED, 0);
    const auto checked = picture();
    SendMessage(b, BM_SETCHECK, BST_INDETERMINATE, 0);
    const auto greyed = picture();
    // Back to the first state, so that the last comparison sees whether the earlier marks were
    // fully erased.
    SendMessage(b, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_NE(unchecked, checked);
    EXPECT_NE(unchecked, greyed);
    EXPECT_NE(checked, greyed);
    EXPECT_EQ(picture(), unchecked);
}

// The name boxes of the inspector have their letter at the left and the box at the right.
TEST_F(ButtonTest, LeftTextPutsTheBoxAtTheRight)
{
    // Finds the first and last columns that hold a pixel other than white; both stay -1 if there
    // is none. One such pixel settles a column, hence the break. With ink in columns 2 to 14 the
    // result is {2, 14}.
    auto inkColumns = [](HWND b) {
        UpdateWindow(b);
        std::pair<int, int> ink{-1, -1};
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 24; ++y)
                if (TestKitPixel(b, x, y) != RGB(255, 255, 255)) {
                    if (ink.first < 0)
                        ink.first = x;
                    ink.second = x;
                    break;
                }
        return ink;
    };
    // The captions are empty, so the only ink is the box itself. The two buttons differ only in
    // BS_LEFTTEXT and their place in the parent, and the pixels are read in each button's own
    // coordinates.
    HWND plain = Make(BUTTON_CLASS, "", BS_3STATE, 10, 50, 100, 24, 1);
    HWND left = Make(BUTTON_CLASS, "", BS_3STATE | BS_LEFTTEXT, 10, 80, 100, 24, 2);
    const auto a = inkColumns(plain);
    const auto b = inkColumns(left);
    EXPECT_LT(a.first, 3);
    EXPECT_LT(a.second, 30);
    // The button is 100 wide, so its last column is 99: the box must begin after column 70 and
    // reach column 97 or beyond.
    EXPECT_GT(b.first, 70);
    EXPECT_GT(b.second, 96);
}

// The same click is tried on the button disabled, hidden and then normal. The last round shows
// that the spot does click, so the silence before it comes from the button's state.
TEST_F(ButtonTest, DisabledAndHiddenButtonsTakeNoClicks)
{
    HWND b = Make(BUTTON_CLASS, "Go", BS_PUSHBUTTON, 10, 10, 80, 24, 7);
    EnableWindow(b, FALSE);
    TestKitMouseClick(b, 1, 40, 12);
    TestKitRunUntilIdle();
    EXPECT_TRUE(CodesOf(WM_COMMAND, b).empty());
    EXPECT_NE(GetFocus(), b);

    // Enabled again before it is hidden, so that being hidden is the one reason left for ignoring
    // the click.
    EnableWindow(b, TRUE);
    ShowWindow(b, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(b));
    TestKitMouseClick(b, 1, 40, 12);
    TestKitRunUntilIdle();
    EXPECT_TRUE(CodesOf(WM_COMMAND, b).empty());

    ShowWindow(b, SW_SHOW);
    TestKitRunUntilIdle();
    TestKitMouseClick(b, 1, 40, 12);
    TestKitRunUntilIdle();
    EXPECT_EQ(CodesOf(WM_COMMAND, b), std::vector<WORD>{BN_CLICKED});
}

TEST_F(ButtonTest, DisabledPushButtonLooksGreyed)
{
    HWND b = Make(BUTTON_CLASS, "Verify", BS_PUSHBUTTON, 10, 10, 90, 28, 7);
    // Gives the darkest pixel as the sum of its three channels, from 0 for black to 765 for white.
    // Columns 8 to 81 of the 90 are read, which leaves the left and right edges out of the
    // measure.
    auto darkest = [b] {
        UpdateWindow(b);
        int least = 255 * 3;
        for (int y = 0; y < 28; ++y)
            for (int x = 8; x < 82; ++x) {
                COLORREF c = TestKitPixel(b, x, y);
                least = std::min(least, GetRValue(c) + GetGValue(c) + GetBValue(c));
            }
        return least;
    };
    const int enabled = darkest();
    EnableWindow(b, FALSE);
    const int disabled = darkest();
    EXPECT_LT(enabled, 100);  // black text
    // The text must get clearly lighter: if the darkest pixel was 0 when enabled, it must be above
    // 100 when disabled.
    EXPECT_GT(disabled, enabled + 100);
}

// ---- Owner-drawn buttons --------------------------------------------------------------------

class OwnerDrawTest : public ButtonTest {
protected:
    // For a WM_DRAWITEM notice the tests read code as the draw action (ODA_*) and position as the
    // state bits (ODS_*).
    std::vector<Notice> Draws(HWND b) { return NoticesOf(WM_DRAWITEM, b); }
};

TEST_F(OwnerDrawTest, PaintAsksForTheWholeItemWithItsRectangleAndDc)
{
    // The owner's part of the drawing: it fills exactly the rectangle it was given, so the pixels
    // checked below show both that the DC reaches the button and how far the rectangle goes.
    DrawItemHook() = [](const DRAWITEMSTRUCT& item) {
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(item.hDC, &item.rcItem, red);
        DeleteObject(red);
    };
    HWND b = Make(BUTTON_CLASS, "", BS_OWNERDRAW, 20, 30, 40, 25, 5501);
    UpdateWindow(b);
    TestKitRunUntilIdle();
    std::vector<Notice> draws = Draws(b);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].id, 5501);
    EXPECT_EQ(draws[0].code, ODA_DRAWENTIRE);
    EXPECT_EQ(draws[0].position & (ODS_SELECTED | ODS_FOCUS), 0);
    EXPECT_EQ(draws[0].rect.left, 0);
    EXPECT_EQ(draws[0].rect.top, 0);
    EXPECT_EQ(draws[0].rect.right, 40);
    EXPECT_EQ(draws[0].rect.bottom, 25);
    EXPECT_EQ(TestKitPixel(b, 0, 0), RGB(255, 0, 0));
    // The last pixel inside a 40 by 25 button. The parent's pixel at 19,29 is the one diagonally
    // outside the top left corner at 20,30 and must stay white.
    EXPECT_EQ(TestKitPixel(b, 39, 24), RGB(255, 0, 0));
    EXPECT_EQ(TestKitPixel(parent, 19, 29), RGB(255, 255, 255));
}

// Press and release come in pairs around the click, the way the keyboard window inverts its
// key and back.
TEST_F(OwnerDrawTest, PressAndReleaseAreSelectActionsAroundTheClick)
{
    HWND b = Make(BUTTON_CLASS, "", BS_OWNERDRAW, 20, 30, 40, 25, 5501);
    // Starts without the focus and with an empty list, so that what creating the button sent
    // doesn't count.
    SetFocus(0);
    TestKitRunUntilIdle();
    Notices().clear();
    TestKitMouseClick(b, 1, 10, 10);
    TestKitRunUntilIdle();
    struct Step {
        UINT message;
        WORD code;
        bool selected;
    };
    std::vector<Step> seen;
    // Focus and whole-item draws are left out, since the click may bring them too and their place
    // in the order isn't what is tested. What stays is the select draws and the command.
    for (const Notice& n : Notices()) {
        if (n.control != b || (n.message == WM_DRAWITEM && n.code == ODA_FOCUS) ||
            (n.message == WM_DRAWITEM && n.code == ODA_DRAWENTIRE))
            continue;
        seen.push_back({n.message, n.code, (n.position & ODS_SELECTED) != 0});
    }
    // The order matters: the owner is asked to draw the key selected, then released, and only then
    // is the click notified.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_DRAWITEM);
    EXPECT_EQ(seen[0].code, ODA_SELECT);
    EXPECT_TRUE(seen[0].selected);
    EXPECT_EQ(seen[1].message, WM_DRAWITEM);
    EXPECT_EQ(seen[1].code, ODA_SELECT);
    EXPECT_FALSE(seen[1].selected);
    EXPECT_EQ(seen[2].message, WM_COMMAND);
    EXPECT_EQ(seen[2].code, BN_CLICKED);
}

TEST_F(OwnerDrawTest, DraggingOutAndBackKeepsThePairs)
{
    HWND b = Make(BUTTON_CLASS, "", BS_OWNERDRAW, 20, 30, 40, 25, 5501);
    Notices().clear();
    TestKitMousePress(b, 1, 10, 10);
    TestKitRunUntilIdle();
    // Out, back in and out again. With the press before it, that gives selected, not selected,
    // selected, not selected; the release at 100,100 finds the button already drawn as released
    // and adds neither a draw nor a click.
    for (POINT p : {POINT{100, 100}, POINT{11, 10}, POINT{100, 100}}) {
        TestKitMouseMove(b, p.x, p.y);
        TestKitRunUntilIdle();
    }
    TestKitMouseRelease(b, 1, 100, 100);
    TestKitRunUntilIdle();
    std::vector<bool> selects;
    for (const Notice& n : Draws(b))
        if (n.code == ODA_SELECT)
            selects.push_back(n.position & ODS_SELECTED);
    EXPECT_EQ(selects, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(CodesOf(WM_COMMAND, b).empty());
}

TEST_F(OwnerDrawTest, FocusChangesAreFocusActions)
{
    HWND b = Make(BUTTON_CLASS, "", BS_OWNERDRAW, 20, 30, 40, 25, 5501);
    // The focus is put on the parent before the list is cleared, so the two changes that follow
    // are the only ones recorded.
    SetFocus(parent);
    Notices().clear();
    SetFocus(b);
    SetFocus(parent);
    // The notices are read without running the event loop, so the draws must be sent within
    // SetFocus. No action is filtered out here: a whole-item draw would fail the comparison.
    std::vector<std::pair<WORD, bool>> seen;
    for (const Notice& n : Draws(b))
        seen.push_back({n.code, (n.position & ODS_FOCUS) != 0});
    EXPECT_EQ(seen, (std::vector<std::pair<WORD, bool>>{{ODA_FOCUS, true}, {ODA_FOCUS, false}}));
}

TEST_F(OwnerDrawTest, DisabledStateReachesTheOwner)
{
    HWND b = Make(BUTTON_CLASS, "", BS_OWNERDRAW, 20, 30, 40, 25, 5501);
    EnableWindow(b, FALSE);
    // Drops whatever creating and disabling the button sent. The repaint forced below then has to
    // carry the disabled bit by itself.
    Notices().clear();
    InvalidateRect(b, nullptr, TRUE);
    UpdateWindow(b);
    ASSERT_FALSE(Draws(b).empty());
    EXPECT_TRUE(Draws(b).back().position & ODS_DISABLED);
}

}  // namespace
