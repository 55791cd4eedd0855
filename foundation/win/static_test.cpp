// Statics: the text's alignment, WM_SETTEXT, greyed when disabled, black frames, and never
// the focus.
#include "foundation/win/control_testing.h"

namespace {

// Checks static controls mostly by their painted pixels. InkColumns finds how far dark text
// reaches from left to right, and Darkest finds the lowest brightness; both update the window
// before reading it. The remaining tests read single pixels, the icon handle, the client size or
// the focus.
class StaticTest : public ControlTest {
protected:
    // The leftmost and rightmost columns with dark pixels.
    static std::pair<int, int> InkColumns(HWND s)
    {
        RECT rc;
        GetClientRect(s, &rc);
        UpdateWindow(s);
        // Stays -1 when no column holds a dark pixel, which the alignment test rules out before it
        // uses the numbers.
        int first = -1;
        int last = -1;
        for (int x = 0; x < rc.right; ++x)
            for (int y = 0; y < rc.bottom; ++y)
                if (GetGValue(TestKitPixel(s, x, y)) < 128) {
                    if (first < 0)
                        first = x;
                    last = x;
                    // One dark pixel is enough to count the column.
                    break;
                }
        return {first, last};
    }
    static int Darkest(HWND s)
    {
        RECT rc;
        GetClientRect(s, &rc);
        UpdateWindow(s);
        // 765 is the sum for pure white, so that result means nothing was drawn on a white ground.
        int least = 255 * 3;
        for (int x = 0; x < rc.right; ++x)
            for (int y = 0; y < rc.bottom; ++y) {
                const COLORREF c = TestKitPixel(s, x, y);
                least = std::min(least, GetRValue(c) + GetGValue(c) + GetBValue(c));
            }
        return least;
    }
};

TEST_F(StaticTest, TextStandsWhereItsStyleSays)
{
    struct Case {
        const char* name;
        DWORD style;
    };
    const Case cases[] = {{"left", SS_LEFT}, {"centred", SS_CENTER}, {"right", SS_RIGHT}};
    std::vector<std::pair<int, int>> ink;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND s = Make(STATIC_CLASS, "WFF?", c.style, 10, 10, 200, 20, 5614);
        ink.push_back(InkColumns(s));
        EXPECT_GE(ink.back().first, 0);
        DestroyWindow(s);
    }
    // The left-aligned case supplies the text's width for the centred one: ink 40 wide in a
    // control 200 wide should start near (200 - 40) / 2 = 80.
    const int width = ink[0].second - ink[0].first;
    EXPECT_LT(ink[0].first, 4);
    EXPECT_NEAR(ink[1].first, (200 - width) / 2, 3);
    EXPECT_GT(ink[2].second, 195);
}

TEST_F(StaticTest, SetTextShowsTheNewText)
{
    HWND s = Make(STATIC_CLASS, "Sentence  1", SS_CENTER, 10, 10, 200, 20, 5613);
    const auto before = InkColumns(s);
    SetWindowText(s, "Sentence 12 and more");
    char text[32];
    GetWindowText(s, text, sizeof text);
    EXPECT_STREQ(text, "Sentence 12 and more");
    // Longer centred text must start further left, which shows that the new text was painted and
    // not just stored.
    EXPECT_LT(InkColumns(s).first, before.first);
}

TEST_F(StaticTest, DisabledStaticsAreGreyed)
{
    HWND s = Make(STATIC_CLASS, "Sentence?", SS_RIGHT, 10, 10, 200, 20, 5617);
    const int enabled = Darkest(s);
    EnableWindow(s, FALSE);
    const int disabled = Darkest(s);
    EXPECT_LT(enabled, 60);
    EXPECT_GT(disabled, enabled + 150);
    // Greyed text is clearly lighter than enabled text but must still be visible, so it stays
    // below white.
    EXPECT_LT(disabled, 255 * 3);
}

TEST_F(StaticTest, BlackFrameIsOnePixelRound)
{
    HWND s = Make(STATIC_CLASS, "", SS_BLACKFRAME, 10, 10, 60, 30, 5630);
    UpdateWindow(s);
    struct Case {
        int x;
        int y;
        COLORREF colour;
    };
    // The control is 60 by 30, so (59, 29) is its last pixel. (1, 1) is already inside the frame
    // and must be white.
    const Case cases[] = {{0, 0, RGB(0, 0, 0)},       {59, 29, RGB(0, 0, 0)},
                          {30, 0, RGB(0, 0, 0)},      {0, 15, RGB(0, 0, 0)},
                          {1, 1, RGB(255, 255, 255)}, {30, 15, RGB(255, 255, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 100 + c.y);
        EXPECT_EQ(TestKitPixel(s, c.x, c.y), c.colour);
    }
}

TEST_F(StaticTest, StaticsNeverTakeTheFocus)
{
    HWND s = Make(STATIC_CLASS, "Label", SS_LEFT, 10, 10, 100, 20, 3);
    SetFocus(parent);
    TestKitMouseClick(s, 1, 5, 5);
    TestKitRunUntilIdle();
    EXPECT_EQ(GetFocus(), parent);
    EXPECT_TRUE(Notices().empty());
}

// An XPM picture of 4 by 4 pixels in 2 colours, with red at the top left and bottom right and blue
// in the other quarters.
const char* const iconPicture[] = {
    "4 4 2 1", "r c #FF0000", "b c #0000FF", "rrbb", "rrbb", "bbrr", "bbrr",
};
const char* const* const iconSizes[] = {iconPicture};

TEST_F(StaticTest, IconsByNumberFromTheirText)
{
    // Has to come before Make, since the control looks its icon up while it is being created.
    ASSERT_TRUE(RegisterIconResource(MAKEINTRESOURCE(5890), iconSizes, 1));
    HWND s = Make(STATIC_CLASS, "#5890", SS_ICON, 10, 10, 100, 20, 5890);
    EXPECT_EQ(HICON(SendMessage(s, STM_GETICON, 0, 0)),
              LoadIcon(INSTANCE_THIS, MAKEINTRESOURCE(5890)));
    RECT r;
    GetClientRect(s, &r);
    // Created as 100 by 20, the control took the system icon size once its icon was found.
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
    UpdateWindow(s);
    EXPECT_EQ(TestKitPixel(s, 1, 1), RGB(255, 0, 0));
    SendMessage(s, STM_SETICON, 0, 0);
    // No UpdateWindow is needed here, because STM_SETICON repaints at once.
    EXPECT_EQ(TestKitPixel(s, 1, 1), RGB(255, 255, 255));
}

TEST_F(StaticTest, IconsAreSetAndAnswered)
{
    HWND s = Make(STATIC_CLASS, "", SS_ICON, 10, 10, 32, 32, 5890);
    HICON icon = LoadIcon(0, IDI_ASTERISK);
    // Empty text names no icon, so there is no earlier handle to return.
    EXPECT_EQ(SendMessage(s, STM_SETICON, icon, 0), 0);
    EXPECT_EQ(HICON(SendMessage(s, STM_GETICON, 0, 0)), icon);
}

}  // namespace
