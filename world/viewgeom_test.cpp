/*
 * Checks the camera matrices, the projection and its inverse, the window layout and the square
 * lookups. Expected values are either worked out by hand for a 600 by 400 window or recomputed
 * independently, as in the double-precision matrix product. The Pixel helper and the Layout600x400
 * fixture use separate views of the same size, so a pixel from one can be compared with, or looked
 * up in, the other. All projections through the shared camera rely on no test altering it.
 */
#include "world/viewgeom.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// Rectangles are compared as text, so a failure prints all four edges at once.
std::string Text(ViewRect r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

void ExpectRect(ViewRect actual, ViewRect expected) { EXPECT_EQ(Text(actual), Text(expected)); }

// Takes a board point all the way to a pixel in a 600 by 400 window. The view is laid out on the
// first call and kept for the rest of the run, so no test frees it.
ViewPoint Pixel(float x, float y, float z = 0.0f)
{
    static WorldView* view = [] {
        WorldView* v = WorldViewCreate();
        WorldLayout(v, 600, 400, 16);
        return v;
    }();
    BoardPoint point{x, y, z};
    ProjectedPoint projected{};
    ViewProjectPoints(ViewSharedCamera(), &point, 1, &projected);
    return ScreenFromProjected(view, projected);
}

// Lays out a new view for each test, so a test may change it without disturbing others.
class Layout600x400 : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = WorldViewCreate();
        WorldLayout(view, 600, 400, 16);
    }
    void TearDown() override { WorldViewDestroy(view); }
    WorldView* view = nullptr;
};

using Matrix = double[4][4];

void Multiply(const Matrix& a, const Matrix& b, Matrix& out)
{
    // The product is built in a local array because callers pass the same matrix as b and out;
    // writing straight to out would spoil entries still to be read.
    Matrix product = {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) {
                product[i][j] += a[i][k] * b[k][j];
            }
        }
    }
    std::copy(&product[0][0], &product[0][0] + 16, &out[0][0]);
}

}  // namespace

// The eye's y of -2 must appear as +2 in the last column. Negation is exact in floating point, so
// the entries are compared without a tolerance.
TEST(ViewTransformCreate, IsATranslationByMinusTheEye)
{
    ViewTransform* camera = ViewTransformCreate(BoardPoint{1.0f, -2.0f, 3.5f});
    const float expected[4][4] = {
        {1, 0, 0, -1.0f}, {0, 1, 0, 2.0f}, {0, 0, 1, -3.5f}, {0, 0, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(camera->matrix[i][j], expected[i][j]) << i << "," << j;
        }
    }
    EXPECT_EQ(camera->scale, 1.0f);
    EXPECT_EQ(camera->dirty, 1);
    ViewTransformDestroy(camera);
}

TEST(ViewTransform, ProjectionDividesByTheWeight)
{
    // With the eye at the origin the matrix is the identity, so depth in camera space is simply z
    // and the numbers can be followed by hand.
    ViewTransform* camera = ViewTransformCreate(BoardPoint{0, 0, 0});
    ViewSetPerspective(camera, 0.5f);
    EXPECT_EQ(camera->dirty, 1);
    BoardPoint point{1.0f, 2.0f, 1.0f};  // w = 1 - 0.5 * 1
    ProjectedPoint out{};
    ViewProjectPoints(camera, &point, 1, &out);
    EXPECT_EQ(camera->dirty, 0);
    // The weight is 0.5, so (1, 2) divided by it gives (2, 4).
    EXPECT_FLOAT_EQ(out.px, 2.0f);
    EXPECT_FLOAT_EQ(out.py, 4.0f);

    // Turning about z leaves the depth and so the weight at 0.5. The point (1, 2) becomes (-2, 1)
    // and projects to (-4, 2). The tolerance is needed because the cosine of a rounded right angle
    // is not exactly 0.
    ViewRotateZ(camera, float(M_PI / 2));  // (x, y) turns to (-y, x)
    EXPECT_EQ(camera->dirty, 1);
    ViewProjectPoints(camera, &point, 1, &out);
    EXPECT_NEAR(out.px, -4.0f, 1e-5);
    EXPECT_NEAR(out.py, 2.0f, 1e-5);
    ViewTransformDestroy(camera);
}

TEST(ViewSharedCamera, IsRzRyRxAfterTheTranslation)
{
    // The angles start from the same rounded float values the camera uses, so only the error of
    // its single-precision arithmetic is left to tolerate.
    const double ax = double(4.85f), ay = double(6.08f), az = double(6.26f);
    const Matrix t = {{1, 0, 0, -4}, {0, 1, 0, -4}, {0, 0, 1, -4}, {0, 0, 0, 1}};
    const Matrix rx = {{1, 0, 0, 0},
                       {0, std::cos(ax), -std::sin(ax), 0},
                       {0, std::sin(ax), std::cos(ax), 0},
                       {0, 0, 0, 1}};
    const Matrix ry = {{std::cos(ay), 0, std::sin(ay), 0},
                       {0, 1, 0, 0},
                       {-std::sin(ay), 0, std::cos(ay), 0},
                       {0, 0, 0, 1}};
    const Matrix rz = {{std::cos(az), -std::sin(az), 0, 0},
                       {std::sin(az), std::cos(az), 0, 0},
                       {0, 0, 1, 0},
                       {0, 0, 0, 1}};
    Matrix m;
    // Each new factor goes on the left, matching the way the camera's rotations act after what is
    // already there. Another order would give a different matrix.
    Multiply(rx, t, m);
    Multiply(ry, m, m);
    Multiply(rz, m, m);
    const ViewTransform* camera = ViewSharedCamera();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(camera->matrix[i][j], m[i][j], 2e-5) << i << "," << j;
        }
    }
    EXPECT_FLOAT_EQ(camera->perspective, 0.032f);
    EXPECT_EQ(camera->scale, 1.0f);
}

TEST(ViewSharedCamera, NearerPointsWeighLess)
{
    ViewTransform* camera = ViewSharedCamera();
    BoardPoint point{0, 0, 0};
    ProjectedPoint out{};
    // The projected point itself is not used. The call is there to bring derived up to date before
    // it is inspected.
    ViewProjectPoints(camera, &point, 1, &out);
    const float(&d)[4][4] = camera->derived;
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(d[2][j], 0.0f);
        // Rotations never touch the bottom row, so it is still (0, 0, 0, 1) before the perspective
        // term is taken off. The scale of 1 lets the plain matrix row stand for the scaled one.
        float expected = (j == 3 ? 1.0f : 0.0f) - 0.032f * camera->matrix[2][j];
        EXPECT_FLOAT_EQ(d[3][j], expected);
    }
}

TEST(ViewProject, UnprojectAtTheSameHeightRoundTrips)
{
    ViewTransform* camera = ViewSharedCamera();
    for (float z : {0.0f, 0.5f, 1.33f}) {
        // Steps of 0.75 from -0.5 are exact in binary, so the loop takes the same 11 values each
        // time, ending at 7.0.
        for (float x = -0.5f; x <= 7.5f; x += 0.75f) {
            for (float y = -0.5f; y <= 7.5f; y += 0.75f) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + "," +
                             std::to_string(z));
                BoardPoint point{x, y, z};
                ProjectedPoint projected{};
                ViewProjectPoints(camera, &point, 1, &projected);
                BoardPoint back{};
                ViewUnprojectPoints(camera, &projected, 1, z, &back);
                EXPECT_NEAR(back.x, x, 1e-3);
                EXPECT_NEAR(back.y, y, 1e-3);
                // The height is passed through rather than computed, so it must match exactly,
                // while x and y carry rounding error.
                EXPECT_EQ(back.z, z);

                BoardPoint2 flat{x, y};
                ProjectedPoint plane{};
                ViewProjectPlanePoints(camera, &flat, 1, z, &plane);
                // Both functions evaluate the same formula on the same numbers, so exact equality
                // is expected.
                EXPECT_EQ(plane.px, projected.px);
                EXPECT_EQ(plane.py, projected.py);
            }
        }
    }
}

TEST(ViewProject, RaisedPointsShowHigherOnTheScreen)
{
    for (int square = 0; square < 64; ++square) {
        SCOPED_TRACE(square);
        float col = float(square % 8);
        float row = float(square / 8);
        // A smaller y is higher up, since screen y grows downwards. Whole pixels are compared, so
        // the raised point must differ by at least one.
        EXPECT_LT(Pixel(col, row, 1.33f).y, Pixel(col, row).y);
    }
}

TEST_F(Layout600x400, PaletteAndBoards)
{
    EXPECT_EQ(view->clientWidth, 600);
    EXPECT_EQ(view->clientHeight, 400);
    EXPECT_EQ(view->textHeight, 16);
    // The side is 600 / 8 = 75, because 3 * 75 = 225 does not exceed 5 * 50 = 250. Consecutive
    // boxes are two pixels apart.
    ExpectRect(view->paletteBox[0], ViewRect{2, 2, 77, 77});
    ExpectRect(view->paletteBox[1], ViewRect{2, 79, 77, 154});
    ExpectRect(view->paletteBox[2], ViewRect{2, 156, 77, 231});
    // The area runs from 89 to 588 across and from 60 to 351 down, with its centre at (338, 205).
    // The shorter extent, 291, sets the side, and 145 pixels each way give these edges.
    ExpectRect(view->board2D, ViewRect{193, 60, 483, 350});
    EXPECT_EQ(view->boardWidth2D, 291);
    EXPECT_EQ(view->boardHeight2D, 291);
}

TEST_F(Layout600x400, ThreeDMappingIsLimitedByTheWidth)
{
    // The scale is the 410 pixels of horizontal room divided by the projected width of the grid,
    // about 9.6 units.
    EXPECT_NEAR(view->viewScale, 42.64, 0.01);
    float minX = view->gridPoints[0].x, maxX = minX;
    float minY = view->gridPoints[0].y, maxY = minY;
    for (const FloatPoint& p : view->gridPoints) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Horizontal room is 588 - 2 * 89 pixels; the vertical room, 351 - 2 * 77, is not filled.
    EXPECT_NEAR(maxX - minX, 410.0f, 0.01f);
    EXPECT_LT(maxY - minY, 197.0f);
    // The middle of the grid lands on the board area's centre (338, 205).
    EXPECT_NEAR((minX + maxX) / 2, 338.0f, 0.01f);
    EXPECT_NEAR((minY + maxY) / 2, 205.0f, 0.01f);
}

TEST_F(Layout600x400, BoardCornersLandNearTheirPixels)
{
    struct Case {
        float x, y;
        int px, py;
    };
    const Case cases[] = {
        {-0.5f, -0.5f, 133, 236},
        {7.5f, -0.5f, 509, 258},
        {-0.5f, 7.5f, 247, 152},
        {7.5f, 7.5f, 543, 165},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        ViewPoint pixel = Pixel(c.x, c.y);
        // Single-precision arithmetic may land one pixel off.
        EXPECT_NEAR(pixel.x, c.px, 1);
        EXPECT_NEAR(pixel.y, c.py, 1);
    }
    ViewPoint frontLeft = Pixel(-0.5f, -0.5f), frontRight = Pixel(7.5f, -0.5f);
    ViewPoint backLeft = Pixel(-0.5f, 7.5f), backRight = Pixel(7.5f, 7.5f);
    // Front corners must have the larger y, which puts them lower in the window than the back
    // ones.
    EXPECT_GT(frontLeft.y, backLeft.y);
    EXPECT_GT(frontRight.y, backRight.y);
    EXPECT_GT(frontRight.y, frontLeft.y);  // the corner nearest the camera is the lowest
}

TEST_F(Layout600x400, GridPointsAreTheBoardLinesInPixels)
{
    // The nine lines of constant y come first, then the nine of constant x.
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        float at = float(k) - 0.5f;
        const BoardPoint2 ends[4] = {{-0.5f, at}, {7.5f, at}, {at, -0.5f}, {at, 7.5f}};
        const int index[4] = {2 * k, 2 * k + 1, 18 + 2 * k, 18 + 2 * k + 1};
        for (int e = 0; e < 4; ++e) {
            ViewPoint pixel = Pixel(ends[e].x, ends[e].y);
            const FloatPoint& point = view->gridPoints[index[e]];
            // Grid points keep their fractions, so they are cut to whole pixels here before
            // comparing. A plain cast is enough because these points all lie within the window.
            EXPECT_EQ(int16_t(point.x), pixel.x);
            EXPECT_EQ(int16_t(point.y), pixel.y);
        }
    }
}

TEST(WorldLayout, PaletteSide)
{
    struct Case {
        const char* why;
        int16_t width, height;
        int16_t side;
    };
    // In the second case (5 * 25) / 3 - 6 is 35. The fourth sits exactly on the limit, 3 * 100 = 5
    // * 60, and since the comparison is strict the width still decides.
    const Case cases[] = {
        {"an eighth of the width", 600, 400, 75},
        {"wide and low: five eighths of the height over three, less 6", 1000, 200, 35},
        {"wide and low, odd sizes", 1283, 171, 29},  // (5 * 21) / 3 - 6
        {"width and height in balance keep the width", 800, 480, 100},
        {"narrow and high", 300, 900, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WorldView* view = WorldViewCreate();
        WorldLayout(view, c.width, c.height, 12);
        int s = c.side;
        ExpectRect(view->paletteBox[0], ViewRect{2, 2, int16_t(s + 2), int16_t(s + 2)});
        ExpectRect(view->paletteBox[1],
                   ViewRect{2, int16_t(s + 4), int16_t(s + 2), int16_t(2 * s + 4)});
        ExpectRect(view->paletteBox[2],
                   ViewRect{2, int16_t(2 * s + 6), int16_t(s + 2), int16_t(3 * s + 6)});
        WorldViewDestroy(view);
    }
}

TEST(WorldLayout, TallWindowDoesNotWrapRound)
{
    // 29 * 1400 does not fit 16 bits; the board must still sit inside the window.
    WorldView* view = WorldViewCreate();
    WorldLayout(view, 1600, 1400, 16);
    // The area spans 214 to 1588 and 212 to 1230, so its centre is (901, 721). The height gives
    // the side of 1018, and 509 pixels each way give this rectangle.
    ExpectRect(view->board2D, ViewRect{392, 212, 1410, 1230});
    EXPECT_EQ(view->boardWidth2D, 1018);
    for (const FloatPoint& p : view->gridPoints) {
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, 1600.0f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 1400.0f);
    }
    WorldViewDestroy(view);
}

TEST(ScreenFromProjected, TruncatesTowardZeroAndFlipsY)
{
    WorldView* view = WorldViewCreate();
    // Setting the mapping by hand, without a layout, makes a pixel equal the projected point with
    // y negated, so only truncation and clamping are tested.
    view->offsetX = 0.0f;
    view->offsetY = 0.0f;
    view->viewScale = 1.0f;
    struct Case {
        float px, py;
        int16_t x, y;
    };
    // Truncation goes toward zero on both sides: y of 1.7 becomes -1.7 and then -1, not -2. The
    // huge values swap limits in y because of the flip.
    const Case cases[] = {
        {1.7f, 1.7f, 1, -1},
        {-1.7f, -2.5f, -1, 2},
        {0.2f, -0.2f, 0, 0},
        {1e9f, -1e9f, INT16_MAX, INT16_MAX},  // far off screen: held at the edge
        {-1e9f, 1e9f, INT16_MIN, INT16_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        ViewPoint pixel = ScreenFromProjected(view, ProjectedPoint{c.px, c.py});
        EXPECT_EQ(pixel.x, c.x);
        EXPECT_EQ(pixel.y, c.y);
    }
    view->offsetX = 100.0f;
    view->offsetY = 50.0f;
    view->viewScale = 10.0f;
    ViewPoint pixel = ScreenFromProjected(view, ProjectedPoint{2.0f, 3.0f});
    // The mapping gives 100 + 10 * 2 = 120 and 50 - 10 * 3 = 20. Both are whole numbers, so the
    // way back loses nothing to truncation.
    EXPECT_EQ(pixel.x, 120);
    EXPECT_EQ(pixel.y, 20);
    ProjectedPoint back = ProjectedFromScreen(view, 120.0f, 20.0f);
    EXPECT_FLOAT_EQ(back.px, 2.0f);
    EXPECT_FLOAT_EQ(back.py, 3.0f);
    WorldViewDestroy(view);
}

// Half-open rectangles let neighbours share an edge without both claiming its pixels.
TEST(PointInRect, LeftAndTopInsideRightAndBottomOutside)
{
    const ViewRect rect{10, 20, 30, 40};
    struct Case {
        int16_t x, y;
        bool inside;
    };
    const Case cases[] = {
        {10, 20, true}, {29, 39, true},  {30, 20, false}, {10, 40, false},
        {9, 25, false}, {15, 19, false}, {20, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(PointInRect(ViewPoint{c.x, c.y}, rect), c.inside);
    }
}

TEST(SquareRect2D, FrontRowAtTheBottomColumnZeroAtTheLeft)
{
    const ViewRect board{193, 60, 483, 350};
    ViewRect first = SquareRect2D(0, board);
    ViewRect last = SquareRect2D(63, board);
    EXPECT_EQ(first.left, board.left);
    EXPECT_EQ(first.bottom, board.bottom);
    EXPECT_EQ(last.right, board.right);
    EXPECT_EQ(last.top, board.top);
    // A square is 290 / 8 = 36.25 pixels wide, so column 1 starts at 193 + 36 = 229. The top of
    // row 0 is 60 + (7 * 290) / 8 = 313, which is also the bottom of square 9.
    ExpectRect(first, ViewRect{193, 313, 229, 350});
    ExpectRect(SquareRect2D(9, board), ViewRect{229, 277, 265, 313});
}

// Equal total area and exactly one holder for every pixel together show that the squares cover the
// board without gaps or overlaps, even where rounding makes some of them empty.
TEST(SquareRect2D, SquaresTileTheBoardAndSquareAt2DFindsThem)
{
    const ViewRect boards[] = {
        {193, 60, 483, 350}, {0, 0, 8, 8},
        {10, 20, 17, 31},  // fewer pixels than squares across
        {-5, -7, 100, 37},   {392, 212, 1410, 1230},
    };
    for (const ViewRect& board : boards) {
        SCOPED_TRACE(Text(board));
        long area = 0;
        for (int square = 0; square < 64; ++square) {
            ViewRect r = SquareRect2D(square, board);
            EXPECT_GE(r.left, board.left);
            EXPECT_LE(r.right, board.right);
            EXPECT_GE(r.top, board.top);
            EXPECT_LE(r.bottom, board.bottom);
            area += long(r.right - r.left) * (r.bottom - r.top);
        }
        EXPECT_EQ(area, long(board.right - board.left) * (board.bottom - board.top));
        int misses = 0;
        for (int y = board.top; y < board.bottom; ++y) {
            for (int x = board.left; x < board.right; ++x) {
                ViewPoint point{int16_t(x), int16_t(y)};
                int holders = 0;
                int holder = -1;
                for (int square = 0; square < 64; ++square) {
                    if (PointInRect(point, SquareRect2D(square, board))) {
                        ++holders;
                        holder = square;
                    }
                }
                // A pixel counts as a miss if no square or several squares hold it, or if the
                // lookup disagrees with the direct search. Counting them keeps a failing board to
                // a single report.
                if (holders != 1 || SquareAt2D(point, board) != holder) {
                    ++misses;
                }
            }
        }
        EXPECT_EQ(misses, 0);
    }
}

TEST(SquareAt2D, NoSquareGivesZero)
{
    const ViewRect board{193, 60, 483, 350};
    EXPECT_EQ(SquareAt2D(ViewPoint{0, 0}, board), 0);
    // x = 483 is the excluded right edge, so it misses, while 482 is the last column of the top
    // row. The final point truly lies in square 0 and gives the same answer as a miss.
    EXPECT_EQ(SquareAt2D(ViewPoint{483, 60}, board), 0);
    EXPECT_EQ(SquareAt2D(ViewPoint{482, 60}, board), 63);
    EXPECT_EQ(SquareAt2D(ViewPoint{193, 349}, board), 0);
}

TEST(SquareAt3D, BoardPointToSquare)
{
    struct Case {
        float x, y;
        bool onBoard;
        int square;
    };
    // For points off the board the square is only a filler and is not compared.
    const Case cases[] = {
        {2.49f, 5.51f, true, 50}, {-0.5f, -0.5f, true, 0},  {7.49f, 7.49f, true, 63},
        {0.5f, 0.0f, true, 1},  // a square's right edge belongs to the next
        {3.0f, 6.5f, true, 59},   {7.5f, 3.0f, false, 0},   {3.0f, 7.5f, false, 0},
        {-0.51f, 0.0f, false, 0}, {0.0f, -0.51f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(OnBoard3D(BoardPoint2{c.x, c.y}), c.onBoard);
        // SquareAt3D has no range check of its own: -0.51 plus a half truncates to 0 and would
        // pass for a real column.
        if (c.onBoard) {
            EXPECT_EQ(SquareAt3D(BoardPoint2{c.x, c.y}), c.square);
        }
    }
}

TEST_F(Layout600x400, PixelOfEverySquareCentreHitsThatSquare)
{
    ViewTransform* camera = ViewSharedCamera();
    for (int square = 0; square < 64; ++square) {
        SCOPED_TRACE(square);
        ViewPoint pixel = Pixel(float(square % 8), float(square / 8));
        // Pixel drops the fraction, so the lookup starts up to a pixel away from the true centre
        // and must still find the same square, even at the back where squares look smallest.
        EXPECT_EQ(SquareAtPixel3D(view, camera, pixel.x, pixel.y), square);
    }
    struct Off {
        float x, y;
    };
    // Besides two window corners, these points lie just beyond the back edge, the front left
    // corner and the back right corner, where a loose bounds test would show.
    const Off offBoard[] = {{0, 0}, {599, 399}, {338, 100}, {120, 236}, {560, 165}};
    for (const Off& p : offBoard) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(SquareAtPixel3D(view, camera, p.x, p.y), -1);
    }
}

// A new view must hold no blocks and no region handles before any layout or drawing has run.
TEST(WorldViewCreate, EmptyMirrorAndNoRegions)
{
    WorldView* view = WorldViewCreate();
    for (int16_t square : view->nameSquare) {
        EXPECT_EQ(square, kNoNameSquare);
    }
    for (const SquareView& square : view->squares) {
        EXPECT_EQ(square.shape, 0);
        EXPECT_EQ(square.outline, 0);
        EXPECT_EQ(square.faceCount, 0);
        EXPECT_EQ(square.block, nullptr);
        for (RegionHandle face : square.faces) {
            EXPECT_EQ(face, 0);
        }
    }
    EXPECT_EQ(view->blockCount, 0);
    WorldViewDestroy(view);
}
