// For the tests and benchmarks over a world window: a block put into a window's world and its
// board mirror the way the world file reader does, and twelve blocks of every shape and size
// (as many Large ones as the rules let stand) for the benchmarks.
#pragma once

#include "foundation/win/testkit.h"
#include "foundation/win/win.h"
#include "resources/ids.h"
#include "world/block.h"
#include "world/window/worlddata.h"
#include "world/window/worldwindow.h"
#include "world/world.h"

// The block on (col, row) with the shape, size and names, in world and in view's mirror.
inline Block* WorldMirrorAddBlock(World* world, WorldView* view, int col, int row, int16_t shape,
                                  int16_t size, const char* names)
{
    Block* block = BlockCreate();
    BlockSetShape(block, shape);
    BlockSetSize(block, size);
    const int number = SquareNumber(::Square{int8_t(col), int8_t(row)});
    BlockSetPosition(block, ::Square{int8_t(col), int8_t(row)});
    BlockSetNames(block, names);
    WorldAddBlock(world, block);
    SquareView& sq = view->squares[number];
    sq.shape = shape;
    sq.size = size;
    sq.block = block;
    for (const char* n = names; *n != '\0'; ++n) {
        sq.nameFlags[*n - 'a'] = 1;
        view->nameSquare[*n - 'a'] = int16_t(number);
    }
    ++view->blockCount;
    return block;
}

struct BenchBlock {
    int col;
    int row;
    int16_t shape;
    int16_t size;
    const char* names;
};

inline constexpr BenchBlock kBenchBlocks[] = {
    {0, 0, kShapeCube, kSizeLarge, "a"},  {3, 0, kShapeTet, kSizeLarge, "b"},
    {6, 0, kShapeDodec, kSizeLarge, "c"}, {0, 3, kShapeDodec, kSizeMedium, "d"},
    {1, 3, kShapeTet, kSizeSmall, ""},    {3, 3, kShapeCube, kSizeMedium, "e"},
    {4, 3, kShapeDodec, kSizeSmall, ""},  {6, 4, kShapeTet, kSizeLarge, "f"},
    {0, 6, kShapeCube, kSizeSmall, ""},   {2, 6, kShapeDodec, kSizeMedium, ""},
    {3, 7, kShapeTet, kSizeMedium, ""},   {5, 7, kShapeCube, kSizeSmall, ""},
};

// The twelve blocks into the empty world window w, which is told its world was loaded.
inline void WorldBenchFill(HWND w)
{
    World* world = WorldWindowWorld(w);
    {
        WorldViewLock lock(w);
        WorldView* view = lock.get();
        for (const BenchBlock& b : kBenchBlocks)
            WorldMirrorAddBlock(world, view, b.col, b.row, b.shape, b.size, b.names);
    }
    SendMessage(w, WM_COMMAND, CMD_WORLD_LOADED, 0);
    TestKitRunUntilIdle();
}
