// The world window on a screen of two device pixels per logical pixel (this program sets
// QT_SCALE_FACTOR=2 before its application starts): the board's lines and the blocks' edges
// step by the screen's pixels, not by 2 x 2 blocks, and the window still answers in logical
// pixels.
#include "world/window/worldtesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Before main, so before the test program's QApplication reads it.
const bool kScaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

class WorldHiDpiTest : public ActiveWorldWindowTest {};

// Of the device columns along the line (from, to) in logical pixels, how many pairs that
// make one logical column show it in different device rows.
int FinerSteps(HWND w, FloatPoint from, FloatPoint to)
{
    const COLORREF ground = TestKitImagePixel(w, 0, 0);
    int finer = 0;
    const int x0 = int(2 * std::min(from.x, to.x)) + 4;
    const int x1 = int(2 * std::max(from.x, to.x)) - 4;
    for (int x = x0 & ~1; x + 1 < x1; x += 2) {
        const double t = (x / 2.0 - from.x) / (to.x - from.x);
        const int y = int(2 * (from.y + t * (to.y - from.y)));
        for (int dy = -4; dy <= 4; ++dy)
            if ((TestKitImagePixel(w, x, y + dy) == ground) !=
                (TestKitImagePixel(w, x + 1, y + dy) == ground)) {
                ++finer;
                break;
            }
    }
    return finer;
}

TEST_F(WorldHiDpiTest, ADiagonalBoardLineHasTheScreensStepsAndPixelsStayLogical)
{
    ASSERT_TRUE(kScaled);
    ASSERT_EQ(TestKitImageScale(w), 2);
    UpdateWindow(w);
    TestKitRunUntilIdle();
    const WorldView* view = View(w);
    ASSERT_TRUE(view->view3D);
    // The most slanted grid line of the perspective board.
    int chosen = -1;
    double slant = 0;
    for (int line = 0; line < kViewGridPoints / 2; ++line) {
        const FloatPoint a = view->gridPoints[2 * line];
        const FloatPoint b = view->gridPoints[2 * line + 1];
        const double dx = std::abs(b.x - a.x);
        const double dy = std::abs(b.y - a.y);
        if (dx > 40 && dy > 0.15 * dx && dy < dx && dy > slant) {
            slant = dy;
            chosen = line;
        }
    }
    ASSERT_GE(chosen, 0) << "a line slanted across columns";
    EXPECT_GT(FinerSteps(w, view->gridPoints[2 * chosen], view->gridPoints[2 * chosen + 1]), 3);

    // What the program reads back is in its own, logical pixels: the colour at a point of
    // the line is the line's colour there, as at one pixel per logical pixel.
    const FloatPoint a = view->gridPoints[2 * chosen];
    HDC dc = GetDC(w);
    EXPECT_EQ(GetPixel(dc, int(a.x), int(a.y)), TestKitPixel(w, int(a.x), int(a.y)));
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(GetPixel(dc, client.right, 0), CLR_INVALID) << "past the logical client area";
    ReleaseDC(w, dc);
}

}  // namespace
