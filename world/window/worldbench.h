// For the benchmarks over a world window: twelve blocks of every shape and size (as many
// Large ones as the rules let stand) put into a window's world and board mirror.
#pragma once

#include "foundation/win/testkit.h"
#include "foundation/win/win.h"
#include "resources/ids.h"
#include "world/block.h"
#include "world/window/worlddata.h"
#include "world/window/worldwindow.h"
#include "world/world.h"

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
        for (const BenchBlock& b : kBenchBlocks) {
            Block* block = BlockCreate();
            BlockSetShape(block, b.shape);
            BlockSetSize(block, b.size);
            const int number = SquareNumber(::Square{int8_t(b.col), int8_t(b.row)});
            BlockSetPosition(block, Square{int8_t(b.col), int8_t(b.row)});
            BlockSetNames(block, b.names);
            WorldAddBlock(world, block);
            SquareView& sq = view->squares[number];
            sq.shape = b.shape;
            sq.size = b.size;
            sq.block = block;
            for (const char* n = b.names; *n != '\0'; ++n) {
                sq.nameFlags[*n - 'a'] = 1;
                view->nameSquare[*n - 'a'] = int16_t(number);
            }
            ++view->blockCount;
        }
    }
    SendMessage(w, WM_COMMAND, CMD_WORLD_LOADED, 0);
    TestKitRunUntilIdle();
}
