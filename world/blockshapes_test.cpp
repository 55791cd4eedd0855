/*
 * Checks the colour tables, the polygons of both views and the label helpers. The colour and label
 * tests compare exact values, while the polygon test runs each shape and size through a real
 * window layout and checks properties such as corner counts and growing widths, so it does not
 * depend on exact pixels.
 */
#include "world/blockshapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

TEST(FaceColours, PaletteEntriesAndGreys)
{
    const int greys[kFaceColourCount] = {128, 224, 128, 192, 224, 64, 96, 128, 160, 192, 224};
    for (int i = 0; i < kFaceColourCount; ++i)
        EXPECT_EQ(FaceColourOf(i).grey, greys[i]);
    // Packs the three channels into one integer, so a single comparison covers them all.
    auto rgb = [](int i) {
        const FaceColour& c = FaceColourOf(i);
        return (c.red << 16) | (c.green << 8) | c.blue;
    };
    EXPECT_EQ(rgb(0), (95 << 16) | (63 << 8) | 191);
    EXPECT_EQ(rgb(4), (63 << 16) | (223 << 8) | 95);
    // These two share a palette entry and differ only in grey, 96 against 128.
    EXPECT_EQ(rgb(6), rgb(7));
    EXPECT_EQ(rgb(10), (255 << 16) | (63 << 8) | 95);
}

TEST(FaceColours, EveryShapesSlotsAndItsTwoDColour)
{
    struct Case {
        int16_t shape;
        int faces;
        int first;  // colour of slot 0; the slots follow on
        int flat;   // the 2-D colour on a palette display
    };
    const Case cases[] = {{kShapeTet, 2, 0, 1}, {kShapeCube, 3, 2, 3}, {kShapeDodec, 6, 5, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(FaceCountOf(c.shape), c.faces);
        for (int k = 0; k < c.faces; ++k)
            EXPECT_EQ(FaceColourIndex(c.shape, k), c.first + k);
        EXPECT_EQ(FaceColour2DIndex(c.shape), c.flat);
    }
    EXPECT_EQ(FaceCountOf(kShapeNone), 0);
}

TEST(BlockShapes, EveryShapeAndSizeGivesItsFacesAndOutline)
{
    WorldView* view = WorldViewCreate();
    WorldLayout(view, 600, 400, 16);
    const ViewRect square = SquareRect2D(SquareNumber(Square{3, 3}), view->board2D);
    for (int16_t shape = kShapeTet; shape <= kShapeDodec; ++shape) {
        // Reset for each shape, so even the Small outline must have a width above zero.
        int previousWidth = 0;
        for (int16_t size = kSizeSmall; size <= kSizeLarge; ++size) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " size " << size);
            // Zeroed so that a slot BlockFaces3D failed to fill would show up as count 0 below.
            PixelPolygon faces[kShapeMaxFaces] = {};
            ASSERT_EQ(BlockFaces3D(shape, size, SquareNumber(Square{3, 3}), view->offsetX,
                                   view->offsetY, view->viewScale, faces),
                      FaceCountOf(shape));
            for (int k = 0; k < FaceCountOf(shape); ++k)
                EXPECT_GE(faces[k].count, 3);
            PixelPolygon outline{};
            ASSERT_TRUE(BlockOutline2D(shape, size, square, &outline));
            // Relies on the shape codes 1 to 3 being consecutive: Tet 1 + 2 gives 3 corners, Dodec
            // 3 + 2 gives 5.
            EXPECT_EQ(outline.count, shape + 2);  // triangle, square, pentagon
            int left = outline.corners[0].x, right = left;
            for (int v = 0; v < outline.count; ++v) {
                left = std::min<int>(left, outline.corners[v].x);
                right = std::max<int>(right, outline.corners[v].x);
            }
            EXPECT_GT(right - left, previousWidth);  // the sizes grow
            previousWidth = right - left;
        }
    }
    PixelPolygon none{};
    EXPECT_FALSE(BlockOutline2D(kShapeNone, kSizeSmall, square, &none));
    WorldViewDestroy(view);
}

TEST(Labels, TextFromTheFlagsAndTheLineUnderTheBox)
{
    int16_t flags[kBlockMaxNames] = {};
    char text[kLabelTextSize];
    LabelTextFromFlags(flags, text);
    EXPECT_STREQ(text, "");
    // Leaves a gap at b, so the comma has to come from the letters written and not from the flag's
    // position.
    flags[0] = flags[2] = 1;
    LabelTextFromFlags(flags, text);
    EXPECT_STREQ(text, "a,c ");
    // The odd sum of the sides, 10 + 51 = 61, pins the midpoint's rounding down to 30; the label's
    // left edge then falls at -10, which is kept and not clamped to 0.
    const ViewRect label = LabelRectFromBox(ViewRect{10, 20, 51, 60}, 16);
    EXPECT_EQ(label.left, 30 - 40);
    EXPECT_EQ(label.right, 30 + 40);
    EXPECT_EQ(label.top, 60);
    EXPECT_EQ(label.bottom, 76);
}

}  // namespace
