/*
 * Checks regions in two ways: by the values the calls return, and by painting on a small image and
 * comparing pixels with PtInRegion or with bounds worked out by hand. A shared list of polygons,
 * from a plain rectangle to self-intersecting stars, feeds the fill, frame and inversion tests.
 * PtInRegion serves as the reference for those, so its own edge rules are pinned down separately
 * with fixed points. Each test creates its own handles and deletes them at the end.
 */
#include "foundation/win/gdiregion.h"

#include "foundation/win/gditesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PolygonCase {
    const char* name;
    // The corners in order; the edge from the last back to the first is implied.
    std::vector<POINT> points;
};

const std::vector<PolygonCase>& Polygons()
{
    // Other tests pick entries by position, such as 5 for the pentagram, so a new case belongs at
    // the end.
    static const std::vector<PolygonCase> cases = {
        {"rectangle", {{2, 3}, {8, 3}, {8, 9}, {2, 9}}},
        {"right triangle", {{0, 0}, {20, 0}, {0, 20}}},
        {"thin sliver", {{5, 5}, {60, 8}, {5, 9}}},
        {"concave arrow", {{4, 30}, {30, 4}, {56, 30}, {30, 18}}},
        {"concave L", {{10, 10}, {40, 10}, {40, 20}, {20, 20}, {20, 50}, {10, 50}}},
        {"pentagram (self-intersecting)", {{32, 2}, {50, 60}, {2, 22}, {62, 22}, {14, 60}}},
        {"bow tie (self-intersecting)", {{5, 5}, {55, 45}, {55, 5}, {5, 45}}},
        {"block face in 3-D", {{21, 40}, {21, 17}, {37, 9}, {44, 30}}},
        {"reaching outside the canvas", {{-10, -10}, {70, 20}, {30, 80}}},
    };
    return cases;
}

TEST(PolygonRegion, HitTestAgreesWithFillPixelByPixel)
{
    for (const PolygonCase& c : Polygons()) {
        SCOPED_TRACE(c.name);
        TestCanvas canvas;
        const HRGN region = CreatePolygonRgn(c.points.data(), int(c.points.size()), ALTERNATE);
        ASSERT_NE(region, 0);
        ASSERT_TRUE(FillRgn(canvas.dc, region, GetStockObject(BLACK_BRUSH)));
        int inside = 0;
        // The scan covers the canvas only. For the polygon that reaches outside it, this also
        // checks that clipped filling still agrees with the hit test.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool filled = canvas.At(x, y) == 0;
                ASSERT_EQ(bool(PtInRegion(region, x, y)), filled) << x << "," << y;
                inside += filled;
            }
        // Without this, a region that came out empty and painted nothing would pass.
        EXPECT_GT(inside, 0);
        DeleteObject(region);
    }
}

TEST(PolygonRegion, HoldsLeftAndTopEdgesButNotRightAndBottom)
{
    const POINT square[] = {{2, 3}, {8, 3}, {8, 9}, {2, 9}};
    const HRGN polygon = CreatePolygonRgn(square, 4, ALTERNATE);
    const HRGN rect = CreateRectRgn(2, 3, 8, 9);
    EXPECT_TRUE(PtInRegion(polygon, 2, 3));
    EXPECT_TRUE(PtInRegion(polygon, 7, 8));
    // The corners span x 2 to 8 and y 3 to 9, so column 8 and row 9 are the first ones outside.
    EXPECT_FALSE(PtInRegion(polygon, 8, 5));
    EXPECT_FALSE(PtInRegion(polygon, 5, 9));
    EXPECT_FALSE(PtInRegion(polygon, 1, 5));
    // Equality compares pixels, so it does not matter that one region came from a polygon and the
    // other from a rectangle.
    EXPECT_TRUE(EqualRgn(polygon, rect));
    RECT box;
    EXPECT_EQ(GetRgnBox(polygon, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 3);
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(box.bottom, 9);
    DeleteObject(polygon);
    DeleteObject(rect);
}

TEST(PolygonRegion, AlternateFillLeavesTheStarsCentreOut)
{
    // The outline winds twice round the centre. That is an even number of crossings, so alternate
    // fill leaves it out, while winding fill counts any non-zero turn as inside.
    const PolygonCase& star = Polygons()[5];
    const HRGN alternate = CreatePolygonRgn(star.points.data(), 5, ALTERNATE);
    const HRGN winding = CreatePolygonRgn(star.points.data(), 5, WINDING);
    EXPECT_FALSE(PtInRegion(alternate, 32, 32));
    EXPECT_TRUE(PtInRegion(winding, 32, 32));
    EXPECT_TRUE(PtInRegion(alternate, 32, 10));  // a point of the star
    DeleteObject(alternate);
    DeleteObject(winding);
}

TEST(Region, CombineReportsTheKindOfTheResult)
{
    struct Case {
        const char* name;
        RECT a;
        RECT b;
        int mode;
        int kind;
    };
    // The kind depends on whether the result is empty, one rectangle or more. Two 10 x 10 squares
    // side by side join into a single 20 x 10 rectangle, but the L needs two. Cutting (5, 0, 15,
    // 10) from the square leaves the rectangle (0, 0, 5, 10), whereas cutting a corner leaves an
    // L.
    const Case cases[] = {
        {"and of disjoint rectangles", {0, 0, 10, 10}, {20, 0, 30, 10}, RGN_AND, NULLREGION},
        {"and of overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_AND, SIMPLEREGION},
        {"or of side by side", {0, 0, 10, 10}, {10, 0, 20, 10}, RGN_OR, SIMPLEREGION},
        {"or making an L", {0, 0, 10, 10}, {0, 10, 5, 20}, RGN_OR, COMPLEXREGION},
        {"xor of equal", {0, 0, 10, 10}, {0, 0, 10, 10}, RGN_XOR, NULLREGION},
        {"xor of overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_XOR, COMPLEXREGION},
        {"diff cutting a corner", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_DIFF, COMPLEXREGION},
        {"diff cutting a side", {0, 0, 10, 10}, {5, 0, 15, 10}, RGN_DIFF, SIMPLEREGION},
        {"copy", {0, 0, 10, 10}, {0, 0, 0, 0}, RGN_COPY, SIMPLEREGION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HRGN a = CreateRectRgnIndirect(&c.a);
        const HRGN b = CreateRectRgnIndirect(&c.b);
        // Starts empty, so any other kind reported must come from the combination.
        const HRGN out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind);
        for (HRGN r : {a, b, out})
            DeleteObject(r);
    }
}

TEST(Region, CombineOfAFreedRegionIsAnError)
{
    const HRGN a = CreateRectRgn(0, 0, 10, 10);
    const HRGN gone = CreateRectRgn(0, 0, 5, 5);
    DeleteObject(gone);
    const HRGN out = CreateRectRgn(0, 0, 0, 0);
    // A freed handle is tried first as a source and then as the destination; both must be refused.
    EXPECT_EQ(CombineRgn(out, a, gone, RGN_OR), RGN_ERROR);
    EXPECT_EQ(CombineRgn(gone, a, a, RGN_OR), RGN_ERROR);
    EXPECT_FALSE(PtInRegion(gone, 1, 1));
    DeleteObject(a);
    DeleteObject(out);
}

TEST(Region, OffsetMovesTheBoxAndTheHits)
{
    const POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    const HRGN region = CreatePolygonRgn(triangle, 3, ALTERNATE);
    // The rows of a triangle differ in width, so it takes more than one rectangle.
    EXPECT_EQ(OffsetRgn(region, 5, -3), COMPLEXREGION);
    RECT box;
    GetRgnBox(region, &box);
    // The box (0, 0, 10, 10) moves by (5, -3) to (5, -3, 15, 7), with right and bottom still one
    // past the last pixel.
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, -3);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(box.bottom, 7);
    EXPECT_TRUE(PtInRegion(region, 5, -3));
    // This point was the triangle's corner before the move and now lies left of its box.
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    // Left equals right, so the rectangle has no pixels. `box` still holds the triangle's values,
    // which shows that an empty region overwrites it with zeros.
    const HRGN empty = CreateRectRgn(4, 4, 4, 9);
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    EXPECT_EQ(box.right, 0);
    DeleteObject(region);
    DeleteObject(empty);
}

// A pixel of the frame lies in the region and has a pixel outside it within `w` columns
// or `h` rows.
bool InFrame(HRGN region, int x, int y, int w, int h)
{
    if (!PtInRegion(region, x, y))
        return false;
    // Every distance up to `w` is tried, not just the last, because a narrow notch can be outside
    // at one step and inside again at the next. One pixel outside on either side is enough.
    for (int d = 1; d <= w; ++d)
        if (!PtInRegion(region, x - d, y) || !PtInRegion(region, x + d, y))
            return true;
    for (int d = 1; d <= h; ++d)
        if (!PtInRegion(region, x, y - d) || !PtInRegion(region, x, y + d))
            return true;
    return false;
}

TEST(Region, FrameIsDrawnInsideWithItsWidthAndHeight)
{
    struct Case {
        const char* name;
        // An index into Polygons().
        int polygon;
        int w;
        int h;
    };
    // Unequal widths and heights show up a swap of the two axes, and the concave shapes and the
    // star have edges facing inwards.
    const Case cases[] = {{"rectangle 1 x 1", 0, 1, 1},
                          {"triangle 1 x 1", 1, 1, 1},
                          {"L 2 x 1", 4, 2, 1},
                          {"arrow 1 x 3", 3, 1, 3},
                          {"star 2 x 2", 5, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PolygonCase& p = Polygons()[size_t(c.polygon)];
        const HRGN region = CreatePolygonRgn(p.points.data(), int(p.points.size()), ALTERNATE);
        TestCanvas canvas;
        ASSERT_TRUE(FrameRgn(canvas.dc, region, GetStockObject(BLACK_BRUSH), c.w, c.h));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(canvas.At(x, y) == 0, InFrame(region, x, y, c.w, c.h)) << x << "," << y;
        DeleteObject(region);
    }
}

TEST(Region, FrameOfARectangleHasExactBorders)
{
    TestCanvas canvas;
    const HRGN region = CreateRectRgn(10, 10, 30, 20);
    FrameRgn(canvas.dc, region, GetStockObject(BLACK_BRUSH), 2, 1);
    // The scan goes two pixels beyond the rectangle on each side, so a border drawn outside it
    // would be noticed.
    for (int y = 8; y < 22; ++y)
        for (int x = 8; x < 32; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 10 && y < 20;
            // Width 2 gives columns 10, 11, 28 and 29; height 1 gives rows 10 and 19.
            const bool border = x < 12 || x >= 28 || y == 10 || y == 19;
            ASSERT_EQ(canvas.At(x, y) == 0, inside && border) << x << "," << y;
        }
    DeleteObject(region);
}

TEST(Region, InvertingTwiceRestoresEveryPixel)
{
    for (const PolygonCase& c : Polygons()) {
        SCOPED_TRACE(c.name);
        TestCanvas canvas;
        TestPattern(canvas.image);
        // A separate copy of the pixels, taken before any drawing, is the reference for both
        // inversions.
        const QImage before = canvas.image.copy();
        const HRGN region = CreatePolygonRgn(c.points.data(), int(c.points.size()), ALTERNATE);
        ASSERT_TRUE(InvertRgn(canvas.dc, region));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Only the colour bits flip; alpha is expected to stay the same.
                const QRgb expected = PtInRegion(region, x, y) ? (before.pixel(x, y) ^ 0x00FFFFFFu)
                                                               : before.pixel(x, y);
                ASSERT_EQ(canvas.image.pixel(x, y), expected) << x << "," << y;
            }
        ASSERT_TRUE(InvertRgn(canvas.dc, region));
        EXPECT_EQ(canvas.image, before);
        DeleteObject(region);
    }
}

TEST(Region, PaintUsesTheSelectedBrushAndClipRestrictsDrawing)
{
    TestCanvas canvas;
    const HBRUSH grey = GetStockObject(GRAY_BRUSH);
    SelectObject(canvas.dc, grey);
    const HRGN clip = CreateRectRgn(0, 0, 20, 64);
    EXPECT_EQ(SelectClipRgn(canvas.dc, clip), SIMPLEREGION);
    const HRGN region = CreateRectRgn(10, 10, 30, 30);
    PaintRgn(canvas.dc, region);
    // The region covers columns 10 to 29 and the clip ends at column 19, which leaves 10 columns
    // by 20 rows.
    EXPECT_REGION(canvas.Changed(), QRegion(10, 10, 10, 20));
    EXPECT_EQ(canvas.At(15, 15), 0x808080u);
    // The DC keeps its own copy of the clip region.
    SetRectRgn(clip, 0, 0, 64, 64);
    RECT box;
    GetClipBox(canvas.dc, &box);
    EXPECT_EQ(box.right, 20);
    // A null region drops the clip, so the box returns to the full canvas width of 64.
    EXPECT_EQ(SelectClipRgn(canvas.dc, 0), SIMPLEREGION);
    GetClipBox(canvas.dc, &box);
    EXPECT_EQ(box.right, 64);
    DeleteObject(clip);
    DeleteObject(region);
}

TEST(Region, PaintingOnAWindowDcKeepsToItsVisibleRegionAndOrigin)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    // Device (0, 0) is image pixel (10, 5); only device x 0..9 may be painted.
    const HDC dc = DcCreateOnImage(&image, QPoint(10, 5), QRegion(0, 0, 10, 40));
    // Sticks out of the visible part on both sides: of device columns -5 to 19, only 0 to 9 may be
    // painted.
    const HRGN region = CreateRectRgn(-5, 0, 20, 3);
    FillRgn(dc, region, GetStockObject(BLACK_BRUSH));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Adding the origin (10, 5) turns device columns 0 to 9 and rows 0 to 2 into image
            // columns 10 to 19 and rows 5 to 7.
            const bool painted = x >= 10 && x < 20 && y >= 5 && y < 8;
            // The mask removes alpha, since opaque black is stored as 0xFF000000.
            ASSERT_EQ((image.pixel(x, y) & 0xFFFFFFu) == 0, painted) << x << "," << y;
        }
    DcRelease(dc);
    DeleteObject(region);
}

}  // namespace
