// The backing store shared by a top-level window and its children: a window draws only where
// it shows, and what comes into view (uncovered, shown again, scrolled in from under a
// sibling) is painted again, so the screen always shows every window's own picture. The
// pixels are kept once, in what Qt shows, with the caret inverted over them.
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF GREEN = RGB(0, 128, 0);

// Each window paints its whole client in the colour it was given, and counts its paints.
std::map<HWND, COLORREF> colourOf;
std::map<HWND, int> paintsOf;

LRESULT FILLPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(colourOf[hwnd]);
    RECT all;
    GetClientRect(hwnd, &all);
    FillRect(hdc, &all, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    ++paintsOf[hwnd];
    return 0;
}

// Fills rect of the window's client in colour through a DC of its own, outside any paint.
void FillOutsidePaint(HWND hwnd, RECT rect, COLORREF colour)
{
    HDC dc = GetDC(hwnd);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
}

class WindowStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        colourOf.clear();
        paintsOf.clear();
        TestKitRegisterClass("Fill", FILLPROC, 0, 0, GetStockObject(WHITE_BRUSH));
        top = CreateWindow("Fill", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 1, nullptr);
        colourOf[top] = GREEN;
    }
    void TearDown() override { TestKitReset(); }
    HWND Child(COLORREF colour, int x, int y, int width, int height)
    {
        HWND c = CreateWindow("Fill", "", WS_CHILD | WS_VISIBLE, x, y, width, height, top, 0, 1,
                              nullptr);
        colourOf[c] = colour;
        return c;
    }
    void Show()
    {
        ShowWindow(top, SW_SHOWNORMAL);
        TestKitRunUntilIdle();
    }
    HWND top = 0;
};

TEST_F(WindowStoreTest, AWindowDrawsOnlyWhereItShows)
{
    HWND below = Child(RED, 10, 10, 100, 100);
    HWND above = Child(BLUE, 60, 60, 100, 100);  // the newer child is on top
    Show();
    EXPECT_EQ(TestKitPixel(below, 20, 20), RED);
    EXPECT_EQ(TestKitPixel(below, 70, 70), BLUE) << "the sibling above shows there";
    EXPECT_EQ(TestKitPixel(above, 10, 10), BLUE);
    // Drawing outside WM_PAINT keeps to the visible part too, and off the children.
    FillOutsidePaint(below, RECT{0, 0, 100, 100}, RGB(0, 0, 0));
    EXPECT_EQ(TestKitPixel(below, 20, 20), RGB(0, 0, 0));
    EXPECT_EQ(TestKitPixel(above, 10, 10), BLUE);
    FillOutsidePaint(top, RECT{0, 0, 100, 100}, RGB(255, 255, 255));
    EXPECT_EQ(TestKitPixel(top, 5, 5), RGB(255, 255, 255));
    EXPECT_EQ(TestKitPixel(below, 20, 20), RGB(0, 0, 0)) << "the parent draws around it";
}

TEST_F(WindowStoreTest, WhatComesIntoViewIsPaintedAgain)
{
    HWND below = Child(RED, 10, 10, 100, 100);
    HWND above = Child(BLUE, 60, 60, 100, 100);
    Show();
    // Hidden: the window below and the parent paint what it covered.
    ShowWindow(above, SW_HIDE);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitPixel(below, 70, 70), RED);
    EXPECT_EQ(TestKitPixel(top, 150, 150), GREEN);
    // Shown again: it paints whole.
    const int before = paintsOf[above];
    ShowWindow(above, SW_SHOW);
    TestKitRunUntilIdle();
    EXPECT_EQ(paintsOf[above], before + 1);
    EXPECT_EQ(TestKitPixel(below, 70, 70), BLUE);
    // Moved away: the place it left is painted by the windows below it.
    MoveWindow(above, 200, 150, 100, 100, TRUE);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitPixel(below, 70, 70), RED);
    EXPECT_EQ(TestKitPixel(above, 0, 0), BLUE);
    // Brought above its sibling: the part it gains is painted.
    MoveWindow(above, 60, 60, 100, 100, TRUE);
    TestKitRunUntilIdle();
    BringWindowToTop(below);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitPixel(above, 10, 10), RED);
    EXPECT_EQ(TestKitPixel(below, 90, 90), RED);
}

TEST_F(WindowStoreTest, ScrollingMovesOnlyPixelsThatShow)
{
    HWND pane = Child(RED, 10, 10, 200, 100);
    HWND cover = Child(BLUE, 10, 10, 50, 50);  // over the pane's top-left corner
    Show();
    ValidateRect(pane, nullptr);
    // Everything moves 60 to the right: what lay under the cover cannot come along.
    ScrollWindow(pane, 60, 0, nullptr, nullptr);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(pane, &update, FALSE));
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.right, 110) << "the strip scrolled in and what came from under the cover";
    EXPECT_EQ(TestKitPixel(pane, 150, 80), RED) << "moved pixels stay";
    EXPECT_EQ(TestKitPixel(cover, 10, 10), BLUE) << "the cover is not drawn over";
}

TEST_F(WindowStoreTest, TheStoreIsMadeWhenTheWindowFirstDraws)
{
    HWND child = Child(RED, 10, 10, 100, 100);
    MoveWindow(top, 0, 0, 500, 400, TRUE);
    MoveWindow(child, 20, 20, 150, 150, TRUE);
    EXPECT_EQ(TestKitImageScale(top), 0) << "no image through the sizes before the first paint";
    Show();
    EXPECT_GT(TestKitImageScale(child), 0);
    EXPECT_EQ(TestKitPixel(child, 149, 149), RED);
    EXPECT_EQ(TestKitPixel(top, 490, 370), GREEN);
}

TEST_F(WindowStoreTest, ThePixelsAreKeptOnceInWhatQtShows)
{
    HWND child = Child(RED, 10, 10, 100, 100);
    Show();
    EXPECT_EQ(TestKitStoreOwnBytes(top), 0u) << "no image beside Qt's";
    EXPECT_EQ(TestKitShownPixel(child, 50, 50), RED);
    EXPECT_EQ(TestKitShownPixel(top, 200, 200), GREEN);
    // Drawing outside a paint lands in the same pixels at once.
    FillOutsidePaint(child, RECT{0, 0, 20, 20}, BLUE);
    EXPECT_EQ(TestKitShownPixel(child, 5, 5), BLUE);
    EXPECT_EQ(TestKitPixel(child, 5, 5), BLUE);
    EXPECT_EQ(TestKitShownPixel(child, 25, 25), RED);
}

TEST_F(WindowStoreTest, ATopLevelWindowKeepsNoPixelsWhileHiddenAndPaintsWholeWhenShown)
{
    HWND child = Child(RED, 10, 10, 100, 100);
    Show();
    ShowWindow(top, SW_HIDE);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitStoreOwnBytes(top), 0u) << "no copy of Qt's pixels while hidden";
    const int topPaints = paintsOf[top];
    const int childPaints = paintsOf[child];
    Show();
    EXPECT_EQ(paintsOf[top], topPaints + 1);
    EXPECT_EQ(paintsOf[child], childPaints + 1);
    EXPECT_EQ(TestKitShownPixel(child, 50, 50), RED);
    EXPECT_EQ(TestKitShownPixel(top, 200, 200), GREEN);
    EXPECT_EQ(TestKitStoreOwnBytes(top), 0u);
}

TEST_F(WindowStoreTest, TheCaretIsInvertedOverThePixelsAndTakenOutBeforeTheyAreUsed)
{
    constexpr COLORREF CYAN = RGB(0, 255, 255);    // red inverted
    constexpr COLORREF YELLOW = RGB(255, 255, 0);  // blue inverted
    const UINT blink = GetCaretBlinkTime();
    SetCaretBlinkTime(60000);
    HWND child = Child(RED, 10, 10, 100, 100);
    Show();
    CreateCaret(child, 0, 2, 10);
    SetCaretPos(30, 30);
    ShowCaret(child);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitShownPixel(child, 30, 30), CYAN);
    EXPECT_EQ(TestKitShownPixel(child, 32, 30), RED) << "two pixels wide";
    EXPECT_EQ(TestKitPixel(child, 30, 30), RED) << "read as drawn, without the caret";
    TestKitRunUntilIdle();
    // Read at once, a rectangle reaching past the client holds what is read pixel by pixel.
    std::vector<COLORREF> all(size_t(110) * 110);
    TestKitPixels(child, 110, 110, all.data());
    EXPECT_EQ(all[size_t(30) * 110 + 30], RED) << "without the caret";
    EXPECT_EQ(all[size_t(105) * 110 + 5], CLR_INVALID) << "below the client";
    int differing = 0;
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 110; ++x)
            differing += all[size_t(y) * 110 + size_t(x)] != TestKitPixel(child, x, y);
    EXPECT_EQ(differing, 0);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitShownPixel(child, 31, 39), CYAN) << "shown again once read";
    // Drawing over the caret draws on the pixels beneath it; the caret then goes over that.
    FillOutsidePaint(child, RECT{25, 25, 45, 45}, BLUE);
    EXPECT_EQ(TestKitPixel(child, 30, 30), BLUE);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitShownPixel(child, 30, 30), YELLOW);
    EXPECT_EQ(TestKitShownPixel(child, 29, 30), BLUE);
    SetCaretPos(60, 60);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitShownPixel(child, 30, 30), BLUE) << "nothing left where it was";
    EXPECT_EQ(TestKitShownPixel(child, 60, 60), CYAN);
    HideCaret(child);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitShownPixel(child, 60, 60), RED);
    ShowCaret(child);
    TestKitRunUntilIdle();
    DestroyCaret();
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitShownPixel(child, 60, 60), RED) << "taken out when destroyed";
    SetCaretBlinkTime(blink);
}

TEST_F(WindowStoreTest, TheCaretGoesWithItsWindowAndLeavesNothingBehind)
{
    const UINT blink = GetCaretBlinkTime();
    SetCaretBlinkTime(60000);
    HWND child = Child(RED, 10, 10, 100, 100);
    HWND other = Child(BLUE, 250, 10, 100, 100);
    Show();
    CreateCaret(child, 0, 2, 10);
    SetCaretPos(30, 30);
    ShowCaret(child);
    TestKitRunUntilIdle();
    ASSERT_EQ(TestKitShownPixel(child, 30, 30), RGB(0, 255, 255));
    MoveWindow(child, 150, 100, 100, 100, TRUE);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitShownPixel(top, 40, 40), GREEN) << "nothing left where it was";
    EXPECT_EQ(TestKitShownPixel(child, 30, 30), RGB(0, 255, 255));
    // A sibling moved over the caret covers it; moved away again, the caret shows again.
    MoveWindow(other, 170, 120, 100, 100, TRUE);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitShownPixel(other, 10, 10), BLUE);
    MoveWindow(other, 250, 10, 100, 100, TRUE);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitShownPixel(child, 30, 30), RGB(0, 255, 255));
    EXPECT_EQ(TestKitShownPixel(child, 33, 30), RED);
    DestroyCaret();
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitShownPixel(child, 30, 30), RED);
    SetCaretBlinkTime(blink);
}

TEST_F(WindowStoreTest, AWindowShownMaximisedPaintsAtThatSizeAndRestoresToItsOwn)
{
    ShowWindow(top, SW_SHOWMAXIMIZED);
    TestKitRunUntilIdle();
    RECT client;
    GetClientRect(top, &client);
    EXPECT_GT(client.right, 400);
    EXPECT_EQ(paintsOf[top], 1) << "painted once, at the maximised size";
    EXPECT_EQ(TestKitPixel(top, client.right - 1, client.bottom - 1), GREEN);
    ShowWindow(top, SW_RESTORE);
    TestKitRunUntilIdle();
    RECT outer;
    GetWindowRect(top, &outer);
    EXPECT_EQ(outer.right - outer.left, 400);
    EXPECT_EQ(outer.bottom - outer.top, 300);
}

}  // namespace
