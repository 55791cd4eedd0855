// Test support: small worlds built through the world model, and parsed trees.
#pragma once

#include <gtest/gtest.h>

#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/testblocks.h"
#include "world/world.h"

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
