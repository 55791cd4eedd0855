// Test support: small worlds built through the world model, and parsed trees.
#pragma once

#include <gtest/gtest.h>

#include "logic/formula.h"
#include "logic/symbols.h"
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

// The tree of text, owned by the caller; fails the test when the text does not parse.
inline FormulaNode* TestParse(const char* text)
{
    FormulaNode* tree = nullptr;
    EXPECT_EQ(FormulaParse(text, &tree, nullptr), ParseOk) << text;
    return tree;
}

// A fixture with the symbol table and an empty world.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SymbolTableInit();
        world = WorldCreate();
    }
    void TearDown() override { WorldDestroy(world); }

    Block* Add(const TestBlock& wanted) { return TestWorldAdd(world, wanted); }

    World* world = nullptr;
};
