#include "eval/truthchoice.h"

#include <gtest/gtest.h>

#include <string>

#include "eval/evalcontext.h"
#include "eval/evaluate.h"
#include "eval/randomsentence.h"
#include "eval/testwitnesses.h"
#include "eval/testworld.h"
#include "eval/truthtable.h"

namespace {

class TruthChoiceTest : public WorldFixture {};

// Random sentences with witnesses left from before: the chosen engine and the search within
// any budget give the tables' value or nothing, and leave every witness as it was.
TEST_F(TruthChoiceTest, GivesTheTablesValueAndLeavesWitnessesAlone)
{
    SentenceDrawer drawer(1414);
    World* elsewhere = WorldCreate();
    Block* stranger = TestWorldAdd(elsewhere, {0, 0, kShapeCube, kSizeSmall, nullptr});
    int cut = 0;
    for (int i = 0; i < 2000; i++) {
        int blocks = drawer.Below(13);
        RandomSentence drawn = drawer.Draw({6, 4, drawer.Below(5), blocks > 0});
        World* place = drawer.DrawWorld(blocks, drawn.names);
        SCOPED_TRACE(drawn.text + " in " + std::to_string(blocks) + " blocks");
        FormulaNode* tree = TestParse(drawn.text.c_str());
        TestWitnessesScatter(drawer, tree, place, stranger);
        FormulaNode* before = TreeCopy(tree);
        int tables = TruthTableEvaluate(EvalContextDefault(), tree, place);
        EXPECT_EQ(TruthByCheaperEngine(EvalContextDefault(), tree, place), tables);
        long budget = long(drawer.Below(64));
        int within = EvaluateWithin(EvalContextDefault(), tree, place, budget);
        if (within < 0)
            cut++;
        else
            EXPECT_EQ(within, tables) << "within " << budget;
        TestWitnessesExpectSame(tree, before);
        TreeFree(tree);
        TreeFree(before);
        WorldDestroy(place);
    }
    EXPECT_GT(cut, 0) << "some budgets should run out";
    WorldDestroy(elsewhere);
}

// The tables' cost of a deep sentence whose search stops at once: the search answers.
TEST_F(TruthChoiceTest, TheSearchAnswersWhereItStopsEarly)
{
    for (int i = 0; i < 12; i++)
        Add({int8_t(i % 8), int8_t(i / 8 * 3), kShapeCube, kSizeSmall, nullptr});
    std::string body = "?!u (w=z & y=x & u=v)";
    std::string text = "@u@v@w@x@y@z(" + body;
    while (text.size() + body.size() + 2 <= 1023)
        text += "&" + body;
    FormulaNode* tree = TestParse((text + ")").c_str());
    long rows = TruthTableRows(EvalContextDefault(), tree, world);
    ASSERT_GT(rows, 0);
    EXPECT_EQ(EvaluateWithin(EvalContextDefault(), tree, world, 1000), 0);
    EXPECT_LT(1000, rows / kTruthRowsPerSearchStep);
    EXPECT_EQ(TruthByCheaperEngine(EvalContextDefault(), tree, world), 0);
    TreeFree(tree);
}

}  // namespace
