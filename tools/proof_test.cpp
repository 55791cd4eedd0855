#include "tools/proof.h"

#include <gtest/gtest.h>

#include <string>

#include "eval/counterexample.h"
#include "eval/evalcontext.h"
#include "eval/predicates.h"
#include "eval/randomsentence.h"
#include "eval/sentence.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

// A block on every square, shape and size drawn from the square and a turn, so that every
// pair of shapes and sizes meets every pair of squares somewhere.
struct Board {
    Block blocks[kBoardSquares];

    void Dress(int turn)
    {
        for (int a = 0; a < kBoardSquares; a++) {
            Square square = SquareFromNumber(a);
            int kind = (a * 7 + turn * 5) % 9;
            blocks[a] = {int16_t(1 + kind % 3),
                         int16_t(1 + kind / 3),
                         square.col,
                         square.row,
                         0,
                         {},
                         kNoLabel,
                         nullptr};
        }
    }
};

TEST(ProofTest, EveryPredicateIsEncodedAsTheEvaluatorDecidesIt)
{
    Board board;
    for (int turn = 0; turn < 9; turn++) {
        board.Dress(turn);
        for (int code = CodeCube; code < CodeBetween; code++) {
            for (int a = 0; a < kBoardSquares; a++) {
                for (int b = 0; b < kBoardSquares; b++) {
                    const Block* terms[3] = {&board.blocks[a], &board.blocks[b], nullptr};
                    ASSERT_EQ(ProofAtomHolds(code, terms), PredicateTest(code, terms) != 0)
                        << "code " << code << " squares " << a << " " << b << " turn " << turn;
                }
            }
        }
    }
}

TEST(ProofTest, BetweenIsEncodedAsTheEvaluatorDecidesItOnEveryTripleOfSquares)
{
    Board board;
    board.Dress(0);
    int holds = 0;
    for (int a = 0; a < kBoardSquares; a++) {
        for (int b = 0; b < kBoardSquares; b++) {
            for (int c = 0; c < kBoardSquares; c++) {
                const Block* terms[3] = {&board.blocks[a], &board.blocks[b], &board.blocks[c]};
                bool expected = Between(terms[0], terms[1], terms[2]) != 0;
                ASSERT_EQ(ProofAtomHolds(CodeBetween, terms), expected)
                    << "squares " << a << " " << b << " " << c;
                holds += expected;
            }
        }
    }
    EXPECT_GT(holds, 0);
}

class ProofPairTest : public ::testing::Test {
protected:
    void SetUp() override { SymbolTableInit(); }
    void TearDown() override
    {
        SentenceDestroy(key);
        SentenceDestroy(student);
    }

    void Pair(const std::string& keyText, const std::string& studentText)
    {
        SentenceDestroy(key);
        SentenceDestroy(student);
        key = SentenceCreate();
        student = SentenceCreate();
        SentenceSetText(key, keyText.c_str());
        SentenceSetText(student, studentText.c_str());
        ASSERT_EQ(SentenceCheck(key, nullptr), TruthYes) << keyText;
        ASSERT_EQ(SentenceCheck(student, nullptr), TruthYes) << studentText;
    }

    // The solver's world, checked as the compare mode checks it: legal, and the two apart.
    void ExpectTellsApart(World* world)
    {
        ASSERT_NE(world, nullptr);
        Counterexample* found =
            CounterexampleFromWorld(EvalContextDefault(), key, student, world, 0);
        EXPECT_NE(found, nullptr) << "the evaluator does not tell the two apart there";
        CounterexampleDestroy(found);
        WorldDestroy(world);
    }

    Sentence* key = nullptr;
    Sentence* student = nullptr;
};

struct ProofCase {
    const char* key;
    const char* student;
};

// Equivalent only in the worlds there are: the board, the Large-block rule, the geometry of
// Between, and the predicates' relations to each other.
const ProofCase kSameInEveryLegalWorld[] = {
    {"Larger(a, b)", "Smaller(b, a)"},
    {"LeftOf(a, b)", "RightOf(b, a)"},
    {"Adjoins(a, b)", "Adjoins(b, a)"},
    {"Between(a, b, c)", "Between(a, c, b)"},
    {"Between(a, b, c)", "Between(a, b, c) & ~Adjoins(b, c)"},  // neighbours have no between
    {"Between(a, b, c)", "Between(a, b, c) & a # b & a # c"},
    {"@x @y (Large(x) $ ~Adjoins(x, y))", "TRUE"},  // nothing stands beside a Large block
    {"Large(a) & Large(b) & a # b", "Large(a) & Large(b) & ~Adjoins(a, b) & a # b"},
    {"~Small(a)", "Medium(a) | Large(a)"},
    {"Cube(a) | Tet(a) | Dodec(a)", "TRUE"},
    {"@x ?y (LeftOf(x, y) | RightOf(x, y) | FrontOf(x, y) | BackOf(x, y) | x = y)", "TRUE"},
    {"?x ?y ?z (Between(x, y, z) & Dodec(x))", "?x ?y ?z (Between(x, z, y) & Dodec(x))"},
    {"@x @y ((Cube(x) & Tet(y)) $ LeftOf(x, y))", "@x @y ((Cube(x) & Tet(y)) $ RightOf(y, x))"},
    {"?!x Tet(x)", "?x (Tet(x) & @y (Tet(y) $ x = y))"},
    {"~@x Cube(x)", "?x ~Cube(x)"},
    // Each order of columns, rows and sizes has a last block of every kind there is: the
    // rightmost cube is right of every dodec that has a cube to its right.
    {"@x (Dodec(x) $ ?y (Cube(y) & LeftOf(x, y)))", "?y @x (Dodec(x) $ (Cube(y) & LeftOf(x, y)))"},
    {"@x (Dodec(x) $ ?y (Cube(y) & RightOf(x, y)))",
     "?y @x (Dodec(x) $ (Cube(y) & RightOf(x, y)))"},
    {"@x (Dodec(x) $ ?y (Cube(y) & FrontOf(x, y)))",
     "?y @x (Dodec(x) $ (Cube(y) & FrontOf(x, y)))"},
    {"@x (Tet(x) $ ?y (Cube(y) & BackOf(x, y)))", "?y @x (Tet(x) $ (Cube(y) & BackOf(x, y)))"},
    {"@x (Dodec(x) $ ?y (Cube(y) & Larger(y, x)))", "?y @x (Dodec(x) $ (Cube(y) & Larger(y, x)))"},
    {"@x (Tet(x) $ ?y (Cube(y) & Smaller(y, x)))", "?y @x (Tet(x) $ (Cube(y) & Larger(x, y)))"},
    {"@x (Dodec(x) $ ?y (Cube(y) & LeftOf(x, y)))",
     "?y @x (Dodec(x) $ (Cube(y) & RightOf(y, x)))"},
    {"~?x (Dodec(x) & @y (Cube(y) $ ~BackOf(y, x)))",
     "?y @x (Dodec(x) $ (Cube(y) & FrontOf(x, y)))"},
    // Last blocks of two orders: the rightmost cube and the backmost.
    {"@x (Dodec(x) $ ?y (Cube(y) & LeftOf(x, y))) & "
     "@x (Dodec(x) $ ?y (Cube(y) & FrontOf(x, y)))",
     "?y @x (Dodec(x) $ (Cube(y) & LeftOf(x, y))) & "
     "?y @x (Dodec(x) $ (Cube(y) & FrontOf(x, y)))"},
    // The backmost large block, or the largest block.
    {"@x (Small(x) $ ?y (Large(y) & BackOf(y, x))) | ?x @y (Tet(y) $ Smaller(y, x))",
     "(~?x Small(x) | ?y (Large(y) & @x (Small(x) $ BackOf(y, x)))) | "
     "@y ?x (Tet(y) $ Larger(x, y))"},
    {"@x ?y LeftOf(x, y) | @x ?y FrontOf(y, x) | @x ?y Smaller(x, y)", "FALSE"},
    {"@x ?y ?z (LeftOf(x, y) & BackOf(z, x))", "FALSE"},
};

TEST_F(ProofPairTest, PairsThatAgreeOnlyInTheseWorldsAreProvedTheSame)
{
    for (const ProofCase& c : kSameInEveryLegalWorld) {
        SCOPED_TRACE(std::string(c.key) + "  against  " + c.student);
        Pair(c.key, c.student);
        ProofResult proof = ProofDecide(key, student, kProofDefaultBudget);
        EXPECT_EQ(proof.verdict, ProofSame) << proof.reason;
        WorldDestroy(proof.world);
    }
}

TEST_F(ProofPairTest, PairsThatDifferGetALegalWorldThatShowsIt)
{
    const std::string row =
        "~FrontOf(u, v) & ~BackOf(u, v) & ~FrontOf(v, w) & ~BackOf(v, w) & "
        "~FrontOf(w, x) & ~BackOf(w, x) & ~FrontOf(x, y) & ~BackOf(x, y) & "
        "~FrontOf(y, z) & ~BackOf(y, z)";
    const std::string sixCubes =
        "~?u ?v ?w ?x ?y ?z (Cube(u) & Cube(v) & Cube(w) & Cube(x) & "
        "Cube(y) & Cube(z) & LeftOf(u, v) & LeftOf(v, w) & LeftOf(w, x) "
        "& LeftOf(x, y) & LeftOf(y, z) & " +
        row + ")";
    const std::pair<std::string, std::string> cases[] = {
        {sixCubes, "@x (x = x)"},  // six small cubes in one row
        {"?x ?y ?z (Between(x, y, z) & Cube(x) & Cube(y) & Cube(z))", "FALSE"},
        {"LeftOf(a, b)", "RightOf(a, b)"},
        // Near the pairs of the last blocks that agree: the other way along the order, or a
        // block of any shape on one side.
        {"@x (Dodec(x) $ ?y (Cube(y) & LeftOf(x, y)))",
         "?y @x (Dodec(x) $ (Cube(y) & RightOf(x, y)))"},
        {"@x (Dodec(x) $ ?y (Cube(y) & LeftOf(x, y)))", "?y @x (Dodec(x) $ LeftOf(x, y))"},
        {"@x (Dodec(x) $ ?y (Cube(y) & FrontOf(x, y)))",
         "?y @x (Dodec(x) $ (Cube(y) & BackOf(x, y)))"},
        {"@x (Dodec(x) $ ?y (Cube(y) & Larger(y, x)))",
         "?y @x (Dodec(x) $ (Cube(y) & Smaller(y, x)))"},
        {"@x (Dodec(x) $ ?y (Cube(y) & LeftOf(x, y) & FrontOf(x, y)))",
         "?y @x (Dodec(x) $ (Cube(y) & LeftOf(x, y) & FrontOf(x, y)))"},
        {"@x (Dodec(x) $ ?y (Cube(y) & LeftOf(x, y))) & "
         "@x (Dodec(x) $ ?y (Cube(y) & FrontOf(x, y)))",
         "?y @x (Dodec(x) $ (Cube(y) & LeftOf(x, y) & FrontOf(x, y)))"},
    };
    for (const auto& [keyText, studentText] : cases) {
        SCOPED_TRACE(keyText + "  against  " + studentText);
        Pair(keyText, studentText);
        ProofResult proof = ProofDecide(key, student, kProofDefaultBudget);
        EXPECT_EQ(proof.verdict, ProofDiffers) << proof.reason;
        ExpectTellsApart(proof.world);
    }
}

TEST_F(ProofPairTest, TooLargeToGroundIsSaidSo)
{
    // Every instance of a six-variable body in both directions, on a budget of little.
    Pair("@u @v @w @x @y @z (LeftOf(u, v) | LeftOf(w, x) | LeftOf(y, z) | u = z)",
         "@u @v @w @x @y @z (RightOf(v, u) | LeftOf(w, x) | LeftOf(y, z) | z = u)");
    ProofResult proof = ProofDecide(key, student, 100000);
    EXPECT_EQ(proof.verdict, ProofNotProved);
    EXPECT_EQ(proof.reason.rfind("too large to ground", 0), 0u) << proof.reason;
}

// Wherever the search finds a difference, the solver finds one too, and its world shows it.
TEST_F(ProofPairTest, TheSolverFindsADifferenceWhereverTheSearchDoes)
{
    SentenceDrawer drawer(9031);
    int differing = 0;
    for (int i = 0; i < 40; i++) {
        RandomSentence first = drawer.Draw({4, 2, 0, true});
        RandomSentence second = drawer.Draw({4, 2, 0, true});
        SCOPED_TRACE(first.text + "  against  " + second.text);
        Pair(first.text, second.text);
        Counterexample* searched =
            CounterexampleSearch(EvalContextDefault(), key, student, 2000, 1);
        ProofResult proof = ProofDecide(key, student, kProofDefaultBudget);
        if (searched->verdict == CounterexampleFound) {
            differing++;
            EXPECT_EQ(proof.verdict, ProofDiffers) << proof.reason;
        }
        if (proof.verdict == ProofDiffers)
            ExpectTellsApart(proof.world);
        CounterexampleDestroy(searched);
    }
    EXPECT_GT(differing, 15);
}

}  // namespace
