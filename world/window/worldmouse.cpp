#include "world/window/worldmouse.h"

#include "foundation/win/msgbox.h"
#include "shell/app.h"
#include "world/viewgeom.h"
#include "world/window/worlddata.h"
#include "world/window/worlddraw.h"
#include "world/window/worldmessages.h"
#include "world/window/worldselection.h"
#include "world/window/worldwindow.h"

short PaletteHit = 0;
short TetBoxPressed = 0;
short CubeBoxPressed = 0;
short DodecBoxPressed = 0;
short DragPending = 0;
short Dragging = 0;
short GrabOffsetX = 0;
short GrabOffsetY = 0;
short LastMouseX = 0;
short LastMouseY = 0;
short HadSelection = 0;

namespace {

constexpr int kMaxBlocks = 12;
constexpr int kResourceSlack = 25;

short* const kBoxPressed[3] = {&TetBoxPressed, &CubeBoxPressed, &DodecBoxPressed};

RECT BoxRect(const WorldView* view, int box)
{
    const ViewRect& r = view->paletteBox[box];
    return RECT{r.left, r.top, r.right, r.bottom};
}

// Every pressed box shows its icon normally again.
void ReleasePaletteBoxes(HWND hwnd, const WorldView* view)
{
    for (int box = 0; box < 3; ++box) {
        if (!*kBoxPressed[box])
            continue;
        *kBoxPressed[box] = 0;
        RECT r = BoxRect(view, box);
        InvalidateRect(hwnd, &r, FALSE);
    }
    UpdateWindow(hwnd);
}

void SetSelectionFromSquare(HWND hwnd, const WorldView* view, int square)
{
    const SquareView& sq = view->squares[square];
    SelSquare = short(square);
    SelTrackSquare(view);
    SelActive = 1;
    SelWindow = hwnd;
    SelShape = sq.shape;
    SelSize = sq.size;
    SelMaxSize = sq.block != nullptr ? WorldMaxSize(WorldWindowWorld(hwnd), sq.block) : 3;
    SelNamesFromSquare(view, square);
}

HDC WorldWindowDC(HWND hwnd)
{
    HDC hdc = GetDC(hwnd);
    if (WorldPalette() != 0) {
        SelectPalette(hdc, WorldPalette(), FALSE);
        RealizePalette(hdc);
    }
    return hdc;
}

int SquareUnderPoint(const WorldView* view, int x, int y)
{
    for (int square = 0; square < 64; ++square)
        if (view->squares[square].outline != 0 && PtInRegion(view->squares[square].outline, x, y))
            return square;
    return -1;
}

// A new block from the palette. False when the window closed itself.
bool AddPaletteBlock(HWND hwnd, WorldView* view, bool* failed)
{
    Block* block = nullptr;
    if (!WorldAddNewBlock(WorldWindowWorld(hwnd), PaletteHit, &block)) {
        *failed = true;
        return true;
    }
    WorldMarkEdited(hwnd);
    ++view->blockCount;
    const Square at = BlockSquare(block);
    const int f = at.row * 8 + at.col;
    SquareView* sq = &view->squares[f];
    sq->block = block;
    sq->shape = PaletteHit;
    sq->size = kSizeSmall;
    BuildSquareRegions(view, f);
    if (sq->outline == 0 && view->clientWidth > GetSystemMetrics(SM_CXMIN) + kResourceSlack &&
        view->clientHeight > GetSystemMetrics(SM_CYMIN) + kResourceSlack)
        return false;
    HadSelection = SelActive;
    if (SelActive)
        PrevSelSquare = SelSquare;
    if (sq->outline != 0) {
        RECT label = LabelRect(sq->outline, view->textHeight);
        InvalidateRect(hwnd, &label, TRUE);
        InvalidateRgn(hwnd, sq->outline, FALSE);
    }
    SetSelectionFromSquare(hwnd, view, f);
    UpdateWindow(hwnd);
    return true;
}

void ArmDrag(const WorldView* view, int square, int x, int y)
{
    LastMouseX = short(x);
    LastMouseY = short(y);
    const BoardPoint2 centre{float(square % 8), float(square / 8)};
    ProjectedPoint projected;
    ViewProjectPlanePoints(ViewSharedCamera(), &centre, 1, 0.0f, &projected);
    const ViewPoint pixel = ScreenFromProjected(view, projected);
    GrabOffsetX = short(x - pixel.x);
    GrabOffsetY = short(y - pixel.y);
    DragPending = 1;
}

int FindBlockForPress(const WorldView* view, WPARAM kind, int x, int y)
{
    if (kind != kPressSelectNext)
        return SquareUnderPoint(view, x, y);
    for (int square = HadSelection ? SelSquare + 1 : 0; square < 64; ++square)
        if (view->squares[square].shape != kShapeNone)
            return square;
    return -1;
}

void CloseForLowResources(HWND hwnd, WorldViewLock& lock)
{
    lock.Release();
    SendMessage(GetParent(hwnd), WM_MDIDESTROY, hwnd, 0);
    MessageBox(0,
               "The active window has been closed.  If System Resources are low, you may want "
               "to consider closing other windows or applications before continuing.",
               "Warning: Failed to generate new block", MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
}

// The square a dragged block is dropped on, or -1 off the board: in 3-D the square under
// the point where the grabbed centre was dragged, in 2-D the square under the mouse.
int DropSquare(const WorldView* view, int x, int y)
{
    if (view->view3D)
        return SquareAtPixel3D(view, ViewSharedCamera(), float(x - GrabOffsetX),
                               float(y - GrabOffsetY));
    const ViewPoint point{int16_t(x), int16_t(y)};
    return PointInRect(point, view->board2D) ? SquareAt2D(point, view->board2D) : -1;
}

void DropOnSquare(HWND hwnd, WorldView* view, int target)
{
    World* world = WorldWindowWorld(hwnd);
    Block* block = view->squares[SelSquare].block;
    int f = target;
    if (target != SelSquare && block != nullptr) {
        const Square home = BlockSquare(block);
        WorldRemoveBlock(world, block);
        BlockSetPosition(block, Square{int8_t(target % 8), int8_t(target / 8)});
        if (!WorldPlaceNear(world, block, false)) {
            BlockSetPosition(block, home);
            WorldAddBlock(world, block);
        }
        const Square at = BlockSquare(block);
        f = at.row * 8 + at.col;
    }
    SquareView* to = &view->squares[f];
    if (to->shape != kShapeNone) {
        BuildSquareRegions(view, f);
        if (to->outline != 0)
            InvalidateRgn(hwnd, to->outline, FALSE);
        SelActive = 1;
        SelTrackSquare(view);
        return;
    }
    const int from = SelSquare;
    SquareView* old = &view->squares[from];
    to->block = old->block;
    to->shape = old->shape;
    to->size = old->size;
    for (int k = 0; k < 6; ++k)
        to->nameFlags[k] = old->nameFlags[k];
    for (int16_t& square : view->nameSquare)
        if (square == from)
            square = int16_t(f);
    BuildSquareRegions(view, f);
    if (to->outline != 0) {
        RECT label = LabelRect(to->outline, view->textHeight);
        InvalidateRect(hwnd, &label, TRUE);
        InvalidateRgn(hwnd, to->outline, FALSE);
    }
    old->shape = kShapeNone;
    old->block = nullptr;
    BuildSquareRegions(view, from);
    SelActive = 1;
    SelSquare = short(f);
    SelTrackSquare(view);
    SelMaxSize = WorldMaxSize(world, to->block);
    WorldTellInspector(kCmdSelectionChanged, SelActive);
}

void SetCursorFor(bool cross)
{
    SetCursor(LoadCursor(0, cross ? IDC_CROSS : IDC_ARROW));
}

}  // namespace

void WorldMouseReset()
{
    PaletteHit = 0;
    TetBoxPressed = CubeBoxPressed = DodecBoxPressed = 0;
    DragPending = Dragging = 0;
    GrabOffsetX = GrabOffsetY = 0;
    LastMouseX = LastMouseY = 0;
    HadSelection = 0;
}

LRESULT WorldOnLButtonDown(HWND hwnd, WPARAM keys, int x, int y)
{
    WorldViewLock lock(hwnd);
    WorldView* view = lock.get();
    if (view == nullptr)
        return 0;
    const bool synthetic = keys == kPressSelectNext || keys == kPressAddTet;
    if (!synthetic)
        SetCapture(hwnd);
    const ViewPoint point{int16_t(x), int16_t(y)};
    PaletteHit = 0;
    for (int box = 0; box < 3 && !synthetic; ++box) {
        if (!PointInRect(point, view->paletteBox[box]))
            continue;
        PaletteHit = short(box + 1);
        *kBoxPressed[box] = 1;
        RECT r = BoxRect(view, box);
        InvalidateRect(hwnd, &r, FALSE);
        UpdateWindow(hwnd);
    }
    if (keys == kPressAddTet)
        PaletteHit = kShapeTet;
    if (PaletteHit != 0 && view->blockCount >= kMaxBlocks) {
        ReleasePaletteBoxes(hwnd, view);
        MessageBox(0, "Sorry, you can't have more than 12 blocks in a world.", "Vornix",
                   MB_TASKMODAL | MB_ICONINFORMATION);
    }

    bool added = false;
    bool addFailed = false;
    if (PaletteHit != 0 && keys != kPressSelectNext && view->blockCount < kMaxBlocks) {
        if (!AddPaletteBlock(hwnd, view, &addFailed)) {
            CloseForLowResources(hwnd, lock);
            return 0;
        }
        added = !addFailed;
    }
    if (!added) {
        if (SelActive) {
            HadSelection = 1;
            PrevSelSquare = SelSquare;
            SelActive = 0;
            SelResetEditState();
        } else {
            HadSelection = 0;
        }
    }
    if (addFailed) {
        ReleasePaletteBoxes(hwnd, view);
        MessageBox(0, "Can't place a block", "Vornix", MB_TASKMODAL | MB_ICONINFORMATION);
    }

    if (PaletteHit == 0) {
        const int square = FindBlockForPress(view, keys, x, y);
        if (square >= 0) {
            SelSquare = short(square);
            SelTrackSquare(view);
            if (keys != kPressSelectNext)
                ArmDrag(view, square, x, y);
            HDC hdc = GetDC(hwnd);
            PaintSelectedBlock(hdc, view, square);
            ReleaseDC(hwnd, hdc);
            SetSelectionFromSquare(hwnd, view, square);
        }
    }

    if (SelActive)
        WorldTellInspector(kCmdShowBlockPage, 0);
    WorldTellInspector(kCmdSelectionChanged, SelActive);
    if (HadSelection && (!SelActive || SelSquare != PrevSelSquare) && PrevSelSquare >= 0 &&
        PrevSelSquare < 64 && view->squares[PrevSelSquare].outline != 0)
        InvalidateRgn(hwnd, view->squares[PrevSelSquare].outline, FALSE);
    PrevSelSquare = SelSquare;
    return 0;
}

LRESULT WorldOnMouseMove(HWND hwnd, WPARAM, int x, int y)
{
    WorldViewLock lock(hwnd);
    WorldView* view = lock.get();
    if (view == nullptr)
        return 0;
    if (DragPending) {
        DragPending = 0;
        UpdateWindow(hwnd);
        HDC hdc = WorldWindowDC(hwnd);
        PaintGhostBlock(hdc, view, SelSquare);
        ReleaseDC(hwnd, hdc);
        SelActive = 0;
        Dragging = 1;
    }
    if (Dragging) {
        WorldMarkEdited(hwnd);
        HDC hdc = GetDC(hwnd);
        InvertRgn(hdc, SelRegion);
        OffsetRgn(SelRegion, x - LastMouseX, y - LastMouseY);
        LastMouseX = short(x);
        LastMouseY = short(y);
        InvertRgn(hdc, SelRegion);
        ReleaseDC(hwnd, hdc);
        SetCursorFor(true);
        return 0;
    }
    SetCursorFor(SquareUnderPoint(view, x, y) >= 0);
    return 0;
}

LRESULT WorldOnLButtonUp(HWND hwnd, WPARAM, int x, int y)
{
    WorldViewLock lock(hwnd);
    WorldView* view = lock.get();
    DragPending = 0;
    ReleaseCapture();
    if (view == nullptr)
        return 0;
    ReleasePaletteBoxes(hwnd, view);
    if (Dragging) {
        Dragging = 0;
        HDC hdc = GetDC(hwnd);
        InvertRgn(hdc, SelRegion);
        ReleaseDC(hwnd, hdc);
        InvalidateRect(hwnd, &SelBox, TRUE);
        InvalidateRect(hwnd, &SelLabelBox, TRUE);
        const int target = DropSquare(view, x, y);
        if (target < 0)
            DeleteSelectedBlock(hwnd, view);
        else
            DropOnSquare(hwnd, view, target);
    }
    if (SquareUnderPoint(view, x, y) >= 0)
        SetCursorFor(true);
    return 0;
}
