// Scroll bars: range and position kept inside each other, the codes sent for arrows, page
// areas, the thumb and the keys, the position changed only by the program, and the focus.
#include "foundation/win/control_testing.h"

#include <QStyleOptionSlider>

namespace {

// Drives scroll bar controls with program calls and simulated mouse and key input, then compares
// the recorded notices with the position the bar keeps. MakeBar gives a test a bar with range 0 to
// 100 and an empty record, and Sent reduces the record to pairs of code and position. Thumb works
// out from the style where the thumb lies, so that clicks and drags can be aimed at it or beside
// it. Tests that simulate input run the queue until idle before they read any result.
class ScrollBarTest : public ControlTest {
protected:
    // The SBS_VERT bit alone decides the shape: a bar 200 high, or without it one 200 wide. Tests
    // aim at fixed points such as 196, inside the far arrow, so they depend on that length. Other
    // bits, such as WS_TABSTOP, pass through unchanged.
    HWND MakeBar(DWORD style = SBS_VERT)
    {
        const int w = GetSystemMetrics(SM_CXVSCROLL);
        HWND bar = (style & SBS_VERT) ? Make(SCROLLBAR_CLASS, "", style, 400, 0, w, 200, 201)
                                      : Make(SCROLLBAR_CLASS, "", style, 0, 300, 200, w, 202);
        SetScrollRange(bar, SB_CTL, 0, 100, TRUE);
        Notices().clear();
        return bar;
    }
    // Keeps the notices in recorded order, so a test can compare the whole sequence at once.
    static std::vector<std::pair<WORD, int>> Sent(HWND bar, UINT message = WM_VSCROLL)
    {
        std::vector<std::pair<WORD, int>> out;
        for (const Notice& n : NoticesOf(message, bar))
            out.push_back({n.code, n.position});
        return out;
    }
    // Where the thumb is drawn now, in the bar's client coordinates.
    static QRect Thumb(HWND bar, bool vertical = true)
    {
        int minimum;
        int maximum;
        GetScrollRange(bar, SB_CTL, &minimum, &maximum);
        QStyleOptionSlider option;
        RECT rc;
        GetClientRect(bar, &rc);
        option.rect = QRect(0, 0, rc.right, rc.bottom);
        option.orientation = vertical ? Qt::Vertical : Qt::Horizontal;
        if (!vertical)
            option.state |= QStyle::State_Horizontal;
        option.minimum = minimum;
        option.maximum = maximum;
        // The style places the thumb from these values, so they must agree with what the control
        // itself paints with; otherwise clicks computed from this rectangle would miss the thumb.
        option.sliderPosition = option.sliderValue = GetScrollPos(bar, SB_CTL);
        option.pageStep = 0;
        option.singleStep = 1;
        return ControlStyle()->subControlRect(QStyle::CC_ScrollBar, &option,
                                              QStyle::SC_ScrollBarSlider);
    }
};

TEST_F(ScrollBarTest, PositionStaysInsideTheRange)
{
    struct Case {
        const char* name;
        int minimum;
        int maximum;
        int set;
        int kept;
    };
    const Case cases[] = {
        {"inside", 0, 10, 4, 4},
        {"above the top", 0, 10, 15, 10},
        {"below the bottom", 0, 10, -3, 0},
        {"a range not starting at 0", 5, 9, 0, 5},
        {"an empty range", 0, 0, 7, 0},
        {"a negative range", -20, -10, -15, -15},
    };
    HWND bar = MakeBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScrollRange(bar, SB_CTL, c.minimum, c.maximum, TRUE);
        // Read after the new range is set, because a change of range can itself move the position,
        // as the step from 80 to 50 below shows.
        const int before = GetScrollPos(bar, SB_CTL);
        EXPECT_EQ(SetScrollPos(bar, SB_CTL, c.set, TRUE), before);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.kept);
        // 99 occurs in no case, so a GetScrollRange that left its outputs untouched would be
        // noticed.
        int minimum = 99;
        int maximum = 99;
        GetScrollRange(bar, SB_CTL, &minimum, &maximum);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
    }
    // 80 fits the range 0 to 100; shrinking the range to 0 to 50 must pull it down to 50 without
    // another SetScrollPos.
    SetScrollRange(bar, SB_CTL, 0, 100, TRUE);
    SetScrollPos(bar, SB_CTL, 80, TRUE);
    SetScrollRange(bar, SB_CTL, 0, 50, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
    // Covers every change made since MakeBar: moves by the program send no notice.
    EXPECT_TRUE(Notices().empty());
}

TEST_F(ScrollBarTest, OnlyScrollBarControlsHaveAPosition)
{
    HWND button = Make(BUTTON_CLASS, "b", BS_PUSHBUTTON, 0, 0, 40, 20, 1);
    // 5 would fit this range, so the 0 read back comes from the window's class and not from
    // clamping.
    SetScrollRange(button, SB_CTL, 0, 10, TRUE);
    EXPECT_EQ(SetScrollPos(button, SB_CTL, 5, TRUE), 0);
    EXPECT_EQ(GetScrollPos(button, SB_CTL), 0);
    HWND bar = MakeBar();
    SetScrollPos(bar, SB_CTL, 5, TRUE);
    // SB_VERT asks for a window's own standard bar, which is distinct from the position of a bar
    // control.
    EXPECT_EQ(GetScrollPos(bar, SB_VERT), 0);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
}

TEST_F(ScrollBarTest, ArrowsAndPageAreasSendTheirCodesAndEndScroll)
{
    HWND bar = MakeBar();
    // The middle of the range leaves a page area on both sides of the thumb.
    SetScrollPos(bar, SB_CTL, 50, TRUE);
    const QRect thumb = Thumb(bar);
    const int x = GetSystemMetrics(SM_CXVSCROLL) / 2;
    struct Case {
        const char* name;
        int y;
        WORD code;
    };
    // On a bar 200 high, 3 and 196 fall in the arrows at the two ends; the page cases lie 5 pixels
    // beyond the thumb's edges.
    const Case cases[] = {
        {"the up arrow", 3, SB_LINEUP},
        {"the down arrow", 196, SB_LINEDOWN},
        {"above the thumb", thumb.top() - 5, SB_PAGEUP},
        {"below the thumb", thumb.bottom() + 5, SB_PAGEDOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Notices().clear();
        TestKitMouseClick(bar, 1, x, c.y);
        TestKitRunUntilIdle();
        EXPECT_EQ(Sent(bar), (std::vector<std::pair<WORD, int>>{{c.code, 0}, {SB_ENDSCROLL, 0}}));
        // The bar only reports and doesn't move itself, which also keeps the thumb rectangle taken
        // above valid for the later cases.
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50);
    }
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithThePosition)
{
    HWND bar = MakeBar();
    const QRect thumb = Thumb(bar);
    const int x = thumb.center().x();
    TestKitMousePress(bar, 1, x, thumb.center().y());
    TestKitRunUntilIdle();
    // Pressing the thumb without moving it sends nothing yet.
    EXPECT_TRUE(Sent(bar).empty());
    // Offsets count from the point of the press. The queue runs after each move, so each gives its
    // own SB_THUMBTRACK.
    for (int dy : {40, 80}) {
        TestKitMouseMove(bar, x, thumb.center().y() + dy, MK_LBUTTON);
        TestKitRunUntilIdle();
    }
    TestKitMouseMove(bar, x, 500, MK_LBUTTON);  // far below: the bottom of the range
    TestKitRunUntilIdle();
    TestKitMouseRelease(bar, 1, x, 500);
    TestKitRunUntilIdle();
    const auto sent = Sent(bar);
    // Three moves give three tracks, then the release gives SB_THUMBPOSITION and SB_ENDSCROLL.
    // This stops the test on a mismatch, since the lines below index into the list.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].first, SB_THUMBTRACK);
    EXPECT_EQ(sent[1].first, SB_THUMBTRACK);
    // The exact positions depend on the style's measurements, so only their growth is checked.
    EXPECT_GT(sent[0].second, 0);
    EXPECT_GT(sent[1].second, sent[0].second);
    EXPECT_EQ(sent[2], std::make_pair(WORD(SB_THUMBTRACK), 100));
    EXPECT_EQ(sent[3], std::make_pair(WORD(SB_THUMBPOSITION), 100));
    EXPECT_EQ(sent[4], std::make_pair(WORD(SB_ENDSCROLL), 0));
    // The notices carried 100, but no code here answered them with SetScrollPos, so the bar still
    // stands at 0.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
}

TEST_F(ScrollBarTest, TheThumbShowsThePosition)
{
    HWND bar = MakeBar();
    const QRect top = Thumb(bar);
    SetScrollPos(bar, SB_CTL, 100, TRUE);
    const QRect bottom = Thumb(bar);
    EXPECT_GT(bottom.top(), top.bottom());
    // Reads the painted pixels down the middle of the bar, since the rectangles compared above are
    // only computed.
    auto column = [bar] {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 200; ++y)
            pixels.push_back(TestKitPixel(bar, GetSystemMetrics(SM_CXVSCROLL) / 2, y));
        return pixels;
    };
    const auto atBottom = column();
    SetScrollPos(bar, SB_CTL, 0, TRUE);
    EXPECT_NE(column(), atBottom);
}

TEST_F(ScrollBarTest, KeysScrollWhenTheBarHasTheFocus)
{
    HWND bar = MakeBar(SBS_VERT | WS_TABSTOP);
    TestKitMouseClick(bar, 1, 5, 3);
    TestKitRunUntilIdle();
    // Key clicks go to the window with the focus, so the cases below mean nothing unless the click
    // moved it here.
    ASSERT_EQ(GetFocus(), bar);
    struct Case {
        UINT vk;
        WORD code;
    };
    const Case cases[] = {{VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
                          {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Notices().clear();
        TestKitKeyClick(c.vk);
        TestKitRunUntilIdle();
        EXPECT_EQ(Sent(bar), (std::vector<std::pair<WORD, int>>{{c.code, 0}, {SB_ENDSCROLL, 0}}));
    }
}

// The sentence window keeps its focus while its scroll bar is used.
TEST_F(ScrollBarTest, WithoutTabStopAClickLeavesTheFocus)
{
    HWND bar = MakeBar();
    SetFocus(parent);
    TestKitMouseClick(bar, 1, 5, 3);
    TestKitRunUntilIdle();
    EXPECT_EQ(GetFocus(), parent);
    // The click still works the arrow: one line code and one SB_ENDSCROLL.
    EXPECT_EQ(Sent(bar).size(), 2u);
}

TEST_F(ScrollBarTest, HorizontalBarsSendHScroll)
{
    HWND bar = MakeBar(SBS_HORZ);
    TestKitMouseClick(bar, 1, 196, GetSystemMetrics(SM_CXVSCROLL) / 2);
    TestKitRunUntilIdle();
    // SB_LINERIGHT and SB_LINEDOWN share one value in the Windows API, so only the message tells
    // the directions apart.
    EXPECT_TRUE(Sent(bar, WM_VSCROLL).empty());
    EXPECT_EQ(Sent(bar, WM_HSCROLL),
              (std::vector<std::pair<WORD, int>>{{SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarTest, DisabledBarsSendNothing)
{
    HWND bar = MakeBar();
    EnableWindow(bar, FALSE);
    TestKitMouseClick(bar, 1, 5, 3);
    TestKitRunUntilIdle();
    EXPECT_TRUE(Sent(bar).empty());
}

}  // namespace
