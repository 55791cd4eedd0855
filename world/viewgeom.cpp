/*
 * Maps between board points, squares and window pixels, and lays out a world window. Going out, a
 * board point passes through the camera's derived matrix to projected coordinates, then through
 * the view's scale and offsets to a pixel; going back, the same steps are undone for a known
 * height. Changes to a camera only mark it dirty, and the next projection or unprojection rebuilds
 * derived. WorldLayout must have filled a view before its 3-D mapping is used, and it measures
 * with the shared camera, so pixels have to be mapped back with that camera too.
 */
#include "world/viewgeom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The camera looks at the board from the front right and above.
constexpr BoardPoint kEye = {4.0f, 4.0f, 4.0f};
constexpr float kAngleX = 4.85f;
constexpr float kAngleY = 6.08f;
constexpr float kAngleZ = 6.26f;
constexpr float kPerspective = 0.032f;

// Replaces rows a and b of the matrix by (ca * a + cb * b) and (da * a + db * b).
void MixRows(ViewTransform* camera, int a, int b, float ca, float cb, float da, float db)
{
    float(&m)[4][4] = camera->matrix;
    for (int j = 0; j < 4; ++j) {
        // Both old values are read before either is written, because each new row needs both.
        // Combining rows multiplies from the left, so the change acts after the transforms already
        // in the matrix.
        float rowA = m[a][j];
        float rowB = m[b][j];
        m[a][j] = ca * rowA + cb * rowB;
        m[b][j] = da * rowA + db * rowB;
    }
    camera->dirty = 1;
}

// Rebuilds derived from matrix, scale and perspective if anything changed. Code that writes those
// fields directly must set dirty, or projections go on using the old result.
void ViewRecompute(ViewTransform* camera)
{
    if (!camera->dirty) {
        return;
    }
    float(&d)[4][4] = camera->derived;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            d[i][j] = camera->matrix[i][j];
        }
    }
    // Row 3 is left unscaled because it holds the weight, and scaling it as well would cancel out
    // in the division.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            d[i][j] *= camera->scale;
        }
    }
    // The weight of a point shrinks as it comes nearer the eye: w = 1 - p * zc.
    for (int j = 0; j < 4; ++j) {
        // Row 3 has to take its share of row 2 before row 2 is cleared. Depth is then used up:
        // projection needs only rows 0, 1 and 3.
        d[3][j] -= camera->perspective * d[2][j];
        d[2][j] = 0.0f;
    }
    camera->dirty = 0;
}

float RowDot(const float (&row)[4], float x, float y, float z)
{
    return row[0] * x + row[1] * y + row[2] * z + row[3];
}

// Reads derived as it stands, so the caller must have run ViewRecompute first.
ProjectedPoint ProjectOne(const ViewTransform* camera, float x, float y, float z)
{
    const float(&d)[4][4] = camera->derived;
    float w = RowDot(d[3], x, y, z);
    return ProjectedPoint{RowDot(d[0], x, y, z) / w, RowDot(d[1], x, y, z) / w};
}

// Converting an out-of-range float to an integer is undefined in C++, so values are held at the
// 16-bit limits first. The negated comparisons also catch NaN, which fails every ordering test and
// so becomes INT16_MIN.
int16_t TruncateToPixel(float value)
{
    if (!(value > float(INT16_MIN))) {
        return INT16_MIN;
    }
    if (!(value < float(INT16_MAX))) {
        return INT16_MAX;
    }
    return int16_t(value);
}

ViewRect MakeRect(int left, int top, int right, int bottom)
{
    return ViewRect{int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
}

}  // namespace

void BoardGridPoints(BoardPoint2 (&points)[kViewGridPoints])
{
    for (int k = 0; k < 9; ++k) {
        // Lines run along square edges, half a unit from the centres: k = 0 gives -0.5 and k = 8
        // gives 7.5. Entries 0 to 17 hold the first family of lines and 18 to 35 the second.
        float at = float(k) - 0.5f;
        points[2 * k] = BoardPoint2{-0.5f, at};
        points[2 * k + 1] = BoardPoint2{7.5f, at};
        points[18 + 2 * k] = BoardPoint2{at, -0.5f};
        points[18 + 2 * k + 1] = BoardPoint2{at, 7.5f};
    }
}

ViewTransform* ViewTransformCreate(BoardPoint eye)
{
    ViewTransform* camera = new ViewTransform{};
    for (int i = 0; i < 4; ++i) {
        camera->matrix[i][i] = 1.0f;
    }
    // The last column moves the eye to the origin, so later rotations turn the world about the
    // eye.
    camera->matrix[0][3] = -eye.x;
    camera->matrix[1][3] = -eye.y;
    camera->matrix[2][3] = -eye.z;
    camera->scale = 1.0f;
    camera->dirty = 1;
    return camera;
}

void ViewTransformDestroy(ViewTransform* camera) { delete camera; }

void ViewRotateX(ViewTransform* camera, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    MixRows(camera, 1, 2, c, -s, s, c);
}

void ViewRotateY(ViewTransform* camera, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    MixRows(camera, 0, 2, c, s, -s, c);
}

void ViewRotateZ(ViewTransform* camera, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    MixRows(camera, 0, 1, c, -s, s, c);
}

void ViewSetPerspective(ViewTransform* camera, float perspective)
{
    camera->perspective = perspective;
    camera->dirty = 1;
}

ViewTransform* ViewSharedCamera()
{
    // The static runs the setup once, and every caller gets the same object, so rotating it or
    // changing its perspective would affect all views. The order of the three rotations matters,
    // as they do not commute.
    static ViewTransform* shared = [] {
        ViewTransform* camera = ViewTransformCreate(kEye);
        ViewSetPerspective(camera, kPerspective);
        ViewRotateX(camera, kAngleX);
        ViewRotateY(camera, kAngleY);
        ViewRotateZ(camera, kAngleZ);
        return camera;
    }();
    return shared;
}

void ViewProjectPoints(ViewTransform* camera, const BoardPoint* points, int count,
                       ProjectedPoint* out)
{
    ViewRecompute(camera);
    for (int i = 0; i < count; ++i) {
        out[i] = ProjectOne(camera, points[i].x, points[i].y, points[i].z);
    }
}

void ViewProjectPlanePoints(ViewTransform* camera, const BoardPoint2* points, int count, float z,
                            ProjectedPoint* out)
{
    ViewRecompute(camera);
    for (int i = 0; i < count; ++i) {
        out[i] = ProjectOne(camera, points[i].x, points[i].y, z);
    }
}

void ViewUnprojectPoints(ViewTransform* camera, const ProjectedPoint* points, int count, float z,
                         BoardPoint* out)
{
    ViewRecompute(camera);
    const float(&d)[4][4] = camera->derived;
    for (int i = 0; i < count; ++i) {
        float px = points[i].px;
        float py = points[i].py;
        // a x + b y = e and c x + f y = g, from D0.P = px (D3.P) and D1.P = py (D3.P).
        float a = d[0][0] - px * d[3][0];
        float b = d[0][1] - px * d[3][1];
        float e = -((d[0][2] - px * d[3][2]) * z + (d[0][3] - px * d[3][3]));
        float c = d[1][0] - py * d[3][0];
        float f = d[1][1] - py * d[3][1];
        float g = -((d[1][2] - py * d[3][2]) * z + (d[1][3] - py * d[3][3]));
        // The two equations are solved by Cramer's rule. A zero determinant means they have no
        // single solution.
        float det = a * f - b * c;
        if (det == 0.0f) {
            // No point of that height projects there; NaN is off the board for OnBoard3D.
            float nan = std::numeric_limits<float>::quiet_NaN();
            out[i] = BoardPoint{nan, nan, z};
            continue;
        }
        out[i] = BoardPoint{(e * f - b * g) / det, (a * g - e * c) / det, z};
    }
}

void WorldLayout(WorldView* view, int16_t width, int16_t height, int16_t textHeight)
{
    view->clientWidth = width;
    view->clientHeight = height;
    view->textHeight = textHeight;

    // Integer divisions truncate toward zero as the layout always has; products are taken
    // in int so that a tall window does not wrap round where a 16-bit product would.
    int w = width;
    int h = height;
    // The palette side is an eighth of the width unless the window is wide and low. For 1000 by
    // 200, 3 * 125 = 375 exceeds 5 * 25 = 125, so it becomes 125 / 3 - 6 = 35 and the three
    // stacked boxes still fit the height.
    int s = 3 * (w / 8) > 5 * (h / 8) ? (5 * (h / 8)) / 3 - 6 : w / 8;
    view->paletteBox[0] = MakeRect(2, 2, s + 2, s + 2);
    view->paletteBox[1] = MakeRect(2, s + 4, s + 2, 2 * s + 4);
    view->paletteBox[2] = MakeRect(2, 2 * s + 6, s + 2, 3 * s + 6);

    int boardLeft = s + 14;
    int boardRight = w - 12;
    int boardTop = (5 * h) / 33;
    int boardBottom = (29 * h) / 33;
    int centreX = (boardLeft + boardRight) / 2;
    int centreY = (boardTop + boardBottom) / 2;

    // The 2-D board is the largest square that fits the area, centred in it. Halving truncates, so
    // with an odd side the rectangle is one pixel smaller than boardWidth2D: 291 gives 145 on
    // either side of the centre.
    int side = std::min(boardRight - boardLeft, boardBottom - boardTop);
    view->boardWidth2D = int16_t(side);
    view->boardHeight2D = int16_t(side);
    view->board2D =
        MakeRect(centreX - side / 2, centreY - side / 2, centreX + side / 2, centreY + side / 2);

    BoardPoint2 grid[kViewGridPoints];
    BoardGridPoints(grid);
    ProjectedPoint projected[kViewGridPoints];
    ViewProjectPlanePoints(ViewSharedCamera(), grid, kViewGridPoints, 0.0f, projected);
    // Perspective makes the grid's outline irregular, so its extent is measured over all the end
    // points.
    float minX = projected[0].px;
    float maxX = minX;
    float minY = projected[0].py;
    float maxY = minY;
    for (const ProjectedPoint& p : projected) {
        minX = std::min(minX, p.px);
        maxX = std::max(maxX, p.px);
        minY = std::min(minY, p.py);
        maxY = std::max(maxY, p.py);
    }

    float kx = float(boardRight - 2 * boardLeft) / (maxX - minX);
    float ky = float(boardBottom - 2 * (s + 2)) / (maxY - minY);
    // The smaller factor fits both directions and keeps the proportions.
    view->viewScale = std::min(kx, ky);
    // The offsets put the middle of the projected extent on the area's centre. The sign differs
    // for y because screen y grows downwards while projected y grows upwards.
    view->offsetX = float(centreX) - 0.5f * (minX + maxX) * view->viewScale;
    view->offsetY = float(centreY) + 0.5f * (minY + maxY) * view->viewScale;
    for (int i = 0; i < kViewGridPoints; ++i) {
        view->gridPoints[i] = FloatPoint{view->offsetX + view->viewScale * projected[i].px,
                                         view->offsetY - view->viewScale * projected[i].py};
    }
}

ViewPoint ScreenFromProjected(const WorldView* view, ProjectedPoint point)
{
    return ViewPoint{TruncateToPixel(view->offsetX + view->viewScale * point.px),
                     TruncateToPixel(view->offsetY - view->viewScale * point.py)};
}

// Divides by viewScale, so the view must have been laid out and the scale must not be zero.
ProjectedPoint ProjectedFromScreen(const WorldView* view, float x, float y)
{
    return ProjectedPoint{(x - view->offsetX) / view->viewScale,
                          -(y - view->offsetY) / view->viewScale};
}

ViewRect SquareRect2D(int square, ViewRect board)
{
    constexpr int n = kBoardSide;
    const int col = SquareFromNumber(square).col;
    const int row = SquareFromNumber(square).row;
    const int width = board.right - board.left;
    const int height = board.bottom - board.top;
    // Row 0 is at the bottom, hence n - 1 - row. Each edge comes from the same expression as the
    // neighbour's, so rounding leaves no gap or overlap. On a board under 8 pixels wide some
    // squares are empty.
    return MakeRect(board.left + (width * col) / n, board.top + ((n - 1 - row) * height) / n,
                    board.left + (width * (col + 1)) / n, board.top + ((n - row) * height) / n);
}

int SquareAt2D(ViewPoint point, ViewRect board)
{
    for (int square = 0; square < kBoardSquares; ++square) {
        if (PointInRect(point, SquareRect2D(square, board))) {
            return square;
        }
    }
    // Square 0 is also a real answer, so a caller that must recognise a miss has to test the board
    // rectangle itself.
    return 0;
}

bool PointInRect(ViewPoint point, ViewRect rect)
{
    return rect.left <= point.x && point.x < rect.right && rect.top <= point.y &&
           point.y < rect.bottom;
}

bool OnBoard3D(BoardPoint2 point)
{
    // Written so that NaN fails the comparisons and counts as off the board.
    return -0.5f <= point.x && point.x < 7.5f && -0.5f <= point.y && point.y < 7.5f;
}

int SquareAt3D(BoardPoint2 point)
{
    // Adding a half and truncating rounds to the nearest centre: (2.49, 5.51) gives col 2, row 6,
    // square 50. This works only for sums that are not negative, hence the need for OnBoard3D
    // first.
    return SquareNumber(Square{int8_t(point.x + 0.5f), int8_t(point.y + 0.5f)});
}

int SquareAtPixel3D(const WorldView* view, ViewTransform* camera, float x, float y)
{
    ProjectedPoint projected = ProjectedFromScreen(view, x, y);
    BoardPoint board{};
    // Height 0 is the board's surface, so the result is the square on the ground under the pixel,
    // whatever block may be drawn over it.
    ViewUnprojectPoints(camera, &projected, 1, 0.0f, &board);
    BoardPoint2 flat{board.x, board.y};
    return OnBoard3D(flat) ? SquareAt3D(flat) : -1;
}

WorldView* WorldViewCreate()
{
    WorldView* view = new WorldView{};
    view->view3D = 1;
    view->showLabels = 1;
    // Set explicitly because 0 is a valid square number and could not mean an empty entry.
    for (int16_t& square : view->nameSquare) {
        square = kNoNameSquare;
    }
    return view;
}

void WorldViewDestroy(WorldView* view) { delete view; }
