#include "world/window/worldfilewin.h"

#include <cstdio>

#include "foundation/docfile.h"
#include "shell/children.h"
#include "shell/docmessage.h"
#include "shell/docwindows.h"
#include "world/window/worlddata.h"
#include "world/window/worldhistory.h"
#include "world/world.h"
#include "world/worldfile.h"
#include "resources/ids.h"

void WorldViewFromWorld(WorldView* view, World* world)
{
    const uint16_t count = WorldBlockCount(world);
    view->blockCount = int16_t(count);
    for (uint16_t i = 0; i < count; ++i) {
        Block* block = DynPtrArray<Block>{WorldBlocks(world)}.Get(i);
        const int square = SquareNumber(BlockSquare(block));
        SquareView* sq = &view->squares[square];
        sq->shape = block->shape;
        sq->size = block->size;
        sq->block = block;
        for (int k = 0; k < block->nameCount && k < kBlockMaxNames; ++k) {
            const int letter = block->names[k] - 'a';
            sq->nameFlags[letter] = 1;
            view->nameSquare[letter] = int16_t(square);
        }
    }
}

BOOL WorldFileRead(HWND hwnd, LPCSTR name)
{
    // A save of this file cut short is put right before anything reads it.
    if (!DocRecoverInterruptedSave(name))
        return FALSE;
    // Opened for reading only: a world on a read-only disk opens as well as any other. A
    // FIFO, a device or a folder is refused at once instead of waiting in the open.
    FILE* stream = DocFileOpen(name);
    if (stream == nullptr) {
        DocPathMessage(kWorldFileMessages.cannotOpen, name, MB_ICONSTOP);
        return FALSE;
    }
    World* world = WorldWindowWorld(hwnd);
    const int result = WorldRead(world, stream);
    std::fclose(stream);
    if (result != 0) {
        DocMessage(kWorldFileMessages.notWorldFile, MB_ICONSTOP);
        return FALSE;
    }
    {
        WorldViewLock lock(hwnd);
        if (lock.get() != nullptr)
            WorldViewFromWorld(lock.get(), world);
    }
    SendMessage(hwnd, WM_COMMAND, CMD_WORLD_LOADED, 0);
    WorldHistoryReset(hwnd);
    return TRUE;
}

BOOL WorldFileSave(HWND hwnd)
{
    char path[kDocPathSize];
    GetWindowText(hwnd, path, kDocPathSize);
    if (!DocRecoverInterruptedSave(path))
        return FALSE;
    return DocSaveReport(WorldSaveToPath(WorldWindowWorld(hwnd), path), path,
                         {kWorldFileMessages.saveFailed, kWorldFileMessages.writeError});
}

BOOL WorldWindowIsEmpty(HWND window)
{
    const auto* world = reinterpret_cast<const World*>(GetWindowLong(window, DOC_MODEL));
    return world && WorldBlockCount(world) == 0;
}
