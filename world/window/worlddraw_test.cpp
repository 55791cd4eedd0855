/*
 * Checks the regions, icons, labels and pixels of block drawing. The first tests work on a
 * BareView, where records are filled by hand and the regions have to be built explicitly before
 * they are read. WorldPaintTest drives real windows through commands and mouse clicks and reads
 * back single pixels, using the stored regions to find where to look. WorldPictureMatchTest
 * compares the whole board with the picture made from the same World, setting apart differences
 * close to an edge and checking the labels separately.
 */
#include "world/window/worlddraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "resources/ids.h"
#include "shell/app.h"
#include "world/viewgeom.h"
#include "world/worldpicture.h"
#include "world/worldraster.h"
#include "world/worldsvg.h"
#include "world/window/worldselection.h"
#include "world/window/worldtesting.h"

namespace {

// A view of a 600 x 400 client area, no window behind it.
struct BareView {
    // The initializer runs before the constructor's body, so the view exists when it is laid out
    // with a text height of 16.
    WorldView* view = WorldViewCreate();
    BareView() { WorldLayout(view, 600, 400, 16); }
    ~BareView()
    {
        // The regions go first, since their handles are kept in the view that is destroyed next.
        FreeAllRegions(view);
        WorldViewDestroy(view);
    }
    // Fills the mirror record alone: there is no Block behind it, and its regions stay as they
    // were until a builder runs.
    SquareView& Put(int square, int16_t shape, int16_t size)
    {
        view->squares[square].shape = shape;
        view->squares[square].size = size;
        return view->squares[square];
    }
};

// As usual for a Windows rectangle, right and bottom are one past the last pixel, so differences
// are widths and heights.
RECT BoxOf(HRGN region)
{
    RECT box{};
    GetRgnBox(region, &box);
    return box;
}

// Drops the high byte, which is no part of the colour, so that two values compare by red, green
// and blue only.
COLORREF Rgb(COLORREF c) { return c & 0xFFFFFFu; }

struct ShapeCase {
    int16_t shape;
    int faces;
};

TEST(BlockRegions3D, EveryShapeAndSizeHasItsFacesAndTheirUnion)
{
    const ShapeCase shapes[] = {{kShapeTet, 2}, {kShapeCube, 3}, {kShapeDodec, 6}};
    for (const ShapeCase& c : shapes) {
        for (int16_t size = kSizeSmall; size <= kSizeLarge; ++size) {
            SCOPED_TRACE(testing::Message() << "shape " << c.shape << " size " << size);
            BareView bare;
            SquareView& sq = bare.Put(Sq(3, 3), c.shape, size);
            BuildSquareRegions3D(bare.view, Sq(3, 3), bare.view->offsetX, bare.view->offsetY,
                                 bare.view->viewScale);
            ASSERT_EQ(sq.faceCount, c.faces);
            ASSERT_NE(sq.outline, 0);
            // The union is put together again from the faces and compared as a region, so an
            // outline that merely has the right box would not pass.
            HRGN joined = CreateRectRgn(0, 0, 0, 0);
            for (int k = 0; k < sq.faceCount; ++k) {
                ASSERT_NE(sq.faces[k], 0);
                CombineRgn(joined, joined, sq.faces[k], RGN_OR);
            }
            // Handles past faceCount have to be 0, since a leftover one would belong to no face
            // and would not be deleted with the others.
            for (int k = sq.faceCount; k < 6; ++k)
                EXPECT_EQ(sq.faces[k], 0);
            EXPECT_TRUE(EqualRgn(joined, sq.outline));
            DeleteObject(joined);
            // The block stands on its square: the square's centre on the board lies within
            // the outline's columns, and its base reaches down to about the square's centre.
            const RECT box = BoxOf(sq.outline);
            ProjectedPoint centre;
            const BoardPoint2 at{3, 3};
            ViewProjectPlanePoints(ViewSharedCamera(), &at, 1, 0, &centre);
            const ViewPoint pixel = ScreenFromProjected(bare.view, centre);
            EXPECT_LE(box.left, pixel.x);
            EXPECT_GE(box.right, pixel.x);
            EXPECT_LT(box.top, pixel.y);
        }
    }
}

TEST(BlockRegions3D, ASmallTetIsAboutAThirdOfALargeOne)
{
    BareView bare;
    SquareView& small = bare.Put(Sq(1, 1), kShapeTet, kSizeSmall);
    SquareView& large = bare.Put(Sq(5, 5), kShapeTet, kSizeLarge);
    ASSERT_TRUE(RebuildAllRegions(bare.view));
    const RECT a = BoxOf(small.outline);
    const RECT b = BoxOf(large.outline);
    const double ratio = double(a.right - a.left) / double(b.right - b.left);
    EXPECT_NEAR(ratio, 0.3535534, 0.05);
    const double heightRatio = double(a.bottom - a.top) / double(b.bottom - b.top);
    EXPECT_NEAR(heightRatio, 0.3535534, 0.05);
}

// Fixes what the face indexes mean for the Cube: 0 is the front, 1 the top, 2 the right side. The
// colour indexes run on from shape to shape, two for the Tet, three for the Cube and six for the
// Dodec, which makes the last Dodec face 10.
TEST(BlockRegions3D, TheCubeShowsItsRightFrontAndTopFaces)
{
    BareView bare;
    SquareView& sq = bare.Put(Sq(4, 4), kShapeCube, kSizeLarge);
    ASSERT_TRUE(RebuildAllRegions(bare.view));
    const RECT front = BoxOf(sq.faces[0]);
    const RECT top = BoxOf(sq.faces[1]);
    const RECT right = BoxOf(sq.faces[2]);
    EXPECT_LT(top.top, front.top);        // the top face is seen above the front face
    EXPECT_GT(right.right, front.right);  // the right face lies to the right of the front
    EXPECT_EQ(FaceColourIndex(kShapeCube, 0), 2);
    EXPECT_EQ(FaceColourIndex(kShapeCube, 1), 3);
    EXPECT_EQ(FaceColourIndex(kShapeCube, 2), 4);
    EXPECT_EQ(FaceColourIndex(kShapeTet, 1), 1);
    EXPECT_EQ(FaceColourIndex(kShapeDodec, 5), 10);
}

// Sets view3D directly, without the menu, and relies on RebuildAllRegions to replace regions that
// are already there. The 2-D pass has to leave no face behind, and the way back has to produce all
// six again.
TEST(BlockRegions, SwitchingViewsRebuildsFacesOrDropsThem)
{
    BareView bare;
    SquareView& sq = bare.Put(Sq(2, 6), kShapeDodec, kSizeMedium);
    ASSERT_TRUE(RebuildAllRegions(bare.view));
    ASSERT_EQ(sq.faceCount, 6);
    bare.view->view3D = 0;
    ASSERT_TRUE(RebuildAllRegions(bare.view));
    EXPECT_EQ(sq.faceCount, 0);
    for (HRGN face : sq.faces)
        EXPECT_EQ(face, 0);
    EXPECT_NE(sq.outline, 0);
    bare.view->view3D = 1;
    ASSERT_TRUE(RebuildAllRegions(bare.view));
    EXPECT_EQ(sq.faceCount, 6);
}

TEST(BlockRegions, AnEmptiedSquareLosesItsOutlineAndLetters)
{
    BareView bare;
    SquareView& sq = bare.Put(Sq(0, 0), kShapeTet, kSizeSmall);
    sq.nameFlags[1] = 1;
    ASSERT_TRUE(RebuildAllRegions(bare.view));
    // Kept to show after the rebuild that the region itself was deleted and not merely forgotten
    // by the record.
    const HRGN old = sq.outline;
    // The outline is still set, which is why RebuildAllRegions visits this empty square at all.
    sq.shape = kShapeNone;
    ASSERT_TRUE(RebuildAllRegions(bare.view));
    EXPECT_EQ(sq.outline, 0);
    EXPECT_EQ(sq.faceCount, 0);
    EXPECT_EQ(sq.nameFlags[1], 0);
    RECT gone;
    EXPECT_EQ(GetRgnBox(old, &gone), RGN_ERROR);  // the old region was deleted
}

// Compares each outline's box with the regular polygon it stands for, a triangle, a square or a
// pentagon inside a circle of radius rho.
TEST(BlockRegions2D, ShapesAndSizesAroundTheSquareCentre)
{
    struct Case {
        int16_t shape;
        double widthPerRadius;  // box width / radius
        double heightPerRadius;
    };
    // In a circle of radius 1 a triangle is 2 * sin 60 degrees wide and 1.5 high; a pentagon is 2
    // * sin 72 degrees wide and 1 + cos 36 degrees, or 1.809, high.
    const Case cases[] = {
        {kShapeTet, 2 * 0.8660254, 1.5},
        {kShapeCube, 2 * 0.707, 2 * 0.707},
        {kShapeDodec, 2 * 0.9510565, 1.809017},
    };
    const double factors[] = {1.06, 1.5, 2.12132};
    for (const Case& c : cases) {
        for (int16_t size = kSizeSmall; size <= kSizeLarge; ++size) {
            SCOPED_TRACE(testing::Message() << "shape " << c.shape << " size " << size);
            BareView bare;
            bare.view->view3D = 0;
            SquareView& sq = bare.Put(Sq(4, 3), c.shape, size);
            ASSERT_TRUE(RebuildAllRegions(bare.view));
            const ViewRect cell = SquareRect2D(Sq(4, 3), bare.view->board2D);
            const int cx = (cell.left + cell.right) / 2;
            // The radius is half the cell's width times the factor for the size; sizes start at 1,
            // hence size - 1. Half a cell of 20 pixels gives 21.2, 30 and 42.4.
            const double rho = (cx - cell.left) * factors[size - 1];
            const RECT box = BoxOf(sq.outline);
            EXPECT_NEAR(box.right - box.left, c.widthPerRadius * rho, 2.0);
            EXPECT_NEAR(box.bottom - box.top, c.heightPerRadius * rho, 2.0);
            EXPECT_NEAR((box.left + box.right) / 2.0, cx, 1.5);
            if (size == kSizeLarge) {  // a Large block spills into the neighbouring squares
                EXPECT_LT(box.left, cell.left);
                EXPECT_GT(box.right, cell.right);
            }
        }
    }
}

// Probes three points of each outline rather than comparing corners: the bottom middle is inside,
// the bottom left corner outside, and a quarter of the way along the top inside. An outline turned
// upside down would fail.
TEST(BlockRegions2D, TheTetAndTheDodecPointTowardsTheFront)
{
    BareView bare;
    bare.view->view3D = 0;
    bare.Put(Sq(1, 1), kShapeTet, kSizeMedium);
    bare.Put(Sq(5, 5), kShapeDodec, kSizeMedium);
    ASSERT_TRUE(RebuildAllRegions(bare.view));
    for (int square : {Sq(1, 1), Sq(5, 5)}) {
        SCOPED_TRACE(square);
        const HRGN outline = bare.view->squares[square].outline;
        const RECT box = BoxOf(outline);
        const int cx = (box.left + box.right) / 2;
        // Near the bottom (front) edge only the middle is inside; near the top it is wide.
        EXPECT_TRUE(PtInRegion(outline, cx, box.bottom - 3));
        EXPECT_FALSE(PtInRegion(outline, box.left + 2, box.bottom - 3));
        EXPECT_TRUE(PtInRegion(outline, box.left + (box.right - box.left) / 4, box.top + 1));
    }
}

// Integer division cuts the fractions off: in the box (2, 2, 77, 77) point 3 lies at (6 * 77 + 2)
// / 7 = 66.3 across, kept as 66.
TEST(PaletteIcons, PointsOfThe600By400Layout)
{
    BareView bare;
    ComputeIconPoints(bare.view);
    struct Case {
        int index;
        int x;
        int y;
    };
    const Case cases[] = {
        {0, 34, 12},   {1, 12, 58},   {2, 30, 66}, {3, 66, 58},  // T0-T3 in (2, 2, 77, 77)
        {4, 12, 97},   {10, 66, 135},                            // C0, C6 in (2, 79, 77, 154)
        {11, 39, 168}, {25, 67, 187},                            // D0, D14 in (2, 156, 77, 231)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(bare.view->iconPoints[c.index].x, c.x);
        EXPECT_EQ(bare.view->iconPoints[c.index].y, c.y);
    }
    // Entry n is the first point of box n and the next entry ends its run, so the last one is the
    // total number of points.
    const int firstOfBox[4] = {0, 4, 11, kViewIconPoints};
    for (int box = 0; box < 3; ++box) {
        const ViewRect& r = bare.view->paletteBox[box];
        for (int i = firstOfBox[box]; i < firstOfBox[box + 1]; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(PointInRect(bare.view->iconPoints[i], r));
        }
    }
}

// LabelText hands out one static buffer, so each text is compared before the next call. It
// separates the letters with commas and ends with a space, while NamesFromFlags writes the bare
// letters that BlockSetNames is given.
TEST(Labels, TextsAndRectangles)
{
    BareView bare;
    SquareView& sq = bare.Put(Sq(0, 0), kShapeCube, kSizeSmall);
    EXPECT_STREQ(LabelText(bare.view, Sq(0, 0)), "");
    sq.nameFlags[0] = 1;
    sq.nameFlags[2] = 1;
    EXPECT_STREQ(LabelText(bare.view, Sq(0, 0)), "a,c ");
    char names[kNamesTextSize];
    NamesFromFlags(bare.view, Sq(0, 0), names);
    EXPECT_STREQ(names, "ac");
    for (int16_t& flag : sq.nameFlags)
        flag = 1;
    EXPECT_STREQ(LabelText(bare.view, Sq(0, 0)), "a,b,c,d,e,f ");
    NamesFromFlags(bare.view, Sq(0, 0), names);
    EXPECT_STREQ(names, "abcdef");

    // The box centre is (10 + 51) / 2 = 30 in whole numbers; the label starts at the region's
    // bottom, 60, and ends 16 lower.
    HRGN region = CreateRectRgn(10, 20, 51, 60);
    const RECT label = LabelRect(region, 16);
    EXPECT_EQ(label.left, 30 - 40);
    EXPECT_EQ(label.right, 30 + 40);
    EXPECT_EQ(label.top, 60);
    EXPECT_EQ(label.bottom, 76);
    DeleteObject(region);
}

// ---- Painting in a world window ----------------------------------------------------------

class WorldPaintTest : public WorldWindowTest {
protected:
    // A pixel inside `region` and outside every other region given.
    static bool OnlyIn(HRGN region, std::initializer_list<HRGN> others, POINT* out)
    {
        // Scans the region's box for a pixel whose eight neighbours also qualify, so frames and
        // shared edges are avoided. Returns false and leaves out unset if there is none.
        const RECT box = BoxOf(region);
        for (int y = box.top + 1; y < box.bottom - 1; ++y)
            for (int x = box.left + 1; x < box.right - 1; ++x) {
                bool alone = true;
                for (int dy = -1; dy <= 1 && alone; ++dy)  // away from the face's edges too
                    for (int dx = -1; dx <= 1 && alone; ++dx) {
                        // Overwriting alone loses no failure, because both loops stop once it is
                        // false.
                        alone = PtInRegion(region, x + dx, y + dy);
                        for (HRGN other : others)
                            alone = alone && !PtInRegion(other, x + dx, y + dy);
                    }
                if (alone) {
                    *out = POINT{x, y};
                    return true;
                }
            }
        return false;
    }
};

TEST_F(WorldPaintTest, ACubeShowsItsThreeFaceColours)
{
    HWND w = NewWorldWindow();
    PutBlock(w, 4, 3, kShapeCube, kSizeLarge);
    const SquareView& sq = Square(w, Sq(4, 3));
    ASSERT_EQ(sq.faceCount, 3);
    const COLORREF expected[3] = {RGB(63, 159, 95), RGB(63, 191, 95), RGB(63, 223, 95)};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        POINT at;
        // The modulo picks the two other faces: for k = 2 they are 0 and 1.
        ASSERT_TRUE(OnlyIn(sq.faces[k], {sq.faces[(k + 1) % 3], sq.faces[(k + 2) % 3]}, &at));
        EXPECT_EQ(Rgb(TestKitPixel(w, at.x, at.y)), expected[k]);
    }
}

// Looks at one pixel well inside the top face, which is white, and one on its frame, then repeats
// the first after a full repaint to show that the selection is painted from its state.
TEST_F(WorldPaintTest, TheSelectedBlockIsWhiteWithLightGreyFaceFrames)
{
    HWND w = NewWorldWindow();
    PutBlock(w, 4, 3, kShapeCube, kSizeLarge);
    const SquareView& sq = Square(w, Sq(4, 3));
    Click(w, PointInBlock(w, Sq(4, 3)));
    ASSERT_TRUE(SelActive);
    ASSERT_EQ(SelSquare, Sq(4, 3));
    POINT at;
    ASSERT_TRUE(OnlyIn(sq.faces[1], {sq.faces[0], sq.faces[2]}, &at));
    EXPECT_EQ(Rgb(TestKitPixel(w, at.x, at.y)), RGB(255, 255, 255));
    // The top face's topmost pixel in its middle column is on its frame.
    const RECT top = BoxOf(sq.faces[1]);
    int frameY = -1;
    for (int y = top.top; y < top.bottom && frameY < 0; ++y)
        if (PtInRegion(sq.faces[1], (top.left + top.right) / 2, y))
            frameY = y;
    ASSERT_GE(frameY, 0);
    EXPECT_EQ(Rgb(TestKitPixel(w, (top.left + top.right) / 2, frameY)), RGB(192, 192, 192));

    // Painted again from scratch, the selection still shows.
    InvalidateRect(w, nullptr, TRUE);
    TestKitRunUntilIdle();
    EXPECT_EQ(Rgb(TestKitPixel(w, at.x, at.y)), RGB(255, 255, 255));
}

TEST_F(WorldPaintTest, The2DGridIsWhiteOnBlack)
{
    HWND w = NewWorldWindow();
    // The command switches to the other view whichever it is, so the assertion below also confirms
    // that the window started in 3-D.
    Command(w, CMD_VIEW_2D);
    const WorldView* view = View(w);
    ASSERT_EQ(view->view3D, 0);
    const ViewRect& board = view->board2D;
    const int side = view->boardWidth2D;
    for (int j = 0; j <= 8; ++j) {
        SCOPED_TRACE(j);
        const int x = board.left + side * j / 8;
        const int y = board.top + side * j / 8;
        // side / 16 is half a cell, so each vertical line is sampled midway between two horizontal
        // ones and the other way round.
        EXPECT_EQ(Rgb(TestKitPixel(w, x, board.top + side / 16)), RGB(255, 255, 255));
        EXPECT_EQ(Rgb(TestKitPixel(w, board.left + side / 16, y)), RGB(255, 255, 255));
        EXPECT_EQ(Rgb(TestKitPixel(w, x, board.bottom)), RGB(255, 255, 255));  // one more
    }
    // Inside a cell, and outside the board, the ground is black.
    EXPECT_EQ(Rgb(TestKitPixel(w, board.left + side / 16, board.top + side / 16)), 0u);
    EXPECT_EQ(Rgb(TestKitPixel(w, board.right + 3, board.top + side / 16)), 0u);
}

TEST_F(WorldPaintTest, The2DBlocksTakeTheirShapesColourAndAWhiteFrame)
{
    HWND w = NewWorldWindow();
    PutBlock(w, 1, 1, kShapeTet, kSizeMedium);
    PutBlock(w, 4, 4, kShapeCube, kSizeMedium);
    PutBlock(w, 6, 6, kShapeDodec, kSizeMedium);
    Command(w, CMD_VIEW_2D);
    struct Case {
        int square;
        COLORREF colour;
    };
    const Case cases[] = {{Sq(1, 1), RGB(127, 127, 255)},
                          {Sq(4, 4), RGB(63, 191, 95)},
                          {Sq(6, 6), RGB(223, 63, 95)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.square);
        const POINT centre = Centre2D(w, c.square);
        EXPECT_EQ(Rgb(TestKitPixel(w, centre.x, centre.y)), c.colour);
        const RECT box = BoxOf(Square(w, c.square).outline);
        // Walks right along the centre row to the first pixel inside the outline, which lies on
        // the frame one pixel wide.
        int edge = -1;
        for (int x = box.left; x < box.right && edge < 0; ++x)
            if (PtInRegion(Square(w, c.square).outline, x, centre.y))
                edge = x;
        EXPECT_EQ(Rgb(TestKitPixel(w, edge, centre.y)), RGB(255, 255, 255));
    }
}

TEST_F(WorldPaintTest, WithoutAPaletteDeviceThe2DBlocksAreLightGrey)
{
    HWND w = NewWorldWindow();
    PutBlock(w, 1, 1, kShapeTet, kSizeMedium);
    PutBlock(w, 5, 5, kShapeDodec, kSizeMedium);
    // Switched off after the blocks are placed and before the change of view, whose repaint then
    // takes the light grey stock brush. The flag is shared, so the test sets it back at the end.
    PaletteDevice = 0;
    Command(w, CMD_VIEW_2D);
    for (int square : {Sq(1, 1), Sq(5, 5)}) {
        const POINT centre = Centre2D(w, square);
        EXPECT_EQ(Rgb(TestKitPixel(w, centre.x, centre.y)), RGB(192, 192, 192));
    }
    PaletteDevice = 1;
}

TEST_F(WorldPaintTest, NearerBlocksArePaintedOverFartherOnes)
{
    HWND w = NewWorldWindow();
    PutBlock(w, 3, 4, kShapeCube, kSizeMedium);  // behind
    PutBlock(w, 3, 3, kShapeCube, kSizeMedium);  // in front, its top over the other's base
    HRGN overlap = CreateRectRgn(0, 0, 0, 0);
    // Without a common area the test would prove nothing, so an empty intersection ends it here.
    ASSERT_NE(
        CombineRgn(overlap, Square(w, Sq(3, 3)).outline, Square(w, Sq(3, 4)).outline, RGN_AND),
        NULLREGION);
    const SquareView& front = Square(w, Sq(3, 3));
    // A negative x means not found yet; a match makes it positive and ends both loops.
    POINT at{-1, -1};
    const RECT box = BoxOf(overlap);
    // The pixels above and below must also lie in the front Cube's top face, which keeps the probe
    // off its upper and lower edges.
    for (int y = box.top; y < box.bottom && at.x < 0; ++y)
        for (int x = box.left; x < box.right && at.x < 0; ++x)
            if (PtInRegion(overlap, x, y) && PtInRegion(front.faces[1], x, y) &&
                PtInRegion(front.faces[1], x, y + 1) && PtInRegion(front.faces[1], x, y - 1))
                at = POINT{x, y};
    ASSERT_GE(at.x, 0);
    EXPECT_EQ(Rgb(TestKitPixel(w, at.x, at.y)), RGB(63, 191, 95));  // the front cube's top
    DeleteObject(overlap);
}

TEST_F(WorldPaintTest, LabelsAreWrittenUnderTheBlockAndHiddenOnRequest)
{
    HWND w = NewWorldWindow();
    PutBlock(w, 2, 2, kShapeTet, kSizeMedium, "b");
    const RECT label = LabelRect(Square(w, Sq(2, 2)).outline, View(w)->textHeight);
    // Reads the label's pixels row by row, so index i later stands for column i % width and row i
    // / width.
    auto snapshot = [&] {
        std::vector<COLORREF> pixels;
        for (int y = label.top; y < label.bottom; ++y)
            for (int x = label.left; x < label.right; ++x)
                pixels.push_back(Rgb(TestKitPixel(w, x, y)));
        return pixels;
    };
    const std::vector<COLORREF> shown = snapshot();
    Command(w, CMD_HIDE_LABELS);
    const std::vector<COLORREF> hidden = snapshot();
    // Hidden, the line under the block is the board's: black ground and white grid lines.
    for (COLORREF c : hidden)
        ASSERT_TRUE(c == 0u || c == RGB(255, 255, 255)) << std::hex << c;
    // Shown, the text is ink on the window colour in a cell centred on the line and standing
    // on its bottom.
    const int width = label.right - label.left;
    // Starts inside out, with left at the far right, so the first changed pixel sets all four
    // sides. If nothing changes, left stays greater than right and the assertion after the loop
    // fails.
    RECT cell{label.right, label.bottom, label.left, label.top};
    int ink = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const int x = label.left + int(i) % width;
        const int y = label.top + int(i) / width;
        if (shown[i] == hidden[i])
            continue;
        cell = RECT{std::min<int>(cell.left, x), std::min<int>(cell.top, y),
                    std::max<int>(cell.right, x + 1), std::max<int>(cell.bottom, y + 1)};
        ink += shown[i] == Rgb(GetSysColor(COLOR_WINDOWTEXT)) ? 1 : 0;
    }
    ASSERT_LT(cell.left, cell.right);
    EXPECT_GT(ink, 0);
    EXPECT_NEAR((cell.left + cell.right) / 2.0, (label.left + label.right) / 2.0, 1.5);
    EXPECT_EQ(cell.bottom, label.bottom);
    EXPECT_LT(cell.right - cell.left, width / 2);  // "b " is narrow
}

TEST_F(WorldPaintTest, PressedPaletteBoxesShowTheirIconWhite)
{
    HWND w = NewWorldWindow();
    const WorldView* view = View(w);
    const ViewPoint& t0 = view->iconPoints[0];
    const ViewPoint& t2 = view->iconPoints[2];
    // The midpoint of points 0 and 2 lies on the edge shared by the two Tet faces; two pixels to
    // the left is inside the left one.
    const POINT inside{(t0.x + t2.x) / 2 - 2, (t0.y + t2.y) / 2};  // in the left Tet face
    EXPECT_EQ(Rgb(TestKitPixel(w, inside.x, inside.y)), RGB(95, 63, 191));
    const POINT box = PaletteCentre(w, 0);
    TestKitMousePress(w, 1, box.x, box.y);
    TestKitRunUntilIdle();
    EXPECT_EQ(Rgb(TestKitPixel(w, inside.x, inside.y)), RGB(255, 255, 255));
    TestKitMouseRelease(w, 1, box.x, box.y);
    TestKitRunUntilIdle();
    EXPECT_EQ(Rgb(TestKitPixel(w, inside.x, inside.y)), RGB(95, 63, 191));
    // The box frame is white.
    EXPECT_EQ(Rgb(TestKitPixel(w, view->paletteBox[0].left, box.y)), RGB(255, 255, 255));
}

// ---- The core's picture against the window ----------------------------------------------

// A world window and the pictures the core writes of its world (the SVG rasterised, and the
// PNG's pixels) at the window's client size; the pictures leave out the palette column.
class WorldPictureMatchTest : public WorldWindowTest {
protected:
    // How far from an edge smoothing may change a pixel: the picture's polygons are drawn
    // smoothed, the window's regions take whole pixels by their own rule.
    static constexpr int kEdgeReach = 2;

    struct Mismatch {
        int count = 0;     // pixels that differ away from any edge of the window's drawing
        int smoothed = 0;  // pixels that differ within kEdgeReach pixels of such an edge
        int edges = 0;     // pixels of the window's drawing beside one of another colour
    };

    static bool Near(COLORREF a, COLORREF b)
    {
        // Each channel may differ by up to 24, which leaves small colour differences out of the
        // count.
        auto close = [](int x, int y) { return std::abs(x - y) <= 24; };
        return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
               close(GetBValue(a), GetBValue(b));
    }

    // Compares the two pixel by pixel. A label's line is compared apart: the picture writes
    // its letters in a font of its own choosing.
    Mismatch Compare(HWND w, bool view3D, bool raster)
    {
        WorldPictureOptions options;
        options.view3D = view3D;
        // The label rectangles depend on the text height, so the picture has to use the window's.
        options.textHeight = View(w)->textHeight;
        const WorldPicture picture = WorldPictureMake(ModelOf(w), options);
        // Picture pixels count from the left end of its area, so window column left + x
        // corresponds to picture column x.
        const int left = picture.area.left;
        const int width = picture.area.right - left;
        const int height = picture.area.bottom;
        std::vector<COLORREF> svg(size_t(width) * height);
        if (raster) {
            const PictureRaster drawn = WorldPictureRaster(picture);
            EXPECT_EQ(drawn.width, width);
            EXPECT_EQ(drawn.height, height);
            // Bounded by both sizes, since the size checks above report a mismatch without
            // stopping.
            for (size_t i = 0; i < svg.size() && i < drawn.pixels.size(); ++i)
                svg[i] = RGB(drawn.pixels[i] >> 16, (drawn.pixels[i] >> 8) & 0xFF,
                             drawn.pixels[i] & 0xFF);
        } else {
            EXPECT_TRUE(
                TestKitRenderSvg(WorldPictureSvg(picture).c_str(), width, height, svg.data()));
        }
        std::vector<COLORREF> shown(svg.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                shown[size_t(y) * width + x] = Rgb(TestKitPixel(w, left + x, y));
        // Label rectangles are moved into picture columns and widened by two pixels on each side,
        // and are left out of the pixel comparison.
        std::vector<RECT> labels;
        for (const PictureShape& shape : picture.shapes)
            if (shape.kind == PictureShape::Label)
                labels.push_back(RECT{shape.labelRect.left - left - 2, shape.labelRect.top - 2,
                                      shape.labelRect.right - left + 2,
                                      shape.labelRect.bottom + 2});
        labelsSeen = 0;
        // Counts a label only if both drawings show writing in it.
        for (const RECT& r : labels)
            labelsSeen += LabelInkIn(shown, width, r) && LabelInkIn(svg, width, r);
        Mismatch result;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const POINT at{x, y};
                if (std::any_of(labels.begin(), labels.end(),
                                [&](const RECT& r) { return PtInRect(&r, at); }))
                    continue;
                const COLORREF c = shown[size_t(y) * width + x];
                // Comparing with the right and lower neighbours alone meets each pair once.
                if ((x + 1 < width && shown[size_t(y) * width + x + 1] != c) ||
                    (y + 1 < height && shown[size_t(y + 1) * width + x] != c))
                    result.edges++;
                if (Near(c, svg[size_t(y) * width + x]))
                    continue;
                // Looks for another colour in the window's drawing within two pixels each way, a
                // block of 5 by 5, so only edges the window itself has excuse a difference.
                bool edge = false;
                for (int dy = -kEdgeReach; dy <= kEdgeReach; ++dy)
                    for (int dx = -kEdgeReach; dx <= kEdgeReach; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < width && ny < height)
                            edge = edge || shown[size_t(ny) * width + nx] != c;
                    }
                (edge ? result.smoothed : result.count) += 1;
            }
        return result;
    }

    // Black letters on white in the label's line.
    static bool LabelInkIn(const std::vector<COLORREF>& pixels, int width, const RECT& r)
    {
        // Ink is nearly black and ground exactly white; requiring both keeps a plain black board
        // or a plain white area from passing as a label.
        int ink = 0, ground = 0;
        for (int y = std::max<int>(0, r.top); y < r.bottom; ++y)
            for (int x = std::max<int>(0, r.left); x < std::min<int>(width, r.right); ++x) {
                const COLORREF c = pixels[size_t(y) * width + x];
                ink += GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64;
                ground += c == RGB(255, 255, 255);
            }
        return ink > 5 && ground > 20;
    }

    // Second result of Compare, set anew on each call.
    int labelsSeen = 0;
};

// The window begins in 3-D, and one command takes it to 2-D for the second pass; each view is
// compared with the SVG and with the PNG's pixels.
TEST_F(WorldPictureMatchTest, ThePictureIsTheWindowsDrawingInBothViews)
{
    HWND w = NewWorldWindow();
    // Every shape and size, one Large block in a corner, names and none; nearer blocks
    // cover farther ones in 3-D.
    PutBlock(w, 0, 0, kShapeCube, kSizeLarge, "a");
    PutBlock(w, 3, 1, kShapeTet, kSizeSmall, "bc");
    PutBlock(w, 5, 2, kShapeDodec, kSizeMedium);
    PutBlock(w, 5, 3, kShapeCube, kSizeMedium, "d");
    PutBlock(w, 2, 5, kShapeDodec, kSizeLarge, "e");
    PutBlock(w, 7, 7, kShapeTet, kSizeLarge, "f");
    PutBlock(w, 6, 5, kShapeCube, kSizeSmall);
    PutBlock(w, 4, 7, kShapeTet, kSizeMedium);
    for (bool view3D : {true, false}) {
        if (!view3D)
            Command(w, CMD_VIEW_2D);
        ASSERT_EQ(View(w)->view3D, view3D ? 1 : 0);
        for (bool raster : {false, true}) {
            SCOPED_TRACE(std::string(view3D ? "3-D" : "2-D") + (raster ? ", PNG" : ", SVG"));
            const Mismatch m = Compare(w, view3D, raster);
            EXPECT_EQ(m.count, 0);
            // Smoothing changes a thin seam along the edges: fewer pixels than the window's
            // drawing has edge pixels.
            EXPECT_LT(m.smoothed, m.edges);
            // The PNG takes whole pixels by nearly the window's own rule.
            if (raster) {
                EXPECT_LT(m.smoothed, m.edges / 4);
            }
            // Guards against two blank drawings, which would match without any difference.
            EXPECT_GT(m.edges, 2000);
            // Five of the eight blocks have names: a, bc, d, e and f.
            EXPECT_EQ(labelsSeen, 5);
        }
    }
}

}  // namespace
