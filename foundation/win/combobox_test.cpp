// Drop-down list combo boxes: the closed box's height, the item messages, dropping and
// choosing with the mouse and the keys, CB_SHOWDROPDOWN, and the notifications.
#include "foundation/win/control_testing.h"

namespace {

// Drives a combo box through messages and simulated mouse and key input, then checks its
// selection, its dropped state and the WM_COMMAND codes its parent receives. Each test starts from
// MakeCombo, which builds the same two-item box and clears the recorded notices. The popup is
// found by enumerating top-level windows, with this variable carrying the result out of the
// callback. Simulated input is followed by TestKitRunUntilIdle, so that queued messages are
// handled before the checks.
HWND droppedList;

// Returning FALSE stops the enumeration at the first match. Hidden popups are passed over, since a
// closed list keeps its window.
BOOL FindDroppedList(HWND hwnd, LPARAM)
{
    char name[32];
    GetClassName(hwnd, name, sizeof name);
    if (std::string(name) == COMBOLIST_CLASS && IsWindowVisible(hwnd)) {
        droppedList = hwnd;
        return FALSE;
    }
    return TRUE;
}

class ComboBoxTest : public ControlTest {
protected:
    HWND MakeCombo()
    {
        // The height of 130 is the room for box and list together. Without CBS_SORT the items keep
        // the order of adding: Sentence is 0 and Block is 1.
        HWND c = Make(COMBOBOX_CLASS, "", CBS_DROPDOWNLIST, 100, 2, 150, 130, 5610);
        SendMessage(c, CB_ADDSTRING, 0, LPARAM("Sentence"));
        SendMessage(c, CB_ADDSTRING, 0, LPARAM("Block"));
        SendMessage(c, CB_SETCURSEL, 0, 0);
        // With the focus on the parent, the first click on the box has to produce CBN_SETFOCUS.
        // The notices are cleared only once everything from the setup has arrived.
        SetFocus(parent);
        TestKitRunUntilIdle();
        Notices().clear();
        return c;
    }
    static HWND DroppedList()
    {
        // Reset first, so that a handle from an earlier search is not returned when no list is
        // open.
        droppedList = 0;
        EnumWindows(FindDroppedList, 0);
        return droppedList;
    }
    // Measures with the font the box draws with, including the fall back to SYSTEM_FONT when
    // WM_GETFONT answers 0. Tests use the result to aim at rows of the list.
    static int RowHeight(HWND combo)
    {
        HDC dc = GetDC(combo);
        SelectObject(dc, HFONT(SendMessage(combo, WM_GETFONT, 0, 0)
                                   ? SendMessage(combo, WM_GETFONT, 0, 0)
                                   : LRESULT(GetStockObject(SYSTEM_FONT))));
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        ReleaseDC(combo, dc);
        return tm.tmHeight;
    }
    // A full click: the release that follows the press lies outside the list, so the list stays
    // dropped.
    static void ClickField(HWND combo)
    {
        TestKitMouseClick(combo, 1, 20, 8);
        TestKitRunUntilIdle();
    }
};

TEST_F(ComboBoxTest, TheClosedBoxIsOneLineHigh)
{
    HWND c = MakeCombo();
    RECT r;
    GetWindowRect(c, &r);
    EXPECT_EQ(r.right - r.left, 150);
    // Created 130 high, the box must have shrunk to its text height plus a margin: for text 16
    // high, 24 lies between 16 and 32.
    EXPECT_GE(r.bottom - r.top, RowHeight(c));
    EXPECT_LT(r.bottom - r.top, 2 * RowHeight(c));
}

TEST_F(ComboBoxTest, ItemMessages)
{
    HWND c = MakeCombo();
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    char text[16];
    // The answer is the length without the terminating zero.
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 1, LPARAM(text)), 5);
    EXPECT_STREQ(text, "Block");
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXTLEN, 0, 0), 8);
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 1, 0), 1);
    // With two items, index 2 is just past the end. The check after it shows that a refused index
    // leaves the selection alone.
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 2, 0), CB_ERR);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 5, LPARAM(text)), CB_ERR);
    // A start of -1 searches from the first item, and "bl" finds "Block" because case is ignored.
    EXPECT_EQ(SendMessage(c, CB_FINDSTRING, WPARAM(-1), LPARAM("bl")), 1);
    EXPECT_EQ(SendMessage(c, CB_SELECTSTRING, WPARAM(-1), LPARAM("sen")), 0);
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    // Selecting by message is not a user's choice, so no CBN_SELCHANGE is sent.
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ComboBoxTest, ClickDropsTheListAndAClickOnAnItemChoosesIt)
{
    HWND c = MakeCombo();
    ClickField(c);
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(GetFocus(), c);
    HWND list = DroppedList();
    ASSERT_TRUE(list);
    RECT box;
    RECT dropped;
    GetWindowRect(c, &box);
    GetWindowRect(list, &dropped);
    EXPECT_EQ(dropped.top, box.bottom);
    EXPECT_EQ(dropped.left, box.left);
    // The box takes the focus before it drops, which fixes this order.
    EXPECT_EQ(CodesOf(WM_COMMAND, c), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));
    Notices().clear();
    const int h = RowHeight(c);
    // The middle of the second row: with rows of 16, y is 16 + 8 = 24.
    TestKitMouseClick(list, 1, 20, h + h / 2);
    TestKitRunUntilIdle();
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(CodesOf(WM_COMMAND, c), (std::vector<WORD>{CBN_CLOSEUP, CBN_SELCHANGE}));
}

TEST_F(ComboBoxTest, PressingOnTheDroppedListLeavesItsOwnerActive)
{
    HWND c = MakeCombo();
    ClickField(c);
    HWND list = DroppedList();
    ASSERT_TRUE(list);
    ASSERT_EQ(GetActiveWindow(), TestKitFrame());
    const int h = RowHeight(c);
    // Press and release are separate here so that activation can be checked while the button is
    // down. The choice is made on the release.
    TestKitMousePress(list, 1, 20, h + h / 2);
    TestKitRunUntilIdle();
    EXPECT_EQ(GetActiveWindow(), TestKitFrame());
    EXPECT_EQ(GetFocus(), c);
    TestKitMouseRelease(list, 1, 20, h + h / 2);
    TestKitRunUntilIdle();
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetActiveWindow(), TestKitFrame());
}

TEST_F(ComboBoxTest, PressDragAndReleaseChoosesInOneGesture)
{
    HWND c = MakeCombo();
    TestKitMousePress(c, 1, 20, 8);
    TestKitRunUntilIdle();
    HWND list = DroppedList();
    ASSERT_TRUE(list);
    const int h = RowHeight(c);
    // The move lights the second row while the button is still held. The release is then the first
    // one since the drop, and it chooses because it falls on a row.
    TestKitMouseMove(list, 20, h + h / 2, MK_LBUTTON);
    TestKitRunUntilIdle();
    TestKitMouseRelease(list, 1, 20, h + h / 2);
    TestKitRunUntilIdle();
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(ComboBoxTest, AClickElsewhereClosesWithoutChoosing)
{
    HWND c = MakeCombo();
    ClickField(c);
    ASSERT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    Notices().clear();
    TestKitMouseClick(parent, 1, 10, 300);
    TestKitRunUntilIdle();
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
    const std::vector<WORD> codes = CodesOf(WM_COMMAND, c);
    // The codes are counted rather than compared as a sequence: the list must report its closing
    // exactly once.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_CLOSEUP), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 0);
    SetFocus(c);
    // A second click on the box drops it again, and a third closes it.
    ClickField(c);
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    ClickField(c);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboBoxTest, KeysChooseWhileClosedAndWhileDropped)
{
    HWND c = MakeCombo();
    SetFocus(c);
    TestKitRunUntilIdle();
    Notices().clear();
    // The last three fields are what is expected after the key.
    struct Step {
        const char* name;
        UINT vk;
        UINT modifiers;
        int selected;
        bool dropped;
        std::vector<WORD> codes;
    };
    // Order matters, as each step starts from the state the one before left. Enter brings no
    // CBN_SELCHANGE because Down had already chosen the item, and Escape keeps item 1 for the same
    // reason.
    const std::vector<Step> steps = {
        {"Down chooses the next", VK_DOWN, 0, 1, false, {CBN_SELCHANGE}},
        {"Down at the end stays", VK_DOWN, 0, 1, false, {}},
        {"Up", VK_UP, 0, 0, false, {CBN_SELCHANGE}},
        {"F4 drops", VK_F4, 0, 0, true, {CBN_DROPDOWN}},
        {"Down in the list", VK_DOWN, 0, 1, true, {CBN_SELCHANGE}},
        {"Enter closes", VK_RETURN, 0, 1, false, {CBN_CLOSEUP}},
        {"Alt+Down drops", VK_DOWN, TESTKIT_ALT, 1, true, {CBN_DROPDOWN}},
        {"Escape closes", VK_ESCAPE, 0, 1, false, {CBN_CLOSEUP}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Cleared for each step, so its codes are compared alone.
        Notices().clear();
        TestKitKeyClick(s.vk, s.modifiers);
        TestKitRunUntilIdle();
        EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), s.selected);
        EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0) != 0, s.dropped);
        EXPECT_EQ(CodesOf(WM_COMMAND, c), s.codes);
    }
}

TEST_F(ComboBoxTest, TheProgramDropsAndClosesTheList)
{
    HWND c = MakeCombo();
    SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(DroppedList());
    SendMessage(c, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(DroppedList());
    // No CBN_SETFOCUS appears: dropping by message does not move the focus.
    EXPECT_EQ(CodesOf(WM_COMMAND, c), (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP}));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(ComboBoxTest, LosingTheFocusClosesTheList)
{
    HWND c = MakeCombo();
    ClickField(c);
    ASSERT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    // SetFocus sends WM_KILLFOCUS before it returns, so the checks need no idle run.
    SetFocus(parent);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(ComboBoxTest, DisabledBoxesDoNotDrop)
{
    HWND c = MakeCombo();
    EnableWindow(c, FALSE);
    ClickField(c);
    EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
    // A disabled box must not even take the focus, so CBN_SETFOCUS is ruled out as well.
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ComboBoxTest, TheBoxShowsTheChosenItem)
{
    HWND c = MakeCombo();
    RECT r;
    GetClientRect(c, &r);
    // Finishes any pending paint before reading every pixel of the client area.
    auto picture = [c, &r] {
        UpdateWindow(c);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                pixels.push_back(TestKitPixel(c, x, y));
        return pixels;
    };
    const auto sentence = picture();
    SendMessage(c, CB_SETCURSEL, 1, 0);
    const auto block = picture();
    EXPECT_NE(sentence, block);
    SendMessage(c, CB_SETCURSEL, 0, 0);
    // Going back to the first item must restore the same picture, which ties the difference above
    // to the item shown.
    EXPECT_EQ(picture(), sentence);
}

}  // namespace
