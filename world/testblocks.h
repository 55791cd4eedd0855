// Test support: blocks put on their squares through the world model. Free of any test
// framework, so the benchmarks build their worlds with it too.
#pragma once

#include <cstdint>

#include "world/block.h"
#include "world/world.h"

struct TestBlock {
    int8_t col;
    int8_t row;
    int16_t shape;
    int16_t size;
    const char* names;  // null for an unnamed block
};

// Adds a block to world on its square; the world owns it.
inline Block* TestWorldAdd(World* world, const TestBlock& wanted)
{
    Block* block = BlockCreate();
    BlockSetShape(block, wanted.shape);
    BlockSetSize(block, wanted.size);
    BlockSetNames(block, wanted.names);
    BlockSetPosition(block, Square{wanted.col, wanted.row});
    WorldAddBlock(world, block);
    return block;
}
