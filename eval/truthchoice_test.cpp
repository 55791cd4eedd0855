#include "eval/truthchoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/evalcontext.h"
#include "eval/evaluate.h"
#include "eval/randomsentence.h"
#include "eval/testwitnesses.h"
#include "eval/testworld.h"
#include "eval/truthtable.h"

namespace {

class TruthChoiceTest : public WorldFixture {
protected:
    // Twelve blocks, the last one named a.
    void AddTwelve()
    {
        for (int i = 0; i < 12; i++)
            Add({int8_t(i % 8), int8_t(i / 8 * 3), kShapeCube, kSizeSmall,
                 i == 11 ? "a" : nullptr});
    }
};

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

// Which engine answers: the search where it stops early or its course is short, the tables
// where the search would try every binding of six variables; the value is the same.
TEST_F(TruthChoiceTest, TheSearchAnswersWhereItIsShortAndTheTablesElsewhere)
{
    AddTwelve();
    std::string body = "?!u (w=z & y=x & u=v)";
    std::string conjuncts = "@u@v@w@x@y@z(" + body;
    while (conjuncts.size() + body.size() + 2 <= 1023)
        conjuncts += "&" + body;
    struct Case {
        std::string text;
        TruthChosen chosen;
    } cases[] = {
        // False at the first binding of all six.
        {conjuncts + ")", TruthChoseSearch},
        // Alternating quantifiers, each existential stopping at the first block.
        {"@u ?v @w ?x @y ?z (Between(u, v, w) | Between(x, y, z) | (Cube(v) & Cube(x) & Cube(z)))",
         TruthChoseSearch},
        // Here they stop half way on average: the search would cost several times the tables.
        {"@u ?v @w ?x @y ?z (Adjoins(u, v) | u = v | w = x | y = z)", TruthChoseTables},
        // True: the search would try all 12^6 bindings.
        {"@u @v @w @x @y @z (u = v | u # v | w = x | y = z)", TruthChoseTables},
        // False only where all six are a, the last block.
        {"@u @v @w @x @y @z ~(u = a & v = a & w = a & x = a & y = a & z = a)", TruthChoseTables},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FormulaNode* tree = TestParse(c.text.c_str());
        TruthChosen chosen = TruthChoseNeither;
        int value = TruthByCheaperEngine(EvalContextDefault(), tree, world, &chosen);
        EXPECT_EQ(value, TruthTableEvaluate(EvalContextDefault(), tree, world));
        EXPECT_EQ(chosen, c.chosen);
        TreeFree(tree);
    }
}

// Beyond the tables' reach, a search that does not answer at once leaves the answer to the
// caller, and one that does answers.
TEST_F(TruthChoiceTest, BeyondTheTablesOnlyAShortSearchAnswers)
{
    for (int i = 0; i < 17; i++)
        Add({int8_t(i % 8), int8_t(i / 8), kShapeCube, kSizeSmall, nullptr});
    TruthChosen chosen = TruthChoseSearch;
    FormulaNode* longSearch = TestParse("@u @v @w @x (u = v | u # v)");
    EXPECT_EQ(TruthByCheaperEngine(EvalContextDefault(), longSearch, world, &chosen), -1);
    EXPECT_EQ(chosen, TruthChoseNeither);
    FormulaNode* shortSearch = TestParse("?u Cube(u)");
    EXPECT_EQ(TruthByCheaperEngine(EvalContextDefault(), shortSearch, world, &chosen), 1);
    EXPECT_EQ(chosen, TruthChoseSearch);
    TreeFree(longSearch);
    TreeFree(shortSearch);
}

struct CourseLog {
    std::vector<SearchCourse> courses;
    long stopAt;  // no more steps than these
};

bool CourseLogGoesOn(void* data, const SearchCourse& course)
{
    auto& log = *static_cast<CourseLog*>(data);
    log.courses.push_back(course);
    return course.spent < log.stopAt;
}

// Through a search that tries every binding, the share done follows the steps spent, and the
// search gives up when asked to.
TEST_F(TruthChoiceTest, TheSearchsCourseFollowsItsSteps)
{
    AddTwelve();
    FormulaNode* tree = TestParse("@u @v @w @x @y (u = v | u # v | Cube(x) | y = y)");
    long total = 1;
    while (EvaluateWithin(EvalContextDefault(), tree, world, total) < 0)
        total *= 2;
    for (long low = total / 2; low + 1 < total;) {
        long middle = (low + total) / 2;
        (EvaluateWithin(EvalContextDefault(), tree, world, middle) < 0 ? low : total) = middle;
    }
    CourseLog log = {{}, total};
    EXPECT_EQ(EvaluateWhile(EvalContextDefault(), tree, world, CourseLogGoesOn, &log), 1);
    ASSERT_GT(log.courses.size(), 10u);
    for (size_t i = 0; i < log.courses.size(); i++) {
        const SearchCourse& course = log.courses[i];
        SCOPED_TRACE("question " + std::to_string(i));
        // Asked once the budget has run out, which a grid's steps may overrun a little.
        EXPECT_GE(course.spent, kSearchCourseSteps * long(i + 1));
        EXPECT_LT(course.spent, kSearchCourseSteps * long(i + 1) + 16);
        EXPECT_GE(course.done, i > 0 ? log.courses[i - 1].done : 0.0);
        EXPECT_LT(course.done, 1.0);
        EXPECT_NEAR(course.done, double(course.spent) / double(total), 0.02);
    }
    log = {{}, total / 2};
    EXPECT_EQ(EvaluateWhile(EvalContextDefault(), tree, world, CourseLogGoesOn, &log), -1);
    EXPECT_NEAR(double(log.courses.back().spent), double(total / 2), kSearchCourseSteps);
    TreeFree(tree);
}

}  // namespace
