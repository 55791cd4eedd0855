#include "eval/witnesssearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/evalcontext.h"
#include "eval/evaluate.h"
#include "eval/randomsentence.h"
#include "eval/testwitnesses.h"
#include "eval/testworld.h"

namespace {

class WitnessSearchTest : public WorldFixture {};

// Random sentences, deeper than verification's own tests draw them, in random worlds, with
// witnesses left from before (blocks of the world, none, or a block of another world): the
// value and every witness left must be those of the search run block by block, in both
// modes.
TEST_F(WitnessSearchTest, LeavesTheSearchsValueAndWitnesses)
{
    SentenceDrawer drawer(2718);
    World* elsewhere = WorldCreate();
    Block* stranger = TestWorldAdd(elsewhere, {0, 0, kShapeCube, kSizeSmall, nullptr});
    for (int i = 0; i < 3000; i++) {
        int blocks = drawer.Below(13);
        int quantifiers = blocks <= 3 ? 7 : blocks <= 6 ? 5 : 4;
        RandomSentence drawn =
            drawer.Draw({7, quantifiers, drawer.Below(quantifiers + 1), blocks > 0});
        World* place = drawer.DrawWorld(blocks, drawn.names);
        bool keep = drawer.Below(2) == 0;
        SCOPED_TRACE(drawn.text + (keep ? ", keeping witnesses" : "") + " in " +
                     std::to_string(blocks) + " blocks");
        FormulaNode* mine = TestParse(drawn.text.c_str());
        TestWitnessesScatter(drawer, mine, place, stranger);
        FormulaNode* searched = TreeCopy(mine);

        int value = WitnessSearchEvaluate(EvalContextDefault(), mine, place, keep);
        EvaluationBegin(EvalContextDefault(), nullptr, place);
        EvaluationSetKeepWitnesses(EvalContextDefault(), keep);
        EXPECT_EQ(value, Evaluate(EvalContextDefault(), searched));
        EvaluationSetKeepWitnesses(EvalContextDefault(), false);
        TestWitnessesExpectSame(mine, searched);
        TreeFree(mine);
        TreeFree(searched);
        WorldDestroy(place);
    }
    WorldDestroy(elsewhere);
}

// Ten nested universals over a body true everywhere: the search tries 12 to the power of
// ten bindings, each quantifier here at most one run per binding of its free variables.
// Every universal ends without a falsifier, so every witness is emptied.
TEST_F(WitnessSearchTest, DeepNestsEndWithTheSearchsWitnesses)
{
    for (int i = 0; i < 12; i++)
        Add({int8_t(i % 8), int8_t(i / 8 * 3), kShapeCube, kSizeSmall, nullptr});
    FormulaNode* tree =
        TestParse("@x @y @z @u @v @w @x @y @z @u ((x=y | x#y) & (z=u | z#u) & (v=w | v#w))");
    std::vector<Block**> witnesses;
    TestWitnessesOf(tree, &witnesses);
    ASSERT_EQ(witnesses.size(), 10u);
    for (Block** witness : witnesses)
        *witness = DynPtrArray<Block>{WorldBlocks(world)}.Get(3);
    EXPECT_EQ(WitnessSearchEvaluate(EvalContextDefault(), tree, world, false), 1);
    for (Block** witness : witnesses)
        EXPECT_EQ(*witness, nullptr);
    // Keeping witnesses where there are none: every universal searches, and finds none.
    EXPECT_EQ(WitnessSearchEvaluate(EvalContextDefault(), tree, world, true), 1);
    for (Block** witness : witnesses)
        EXPECT_EQ(*witness, nullptr);

    // A falsifier at the last block of the innermost run: each universal stops at the last
    // block, and the innermost run the search made last is the one for the last blocks.
    TreeFree(tree);
    tree = TestParse("@x @y @z @u @v @w @x @y @z @u (Cube(u) | x#u)");
    Block* last = DynPtrArray<Block>{WorldBlocks(world)}.Get(11);
    BlockSetShape(last, kShapeTet);
    witnesses.clear();
    TestWitnessesOf(tree, &witnesses);
    EXPECT_EQ(WitnessSearchEvaluate(EvalContextDefault(), tree, world, false), 0);
    ASSERT_EQ(witnesses.size(), 10u);
    Block* first = DynPtrArray<Block>{WorldBlocks(world)}.Get(0);
    // The outer six stop at once; inside them the inner x stops at the Tet, and the last
    // run of the inner u is the one for that x, stopping at the Tet too.
    const Block* expected[10] = {first, first, first, first, first,
                                 first, last,  first, first, last};
    for (size_t w = 0; w < witnesses.size(); w++)
        EXPECT_EQ(*witnesses[w], expected[w]) << "witness " << w;
    TreeFree(tree);
}

// Keeping witnesses, a run for the same bindings can go another way once a quantifier
// inside has found its witness. Here the unique existential finds none for v = b0 (two
// blocks lie right of it), then b2 for v = b1; from then on it is evaluated at b2 only,
// true for v = b0, so the second run of the universal over x for v = b0 finds b0 false.
TEST_F(WitnessSearchTest, KeepingWitnessesRunsAgainOnceAWitnessIsFoundInside)
{
    Add({0, 0, kShapeTet, kSizeSmall, nullptr});
    Add({1, 0, kShapeCube, kSizeSmall, nullptr});
    Add({2, 0, kShapeTet, kSizeSmall, nullptr});
    const char* text = "@w @v @x ((?!y LeftOf(v, y)) $ Cube(v))";
    FormulaNode* mine = TestParse(text);
    FormulaNode* searched = TestParse(text);
    EXPECT_EQ(WitnessSearchEvaluate(EvalContextDefault(), mine, world, true), 0);
    EvaluationBegin(EvalContextDefault(), nullptr, world);
    EvaluationSetKeepWitnesses(EvalContextDefault(), true);
    EXPECT_EQ(Evaluate(EvalContextDefault(), searched), 0);
    EvaluationSetKeepWitnesses(EvalContextDefault(), false);
    TestWitnessesExpectSame(mine, searched);
    TreeFree(mine);
    TreeFree(searched);
}

}  // namespace
