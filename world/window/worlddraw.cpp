/*
 * Builds GDI regions for the blocks of a board and paints a world window from them.
 * BuildSquareRegions picks the 3-D or 2-D builder by view3D; both first clear the square's old
 * regions, and the square's record holds the new ones until DeleteSquareRegions runs. PaintWorld
 * locks the view, selects the palette and colours, then draws the palette boxes and the board,
 * square by square, from the stored regions and the shared brushes. CreateFaceColours has to run
 * before painting for those brushes to exist, and the regions have to be rebuilt after a shape,
 * size or view changes.
 */
#include "world/window/worlddraw.h"

#include <cstring>

#include "shell/app.h"
#include "world/viewgeom.h"
#include "world/window/worlddata.h"
#include "world/window/worldmouse.h"
#include "world/window/worldselection.h"

namespace {

HBRUSH faceBrushes[kFaceColourCount] = {};
HPALETTE worldPalette = 0;

void DeleteSquareRegions(SquareView* sq)
{
    if (sq->outline != 0)
        DeleteObject(sq->outline);
    sq->outline = 0;
    // Visits six handles at most, whatever faceCount holds, and zeroes each so that a second call
    // deletes nothing twice.
    for (int k = 0; k < sq->faceCount && k < 6; ++k) {
        if (sq->faces[k] != 0)
            DeleteObject(sq->faces[k]);
        sq->faces[k] = 0;
    }
    sq->faceCount = 0;
}

// Steps shared by both views: drop the old regions; an empty square also loses its letters.
bool ClearSquareRegions(SquareView* sq)
{
    // The result tells a builder to stop: true means the square is empty and nothing is to be
    // built.
    DeleteSquareRegions(sq);
    if (sq->shape != kShapeNone)
        return false;
    for (int16_t& flag : sq->nameFlags)
        flag = 0;
    return true;
}

HRGN RegionFromPolygon(const PixelPolygon& polygon)
{
    // The count must not exceed kFaceMaxCorners. The region returned belongs to the caller, and 0
    // means GDI could not make it.
    POINT points[kFaceMaxCorners];
    for (int v = 0; v < polygon.count; ++v)
        points[v] = POINT{polygon.corners[v].x, polygon.corners[v].y};
    return CreatePolygonRgn(points, polygon.count, ALTERNATE);
}

}  // namespace

BOOL CreateFaceColours()
{
    if (PaletteDevice) {
        LOGPALETTE palette{};
        palette.palVersion = 0x300;
        palette.palNumEntries = kFaceColourCount;
        for (int i = 0; i < kFaceColourCount; ++i)
            palette.palPalEntry[i] =
                PALETTEENTRY{FaceColourOf(i).red, FaceColourOf(i).green, FaceColourOf(i).blue, 0};
        worldPalette = CreatePalette(&palette);
    }
    // Off a palette device no palette is needed, so its absence is no failure there.
    BOOL ok = !PaletteDevice || worldPalette != 0;
    for (int i = 0; i < kFaceColourCount; ++i) {
        const int grey = FaceColourOf(i).grey;
        // Brush i refers to palette entry i, so the two loops must number the colours alike;
        // without a palette it takes the colour's grey.
        faceBrushes[i] =
            CreateSolidBrush(PaletteDevice ? PALETTEINDEX(WORD(i)) : RGB(grey, grey, grey));
        // A failure does not end the loop, and DeleteFaceColours can release whatever was made.
        ok = ok && faceBrushes[i] != 0;
    }
    return ok;
}

void DeleteFaceColours()
{
    for (HBRUSH& brush : faceBrushes) {
        if (brush != 0)
            DeleteObject(brush);
        brush = 0;
    }
    if (worldPalette != 0)
        DeleteObject(worldPalette);
    worldPalette = 0;
}

HBRUSH FaceColourBrush(int index)
{
    return index >= 0 && index < kFaceColourCount ? faceBrushes[index] : 0;
}

HPALETTE WorldPalette() { return worldPalette; }

COLORREF FaceColourEntry(int index)
{
    const FaceColour& c = FaceColourOf(index);
    return RGB(c.red, c.green, c.blue);
}

HBRUSH FaceColour2D(int16_t shape)
{
    return PaletteDevice ? faceBrushes[FaceColour2DIndex(shape)] : GetStockObject(LTGRAY_BRUSH);
}

void BuildSquareRegions3D(SquareView* squares, int square, float offsetX, float offsetY,
                          float viewScale)
{
    SquareView* sq = &squares[square];
    if (ClearSquareRegions(sq))
        return;
    PixelPolygon faces[kShapeMaxFaces];
    // The order of the faces matters, since PaintSquare picks each brush by the face's index k.
    sq->faceCount =
        int16_t(BlockFaces3D(sq->shape, sq->size, square, offsetX, offsetY, viewScale, faces));
    bool failed = false;
    for (int k = 0; k < sq->faceCount; ++k) {
        sq->faces[k] = RegionFromPolygon(faces[k]);
        failed = failed || sq->faces[k] == 0;
    }
    // Returning with outline 0 marks the failure: RebuildAllRegions reports it and the painters
    // skip the square.
    if (failed)
        return;
    // CombineRgn needs an existing region as its destination, so the union starts from an empty
    // rectangle.
    HRGN outline = CreateRectRgn(0, 0, 0, 0);
    if (outline == 0)
        return;
    for (int k = 0; k < sq->faceCount; ++k)
        CombineRgn(outline, outline, sq->faces[k], RGN_OR);
    sq->outline = outline;
}

void BuildSquareRegions2D(SquareView* squares, int square, ViewRect rect)
{
    SquareView* sq = &squares[square];
    if (ClearSquareRegions(sq))
        return;
    // No faces are made here, so faceCount stays at the 0 that clearing left.
    PixelPolygon outline;
    if (BlockOutline2D(sq->shape, sq->size, rect, &outline))
        sq->outline = RegionFromPolygon(outline);
}

void BuildSquareRegions(WorldView* view, int square)
{
    if (view->view3D)
        BuildSquareRegions3D(view, square, view->offsetX, view->offsetY, view->viewScale);
    else
        BuildSquareRegions2D(view, square, SquareRect2D(square, view->board2D));
}

bool RebuildAllRegions(WorldView* view)
{
    for (int i = 0; i < kBoardSquares; ++i) {
        SquareView* sq = &view->squares[i];
        // An empty square that still has an outline is not skipped: building it deletes the old
        // regions and clears its letters.
        if (sq->shape == kShapeNone && sq->outline == 0)
            continue;
        BuildSquareRegions(view, i);
        if (sq->shape != kShapeNone && sq->outline == 0)
            return false;
    }
    return true;
}

void FreeAllRegions(SquareView* squares)
{
    for (int i = 0; i < kBoardSquares; ++i)
        if (squares[i].outline != 0)
            DeleteSquareRegions(&squares[i]);
}

// Each coordinate is a weighted mean of two opposite box sides whose weights add up to the
// divisor, so the icon scales with the box and stays inside it. In a box (2, 2, 77, 77) the first
// point is (7 * 77 + 9 * 2) / 16 = 34 across and (6 * 2 + 77) / 7 = 12 down.
void ComputeIconPoints(WorldView* view)
{
    ViewPoint* p = view->iconPoints;
    auto at = [](int x, int y) { return ViewPoint{int16_t(x), int16_t(y)}; };
    {
        const int l = view->paletteBox[0].left, t = view->paletteBox[0].top;
        const int r = view->paletteBox[0].right, b = view->paletteBox[0].bottom;
        p[0] = at((7 * r + 9 * l) / 16, (6 * t + b) / 7);
        p[1] = at((6 * l + r) / 7, (3 * b + t) / 4);
        p[2] = at((3 * r + 5 * l) / 8, (6 * b + t) / 7);
        p[3] = at((6 * r + l) / 7, (3 * b + t) / 4);
    }
    {
        const int l = view->paletteBox[1].left, t = view->paletteBox[1].top;
        const int r = view->paletteBox[1].right, b = view->paletteBox[1].bottom;
        p[4] = at((6 * l + r) / 7, (3 * t + b) / 4);
        p[5] = at((6 * l + r) / 7, (t + 6 * b) / 7);
        p[6] = at((3 * r + l) / 4, (t + 6 * b) / 7);
        p[7] = at((3 * r + l) / 4, (3 * t + b) / 4);
        p[8] = at((3 * l + r) / 4, (6 * t + b) / 7);
        p[9] = at((6 * r + l) / 7, (6 * t + b) / 7);
        p[10] = at((6 * r + l) / 7, (3 * b + t) / 4);
    }
    {
        const int l = view->paletteBox[2].left, t = view->paletteBox[2].top;
        const int r = view->paletteBox[2].right, b = view->paletteBox[2].bottom;
        ViewPoint* d = p + 11;
        d[0] = at((l + r) / 2, (5 * t + b) / 6);
        d[1] = at((17 * l + 7 * r) / 24, (19 * t + 5 * b) / 24);
        d[2] = at((2 * l + r) / 3, (3 * t + b) / 4);
        d[3] = at((11 * r + 7 * l) / 18, (13 * t + 5 * b) / 18);
        d[4] = at((3 * r + l) / 4, (19 * t + 5 * b) / 24);
        d[5] = at((7 * l + r) / 8, (t + b) / 2);
        d[6] = at((41 * l + 7 * r) / 48, (7 * b + 5 * t) / 12);
        d[7] = at((7 * l + 2 * r) / 9, (25 * b + 23 * t) / 48);
        d[8] = at((13 * l + 5 * r) / 18, (39 * b + 9 * t) / 48);
        d[9] = at((23 * r + 25 * l) / 48, (5 * b + t) / 6);
        d[10] = at((23 * r + 25 * l) / 48, (t + 2 * b) / 3);
        d[11] = at((2 * r + l) / 3, (5 * b + t) / 6);
        d[12] = at((6 * r + l) / 7, (29 * b + 19 * t) / 48);
        d[13] = at((3 * r + l) / 4, (25 * b + 23 * t) / 48);
        d[14] = at((7 * r + l) / 8, (7 * t + 5 * b) / 12);
    }
}

namespace {

// The icon polygons by point number (T0-T3 are 0-3, C0-C6 are 4-10, D0-D14 are 11-25).
struct IconPolygon {
    int shape;
    int colour;
    int count;
    // Faces with three or four corners leave the rest at 0, which is also a valid point number, so
    // count has to limit the reading.
    int points[5];
};

// Offsets of each icon's first point in iconPoints: four Tet points, then seven for the Cube,
// hence 4 and 4 + 7 = 11. They have to match the order in which ComputeIconPoints fills the array.
constexpr int T = 0;
constexpr int C = 4;
constexpr int D = 11;

constexpr IconPolygon kIconPolygons[] = {
    {kShapeTet, 0, 3, {T + 0, T + 1, T + 2}},
    {kShapeTet, 1, 3, {T + 0, T + 3, T + 2}},
    {kShapeCube, 2, 4, {C + 0, C + 1, C + 2, C + 3}},
    {kShapeCube, 3, 4, {C + 0, C + 4, C + 5, C + 3}},
    {kShapeCube, 4, 4, {C + 2, C + 6, C + 5, C + 3}},
    {kShapeDodec, 9, 5, {D + 0, D + 1, D + 2, D + 3, D + 4}},
    {kShapeDodec, 6, 5, {D + 5, D + 1, D + 2, D + 7, D + 6}},
    {kShapeDodec, 5, 5, {D + 8, D + 9, D + 10, D + 7, D + 6}},
    {kShapeDodec, 7, 5, {D + 11, D + 9, D + 10, D + 13, D + 12}},
    {kShapeDodec, 10, 5, {D + 14, D + 4, D + 3, D + 13, D + 12}},
    {kShapeDodec, 8, 5, {D + 7, D + 2, D + 3, D + 13, D + 10}},
};

}  // namespace

void DrawPaletteIcon(HDC hdc, const WorldView* view, int shape, bool pressed)
{
    DcStateSaver saved(hdc);
    for (const IconPolygon& polygon : kIconPolygons) {
        if (polygon.shape != shape)
            continue;
        POINT points[5];
        for (int k = 0; k < polygon.count; ++k)
            points[k] = POINT{view->iconPoints[polygon.points[k]].x,
                              view->iconPoints[polygon.points[k]].y};
        SelectObject(hdc, pressed ? GetStockObject(WHITE_BRUSH) : faceBrushes[polygon.colour]);
        Polygon(hdc, points, polygon.count);
    }
}

// A region box of (10, 20, 51, 60) with text height 16 gives (-10, 60, 70, 76): forty pixels to
// each side of the centre 30, directly under the block.
RECT LabelRect(HRGN region, int textHeight)
{
    RECT box{};
    GetRgnBox(region, &box);
    const ViewRect label = LabelRectFromBox(
        ViewRect{int16_t(box.left), int16_t(box.top), int16_t(box.right), int16_t(box.bottom)},
        textHeight);
    return RECT{label.left, label.top, label.right, label.bottom};
}

const char* LabelText(const WorldView* view, int square)
{
    static char text[kLabelTextSize];
    LabelTextFromFlags(view->squares[square].nameFlags, text);
    return text;
}

void NamesFromFlags(const WorldView* view, int square, char* buffer)
{
    // The buffer needs kNamesTextSize characters for six letters and the NUL; flags 0 and 2 alone
    // give "ac".
    int length = 0;
    for (int k = 0; k < kBlockMaxNames; ++k)
        if (view->squares[square].nameFlags[k])
            buffer[length++] = char('a' + k);
    buffer[length] = '\0';
}

void PaintSelectedBlock(HDC hdc, const WorldView* view, int square)
{
    const SquareView& sq = view->squares[square];
    if (sq.outline == 0)
        return;
    FillRgn(hdc, sq.outline, GetStockObject(WHITE_BRUSH));
    for (int k = 0; k < sq.faceCount; ++k)
        FrameRgn(hdc, sq.faces[k], GetStockObject(LTGRAY_BRUSH), 1, 1);
}

void PaintGhostBlock(HDC hdc, const WorldView* view, int square)
{
    const SquareView& sq = view->squares[square];
    if (sq.outline == 0)
        return;
    FillRgn(hdc, sq.outline, GetStockObject(LTGRAY_BRUSH));
    for (int k = 0; k < sq.faceCount; ++k)
        FrameRgn(hdc, sq.faces[k], GetStockObject(DKGRAY_BRUSH), 1, 1);
}

void PaintGridLines(HDC hdc, const FloatPoint (&gridPoints)[kViewGridPoints])
{
    for (int line = 0; line < kViewGridPoints / 2; ++line) {
        const FloatPoint& from = gridPoints[2 * line];
        const FloatPoint& to = gridPoints[2 * line + 1];
        MoveTo(hdc, int(from.x), int(from.y));
        LineTo(hdc, int(to.x), int(to.y));
    }
}

namespace {

// Paints one block in its state: absent while it is being dragged, white when selected, otherwise
// in its colours. The label is drawn along with its block, so blocks painted later can cover it.
void PaintSquare(HDC hdc, HWND hwnd, const WorldView* view, int square)
{
    const SquareView& sq = view->squares[square];
    if (sq.outline == 0)
        return;
    const bool ours = SelWindow == hwnd && SelSquare == square;
    if (Dragging && ours)
        return;
    if (SelActive && ours) {
        PaintSelectedBlock(hdc, view, square);
    } else if (view->view3D) {
        for (int k = 0; k < sq.faceCount; ++k)
            FillRgn(hdc, sq.faces[k], faceBrushes[FaceColourIndex(sq.shape, k)]);
    } else {
        FillRgn(hdc, sq.outline, FaceColour2D(sq.shape));
        FrameRgn(hdc, sq.outline, GetStockObject(WHITE_BRUSH), 1, 1);
    }
    if (view->showLabels) {
        RECT label = LabelRect(sq.outline, view->textHeight);
        DrawText(hdc, LabelText(view, square), -1, &label, DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
    }
}

void PaintPaletteBoxes(HDC hdc, const WorldView* view, const RECT& update)
{
    const short* pressed[3] = {&TetBoxPressed, &CubeBoxPressed, &DodecBoxPressed};
    for (int box = 0; box < 3; ++box) {
        const ViewRect& r = view->paletteBox[box];
        if (r.right < update.left || r.bottom < update.top || r.top > update.bottom)
            continue;
        MoveTo(hdc, r.left, r.top);
        LineTo(hdc, r.left, r.bottom);
        LineTo(hdc, r.right, r.bottom);
        LineTo(hdc, r.right, r.top);
        LineTo(hdc, r.left, r.top);
        DrawPaletteIcon(hdc, view, box + 1, *pressed[box] != 0);
    }
}

// In 3-D the rows go from 7 down to 0, so nearer blocks cover farther ones; the squares' numeric
// order would draw the front row first.
void PaintBoard(HDC hdc, HWND hwnd, const WorldView* view)
{
    if (view->view3D) {
        PaintGridLines(hdc, view->gridPoints);
        for (int row = kBoardSide - 1; row >= 0; --row)
            for (int col = 0; col < kBoardSide; ++col)
                PaintSquare(hdc, hwnd, view, SquareNumber(Square{int8_t(col), int8_t(row)}));
        return;
    }
    const ViewRect& board = view->board2D;
    const int side = view->boardWidth2D;
    for (int j = 0; j <= kBoardSide; ++j) {
        const int x = board.left + (side * j) / kBoardSide;
        MoveTo(hdc, x, board.top);
        // LineTo leaves out its end point, so one more pixel is needed to close the frame.
        LineTo(hdc, x, board.bottom + 1);
        const int y = board.top + (side * j) / kBoardSide;
        MoveTo(hdc, board.left, y);
        LineTo(hdc, board.right + 1, y);
    }
    for (int square = 0; square < kBoardSquares; ++square)
        PaintSquare(hdc, hwnd, view, square);
}

}  // namespace

// BeginPaint and EndPaint run even without a view, since the window would otherwise keep receiving
// WM_PAINT. The drawing uses a separate DC for the client area, so it is not clipped to the update
// rectangle, which serves to choose what is painted.
void PaintWorld(HWND hwnd)
{
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    WorldViewLock lock(hwnd);
    const WorldView* view = lock.get();
    if (view != nullptr) {
        HDC hdc = GetDC(hwnd);
        if (worldPalette != 0) {
            // The brushes name palette entries, so the palette has to be selected and realized
            // before anything is filled.
            SelectPalette(hdc, worldPalette, FALSE);
            RealizePalette(hdc);
        }
        SelectObject(hdc, GetStockObject(WHITE_PEN));
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        PaintPaletteBoxes(hdc, view, ps.rcPaint);
        // An update confined to the palette column leaves the board alone.
        if (ps.rcPaint.right > view->paletteBox[0].right)
            PaintBoard(hdc, hwnd, view);
        ReleaseDC(hwnd, hdc);
    }
    EndPaint(hwnd, &ps);
}
