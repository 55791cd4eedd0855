// Test support for the game: the symbol table, a small world and sentences verified in it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/sentence.h"
#include "game/gamerandom.h"
#include "logic/formula.h"
#include "logic/formulatext.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

struct GameTestBlock {
    int8_t col;
    int8_t row;
    int16_t shape;
    int16_t size;
    const char* names;  // null for an unnamed block
};

// The text a game window would show for a tree.
inline std::string GameTestRender(const FormulaNode* tree)
{
    char* text = FormulaTextCreate(tree, 1);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

inline std::string GameTestRender(const Sentence* sentence)
{
    return GameTestRender(sentence->tree);
}

class GameWorldFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SymbolTableInit();
        GameRandomRestart();
        world = WorldCreate();
    }

    void TearDown() override
    {
        for (Sentence* s : made)
            SentenceDestroy(s);
        WorldDestroy(world);
    }

    Block* Add(const GameTestBlock& spec)
    {
        Block* block = BlockCreate();
        BlockSetShape(block, spec.shape);
        BlockSetSize(block, spec.size);
        BlockSetNames(block, spec.names);
        BlockSetPosition(block, Square{spec.col, spec.row});
        WorldAddBlock(world, block);
        return block;
    }

    // A sentence of text, parsed, checked and evaluated in the world as a verification
    // would leave it; the fixture frees it.
    Sentence* Verified(const char* text)
    {
        Sentence* s = SentenceCreate();
        made.push_back(s);
        SentenceSetText(s, text);
        EXPECT_EQ(SentenceParse(s), TruthYes) << text;
        EXPECT_EQ(SentenceCheck(s, nullptr), TruthYes) << text;
        SentenceTruth(s, world);
        return s;
    }

    World* world = nullptr;
    std::vector<Sentence*> made;
};
