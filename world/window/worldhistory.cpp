/*
 * Keeps an undo history for each world window as snapshots of its blocks in text form.
 * WorldHistoryStart must come first for a window; WorldHistoryNote then hands over the current
 * snapshot, and WorldUndo turns an earlier or later one back into blocks. Windows without a
 * history are passed over, so the calls do nothing for them or answer 0.
 */
#include "world/window/worldhistory.h"

#include <cstdio>
#include <map>
#include <string>

#include "resources/ids.h"
#include "shell/undomenu.h"
#include "world/window/worlddata.h"
#include "world/window/worldfilewin.h"
#include "world/window/worldselection.h"
#include "world/window/worldwindow.h"
#include "world/world.h"

namespace {

// Owns the histories. An entry lasts from WorldHistoryStart to WorldHistoryFree, which must run
// before the handle can serve another window.
std::map<HWND, EditHistory*> histories;

EditHistory* HistoryOf(HWND hwnd)
{
    const auto found = histories.find(hwnd);
    return found == histories.end() ? nullptr : found->second;
}

// One block as the history keeps it: shape, size, square and names, in the world's order
// (the file writes the blocks last to first, so its bytes would come back reversed).
std::string BlockLine(Block* block)
{
    char line[48];
    std::snprintf(line, sizeof line, "%d %d %d %d %s", block->shape, block->size, block->col,
                  block->row, BlockNameString(block));
    return line;
}

Block* BlockFromLine(const std::string& line)
{
    int shape = 0, size = 0, col = 0, row = 0;
    char names[kBlockMaxNames + 1] = "";
    // Four values are enough, since a block without names has nothing after its last space. "3 3 5
    // 7 " gives 4 and leaves names empty; "2 2 2 3 bcdef" gives 5.
    if (std::sscanf(line.c_str(), "%d %d %d %d %6s", &shape, &size, &col, &row, names) < 4)
        return nullptr;
    Block* block = BlockCreate();
    BlockSetShape(block, int16_t(shape));
    BlockSetSize(block, int16_t(size));
    BlockSetPosition(block, Square{int8_t(col), int8_t(row)});
    BlockSetNames(block, names);
    return block;
}

// The blocks of the window's world and its board mirror give way to those of the state.
void WorldTakeState(HWND hwnd, WorldView* view, const EditState& state)
{
    World* world = WorldWindowWorld(hwnd);
    // The loop ends only because BlockDestroy also takes the block out of the world's array.
    while (WorldBlockCount(world) > 0)
        BlockDestroy(DynPtrArray<Block>{WorldBlocks(world)}.Get(WorldBlockCount(world) - 1));
    // The mirror still points at the destroyed blocks, so each square is emptied before new ones
    // are added.
    for (int i = 0; i < kBoardSquares; ++i) {
        SquareView& sq = view->squares[i];
        sq.shape = kShapeNone;
        sq.size = 0;
        sq.block = nullptr;
        for (int k = 0; k < kBlockMaxNames; ++k)
            sq.nameFlags[k] = 0;
    }
    for (int16_t& square : view->nameSquare)
        square = kNoNameSquare;
    view->blockCount = 0;
    for (const std::string& line : state)
        if (Block* block = BlockFromLine(line))
            WorldAddBlock(world, block);
    WorldViewFromWorld(view, world);
}

}  // namespace

EditState WorldHistoryState(HWND hwnd)
{
    EditState state;
    const World* world = WorldWindowWorld(hwnd);
    if (world == nullptr)
        return state;
    const uint16_t count = WorldBlockCount(world);
    for (uint16_t i = 0; i < count; ++i)
        state.push_back(BlockLine(DynPtrArray<Block>{WorldBlocks(world)}.Get(i)));
    return state;
}

void WorldHistoryStart(HWND hwnd)
{
    // Drops a history the window may already have, which would otherwise leak when its entry is
    // overwritten.
    WorldHistoryFree(hwnd);
    histories[hwnd] = EditHistoryCreate(WorldHistoryState(hwnd));
}

void WorldHistoryReset(HWND hwnd)
{
    if (EditHistory* history = HistoryOf(hwnd))
        EditHistoryReset(history, WorldHistoryState(hwnd));
    UndoItemsUpdate();
}

void WorldHistoryFree(HWND hwnd)
{
    const auto found = histories.find(hwnd);
    if (found == histories.end())
        return;
    EditHistoryFree(found->second);
    histories.erase(found);
}

// The button's release counts as well as its press, because a dragged block is moved or deleted
// only when it is dropped.
bool WorldHistoryMayEdit(UINT message)
{
    return message == WM_KEYDOWN || message == WM_COMMAND || message == WM_LBUTTONDOWN ||
           message == WM_LBUTTONUP;
}

void WorldHistoryNote(HWND hwnd)
{
    EditHistory* history = HistoryOf(hwnd);
    // The message just handled may have closed the window, whose world can then no longer be read.
    if (history == nullptr || !IsWindow(hwnd))
        return;
    EditHistoryNote(history, WorldHistoryState(hwnd), {}, {}, false);
    UndoItemsUpdate();
}

void WorldUndo(HWND hwnd, WorldView* view, bool redo)
{
    EditHistory* history = HistoryOf(hwnd);
    EditState state;
    EditMark caret;
    if (history == nullptr || !(redo ? EditHistoryRedo(history, &state, &caret)
                                     : EditHistoryUndo(history, &state, &caret)))
        return;
    // The selection is dropped before the blocks are replaced, since its square may be empty or
    // hold another block afterwards.
    if (SelActive && SelWindow == hwnd) {
        SelActive = 0;
        SelResetEditState();
        WorldTellInspector(CMD_SELECTION_CHANGED, 0);
    }
    WorldTakeState(hwnd, view, state);
    // A step back or forward also changes the document, so the window counts as edited.
    WorldMarkEdited(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT WorldUndoState(HWND hwnd)
{
    const EditHistory* history = HistoryOf(hwnd);
    if (history == nullptr)
        return 0;
    return UndoStateAnswer(EditHistoryCanUndo(history), EditHistoryCanRedo(history));
}
