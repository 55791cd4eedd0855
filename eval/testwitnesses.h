// Test support: the witnesses of a tree, and witnesses left from before for an evaluation to
// meet, so that two evaluations of copies of one tree can be compared witness by witness.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "eval/randomsentence.h"
#include "logic/formula.h"
#include "world/world.h"

// Every quantifier's witness, operands before the nodes after them.
inline void TestWitnessesOf(FormulaNode* node, std::vector<Block**>* out)
{
    for (; node; node = node->next) {
        if (node->quant)
            out->push_back(&node->quant->witness);
        TestWitnessesOf(node->child, out);
    }
}

// Gives each witness of tree a block of place, none, or stranger (a block of another world).
inline void TestWitnessesScatter(SentenceDrawer& drawer, FormulaNode* tree, World* place,
                                 Block* stranger)
{
    int blocks = WorldBlockCount(place);
    std::vector<Block**> witnesses;
    TestWitnessesOf(tree, &witnesses);
    for (Block** witness : witnesses) {
        int pick = drawer.Below(blocks + 2);
        Block* inWorld =
            pick < blocks ? DynPtrArray<Block>{WorldBlocks(place)}.Get(uint16_t(pick)) : nullptr;
        *witness = pick <= blocks ? inWorld : stranger;
    }
}

// The two copies of a tree hold the same witnesses.
inline void TestWitnessesExpectSame(FormulaNode* tree, FormulaNode* expected)
{
    std::vector<Block**> got;
    std::vector<Block**> wanted;
    TestWitnessesOf(tree, &got);
    TestWitnessesOf(expected, &wanted);
    ASSERT_EQ(got.size(), wanted.size());
    for (size_t w = 0; w < got.size(); w++)
        EXPECT_EQ(*got[w], *wanted[w]) << "witness " << w;
}
