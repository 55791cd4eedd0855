// Windows on a screen of two device pixels per logical pixel (this program sets
// QT_SCALE_FACTOR=2 before its application starts): the program draws and reads in logical
// pixels, the image under the window has the screen's pixels, so lines step by device
// pixels, not by 2 x 2 blocks.
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Before main, so before the test program's QApplication reads it.
const bool kScaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

constexpr int kWidth = 120;
constexpr int kHeight = 80;

class HiDpiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        TestKitStartFrame();
        TestKitRegisterClass("HiDpi", DefMDIChildProc, 0, 0, GetStockObject(WHITE_BRUSH));
        window = TestKitCreateChild("HiDpi", "HiDpi", 0, 0, 300, 200);
        TestKitSizeForClient(window, 0, 0, kWidth, kHeight);
        TestKitRunUntilIdle();
        ASSERT_TRUE(kScaled);
        ASSERT_EQ(TestKitImageScale(window), 2) << "the screen has two pixels per logical one";
        dc = GetDC(window);
        RECT all = {0, 0, kWidth, kHeight};
        FillRect(dc, &all, GetStockObject(WHITE_BRUSH));
    }
    void TearDown() override
    {
        ReleaseDC(window, dc);
        TestKitReset();
    }
    bool Black(int x, int y) { return TestKitImagePixel(window, x, y) == RGB(0, 0, 0); }
    HWND window = 0;
    HDC dc = 0;
};

TEST_F(HiDpiTest, ADiagonalLineStepsByDevicePixelsAndIsOneLogicalPixelThick)
{
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveTo(dc, 0, 0);
    LineTo(dc, 50, 20);  // two and a half columns per row
    int finerSteps = 0;
    for (int x = 0; x < 100; ++x) {
        std::vector<int> rows;
        for (int y = 0; y < 2 * kHeight; ++y)
            if (Black(x, y))
                rows.push_back(y);
        SCOPED_TRACE(x);
        ASSERT_EQ(rows.size(), 2u) << "as thick as one logical pixel";
        EXPECT_EQ(rows[1], rows[0] + 1);
        // A line drawn at the logical resolution and doubled has the same rows in both
        // device columns of a logical one.
        if (x % 2 == 1) {
            bool same = Black(x - 1, rows[0]) && Black(x - 1, rows[1]);
            finerSteps += same ? 0 : 1;
        }
    }
    EXPECT_GT(finerSteps, 5) << "the steps are the screen's, not 2 x 2 blocks";
}

TEST_F(HiDpiTest, PixelsRegionsAndXorStayInLogicalCoordinates)
{
    RECT box = {10, 10, 20, 15};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &box, red);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 19, 14), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 20, 14), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 19, 15), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 9, 10), RGB(255, 255, 255));
    // Each logical pixel is its 2 x 2 device pixels.
    EXPECT_EQ(TestKitImagePixel(window, 39, 29), RGB(255, 0, 0));
    EXPECT_EQ(TestKitImagePixel(window, 40, 29), RGB(255, 255, 255));
    SetPixel(dc, 30, 30, RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 30, 30), RGB(0, 0, 255));
    for (int d = 0; d < 4; ++d)
        EXPECT_EQ(TestKitImagePixel(window, 60 + d % 2, 60 + d / 2), RGB(0, 0, 255));

    // A region is where the program put it, and fills exactly its logical pixels.
    HRGN region = CreateRectRgn(40, 5, 50, 25);
    EXPECT_TRUE(PtInRegion(region, 40, 5));
    EXPECT_FALSE(PtInRegion(region, 50, 5));
    FillRgn(dc, region, red);
    EXPECT_EQ(GetPixel(dc, 49, 24), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 50, 24), RGB(255, 255, 255));

    // XOR drawn twice leaves every device pixel as it was.
    std::vector<COLORREF> before;
    for (int y = 0; y < 2 * kHeight; ++y)
        for (int x = 0; x < 2 * kWidth; ++x)
            before.push_back(TestKitImagePixel(window, x, y));
    SetROP2(dc, R2_NOT);
    for (int pass = 0; pass < 2; ++pass) {
        MoveTo(dc, 5, 70);
        LineTo(dc, 110, 3);
        RECT band = {0, 40, 60, 50};
        InvertRect(dc, &band);
    }
    SetROP2(dc, R2_COPYPEN);
    size_t i = 0;
    int changed = 0;
    for (int y = 0; y < 2 * kHeight; ++y)
        for (int x = 0; x < 2 * kWidth; ++x)
            changed += TestKitImagePixel(window, x, y) != before[i++];
    EXPECT_EQ(changed, 0);
    DeleteObject(region);
    DeleteObject(red);
}

// How many logical columns of the image (pairs of device columns) hold different pixels in
// their two device columns, over the band of rows given.
int FinerColumns(HWND window, int fromX, int toX, int rows, COLORREF colour)
{
    int finer = 0;
    for (int x = fromX; x < toX; x += 2)
        for (int y = 0; y < rows; ++y)
            if ((TestKitImagePixel(window, x, y) == colour) !=
                (TestKitImagePixel(window, x + 1, y) == colour)) {
                ++finer;
                break;
            }
    return finer;
}

// A dotted pen keeps its dots as long as on an ordinary screen: 3 logical pixels on, 3 off.
TEST_F(HiDpiTest, DashesKeepTheirLogicalLength)
{
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(dc, dotted);
    MoveTo(dc, 0, 10);
    LineTo(dc, 60, 10);
    std::vector<bool> on;
    for (int x = 0; x < 120; ++x)
        on.push_back(Black(x, 20));
    for (int x = 0; x < 120; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(on[size_t(x)], (x / 6) % 2 == 0);
        EXPECT_EQ(Black(x, 21), on[size_t(x)]) << "one logical pixel thick";
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(dotted);
}

// A polygon region keeps its logical pixels for the program (hit tests, its box) and is
// filled and framed along its own edges at the screen's resolution.
TEST_F(HiDpiTest, PolygonRegionsAreFilledAndFramedAtTheScreensResolution)
{
    const POINT corners[] = {{5, 5}, {105, 25}, {5, 45}};
    HRGN triangle = CreatePolygonRgn(corners, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(triangle, 10, 25));
    EXPECT_FALSE(PtInRegion(triangle, 100, 5));
    RECT box;
    GetRgnBox(triangle, &box);
    EXPECT_LE(box.right, 106);
    EXPECT_EQ(FinerColumns(window, 0, 2 * kWidth, 2 * kHeight, RGB(0, 0, 0)), 0);
    FillRgn(dc, triangle, GetStockObject(BLACK_BRUSH));
    EXPECT_GT(FinerColumns(window, 10, 200, 100, RGB(0, 0, 0)), 5) << "the slanted edges";
    EXPECT_EQ(GetPixel(dc, 10, 25), RGB(0, 0, 0));

    // Moved and joined with another, it is still drawn from its polygons; its frame is one
    // logical pixel wide.
    RECT all = {0, 0, kWidth, kHeight};
    FillRect(dc, &all, GetStockObject(WHITE_BRUSH));
    OffsetRgn(triangle, 2, 0);
    HRGN joined = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(joined, joined, triangle, RGN_OR);
    FrameRgn(dc, joined, GetStockObject(BLACK_BRUSH), 1, 1);
    EXPECT_GT(FinerColumns(window, 20, 200, 100, RGB(0, 0, 0)), 5);
    int widest = 0;
    for (int x = 40; x < 180; ++x) {
        int run = 0;
        for (int y = 0; y < 2 * kHeight && run == 0; ++y)
            while (y < 2 * kHeight && TestKitImagePixel(window, x, y) == RGB(0, 0, 0)) {
                ++run;
                ++y;
            }
        widest = std::max(widest, run);
    }
    EXPECT_GE(widest, 2);
    EXPECT_LE(widest, 8) << "a thin frame along a slanted edge, not the filled shape";
    DeleteObject(joined);
    DeleteObject(triangle);
}

// Text is measured in logical pixels and drawn over exactly what was measured.
TEST_F(HiDpiTest, TextIsMeasuredInLogicalPixelsAndDrawnAsMeasured)
{
    HFONT font =
        CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    SelectObject(dc, font);
    const char* text = "LeftOf(a, b)";
    int sum = 0;
    for (const char* p = text; *p; ++p)
        sum += LOWORD(GetTextExtent(dc, p, 1));
    const DWORD extent = GetTextExtent(dc, text, lstrlen(text));
    EXPECT_EQ(int(LOWORD(extent)), sum);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(int(HIWORD(extent)), tm.tmHeight);
    EXPECT_GE(tm.tmHeight, 13);
    EXPECT_LT(tm.tmHeight, 26) << "logical, not device pixels";
    SetBkColor(dc, RGB(0, 255, 0));
    TextOut(dc, 4, 4, text, lstrlen(text));
    const int width = LOWORD(extent);
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 4 + width - 1, 4 + tm.tmHeight - 1) != RGB(255, 255, 255), true);
    EXPECT_EQ(GetPixel(dc, 4 + width, 4), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 4 + tm.tmHeight), RGB(255, 255, 255));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

}  // namespace
