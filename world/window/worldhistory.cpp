#include "world/window/worldhistory.h"

#include <cstdio>
#include <map>

#include "resources/ids.h"
#include "shell/undomenu.h"
#include "world/window/worlddata.h"
#include "world/window/worldfilewin.h"
#include "world/window/worldselection.h"
#include "world/window/worldwindow.h"
#include "world/world.h"
#include "world/worldfile.h"

namespace {

std::map<HWND, EditHistory*> histories;

EditHistory* HistoryOf(HWND hwnd)
{
    const auto found = histories.find(hwnd);
    return found == histories.end() ? nullptr : found->second;
}

// The blocks of the window's world and its board mirror give way to those of the file.
void WorldTakeBytes(HWND hwnd, WorldView* view, const std::string& bytes)
{
    World* world = WorldWindowWorld(hwnd);
    while (WorldBlockCount(world) > 0)
        BlockDestroy(DynPtrArray<Block>{WorldBlocks(world)}.Get(WorldBlockCount(world) - 1));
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
    if (FILE* stream = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r")) {
        WorldRead(world, stream);
        std::fclose(stream);
    }
    WorldViewFromWorld(view, world);
}

}  // namespace

std::string WorldHistoryBytes(HWND hwnd)
{
    const World* world = WorldWindowWorld(hwnd);
    if (world == nullptr)
        return std::string();
    char* data = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&data, &size);
    if (stream == nullptr)
        return std::string();
    WorldWrite(world, stream);
    std::fclose(stream);
    std::string bytes(data, size);
    std::free(data);
    return bytes;
}

void WorldHistoryStart(HWND hwnd)
{
    WorldHistoryFree(hwnd);
    histories[hwnd] = EditHistoryCreate({WorldHistoryBytes(hwnd)});
}

void WorldHistoryReset(HWND hwnd)
{
    if (EditHistory* history = HistoryOf(hwnd))
        EditHistoryReset(history, {WorldHistoryBytes(hwnd)});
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

bool WorldHistoryMayEdit(UINT message)
{
    return message == WM_KEYDOWN || message == WM_COMMAND || message == WM_LBUTTONDOWN ||
           message == WM_LBUTTONUP;
}

void WorldHistoryNote(HWND hwnd)
{
    EditHistory* history = HistoryOf(hwnd);
    if (history == nullptr || !IsWindow(hwnd))
        return;
    EditHistoryNote(history, {WorldHistoryBytes(hwnd)}, {}, {}, false);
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
    if (SelActive && SelWindow == hwnd) {
        SelActive = 0;
        SelResetEditState();
        WorldTellInspector(CMD_SELECTION_CHANGED, 0);
    }
    WorldTakeBytes(hwnd, view, state.empty() ? std::string() : state.front());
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
