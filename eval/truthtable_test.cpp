/*
 * Checks the bit-table evaluator against the block-by-block search, which serves as the reference.
 * Hand-made cases add blocks to the fixture's world, then pass a sentence to a helper that parses
 * it, evaluates it both ways and returns the tables' value to compare with a known answer. Other
 * tests alter the parsed tree first, to reach symbols or limits that plain text does not, or look
 * at the witnesses afterwards. The last two draw sentences and worlds from fixed seeds, so a
 * failure can be repeated. Both evaluators share the default context, and the search has to begin
 * anew for each tree and world.
 */
#include "eval/truthtable.h"

#include <gtest/gtest.h>

#include <string>

#include "eval/evalcontext.h"
#include "eval/evaluate.h"
#include "eval/randomsentence.h"
#include "eval/sentence.h"
#include "eval/testworld.h"

namespace {

// The reference: the evaluator the game plays with.
int SearchValue(FormulaNode* tree, World* world)
{
    EvaluationBegin(EvalContextDefault(), nullptr, world);
    return Evaluate(EvalContextDefault(), tree);
}

class TruthTableTest : public WorldFixture {
protected:
    // Both evaluators on text; the tables' value, after checking that the search agrees.
    int Decide(const char* text)
    {
        FormulaNode* tree = TestParse(text);
        // The tables go first because the search writes witnesses into the tree. A disagreement is
        // only recorded, so the tree is still freed; an ASSERT would not compile here, as it
        // returns without a value.
        int value = TruthTableEvaluate(EvalContextDefault(), tree, world);
        EXPECT_EQ(value, SearchValue(tree, world)) << text;
        TreeFree(tree);
        return value;
    }
};

TEST_F(TruthTableTest, QuantifiersOverNoBlocks)
{
    struct Case {
        const char* text;
        int expected;
    };
    // With no blocks the body is never tried: @ is an AND of nothing, so 1 even over FALSE; ? is
    // an OR of nothing, so 0 even over TRUE; ?! counts zero, which is not one.
    const Case cases[] = {
        {"@x Cube(x)", 1}, {"?x Cube(x)", 0},   {"?!x Cube(x)", 0},
        {"@x TRUE", 1},    {"?x TRUE", 0},      {"?!x TRUE", 0},
        {"@x FALSE", 1},   {"~?x @y x = y", 1}, {"@x ?y ?!z Between(x, y, z)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Decide(c.text), c.expected);
    }
}

TEST_F(TruthTableTest, QuantifierOverAnUnusedVariableCountsTheBlocks)
{
    // ?!x with a body that ignores x holds exactly when there is one block.
    Add({0, 0, kShapeCube, kSizeSmall, "a"});
    EXPECT_EQ(Decide("?!x Cube(a)"), 1);
    EXPECT_EQ(Decide("?!x ?!y TRUE"), 1);
    Add({2, 0, kShapeTet, kSizeSmall, nullptr});
    // The body is now true for both blocks, so the count is two and ?! fails, while ? and @ still
    // hold.
    EXPECT_EQ(Decide("?!x Cube(a)"), 0);
    EXPECT_EQ(Decide("?x Cube(a)"), 1);
    EXPECT_EQ(Decide("@x Cube(a)"), 1);
    // Here x = y leaves one x for each y, so the count is one again although Cube(a) ignores both
    // variables.
    EXPECT_EQ(Decide("@y ?!x (x = y & Cube(a))"), 1);
}

TEST_F(TruthTableTest, EveryConnectiveOverTwoVariables)
{
    // b0 small cube at (0, 0), b1 large tet at (3, 0), b2 medium dodec at (5, 4).
    Add({0, 0, kShapeCube, kSizeSmall, "a"});
    Add({3, 0, kShapeTet, kSizeLarge, "b"});
    Add({5, 4, kShapeDodec, kSizeMedium, nullptr});
    struct Case {
        const char* text;
        int expected;
    };
    // $ is "if", % is "if and only if" and # is "not equal". For the two ?!y cases: b0 is smaller
    // than two blocks, b2 than one and b1 than none, so the sentence fails for @x but b2 makes it
    // hold for ?x.
    const Case cases[] = {
        {"@x @y (Smaller(x, y) $ ~Larger(x, y))", 1},
        {"@x @y (LeftOf(x, y) % RightOf(y, x))", 1},
        {"?x ?y (FrontOf(x, y) & Tet(y))", 0},
        {"?x ?y (BackOf(x, y) & Tet(y) & ~Cube(x))", 1},
        {"@x (Cube(x) | Tet(x) | Dodec(x))", 1},
        {"?!x Large(x)", 1},
        {"?!x ~Large(x)", 0},
        {"@x ?!y (x # y & Smaller(x, y))", 0},
        {"?x ?!y (x # y & Smaller(x, y))", 1},
        {"@x ?y Larger(y, x)", 0},
        {"@x (Medium(x) $ ?y (LeftOf(y, x) & Smaller(y, x)))", 1},
        {"?x ?y ?z (x # y & y # z & x # z & ~Between(x, y, z))", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Decide(c.text), c.expected);
    }
}

TEST_F(TruthTableTest, RebindingHidesTheOuterVariable)
{
    Add({0, 0, kShapeCube, kSizeSmall, nullptr});
    Add({2, 0, kShapeTet, kSizeSmall, nullptr});
    struct Case {
        const char* text;
        int expected;
    };
    // A quantifier takes in only the formula right after it, so in the first case Cube(x) belongs
    // to the outer x: the inner x finds the tet, the outer one the cube. Were both under the inner
    // x, no block would fit and the value would be 0.
    const Case cases[] = {
        {"?x (?x Tet(x) & Cube(x))", 1},
        {"@x (@x Small(x) & Cube(x))", 0},
        {"@x ?y (Cube(x) $ ?x (x # y & Tet(x)))", 1},
        {"?!x ?x Tet(x)", 0},  // the inner x hides the outer: true for both blocks
        {"@u ?v @u (u = v | u # v)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Decide(c.text), c.expected);
    }
}

TEST_F(TruthTableTest, SixVariablesInOneBody)
{
    // Blocks on a diagonal, so Between holds for every block strictly inside a run.
    for (int8_t i = 0; i < 5; i++)
        Add({i, i, kShapeCube, kSizeSmall, nullptr});
    EXPECT_EQ(Decide("?u ?v ?w ?x ?y ?z (Between(u, v, w) & Between(x, y, z) & u # x)"), 1);
    // Between is symmetric in its last two arguments, the ends, so swapping them in both atoms
    // must keep the implication true for every binding.
    EXPECT_EQ(Decide("@u @v @w @x @y @z ((Between(u, v, w) & Between(x, y, z)) $ "
                     "(Between(u, w, v) & Between(x, z, y)))"),
              1);
    EXPECT_EQ(Decide("@u @v @w @x @y @z ((Adjoins(u, v) & Adjoins(w, x)) $ "
                     "(Adjoins(y, z) | ~Adjoins(y, z)))"),
              1);
    // One binding that refutes it, with blocks numbered along the diagonal: x = 0, y = 1, z = 2, v
    // = 0, w = 4. Block 1 lies between 0 and 2, so the left side holds; three blocks lie between 0
    // and 4, so ?!u fails, and 0 is not between 1 and 2.
    EXPECT_EQ(Decide("@z @y @x @w @v @u ((Between(v, u, w) | Between(y, x, z)) $ "
                     "(?!u Between(u, v, w) | Between(x, y, z)))"),
              0);
}

// Seventeen is one more than kTruthTableMaxBlocks, the smallest world the tables must refuse.
TEST_F(TruthTableTest, BeyondReachWithMoreBlocksThanARowHolds)
{
    // Seventeen small blocks side by side: legal, though no window makes so many.
    for (int i = 0; i < 17; i++)
        Add({int8_t(i % 8), int8_t(i / 8), kShapeCube, kSizeSmall, nullptr});
    FormulaNode* tree = TestParse("@x Cube(x)");
    EXPECT_EQ(TruthTableEvaluate(EvalContextDefault(), tree, world), -1);
    TreeFree(tree);

    // Verification still answers, through the search.
    Sentence* s = SentenceCreate();
    // Each x has itself as the y, so the sentence is true here and verification must say so
    // without the tables.
    SentenceSetText(s, "@x ?y (Cube(y) & x = y)");
    SentenceSetClaims(s, kStatusAllYes);
    int code = 0;
    StatusWord match = SentenceVerify(s, world, &code, nullptr);
    EXPECT_EQ(code, VerifyNothingToReport);
    EXPECT_EQ(StatusGet(match, StatusTrue), TruthYes);
    SentenceDestroy(s);
}

// The n-th node of the tree met in a walk of operands before the nodes after them whose
// symbol has code.
FormulaNode* NodeWithCode(FormulaNode* node, int code, int& n)
{
    for (; node; node = node->next) {
        // The count n is shared by the whole recursion and drops only on a match, since && skips
        // the decrement otherwise. With n = 1 the first match lowers it to 0 and the second is
        // returned, leaving n at -1.
        if (node->symbol->code == code && n-- == 0)
            return node;
        if (FormulaNode* inner = NodeWithCode(node->child, code, n))
            return inner;
    }
    return nullptr;
}

TEST_F(TruthTableTest, BeyondReachWithSevenFreeVariables)
{
    Add({0, 0, kShapeCube, kSizeSmall, nullptr});
    Add({2, 2, kShapeCube, kSizeSmall, nullptr});
    // The game's extra variable makes a seventh: ?1 binds it inside six other quantifiers.
    FormulaNode* tree =
        TestParse("@u @v @w @x @y @z ?u (Between(u, v, w) & Between(x, y, z) & Cube(u))");
    int n = 0;
    FormulaNode* inner = NodeWithCode(tree, CodeExists, n);
    ASSERT_NE(inner, nullptr);
    SymbolEntry* extra = SymbolLookup("1");
    // A quantifier's first child is its variable and the next its body. Once ? binds the extra
    // symbol, the u in Between refers to the outermost quantifier, so the body has seven free
    // variables, one over kTruthTableMaxFree.
    inner->child->symbol = extra;
    // The search above left n at -1, from which no match would ever count as the wanted one.
    n = 0;
    FormulaNode* cube = NodeWithCode(tree, CodeCube, n);
    ASSERT_NE(cube, nullptr);
    cube->child->symbol = extra;
    EXPECT_EQ(TruthTableEvaluate(EvalContextDefault(), tree, world), -1);
    TreeFree(tree);
}

TEST_F(TruthTableTest, NamesAndLabelsAreConstants)
{
    Block* labelled = Add({0, 0, kShapeTet, kSizeSmall, nullptr});
    labelled->label = 2;
    Add({2, 0, kShapeCube, kSizeLarge, "ab"});
    EXPECT_EQ(Decide("a = b & ?x (x # a & LeftOf(x, b))"), 1);
    // A temporary name, as the game writes them, denotes its labelled block.
    FormulaNode* tree = TestParse("@x (x = a | Tet(a))");
    int n = 0;
    FormulaNode* tet = NodeWithCode(tree, CodeTet, n);
    ASSERT_NE(tet, nullptr);
    // Only the a inside Tet changes, and now means the tet labelled 2. Left as a, it would mean
    // the cube, and the sentence would fail for x the tet.
    tet->child->symbol = SymbolTempName(2);
    EXPECT_EQ(TruthTableEvaluate(EvalContextDefault(), tree, world), 1);
    EXPECT_EQ(SearchValue(tree, world), 1);
    TreeFree(tree);
}

TEST_F(TruthTableTest, LeavesEveryWitnessAsItWas)
{
    Block* cube = Add({0, 0, kShapeCube, kSizeSmall, nullptr});
    Add({2, 0, kShapeTet, kSizeSmall, nullptr});
    FormulaNode* tree = TestParse("@x ?y (Cube(x) | Tet(y))");
    // The cube is a witness the search would not leave in either place: @x finds no counterexample
    // and ends with none, and the last run of ?y, for x the tet, stops at the tet. Any write would
    // therefore show.
    tree->quant->witness = cube;
    tree->child->next->quant->witness = cube;
    EXPECT_EQ(TruthTableEvaluate(EvalContextDefault(), tree, world), 1);
    EXPECT_EQ(tree->quant->witness, cube);
    EXPECT_EQ(tree->child->next->quant->witness, cube);
    TreeFree(tree);
}

TEST_F(TruthTableTest, VerificationLeavesEveryWitnessAsItWas)
{
    Block* cube = Add({0, 0, kShapeCube, kSizeSmall, "a"});
    Add({2, 0, kShapeTet, kSizeSmall, nullptr});
    Sentence* s = SentenceCreate();
    SentenceSetText(s, "@x ?y (Cube(x) | Tet(y))");
    SentenceSetClaims(s, kStatusAllYes);
    ASSERT_EQ(SentenceParse(s), TruthYes);
    // The witness can be set only once the sentence is parsed. The inner quantifier gets none, so
    // the check below also shows that verification adds none.
    s->tree->quant->witness = cube;
    int code = 0;
    StatusWord match = SentenceVerify(s, world, &code, nullptr);
    EXPECT_EQ(StatusGet(match, StatusTrue), TruthYes);
    EXPECT_EQ(s->tree->quant->witness, cube);
    EXPECT_EQ(s->tree->child->next->quant->witness, nullptr);
    SentenceDestroy(s);
}

// Random sentences over the whole language in random legal worlds: the tables and the
// search must agree on every one.
TEST_F(TruthTableTest, AgreesWithTheSearchOnRandomSentences)
{
    SentenceDrawer drawer(20261225);
    uint32_t constructs = 0;
    uint32_t predicates = 0;
    int deepest = 0;
    int emptyWorlds = 0;
    const int kSentences = 10000;
    for (int i = 0; i < kSentences; i++) {
        int blocks = drawer.Below(13);
        bool names = blocks > 0 && drawer.Below(4) != 0;
        // As many nested quantifiers as the search can try in a moment, up to eight.
        int quantifiers = 0;
        // The cost is the block count to the power of the depth. Twelve blocks allow four
        // quantifiers (20736 bindings), five allow six (15625), and three or fewer reach the limit
        // of eight.
        for (double cost = 1; quantifiers < 8 && cost * blocks <= 21000; quantifiers++)
            cost *= blocks;
        if (blocks <= 1)
            quantifiers = 8;
        RandomSentence drawn = drawer.Draw({8, quantifiers, drawer.Below(quantifiers + 1), names});
        World* place = drawer.DrawWorld(blocks, drawn.names);
        SCOPED_TRACE(drawn.text + " in a world of " + std::to_string(blocks) + " blocks");

        Sentence* s = SentenceCreate();
        SentenceSetText(s, drawn.text.c_str());
        // These two are ASSERTs because the tree is used right after, and both evaluators need a
        // well-formed sentence whose names the world has.
        ASSERT_EQ(SentenceCheck(s, nullptr), TruthYes);
        ASSERT_EQ(SentenceNamesCheck(s, nullptr, place), 1);
        int tables = TruthTableEvaluate(EvalContextDefault(), s->tree, place);
        EXPECT_EQ(tables, SearchValue(s->tree, place));

        constructs |= drawn.constructs;
        predicates |= drawn.predicates;
        deepest = std::max(deepest, quantifiers);
        emptyWorlds += blocks == 0;
        SentenceDestroy(s);
        WorldDestroy(place);
    }
    // Sets every bit up to and including DrewVacuous, as a flag of 8 would give 15. This relies on
    // it being the highest flag: a construct added above it has to take its place here.
    const uint32_t kEveryConstruct = (DrewVacuous << 1) - 1;
    EXPECT_EQ(constructs, kEveryConstruct) << "some construct never came up";
    // Fourteen bits in a row, 13 to 26, have to be set.
    EXPECT_EQ(predicates, ((1u << 14) - 1) << 13) << "some predicate never came up";
    EXPECT_EQ(deepest, 8);
    EXPECT_GT(emptyWorlds, 0);
}

// The verifier's answer is the search's, whichever sentence and world.
TEST_F(TruthTableTest, VerificationAnswersAsTheSearch)
{
    SentenceDrawer drawer(4116);
    for (int i = 0; i < 300; i++) {
        // At least one block, since the sentences drawn here may use names and a name needs a
        // block to bear it.
        int blocks = 1 + drawer.Below(12);
        // Fewer quantifiers in larger worlds keep the search short: at most 12 cubed, 1728
        // bindings, or 6 to the fifth, 7776.
        RandomSentence drawn = drawer.Draw({6, blocks > 6 ? 3 : 5, 2, true});
        World* place = drawer.DrawWorld(blocks, drawn.names);
        SCOPED_TRACE(drawn.text);
        Sentence* verified = SentenceCreate();
        SentenceSetText(verified, drawn.text.c_str());
        SentenceSetClaims(verified, kStatusAllYes);
        // Copied before verification, so that the searched sentence carries no result from it.
        Sentence* searched = SentenceCopy(verified);
        int code = 0;
        SentenceVerify(verified, place, &code, nullptr);
        EXPECT_EQ(code, VerifyNothingToReport);
        EXPECT_EQ(StatusGet(SentenceAnswers(verified), StatusTrue),
                  SentenceTruth(searched, place));
        SentenceDestroy(verified);
        SentenceDestroy(searched);
        WorldDestroy(place);
    }
}

}  // namespace
