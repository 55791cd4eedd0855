/*
 * Turns mouse presses, moves and releases in a world window into adding, selecting, moving and
 * deleting blocks. A press adds a block from the palette, or selects the block under the mouse and
 * arms a drag; the first move starts the drag, and the release drops the block on a square or
 * deletes it off the board. The state between these messages lies in file-scope variables and the
 * shared Sel variables, so there is one press or drag at a time for the whole program. The
 * handlers lock the view first, and changes to the world are copied into the view's squares.
 */
#include "world/window/worldmouse.h"

#include "foundation/win/msgbox.h"
#include "shell/app.h"
#include "world/viewgeom.h"
#include "world/window/worldcommands.h"
#include "world/window/worlddata.h"
#include "world/window/worlddraw.h"
#include "resources/ids.h"
#include "world/window/worldselection.h"
#include "world/window/worldwindow.h"

short TetBoxPressed = 0;
short CubeBoxPressed = 0;
short DodecBoxPressed = 0;
// Set by a press on a block. The first move turns it into Dragging, so a press and release without
// a move only selects.
short DragPending = 0;
short Dragging = 0;

namespace {

short PaletteHit = 0;   // box under the press: 0 none, 1 Tet, 2 Cube, 3 Dodec
short GrabOffsetX = 0;  // press point less the 3-D pixel of the square's centre
short GrabOffsetY = 0;
short LastMouseX = 0;  // last mouse point of a drag
short LastMouseY = 0;
short HadSelection = 0;  // this press dropped a selection that existed

// In the order of the palette boxes, so box 0 is the Tet box and the box number plus 1 is the
// shape.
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
    // Paints at once, which matters to callers that open a modal box next: the icon must not look
    // pressed while that box waits.
    UpdateWindow(hwnd);
}

void SetSelectionFromSquare(HWND hwnd, const WorldView* view, int square)
{
    const SquareView& sq = view->squares[square];
    // Set before SelTrackSquare, which is given only the view and no square.
    SelSquare = short(square);
    SelTrackSquare(view);
    SelActive = 1;
    SelWindow = hwnd;
    SelShape = sq.shape;
    SelSize = sq.size;
    SelMaxSize = sq.block != nullptr ? WorldMaxSize(WorldWindowWorld(hwnd), sq.block) : 3;
    SelNamesFromSquare(view, square);
}

// For drawing outside WM_PAINT. The palette has to be selected and realized in each new DC before
// anything is drawn; the caller releases the DC.
HDC WorldWindowDC(HWND hwnd)
{
    HDC hdc = GetDC(hwnd);
    if (WorldPalette() != 0) {
        SelectPalette(hdc, WorldPalette(), FALSE);
        RealizePalette(hdc);
    }
    return hdc;
}

// Squares are tried in number order, so where outlines overlap the lowest number wins. Squares
// without an outline are skipped, and -1 means no block was hit.
int SquareUnderPoint(const WorldView* view, int x, int y)
{
    for (int square = 0; square < kBoardSquares; ++square)
        if (view->squares[square].outline != 0 && PtInRegion(view->squares[square].outline, x, y))
            return square;
    return -1;
}

// A new block from the palette. False when the window closed itself.
bool AddPaletteBlock(HWND hwnd, WorldView* view, bool* failed)
{
    Block* block = nullptr;
    // A block that cannot be placed is reported through failed while the result stays true,
    // because false tells the caller to close the window.
    if (!WorldAddNewBlock(WorldWindowWorld(hwnd), PaletteHit, &block)) {
        *failed = true;
        return true;
    }
    WorldMarkEdited(hwnd);
    ++view->blockCount;
    const int f = SquareNumber(BlockSquare(block));
    SquareView* sq = &view->squares[f];
    // The mirror square is filled in before its regions are built. The new block is always small,
    // whatever its shape.
    sq->block = block;
    sq->shape = PaletteHit;
    sq->size = kSizeSmall;
    BuildSquareRegions(view, f);
    // A missing outline is accepted in a window below the minimum size; in a larger one the region
    // could not be made, and the window has to close.
    if (sq->outline == 0 && WorldWindowAboveMinimum(view->clientWidth, view->clientHeight))
        return false;
    // Noted before the new block takes over the selection, so that PressFinish can repaint the
    // block that lost it.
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

// Remembers how far from the square's centre the block was grabbed. A press at x 130 on a centre
// at x 120 gives an offset of 10; a release at x 200 is then judged at 190, where the centre was
// dragged to.
void ArmDrag(const WorldView* view, int square, int x, int y)
{
    LastMouseX = short(x);
    LastMouseY = short(y);
    const Square at = SquareFromNumber(square);
    const BoardPoint2 centre{float(at.col), float(at.row)};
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
    // PressDropSelection has already run, so HadSelection says whether to go on after the old
    // square. The search does not wrap: with blocks on squares 5 and 12 and 12 selected, this
    // press finds nothing and leaves no selection, and the next one starts at 0 and finds 5.
    for (int square = HadSelection ? SelSquare + 1 : 0; square < kBoardSquares; ++square)
        if (view->squares[square].shape != kShapeNone)
            return square;
    return -1;
}

void CloseForLowResources(HWND hwnd, WorldViewLock& lock)
{
    WorldWindowCloseWithWarning(
        hwnd, lock,
        "The active window has been closed.  If System Resources are low, you may want "
        "to consider closing other windows or applications before continuing.",
        "Warning: Failed to generate new block");
}

// The square a dragged block is dropped on, or -1 off the board: in 3-D the square under
// the point where the grabbed centre was dragged, in 2-D the square under the mouse.
int DropSquare(const WorldView* view, int x, int y)
{
    // The grab offset was measured from the 3-D projection, so it is taken off only in this view.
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
    // The block may end on another square than the one asked for, so the rest works with the
    // square returned. A drop on its own square does not touch the world.
    if (target != SelSquare && block != nullptr)
        f = SquareNumber(WorldMoveBlockNear(world, block, SquareFromNumber(target)));
    SquareView* to = &view->squares[f];
    // The mirror has not moved yet, so a block found here normally means the dragged one came back
    // to its own square. Only its regions and the selection, switched off during the drag, are
    // restored.
    if (to->shape != kShapeNone) {
        BuildSquareRegions(view, f);
        if (to->outline != 0)
            InvalidateRgn(hwnd, to->outline, FALSE);
        SelActive = 1;
        SelTrackSquare(view);
        return;
    }
    const int from = SelSquare;
    // The world has already moved the block; the mirror must follow before regions are built from
    // it.
    MirrorMoveBlock(view, from, f);
    BuildSquareRegions(view, f);
    if (to->outline != 0) {
        RECT label = LabelRect(to->outline, view->textHeight);
        InvalidateRect(hwnd, &label, TRUE);
        InvalidateRgn(hwnd, to->outline, FALSE);
    }
    BuildSquareRegions(view, from);
    SelActive = 1;
    SelSquare = short(f);
    SelTrackSquare(view);
    // Asked again because the size allowed depends on where the block now stands.
    SelMaxSize = WorldMaxSize(world, to->block);
    WorldTellInspector(CMD_SELECTION_CHANGED, SelActive);
}

// The palette box under a real press shows pressed; Ctrl+N presses the Tet box unseen.
short PressPaletteBox(HWND hwnd, const WorldView* view, WPARAM keys, int x, int y)
{
    short hit = 0;
    const ViewPoint point{int16_t(x), int16_t(y)};
    for (int box = 0; box < 3 && keys != kPressSelectNext && keys != kPressAddTet; ++box) {
        if (!PointInRect(point, view->paletteBox[box]))
            continue;
        hit = short(box + 1);
        *kBoxPressed[box] = 1;
        RECT r = BoxRect(view, box);
        InvalidateRect(hwnd, &r, FALSE);
        UpdateWindow(hwnd);
    }
    return keys == kPressAddTet ? kShapeTet : hit;
}

// Only Added leaves a new selection in place. After Refused and Failed the press goes on and drops
// the old one; WindowClosing ends the handling at once.
enum class PressAdd { None, Refused, Added, Failed, WindowClosing };

// A press on the palette adds a block of its shape, unless the world is full.
PressAdd PressAddBlock(HWND hwnd, WorldView* view)
{
    if (view->blockCount >= kWorldMaxBlocks) {
        // Done before the message box, which would otherwise stand over a box still drawn as
        // pressed.
        ReleasePaletteBoxes(hwnd, view);
        MessageBox(0, "Sorry, you can't have more than 12 blocks in a world.", "Vornix",
                   MB_TASKMODAL | MB_ICONINFORMATION);
        return PressAdd::Refused;
    }
    bool failed = false;
    if (!AddPaletteBlock(hwnd, view, &failed))
        return PressAdd::WindowClosing;
    return failed ? PressAdd::Failed : PressAdd::Added;
}

// A press that adds no block drops the selection there was.
void PressDropSelection()
{
    if (SelActive) {
        HadSelection = 1;
        PrevSelSquare = SelSquare;
        SelActive = 0;
        SelResetEditState();
    } else {
        HadSelection = 0;
    }
}

// A press on a block (or Ctrl+H, the next block after the selection) selects it; a real
// press also arms a drag.
void PressSelectBlock(HWND hwnd, const WorldView* view, WPARAM keys, int x, int y)
{
    const int square = FindBlockForPress(view, keys, x, y);
    if (square < 0)
        return;
    SelSquare = short(square);
    SelTrackSquare(view);
    // Ctrl+H comes without a real mouse point, so there is nothing to drag from.
    if (keys != kPressSelectNext)
        ArmDrag(view, square, x, y);
    HDC hdc = GetDC(hwnd);
    PaintSelectedBlock(hdc, view, square);
    ReleaseDC(hwnd, hdc);
    SetSelectionFromSquare(hwnd, view, square);
}

// The inspector hears of the new state; the square that lost the selection is repainted.
void PressFinish(HWND hwnd, const WorldView* view)
{
    if (SelActive)
        WorldTellInspector(CMD_SHOW_BLOCK_PAGE, 0);
    WorldTellInspector(CMD_SELECTION_CHANGED, SelActive);
    // Repaints the old square only if it really lost the selection. The range is checked first
    // because PrevSelSquare is used as an index.
    if (HadSelection && (!SelActive || SelSquare != PrevSelSquare) && PrevSelSquare >= 0 &&
        PrevSelSquare < kBoardSquares && view->squares[PrevSelSquare].outline != 0)
        InvalidateRgn(hwnd, view->squares[PrevSelSquare].outline, FALSE);
    PrevSelSquare = SelSquare;
}

void SetCursorFor(bool cross) { SetCursor(LoadCursor(0, cross ? IDC_CROSS : IDC_ARROW)); }

}  // namespace

// Forgets a press or drag in progress. These variables outlive a single window, so old values
// would otherwise carry over.
void WorldMouseReset()
{
    PaletteHit = 0;
    TetBoxPressed = CubeBoxPressed = DodecBoxPressed = 0;
    DragPending = Dragging = 0;
    GrabOffsetX = GrabOffsetY = 0;
    LastMouseX = LastMouseY = 0;
    HadSelection = 0;
}

// Also takes presses sent by the keyboard shortcuts, with the kind in keys and the point at 0, 0.
// The steps run in a fixed order: palette, old selection, block under the mouse, then the
// inspector and repainting.
LRESULT WorldOnLButtonDown(HWND hwnd, WPARAM keys, int x, int y)
{
    WorldViewLock lock(hwnd);
    WorldView* view = lock.get();
    if (view == nullptr)
        return 0;
    // The capture lets the release arrive even when the mouse has left the window. A keyboard
    // press has no release to end it, so it takes none.
    if (keys != kPressSelectNext && keys != kPressAddTet)
        SetCapture(hwnd);
    PaletteHit = PressPaletteBox(hwnd, view, keys, x, y);
    const PressAdd add = PaletteHit != 0 ? PressAddBlock(hwnd, view) : PressAdd::None;
    if (add == PressAdd::WindowClosing) {
        CloseForLowResources(hwnd, lock);
        return 0;
    }
    // An added block is already selected by now, and dropping the selection here would lose it.
    if (add != PressAdd::Added)
        PressDropSelection();
    if (add == PressAdd::Failed) {
        ReleasePaletteBoxes(hwnd, view);
        MessageBox(0, "Can't place a block", "Vornix", MB_TASKMODAL | MB_ICONINFORMATION);
    }
    if (PaletteHit == 0)
        PressSelectBlock(hwnd, view, keys, x, y);
    PressFinish(hwnd, view);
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
        // Lets any waiting paint finish first, so that it does not draw over the ghost and the
        // inverted outline.
        UpdateWindow(hwnd);
        HDC hdc = WorldWindowDC(hwnd);
        PaintGhostBlock(hdc, view, SelSquare);
        ReleaseDC(hwnd, hdc);
        // The selection is off while the block is in the air; DropOnSquare switches it on again.
        SelActive = 0;
        Dragging = 1;
    }
    if (Dragging) {
        WorldMarkEdited(hwnd);
        HDC hdc = GetDC(hwnd);
        // Inverting the same region twice restores the pixels, so each further move wipes the
        // outline at its old place and draws it at the new one. Moving the mouse from x 100 to 108
        // shifts the region by 8.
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
    // Cleared before the view is checked, so no later move can start a drag with the button up.
    DragPending = 0;
    ReleaseCapture();
    if (view == nullptr)
        return 0;
    ReleasePaletteBoxes(hwnd, view);
    if (Dragging) {
        Dragging = 0;
        HDC hdc = GetDC(hwnd);
        // Inverts once more to take the last outline off the screen before the squares are
        // repainted.
        InvertRgn(hdc, SelRegion);
        ReleaseDC(hwnd, hdc);
        InvalidateRect(hwnd, &SelBox, TRUE);
        InvalidateRect(hwnd, &SelLabelBox, TRUE);
        const int target = DropSquare(view, x, y);
        // Dropping a block off the board is how the mouse deletes it.
        if (target < 0)
            DeleteSelectedBlock(hwnd, view);
        else
            DropOnSquare(hwnd, view, target);
    }
    if (SquareUnderPoint(view, x, y) >= 0)
        SetCursorFor(true);
    return 0;
}
