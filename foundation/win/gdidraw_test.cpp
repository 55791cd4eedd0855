/*
 * Checks GDI calls by what they leave behind. The drawing tests paint through the dc of a
 * TestCanvas, then compare the region from Changed(), single pixels, or the whole image with a
 * copy taken beforehand. The object and saved-state tests mostly read back handles, object data
 * and DC settings. Loops that draw build a new canvas for each case, so no case sees the pixels or
 * selections of another. Win32 rectangles give right and bottom edges, QRect and QRegion width and
 * height, so expected sizes are differences of edges.
 */
#include "foundation/win/gdi.h"

#include "foundation/win/gditesting.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Rectangles, ExcludeTheRightAndBottomEdge)
{
    TestCanvas canvas;
    const RECT r{2, 3, 10, 8};
    FillRect(canvas.dc, &r, GetStockObject(BLACK_BRUSH));
    // Columns 2 to 9 and rows 3 to 7 are filled: 10 - 2 = 8 wide, 8 - 3 = 5 high.
    EXPECT_REGION(canvas.Changed(), QRegion(2, 3, 8, 5));

    TestCanvas framed;
    SelectObject(framed.dc, GetStockObject(GRAY_BRUSH));
    Rectangle(framed.dc, 2, 3, 10, 8);
    EXPECT_REGION(framed.Changed(), QRegion(2, 3, 8, 5));
    EXPECT_EQ(framed.At(2, 3), 0u);  // the outline, one pixel
    EXPECT_EQ(framed.At(9, 7), 0u);
    EXPECT_EQ(framed.At(9, 5), 0u);
    EXPECT_EQ(framed.At(3, 4), 0x808080u);  // the interior
    EXPECT_EQ(framed.At(8, 6), 0x808080u);
}

// With the null pen the right column and bottom row of the 8 by 5 figure stay untouched, which
// leaves 7 by 4: columns 2 to 8 and rows 3 to 6.
TEST(Rectangles, WithoutAPenTheFigureIsOnePixelSmaller)
{
    TestCanvas canvas;
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(canvas.dc, 2, 3, 10, 8);
    EXPECT_REGION(canvas.Changed(), QRegion(2, 3, 7, 4));
}

TEST(Rectangles, PenWidthsInsideTheFrameOrCentredOnIt)
{
    struct Case {
        const char* name;
        int style;
        int width;
        QRect outer;
        int ring;
    };
    // The rectangle 10, 10, 30, 26 is 20 by 16. An inside-frame pen keeps that outer size and
    // grows inwards; a solid pen 3 wide puts one pixel beyond each side, so its box starts at 9
    // and measures 22 by 18.
    const Case cases[] = {
        {"inside frame, 3 wide", PS_INSIDEFRAME, 3, QRect(10, 10, 20, 16), 3},
        {"inside frame, 2 wide", PS_INSIDEFRAME, 2, QRect(10, 10, 20, 16), 2},
        {"solid, 3 wide, centred", PS_SOLID, 3, QRect(9, 9, 22, 18), 3},
        {"solid, 1 wide", PS_SOLID, 1, QRect(10, 10, 20, 16), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCanvas canvas;
        const HPEN pen = CreatePen(c.style, c.width, RGB(255, 0, 0));
        SelectObject(canvas.dc, pen);
        SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
        Rectangle(canvas.dc, 10, 10, 30, 26);
        // The frame is the outer box minus the box shrunk by the ring on each side: for 20 by 16
        // and a ring of 3, the hole is 14 by 10 at 13, 13. The null brush keeps that hole
        // unpainted.
        const QRegion expected =
            QRegion(c.outer) - QRegion(c.outer.adjusted(c.ring, c.ring, -c.ring, -c.ring));
        EXPECT_REGION(canvas.Changed(), expected);
        // DeleteObject refuses an object that a DC still holds, so the pen is replaced first.
        SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(Lines, LineToDrawsTheFirstPointButNotTheLast)
{
    struct Case {
        const char* name;
        QPoint from;
        QPoint to;
    };
    const Case cases[] = {
        {"right", {5, 5}, {20, 5}},        {"left", {20, 7}, {5, 7}},
        {"down", {3, 2}, {3, 30}},         {"up", {3, 30}, {3, 2}},
        {"diagonal", {0, 0}, {40, 40}},    {"shallow", {2, 10}, {50, 22}},
        {"steep back", {30, 50}, {22, 4}}, {"one step", {9, 9}, {10, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCanvas canvas;
        MoveTo(canvas.dc, c.from.x(), c.from.y());
        LineTo(canvas.dc, c.to.x(), c.to.y());
        EXPECT_FALSE(canvas.Ground(c.from.x(), c.from.y()));
        EXPECT_TRUE(canvas.Ground(c.to.x(), c.to.y()));
        // A line has one pixel per step along its longer axis, counting the start and not the end:
        // from (2, 10) to (50, 22) that is max(48, 12) = 48.
        const int length =
            std::max(std::abs(c.to.x() - c.from.x()), std::abs(c.to.y() - c.from.y()));
        int pixels = 0;
        for (const QRect& r : canvas.Changed())
            pixels += r.width() * r.height();
        EXPECT_EQ(pixels, length);
        // The position moves to the end point although that pixel is not drawn. x is in the low
        // word and y in the high one, so (20, 5) reads 20 + 5 * 65536 = 327700.
        EXPECT_EQ(GetCurrentPosition(canvas.dc), DWORD(c.to.x() | (c.to.y() << 16)));
    }
}

TEST(Lines, XorPenTwiceRestoresThePixels)
{
    TestCanvas canvas;
    TestPattern(canvas.image);
    const QImage before = canvas.image.copy();
    EXPECT_EQ(SetROP2(canvas.dc, R2_XORPEN), R2_COPYPEN);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x12, 0x34, 0x56));
    SelectObject(canvas.dc, pen);
    // Both passes run the same way. Drawn back from (60, 3), the second would skip (3, 60) and
    // touch (60, 3), leaving both ends changed.
    for (int pass = 0; pass < 2; ++pass) {
        MoveTo(canvas.dc, 3, 60);
        LineTo(canvas.dc, 60, 3);
        // Checked between the passes, because a LineTo that drew nothing would also leave the
        // image equal to the copy.
        if (pass == 0) {
            EXPECT_EQ(canvas.image.pixel(3, 60), before.pixel(3, 60) ^ 0x123456u);
        }
    }
    EXPECT_EQ(canvas.image, before);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Shapes, EllipseAndRoundRectStayInsideTheirRectangle)
{
    for (int shape = 0; shape < 2; ++shape) {
        SCOPED_TRACE(shape ? "round rect" : "ellipse");
        TestCanvas canvas;
        SelectObject(canvas.dc, GetStockObject(GRAY_BRUSH));
        if (shape)
            RoundRect(canvas.dc, 8, 10, 40, 30, 8, 8);
        else
            Ellipse(canvas.dc, 8, 10, 40, 30);
        const QRegion changed = canvas.Changed();
        // The shape must reach all four sides, 40 - 8 = 32 by 30 - 10 = 20. A plain rectangle
        // would pass this too, hence the corner check below.
        EXPECT_EQ(changed.boundingRect(), QRect(8, 10, 32, 20));
        EXPECT_EQ(canvas.At(24, 20), 0x808080u);  // the interior
        EXPECT_EQ(canvas.At(24, 10), 0u);         // the outline at the top
        EXPECT_TRUE(canvas.Ground(8, 10));        // a rounded corner
    }
}

TEST(Inversion, InvertRectTwiceRestoresThePixels)
{
    TestCanvas canvas;
    TestPattern(canvas.image);
    const QImage before = canvas.image.copy();
    const RECT r{5, 6, 30, 40};
    InvertRect(canvas.dc, &r);
    EXPECT_EQ(canvas.image.pixel(5, 6), before.pixel(5, 6) ^ 0xFFFFFFu);
    // Column 30 and row 40 are the first ones past the rectangle, so they keep their pixels.
    EXPECT_EQ(canvas.image.pixel(30, 6), before.pixel(30, 6));
    EXPECT_EQ(canvas.image.pixel(5, 40), before.pixel(5, 40));
    InvertRect(canvas.dc, &r);
    EXPECT_EQ(canvas.image, before);
}

TEST(Objects, SelectObjectReturnsThePreviousObjectOfItsKind)
{
    TestCanvas canvas;
    const HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    const HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    const HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                  VARIABLE_PITCH | FF_SWISS, "Arial");
    // The first three calls show what a new DC holds; the next three return the created objects
    // and release them, which the deletions at the end depend on.
    EXPECT_EQ(SelectObject(canvas.dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(canvas.dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(canvas.dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(NULL_PEN)), pen);
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH)), brush);
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT)), font);
    const HRGN region = CreateRectRgn(0, 0, 5, 5);
    // For a region the result is the kind of the clip, not an earlier handle, and the region can
    // be deleted below without being deselected.
    EXPECT_EQ(SelectObject(canvas.dc, region), HGDIOBJ(SIMPLEREGION));
    const HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    EXPECT_EQ(SelectObject(canvas.dc, bitmap), 0) << "only memory DCs hold bitmaps";
    for (HGDIOBJ o : {HGDIOBJ(pen), brush, font, region, bitmap})
        EXPECT_TRUE(DeleteObject(o));
}

TEST(Objects, StockObjectsHaveTheirColoursAndSurviveDeletion)
{
    struct Case {
        int stock;
        COLORREF colour;
    };
    const Case brushes[] = {{WHITE_BRUSH, RGB(255, 255, 255)},
                            {LTGRAY_BRUSH, RGB(192, 192, 192)},
                            {GRAY_BRUSH, RGB(128, 128, 128)},
                            {DKGRAY_BRUSH, RGB(64, 64, 64)},
                            {BLACK_BRUSH, RGB(0, 0, 0)}};
    for (const Case& c : brushes) {
        SCOPED_TRACE(c.stock);
        LOGBRUSH log{};
        ASSERT_EQ(GetObject(GetStockObject(c.stock), sizeof log, &log), int(sizeof log));
        EXPECT_EQ(log.lbStyle, BS_SOLID);
        EXPECT_EQ(log.lbColor, c.colour);
        // Deleting a stock object reports success but has no effect, so the next line can still
        // read it.
        EXPECT_TRUE(DeleteObject(GetStockObject(c.stock)));
        EXPECT_EQ(GetObject(GetStockObject(c.stock), sizeof log, &log), int(sizeof log));
    }
    LOGBRUSH null{};
    GetObject(GetStockObject(NULL_BRUSH), sizeof null, &null);
    EXPECT_EQ(null.lbStyle, BS_NULL);
    LOGPEN pen{};
    GetObject(GetStockObject(WHITE_PEN), sizeof pen, &pen);
    EXPECT_EQ(pen.lopnColor, RGB(255, 255, 255));
    GetObject(GetStockObject(NULL_PEN), sizeof pen, &pen);
    EXPECT_EQ(pen.lopnStyle, UINT(PS_NULL));
    for (int font : {SYSTEM_FONT, DEVICE_DEFAULT_FONT, ANSI_VAR_FONT})
        EXPECT_NE(GetStockObject(font), 0);
}

TEST(Objects, ASelectedObjectIsNotDeletedAndAStaleHandleIsRefused)
{
    TestCanvas canvas;
    const HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    SelectObject(canvas.dc, brush);
    SaveDC(canvas.dc);
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(brush)) << "still held by the saved state";
    // RestoreDC selects the brush again, so it must be replaced a second time before the deletion
    // can succeed.
    RestoreDC(canvas.dc, -1);
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(SelectObject(canvas.dc, brush), 0);
    const RECT r{0, 0, 10, 10};
    EXPECT_FALSE(FillRect(canvas.dc, &r, brush));
    EXPECT_REGION(canvas.Changed(), QRegion());
}

TEST(SavedStates, RestoreDcReturnsToTheSavedDepth)
{
    TestCanvas canvas;
    const HDC dc = canvas.dc;
    EXPECT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, RGB(1, 1, 1));
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(NULL_PEN));
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(2, 2, 2));
    SetMapMode(dc, MM_ISOTROPIC);
    MoveTo(dc, 7, 8);
    // -1 undoes the newest save, which was made after the first changes: the colour goes back to
    // RGB(1, 1, 1), not to black.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetCurrentPosition(dc), 0u);
    // A positive number names the depth to undo: 1 brings back the state from before the first
    // change.
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing left to restore";
    {
        DcStateSaver saver(dc);
        SetBkColor(dc, RGB(3, 3, 3));
    }
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
}

TEST(ScrollDc, MovesThePixelsAndReportsTheUncoveredStrip)
{
    struct Case {
        const char* name;
        int dx;
        int dy;
        QRect uncovered;
    };
    const Case cases[] = {
        {"up by 10", 0, -10, QRect(0, 30, 40, 10)},
        {"down by 7", 0, 7, QRect(0, 0, 40, 7)},
        {"left by 5", -5, 0, QRect(35, 0, 5, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCanvas canvas;
        TestPattern(canvas.image);
        const QImage before = canvas.image.copy();
        const RECT area{0, 0, 40, 40};
        const HRGN update = CreateRectRgn(0, 0, 0, 0);
        RECT box{};
        ASSERT_TRUE(ScrollDC(canvas.dc, c.dx, c.dy, &area, &area, update, &box));
        EXPECT_REGION(RegionToQt(update), QRegion(c.uncovered));
        EXPECT_EQ(box.left, c.uncovered.left());
        // QRect::bottom() is the last row inside, the bottom of a RECT the row after it: in the
        // first case 39 + 1 = 40.
        EXPECT_EQ(box.bottom, c.uncovered.bottom() + 1);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inArea = x < 40 && y < 40;
                // Each pixel is traced back to its source. Scrolled up by 10, row 20 shows the
                // former row 30; row 35 would come from row 45, outside the area, so it keeps its
                // old pixels. The uncovered strip is reported, not erased.
                const int sx = x - c.dx;
                const int sy = y - c.dy;
                const bool moved = inArea && sx >= 0 && sx < 40 && sy >= 0 && sy < 40;
                const QRgb expected = moved ? before.pixel(sx, sy) : before.pixel(x, y);
                ASSERT_EQ(canvas.image.pixel(x, y), expected) << x << "," << y;
            }
        DeleteObject(update);
    }
}

TEST(Pixels, SetPixelAndGetPixelKeepToTheClip)
{
    TestCanvas canvas;
    EXPECT_EQ(SetPixel(canvas.dc, 3, 4, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 4), RGB(10, 20, 30));
    EXPECT_EQ(canvas.At(3, 4), 0x0A141Eu);
    EXPECT_EQ(GetPixel(canvas.dc, 64, 0), CLR_INVALID);
    // The clip leaves only x and y of 0 and 1, so (3, 4) is outside and SetPixel must report
    // failure.
    IntersectClipRect(canvas.dc, 0, 0, 2, 2);
    EXPECT_EQ(SetPixel(canvas.dc, 3, 4, RGB(0, 0, 0)), CLR_INVALID);
}

}  // namespace
