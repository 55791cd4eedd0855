// List boxes: sorted and unsorted insertion, the item messages with their bad indexes,
// choosing with the mouse and the keys and the notifications of LBS_NOTIFY, and the scroll
// bar that appears when the items do not fit, and tab stops.
#include "foundation/win/control_testing.h"

#include <utility>
#include <vector>

namespace {

// Drives real list box windows through messages, mouse clicks and keys, and checks the replies,
// the notifications to the parent and the pixels drawn. MakeList gives each test a new list with
// the record of notices emptied, so that what is checked later comes from the test's own steps.
// Items and RowY read the list back through its messages, which keeps the tests off its inner
// state. Input from the test kit is queued, so TestKitRunUntilIdle has to run before its effects
// are checked.
class ListBoxTest : public ControlTest {
protected:
    HWND MakeList(DWORD style = LBS_STANDARD)
    {
        HWND l = Make(LISTBOX_CLASS, "", style, 10, 10, 150, 120, 5876);
        Notices().clear();
        return l;
    }
    static std::vector<std::string> Items(HWND l)
    {
        std::vector<std::string> out;
        const int n = int(SendMessage(l, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXT writes an ending zero as well, so the string is made one longer and cut
            // back afterwards.
            std::string text(size_t(SendMessage(l, LB_GETTEXTLEN, WPARAM(i), 0)) + 1, '\0');
            SendMessage(l, LB_GETTEXT, WPARAM(i), LPARAM(text.data()));
            text.resize(text.size() - 1);
            out.push_back(text);
        }
        return out;
    }
    static int RowY(HWND l, int index)
    {
        RECT r{};
        SendMessage(l, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
        // The middle of the row, so a click there cannot fall on a neighbour.
        return (r.top + r.bottom) / 2;
    }
};

TEST_F(ListBoxTest, SortedListsKeepTheOrderWithoutRegardToCase)
{
    HWND l = MakeList();
    struct Add {
        const char* text;
        int index;
    };
    // Each index is the place at the moment of adding. "beta.wld" finds [..], Alpha.WLD, moon.wld
    // and goes to 2; "MOON.WLD" equals the item at 3 and goes behind it, to 4.
    const Add adds[] = {{"moon.wld", 0}, {"Alpha.WLD", 0}, {"[..]", 0},
                        {"beta.wld", 2}, {"MOON.WLD", 4},  {"zeta.wld", 5}};
    for (const Add& a : adds) {
        SCOPED_TRACE(a.text);
        EXPECT_EQ(SendMessage(l, LB_ADDSTRING, 0, LPARAM(a.text)), a.index);
    }
    EXPECT_EQ(Items(l), (std::vector<std::string>{"[..]", "Alpha.WLD", "beta.wld", "moon.wld",
                                                  "MOON.WLD", "zeta.wld"}));
    // Adding items is the program's own doing, so the parent hears nothing.
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ListBoxTest, UnsortedListsKeepTheOrderGiven)
{
    // This style leaves out LBS_SORT, which LBS_STANDARD includes.
    HWND l = MakeList(LBS_NOTIFY | WS_BORDER);
    for (const char* t : {"c", "a", "b"})
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(t));
    // The list is now c, x, a, b, so the -1 below appends at index 4.
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 1, LPARAM("x")), 1);
    EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, WPARAM(-1), LPARAM("end")), 4);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"c", "x", "a", "b", "end"}));
}

TEST_F(ListBoxTest, BadIndexesAreRefused)
{
    HWND l = MakeList();
    SendMessage(l, LB_ADDSTRING, 0, LPARAM("only"));
    // Filled beforehand to show that a refused LB_GETTEXT writes nothing into it.
    char buffer[16] = "untouched";
    struct Case {
        const char* name;
        UINT message;
        WPARAM index;
    };
    // With one item, index 1 is the first bad one for most messages. Insertion uses 3, because 1
    // would be a valid append.
    const Case cases[] = {
        {"text past the end", LB_GETTEXT, 1},
        {"text before the start", LB_GETTEXT, WPARAM(-1)},
        {"length past the end", LB_GETTEXTLEN, 5},
        {"select past the end", LB_SETCURSEL, 1},
        {"delete past the end", LB_DELETESTRING, 1},
        {"insert past the end", LB_INSERTSTRING, 3},
        {"data past the end", LB_GETITEMDATA, 2},
        {"top past the end", LB_SETTOPINDEX, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LB_INSERTSTRING gets a proper text, so its index is the only reason to refuse it.
        LPARAM lParam = c.message == LB_INSERTSTRING ? LPARAM("x") : LPARAM(buffer);
        EXPECT_EQ(SendMessage(l, c.message, c.index, lParam), LB_ERR);
    }
    EXPECT_STREQ(buffer, "untouched");
    // Refused messages must also leave the list and the selection as they were.
    EXPECT_EQ(Items(l), std::vector<std::string>{"only"});
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, SelectionByTheProgramIsNotNotified)
{
    HWND l = MakeList();
    for (const char* t : {"a", "b", "c"})
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(t));
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    // Clearing the selection answers LB_ERR even though it works, so the next line checks the
    // state itself.
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    // The search is by prefix and ignores case, so "B" finds "b".
    EXPECT_EQ(SendMessage(l, LB_SELECTSTRING, WPARAM(-1), LPARAM("B")), 1);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ListBoxTest, DeletingMovesTheSelectionWithItsItem)
{
    HWND l = MakeList();
    for (const char* t : {"a", "b", "c", "d"})
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(t));
    SendMessage(l, LB_SETCURSEL, 2, 0);
    // "c" is selected at 2. Removing "a" moves it to 1, and removing index 1 then takes "c" itself
    // away, which leaves no selection.
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 1, 0), 2);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    // The list becomes 0, b, d with "b" selected at 1. "00" sorts right after "0", so "b" moves on
    // to 2.
    SendMessage(l, LB_ADDSTRING, 0, LPARAM("0"));
    SendMessage(l, LB_SETCURSEL, 1, 0);
    SendMessage(l, LB_ADDSTRING, 0, LPARAM("00"));
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, FindingIsByPrefixOrWholeTextInAnyCase)
{
    HWND l = MakeList();
    for (const char* t : {"apple", "Apricot", "banana", "apple pie"})
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(t));
    // Sorted: apple, apple pie, Apricot, banana
    struct Case {
        const char* name;
        UINT message;
        WPARAM start;
        const char* text;
        LRESULT found;
    };
    // The start item is looked at last. From 2, "app" passes banana at 3 and goes round to apple
    // at 0; from 0, "ap" skips apple itself and finds apple pie at 1.
    const Case cases[] = {
        {"prefix from the start", LB_FINDSTRING, WPARAM(-1), "AP", 0},
        {"prefix after the first", LB_FINDSTRING, 0, "ap", 1},
        {"prefix goes round", LB_FINDSTRING, 2, "app", 0},
        {"exact", LB_FINDSTRINGEXACT, WPARAM(-1), "APPLE PIE", 1},
        {"exact is not a prefix", LB_FINDSTRINGEXACT, WPARAM(-1), "appl", LB_ERR},
        {"missing", LB_FINDSTRING, WPARAM(-1), "cherry", LB_ERR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SendMessage(l, c.message, c.start, LPARAM(c.text)), c.found);
    }
}

TEST_F(ListBoxTest, ClicksChooseAndNotify)
{
    HWND l = MakeList();
    for (const char* t : {"a.wld", "b.wld", "c.wld"})
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(t));
    TestKitMouseClick(l, 1, 20, RowY(l, 1));
    TestKitRunUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(GetFocus(), l);
    // The order matters: the click first brings the focus, then changes the selection.
    EXPECT_EQ(CodesOf(WM_COMMAND, l), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
    Notices().clear();
    TestKitMouseClick(l, 1, 20, RowY(l, 1));
    TestKitRunUntilIdle();
    EXPECT_TRUE(CodesOf(WM_COMMAND, l).empty());  // the same item again: no change
    // A different row from the one selected, so the first press changes the selection and the
    // second reports the double click.
    TestKitMouseDoubleClick(l, 1, 20, RowY(l, 2));
    TestKitRunUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(CodesOf(WM_COMMAND, l), (std::vector<WORD>{LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(ListBoxTest, WithoutNotifyNothingIsSent)
{
    // The style has no LBS_NOTIFY; the selection still changes, only silently.
    HWND l = MakeList(LBS_SORT | WS_BORDER);
    for (const char* t : {"a", "b"})
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(t));
    TestKitMouseDoubleClick(l, 1, 20, RowY(l, 1));
    TestKitRunUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ListBoxTest, KeysMoveTheSelection)
{
    HWND l = MakeList();
    for (const char* t : {"ant", "bee", "cat", "cow", "dog"})
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(t));
    SetFocus(l);
    TestKitRunUntilIdle();
    struct Step {
        const char* name;
        UINT vk;
        const char* typed;
        int selected;
    };
    // The steps run on one list, each from where the last one ended. From "cow" at 3 the letter c
    // passes dog, ant and bee and comes back to "cat" at 2.
    const Step steps[] = {
        {"Down from none takes the first", VK_DOWN, nullptr, 0},
        {"Down", VK_DOWN, nullptr, 1},
        {"End", VK_END, nullptr, 4},
        {"Down at the end stays", VK_DOWN, nullptr, 4},
        {"Home", VK_HOME, nullptr, 0},
        {"Up at the top stays", VK_UP, nullptr, 0},
        {"a letter goes to its first item", 0, "c", 2},
        {"the same letter to the next one", 0, "c", 3},
        {"and round again", 0, "c", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Notices().clear();
        // A notification is expected only if the step really moves the selection, so Down at the
        // end and Up at the top must send none.
        const LRESULT before = SendMessage(l, LB_GETCURSEL, 0, 0);
        if (s.typed)
            TestKitType(s.typed);
        else
            TestKitKeyClick(s.vk);
        TestKitRunUntilIdle();
        EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), s.selected);
        const std::vector<WORD> expected =
            before == s.selected ? std::vector<WORD>{} : std::vector<WORD>{LBN_SELCHANGE};
        EXPECT_EQ(CodesOf(WM_COMMAND, l), expected);
    }
}

TEST_F(ListBoxTest, AScrollBarAppearsWhenTheItemsDoNotFit)
{
    HWND l = MakeList();
    // The number of whole rows in the list's height of 120; exactly that many items must still fit
    // without a bar.
    const int rows = 120 / int(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
    HWND bar = GetWindow(l, GW_CHILD);
    ASSERT_TRUE(bar);
    for (int i = 0; i < rows; ++i)
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(("item" + std::to_string(10 + i)).c_str()));
    EXPECT_FALSE(IsWindowVisible(bar));
    for (int i = 0; i < 10; ++i)
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(("more" + std::to_string(10 + i)).c_str()));
    EXPECT_TRUE(IsWindowVisible(bar));
    int minimum;
    int maximum;
    GetScrollRange(bar, SB_CTL, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    // The maximum is the count less the visible rows: rows + 10 items with `rows` of them visible
    // gives 10, and more if fewer are visible.
    EXPECT_GE(maximum, 10);

    // Choosing the last item scrolls it into view; the scroll bar follows.
    SetFocus(l);
    TestKitKeyClick(VK_END);
    TestKitRunUntilIdle();
    const LRESULT top = SendMessage(l, LB_GETTOPINDEX, 0, 0);
    EXPECT_GT(top, 0);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), top);
    // The bar's own arrow scrolls the list.
    RECT r;
    GetClientRect(bar, &r);
    // Three pixels from the bar's top is on its up arrow, which moves the list by one row.
    TestKitMouseClick(bar, 1, r.right / 2, 3);
    TestKitRunUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), top - 1);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), top - 1);
    // The click went to the bar, but the keyboard must stay with the list.
    EXPECT_EQ(GetFocus(), l);

    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(IsWindowVisible(bar));
    // With no items the highest top is 0, so the old scroll position must not survive the reset.
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
}

// With WS_HSCROLL an item wider than the rows gets a bar at the bottom that scrolls the
// rows sideways to its end, so the whole text can be read.
TEST_F(ListBoxTest, AnItemWiderThanTheRowsGetsASidewaysBar)
{
    HWND l = MakeList(LBS_STANDARD | WS_HSCROLL);
    HWND vertical = GetWindow(l, GW_CHILD);
    ASSERT_TRUE(vertical);
    HWND sideways = GetWindow(vertical, GW_HWNDNEXT);
    ASSERT_TRUE(sideways);
    // The test does not depend on the order in which the two bars were created; the style tells
    // them apart.
    if (GetWindowLong(sideways, GWL_STYLE) & SBS_VERT)
        std::swap(vertical, sideways);
    SendMessage(l, LB_ADDSTRING, 0, LPARAM("short.wld"));
    EXPECT_FALSE(IsWindowVisible(sideways));
    // 255 characters, far wider than the 150 pixels of the list.
    const std::string longest = std::string(251, 'n') + ".wld";
    SendMessage(l, LB_ADDSTRING, 0, LPARAM(longest.c_str()));
    EXPECT_TRUE(IsWindowVisible(sideways));
    EXPECT_FALSE(IsWindowVisible(vertical)) << "two rows still fit above the bar";
    int minimum = -1;
    int maximum = -1;
    GetScrollRange(sideways, SB_CTL, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    RECT client;
    GetClientRect(l, &client);
    // The maximum is the widest item less the rows' width. The vertical bar is hidden, so the rows
    // are client.right wide, and this asks for an item of more than 1000 pixels.
    EXPECT_GT(maximum, 1000 - client.right) << "the item is far wider than the list";

    // The bar's right arrow moves the rows; its end shows the item's end.
    RECT r;
    GetClientRect(sideways, &r);
    // Three pixels from the right end is on the right arrow.
    TestKitMouseClick(sideways, 1, r.right - 3, r.bottom / 2);
    TestKitRunUntilIdle();
    EXPECT_GT(GetScrollPos(sideways, SB_CTL), 0);
    // For a sideways bar SB_BOTTOM means the right end.
    SendMessage(l, WM_HSCROLL, SB_BOTTOM, MAKELPARAM(0, sideways));
    EXPECT_EQ(GetScrollPos(sideways, SB_CTL), maximum);
    // Rows still answer for their items where they are.
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    // Sideways scrolling shifts only the text, so a click near the left edge still chooses the row
    // at that height.
    TestKitMouseClick(l, 1, 20, RowY(l, 1));
    TestKitRunUntilIdle();
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);

    SendMessage(l, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(IsWindowVisible(sideways));
}

// Filled while its window is not yet on the screen (a dialog's list in WM_INITDIALOG), the
// list places the sideways bar inside its client area, with the rows above it.
TEST_F(ListBoxTest, ASidewaysBarSetUpWhileHiddenShowsAtTheBottom)
{
    // Hidden before the list is made, so that the items are added and the bars laid out while
    // nothing is on the screen.
    ShowWindow(parent, SW_HIDE);
    HWND l = MakeList(LBS_STANDARD | WS_HSCROLL);
    HWND sideways = GetWindow(l, GW_CHILD);
    ASSERT_TRUE(sideways);
    if (GetWindowLong(sideways, GWL_STYLE) & SBS_VERT)
        sideways = GetWindow(sideways, GW_HWNDNEXT);
    ASSERT_TRUE(sideways);
    const std::string longest = std::string(251, 'n') + ".wld";
    // Twenty long items need both bars, so each has to leave room for the other.
    for (int i = 0; i < 20; ++i)
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(longest.c_str()));
    ShowWindow(parent, SW_SHOWNORMAL);
    TestKitRunUntilIdle();
    ASSERT_TRUE(IsWindowVisible(sideways));
    RECT client;
    GetClientRect(l, &client);
    RECT bar;
    GetWindowRect(sideways, &bar);
    // GetWindowRect answers in screen coordinates; taking off the client origin makes them
    // comparable with the client area.
    POINT origin{0, 0};
    ClientToScreen(l, &origin);
    EXPECT_EQ(bar.bottom - origin.y, client.bottom) << "the bar ends at the list's bottom";
    EXPECT_EQ(bar.top - origin.y, client.bottom - GetSystemMetrics(SM_CYHSCROLL));
    // The upright bar stops above it.
    HWND upright = GetWindow(sideways, GW_HWNDNEXT) ? GetWindow(sideways, GW_HWNDNEXT)
                                                    : GetWindow(l, GW_CHILD);
    RECT side;
    GetWindowRect(upright, &side);
    EXPECT_EQ(side.bottom, bar.top);
}

TEST_F(ListBoxTest, ItemDataStaysWithItsItem)
{
    HWND l = MakeList();
    SendMessage(l, LB_ADDSTRING, 0, LPARAM("m"));
    SendMessage(l, LB_SETITEMDATA, 0, 7);
    // "a" sorts ahead of "m" and pushes it to index 1. The 7 must go along with it, and the new
    // item starts with 0.
    SendMessage(l, LB_ADDSTRING, 0, LPARAM("a"));
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 1, 0), 7);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 0, 0), 0);
}

// The rightmost pixel of the row's text that is not the list's background, -1 for none.
int RowInkRight(HWND l, int index)
{
    RECT r{};
    SendMessage(l, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    // Columns are scanned from the right, so the first pixel that differs is the rightmost. This
    // needs a row that is not selected, as a highlight would count as ink.
    for (int x = r.right - 1; x >= r.left; --x)
        for (int y = r.top; y < r.bottom; ++y)
            if (TestKitPixel(l, x, y) != background)
                return x;
    return -1;
}

// With LBS_USETABSTOPS a tab moves the text on to the next stop, so the last column of rows
// whose first columns differ in width starts at one x: the same "X" ends at one x on each.
TEST_F(ListBoxTest, TabsMoveTheTextToTheTabStops)
{
    struct Case {
        const char* name;
        std::vector<int> stops;  // none: the default, every 32 dialog units
        std::vector<const char*> rows;
    };
    // In each case the last tab of every row must lead to one stop. With a stop every 20,
    // "a\tb\tX" goes to 20 and then 40, while "abcdefgh" already reaches past 20 and its tab goes
    // to 40. Past 12 and 60 the default step of 32 continues from the last stop, so both rows of
    // the last case put the X at 92.
    const Case cases[] = {
        {"default stops", {}, {"ab\tX", "abcde\tX", "\tX"}},
        {"a stop every 20 units", {20}, {"abcdefgh\tX", "\t\tX", "a\tb\tX"}},
        {"stops at 12 and 60", {12, 60}, {"a\tb\tX", "abcdefg\tX", "\t\tX"}},
        {"past the last stop", {12, 60}, {"\t\t\tX", "\t\tabc\tX"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, since the stops belong to the list, and a wider one to hold
        // the columns.
        HWND l = Make(LISTBOX_CLASS, "", LBS_USETABSTOPS | WS_BORDER, 10, 10, 400, 120, 5877);
        // The default case sends no LB_SETTABSTOPS at all, so it tests a list whose stops were
        // never set.
        if (!c.stops.empty()) {
            ASSERT_TRUE(
                SendMessage(l, LB_SETTABSTOPS, WPARAM(c.stops.size()), LPARAM(c.stops.data())));
        }
        for (const char* row : c.rows)
            SendMessage(l, LB_ADDSTRING, 0, LPARAM(row));
        TestKitRunUntilIdle();
        const int first = RowInkRight(l, 0);
        // Without ink the result is -1 on each row, and the comparisons below would pass on blank
        // rows.
        ASSERT_GT(first, 0);
        for (int i = 1; i < int(c.rows.size()); ++i)
            EXPECT_EQ(RowInkRight(l, i), first) << c.rows[size_t(i)];
        DestroyWindow(l);
    }
}

TEST_F(ListBoxTest, TabStopsNeedTheStyleAndIncrease)
{
    const int stops[] = {40, 20};
    HWND plain = MakeList(WS_BORDER);
    // One stop of 40 is valid in itself, so only the missing LBS_USETABSTOPS can be the reason to
    // refuse it.
    EXPECT_FALSE(SendMessage(plain, LB_SETTABSTOPS, 1, LPARAM(stops)));
    HWND tabbed = MakeList(LBS_USETABSTOPS | WS_BORDER);
    EXPECT_FALSE(SendMessage(tabbed, LB_SETTABSTOPS, 2, LPARAM(stops)));
    // With a count of 1 only the 40 is read, so the 20 after it does not matter.
    EXPECT_TRUE(SendMessage(tabbed, LB_SETTABSTOPS, 1, LPARAM(stops)));
    // A count of 0 needs no array and goes back to the default stops.
    EXPECT_TRUE(SendMessage(tabbed, LB_SETTABSTOPS, 0, 0));
}

}  // namespace
