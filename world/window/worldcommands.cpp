// The world window's commands: from the frame's menu (save, print, view, labels, rotate),
// from the inspector (apply the edit, drop the selection), from itself (Ctrl+arrow moves)
// and from the file reader; each followed by the common tail.
#include "world/window/worldcommands.h"

#include "resources/ids.h"
#include "shell/docwindows.h"
#include "shell/filedlg.h"
#include "world/window/worlddata.h"
#include "world/window/worlddraw.h"
#include "world/window/worldexport.h"
#include "world/window/worldfilewin.h"
#include "world/window/worldhistory.h"
#include "world/window/worldprint.h"
#include "world/window/worldselection.h"
#include "world/window/worldwindow.h"

namespace {

// Moves the part of a mirror record that follows its block; regions stay with the square.
void MirrorMove(SquareView* to, const SquareView* from)
{
    to->shape = from->shape;
    to->size = from->size;
    for (int k = 0; k < kBlockMaxNames; ++k)
        to->nameFlags[k] = from->nameFlags[k];
    to->block = from->block;
}

int SquareAt(int col, int row) { return SquareNumber(Square{int8_t(col), int8_t(row)}); }

// Where a square goes when the world turns: left (c, r) -> (7 - r, c), right -> (r, 7 - c).
int RotatedSquare(int square, int direction)
{
    // With last at 7, square 17 at (1, 2) goes to (5, 1), number 13, on a left turn and to (2, 6),
    // number 50, on a right one.
    constexpr int last = kBoardSide - 1;
    const Square at = SquareFromNumber(square);
    return direction == kWorldRotateLeft ? SquareAt(last - at.row, at.col)
                                         : SquareAt(at.row, last - at.col);
}

// Each orbit of the turn has one square with col and row in 0 to 3: 16 four-cycles, square
// 64 holding the record that would otherwise be overwritten.
void MirrorRotate(WorldView* view, int direction)
{
    SquareView* scratch = &view->squares[kViewSquares - 1];
    for (int c = 0; c < kBoardSide / 2; ++c) {
        for (int r = 0; r < kBoardSide / 2; ++r) {
            // For a left turn from (0, 0) the cycle is 0, 7, 63, 56, the four corners.
            int cycle[4];
            cycle[0] = SquareAt(c, r);
            for (int k = 1; k < 4; ++k)
                cycle[k] = RotatedSquare(cycle[k - 1], direction);
            // The last record is saved first; the others then shift from the end backwards, so
            // each one is read before it is overwritten.
            MirrorMove(scratch, &view->squares[cycle[3]]);
            for (int k = 3; k > 0; --k)
                MirrorMove(&view->squares[cycle[k]], &view->squares[cycle[k - 1]]);
            MirrorMove(&view->squares[cycle[0]], scratch);
        }
    }
}

// Turns the model and the mirror by the same direction, since commands work on both and they must
// agree. The regions still show the old places until the command tail rebuilds them.
void WorldOnRotate(HWND hwnd, WorldView* view, int direction)
{
    WorldMarkEdited(hwnd);
    WorldRotate(WorldWindowWorld(hwnd), direction);
    MirrorRotate(view, direction);
    if (SelActive)
        SelSquare = short(RotatedSquare(SelSquare, direction));
    // Letters without a bearer hold kNoNameSquare, which is no square number and must not go
    // through the turn.
    for (int16_t& square : view->nameSquare)
        if (square != kNoNameSquare)
            square = int16_t(RotatedSquare(square, direction));
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Asks for a name for Save As or for an untitled document; a cancelled dialog ends the command
// with DOC_MODIFIED untouched. The flag is cleared only when WorldFileSave reports success, so a
// failed save still counts as unsaved.
void WorldOnSave(HWND hwnd, bool askName)
{
    const bool untitled = GetWindowWord(hwnd, DOC_UNTITLED) != 0;
    if ((askName || untitled) && !SaveAsDialog(hwnd, TRUE))
        return;
    if (WorldFileSave(hwnd))
        SetWindowWord(hwnd, DOC_MODIFIED, 0);
}

void WorldOnToggleView(HWND hwnd, WorldView* view)
{
    view->view3D = view->view3D ? 0 : 1;
    InvalidateRect(hwnd, nullptr, TRUE);
    WorldSetMenuItems(view);
}

void WorldOnToggleLabels(HWND hwnd, WorldView* view)
{
    view->showLabels = view->showLabels == 1 ? 0 : 1;
    InvalidateRect(hwnd, nullptr, TRUE);
    WorldSetMenuItems(view);
}

// Works from the outline as it stands, so it covers what is on screen only if called before the
// regions are rebuilt. The label line is derived from the outline's box and is invalidated
// separately.
void InvalidateSquare(HWND hwnd, const WorldView* view, int square, BOOL eraseOutline)
{
    const SquareView& sq = view->squares[square];
    if (sq.outline == 0)
        return;
    RECT label = LabelRect(sq.outline, view->textHeight);
    InvalidateRect(hwnd, &label, TRUE);
    InvalidateRgn(hwnd, sq.outline, eraseOutline);
}

// Writes the inspector's values to the mirror first and then to the block, because NamesFromFlags
// reads the flags that the loop has just set.
void WorldOnApplyEdit(HWND hwnd, WorldView* view)
{
    if (!SelActive)
        return;
    WorldMarkEdited(hwnd);
    SquareView* sq = &view->squares[SelSquare];
    sq->shape = SelShape;
    sq->size = SelSize;
    for (int k = 0; k < kBlockMaxNames; ++k) {
        if (SelNames[k] == kSelNameOther)
            continue;
        sq->nameFlags[k] = SelNames[k];
        view->nameSquare[k] = SelNames[k] == kSelNameBorne ? SelSquare : kNoNameSquare;
    }
    char names[kNamesTextSize];
    NamesFromFlags(view, SelSquare, names);
    BlockSetShape(sq->block, SelShape);
    BlockSetSize(sq->block, SelSize);
    BlockSetNames(sq->block, names);
    // The outline is still that of the old shape, so this erases the old drawing; the command tail
    // rebuilds it and then invalidates the selection's region.
    InvalidateSquare(hwnd, view, SelSquare, TRUE);
}

void WorldOnMoveSelected(HWND hwnd, WorldView* view, WORD key)
{
    if (!SelActive)
        return;
    WorldMarkEdited(hwnd);
    InvalidateRect(hwnd, &SelBox, TRUE);
    InvalidateRect(hwnd, &SelLabelBox, TRUE);
    const Square selected = SquareFromNumber(SelSquare);
    int col = selected.col;
    int row = selected.row;
    switch (key) {
    case VK_LEFT: --col; break;
    case VK_RIGHT: ++col; break;
    case VK_UP: ++row; break;
    case VK_DOWN: --row; break;
    default: return;
    }
    // An arrow past the edge removes the block: from column 7, VK_RIGHT gives 8 and deletes it.
    if (col < 0 || col >= kBoardSide || row < 0 || row >= kBoardSide) {
        DeleteSelectedBlock(hwnd, view);
        return;
    }
    Block* block = view->squares[SelSquare].block;
    // The model moves first and answers with the square the block ended on; the mirror follows
    // that answer, not the square asked for.
    const int f = SquareNumber(
        WorldMoveBlockNear(WorldWindowWorld(hwnd), block, Square{int8_t(col), int8_t(row)}));
    // The mirror still has the block on its old square, so an answer equal to SelSquare stops here
    // too. MirrorMoveBlock with equal squares would wipe the record.
    if (view->squares[f].shape != kShapeNone)
        return;
    MirrorMoveBlock(view, SelSquare, f);
    SelSquare = short(f);
}

void WorldOnDropSelection(HWND hwnd, WorldView* view)
{
    if (!SelActive)
        return;
    if (hwnd == SelWindow)
        SelActive = 0;
    // The selection may have moved since the last press (a turn, a drop, an arrow key), so
    // the square it stands on now is repainted as well.
    for (int square : {int(PrevSelSquare), int(SelSquare)})
        if (square >= 0 && square < kBoardSquares && view->squares[square].outline != 0)
            InvalidateRgn(hwnd, view->squares[square].outline, FALSE);
    SelResetEditState();
    WorldTellInspector(CMD_SELECTION_CHANGED, SelActive);
}

// After every command: regions rebuilt, and the selection's outline and limits refreshed.
void WorldCommandTail(HWND hwnd, WorldView* view)
{
    // Has to come first, since handlers move mirror records without their regions.
    RebuildAllRegions(view);
    if (!SelActive || SelWindow != hwnd)
        return;
    SelTrackSquare(view);
    const Block* block = view->squares[SelSquare].block;
    if (block != nullptr)
        SelMaxSize = WorldMaxSize(WorldWindowWorld(hwnd), block);
    WorldTellInspector(CMD_SELECTION_CHANGED, SelActive);
    InvalidateRect(hwnd, &SelLabelBox, TRUE);
    InvalidateRgn(hwnd, SelRegion, FALSE);
}

}  // namespace

// The two squares must differ, or the record just written would be cleared again. The source keeps
// its nameFlags until its regions are next built, when ClearSquareRegions finds it empty.
void MirrorMoveBlock(WorldView* view, int from, int to)
{
    MirrorMove(&view->squares[to], &view->squares[from]);
    for (int16_t& square : view->nameSquare)
        if (square == from)
            square = int16_t(to);
    view->squares[from].shape = kShapeNone;
    view->squares[from].block = nullptr;
}

LRESULT WorldOnCommand(HWND hwnd, WorldView* view, WPARAM command, LPARAM lParam)
{
    switch (command) {
    case CMD_SAVE_WORLD: WorldOnSave(hwnd, false); break;
    case CMD_SAVE_WORLD_AS: WorldOnSave(hwnd, true); break;
    case CMD_PRINT_WORLD: PrintWorld(hwnd); break;
    case CMD_EXPORT_PICTURE: WorldExportPicture(hwnd, view); break;
    case CMD_VIEW_2D:
    case CMD_VIEW_3D: WorldOnToggleView(hwnd, view); break;
    case CMD_SHOW_LABELS:
    case CMD_HIDE_LABELS: WorldOnToggleLabels(hwnd, view); break;
    case CMD_ROTATE_LEFT: WorldOnRotate(hwnd, view, kWorldRotateLeft); break;
    case CMD_ROTATE_RIGHT: WorldOnRotate(hwnd, view, kWorldRotateRight); break;
    case CMD_APPLY_BLOCK_EDIT: WorldOnApplyEdit(hwnd, view); break;
    case CMD_UNDO:
    case CMD_REDO: WorldUndo(hwnd, view, command == CMD_REDO); break;
    case CMD_MOVE_SELECTED_BLOCK: WorldOnMoveSelected(hwnd, view, LOWORD(lParam)); break;
    case CMD_DROP_SELECTION: WorldOnDropSelection(hwnd, view); break;
    case CMD_WORLD_LOADED:
        SelActive = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    default: break;
    }
    // The tail uses the window and its view, so it is skipped if the window is gone after the
    // command; unknown commands reach it too.
    if (IsWindow(hwnd))
        WorldCommandTail(hwnd, view);
    return 0;
}

// Clears the shape before BuildSquareRegions, which then deletes the regions and zeroes the name
// flags instead of building new ones. The block is destroyed after that, and the pointer is
// cleared so that the record does not keep a dead one.
void DeleteSelectedBlock(HWND hwnd, WorldView* view)
{
    SelActive = 0;
    InvalidateRect(hwnd, &SelBox, TRUE);
    InvalidateRect(hwnd, &SelLabelBox, TRUE);
    SquareView* sq = &view->squares[SelSquare];
    sq->shape = kShapeNone;
    for (int16_t& square : view->nameSquare)
        if (square == SelSquare)
            square = kNoNameSquare;
    BuildSquareRegions(view, SelSquare);
    --view->blockCount;
    if (sq->block != nullptr)
        BlockDestroy(sq->block);
    sq->block = nullptr;
    SelResetEditState();
    WorldTellInspector(CMD_SELECTION_CHANGED, 0);
}

// Expects the caller to have set the flags already. The shape does not change, so only the label
// line is repainted.
void ApplyNameFlags(HWND hwnd, WorldView* view, int square)
{
    char names[kNamesTextSize];
    NamesFromFlags(view, square, names);
    SquareView* sq = &view->squares[square];
    BlockSetNames(sq->block, names);
    if (sq->outline != 0) {
        RECT label = LabelRect(sq->outline, view->textHeight);
        InvalidateRect(hwnd, &label, TRUE);
    }
    SelNamesFromSquare(view, square);
    WorldTellInspector(CMD_SELECTION_CHANGED, SelActive);
}
