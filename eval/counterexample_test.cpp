/*
 * Checks the counterexample search from outside: a test puts a pair of sentences into the fixture,
 * runs CounterexampleSearch on the default context and judges the record that comes back. Where
 * the returned world matters, its blocks are inspected directly, and one test also verifies both
 * sentences in it again. The pairs are chosen to steer the search into its one-block, two-block or
 * random phase. Records belong to the test that asked for them, the sentences to the fixture.
 */
#include "eval/counterexample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "eval/sentence.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

class CounterexampleTest : public ::testing::Test {
protected:
    void SetUp() override { SymbolTableInit(); }
    void TearDown() override
    {
        SentenceDestroy(key);
        SentenceDestroy(other);
    }

    // Both texts as well-formed sentences, ready for a search.
    void Sentences(const char* keyText, const char* otherText)
    {
        // Dropping the previous pair first lets one test call this repeatedly, as the table of
        // cases does.
        SentenceDestroy(key);
        SentenceDestroy(other);
        key = SentenceCreate();
        other = SentenceCreate();
        SentenceSetText(key, keyText);
        SentenceSetText(other, otherText);
        ASSERT_EQ(SentenceCheck(key, nullptr), TruthYes) << keyText;
        ASSERT_EQ(SentenceCheck(other, nullptr), TruthYes) << otherText;
    }

    Sentence* key = nullptr;
    Sentence* other = nullptr;
};

Block* BlockAt(const World* world, int index)
{
    // The block still belongs to the world, so it must not be used after the record holding that
    // world is destroyed.
    return DynPtrArray<Block>{WorldBlocks(world)}.Get(uint16_t(index));
}

// The world model's rules, checked from scratch rather than through its own functions.
void ExpectLegal(const World* world, const std::string& usedNames)
{
    int count = WorldBlockCount(world);
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 12);
    std::string borne;
    for (int i = 0; i < count; i++) {
        const Block* a = BlockAt(world, i);
        EXPECT_GE(a->col, 0);
        EXPECT_LE(a->col, 7);
        EXPECT_GE(a->row, 0);
        EXPECT_LE(a->row, 7);
        borne.append(a->names, a->nameCount);
        for (int k = i + 1; k < count; k++) {
            const Block* b = BlockAt(world, k);
            // The larger of the two offsets counts diagonal neighbours as beside each other: (2,
            // 2) and (3, 3) are 1 apart, (2, 2) and (3, 4) are 2 apart.
            int apart = std::max(std::abs(a->col - b->col), std::abs(a->row - b->row));
            EXPECT_GT(apart, 0) << "two blocks on one square";
            if (a->size == kSizeLarge || b->size == kSizeLarge) {
                EXPECT_GT(apart, 1) << "a block beside a Large one";
            }
        }
    }
    // A name on two blocks appears twice in borne, so its count is 2 and the check fails.
    for (char name : borne)
        EXPECT_EQ(std::count(borne.begin(), borne.end(), name), 1) << name;
    for (char name : usedNames)
        EXPECT_NE(borne.find(name), std::string::npos) << "name not borne: " << name;
}

TruthStatus TruthIn(Sentence* sentence, World* world)
{
    SentenceSetClaims(sentence, kStatusAllYes);
    // Clears the answer left by the search or by an earlier call, so that the value returned comes
    // from this world.
    SentenceSetTruth(sentence, TruthUnknown);
    int code = -1;
    char letters[kLetterBufferSize];
    SentenceVerify(sentence, world, &code, letters);
    EXPECT_EQ(code, VerifyNothingToReport);
    return StatusGet(SentenceAnswers(sentence), StatusTrue);
}

TEST_F(CounterexampleTest, FoundWorldsKeepTheRulesAndShowTheDifference)
{
    struct Case {
        const char* key;
        const char* other;
        const char* names;  // used by either sentence
    } cases[] = {
        {"@x (Cube(x) $ Large(x))", "@x (Large(x) $ Cube(x))", ""},
        {"?x ?y (Large(x) & Large(y) & x # y)", "?x Large(x)", ""},
        {"Cube(a) & Tet(b) & Dodec(c)", "Cube(a) & Tet(b) & Dodec(c) & Large(a)", "abc"},
        {"?x ?y ?z (Between(x, y, z) & Large(x))", "Cube(f) & ~Cube(f)", "f"},
        {"@x ?y (x # y & Adjoins(x, y))", "?x Cube(x)", ""},
        {"a = b", "a = c", "abc"},
    };
    // One block settles some pairs: a Large Tet separates the first. The last needs two, since a
    // single block bearing a, b and c makes both identities true. The third needs three blocks,
    // one for each shape, and so reaches the random phase.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "  against  " + c.other);
        Sentences(c.key, c.other);
        Counterexample* found = CounterexampleSearch(EvalContextDefault(), key, other, 5000, 3);
        ASSERT_EQ(found->verdict, CounterexampleFound);
        ASSERT_NE(found->world, nullptr);
        ExpectLegal(found->world, c.names);
        EXPECT_EQ(TruthIn(key, found->world), found->keyTruth);
        EXPECT_EQ(TruthIn(other, found->world), found->otherTruth);
        EXPECT_NE(found->keyTruth, found->otherTruth);
        CounterexampleDestroy(found);
    }
}

TEST_F(CounterexampleTest, EveryRandomWorldIsLegalAndCounted)
{
    // All six names must have blocks in every world; only legal worlds are counted, so each
    // random world adds exactly one. With six names the two-block worlds outrun the budget.
    Sentences("(a = b | c = d | e = f) | ~(a = b | c = d | e = f)", "Tet(b) | ~Tet(b)");
    // Both sentences are true in every world, so neither search can stop early. With 0 random
    // worlds only the systematic phases run.
    Counterexample* systematic = CounterexampleSearch(EvalContextDefault(), key, other, 0, 9);
    Counterexample* more = CounterexampleSearch(EvalContextDefault(), key, other, 3000, 9);
    EXPECT_EQ(systematic->verdict, CounterexampleNoneFound);
    EXPECT_EQ(systematic->world, nullptr);
    // 576 one-block worlds and the two-block budget.
    EXPECT_EQ(systematic->worldsTried, 576 + kCounterexampleTwoBlockBudget);
    EXPECT_EQ(more->worldsTried, systematic->worldsTried + 3000);
    CounterexampleDestroy(systematic);
    CounterexampleDestroy(more);
}

TEST_F(CounterexampleTest, OnlyLegalWorldsAreSearched)
{
    // False only in a world with a block beside a Large one, which the rules forbid.
    Sentences("@x @y (Large(x) $ ~Adjoins(x, y))", "?x Cube(x) | ~?x Cube(x)");
    // The second sentence is true everywhere, so only a world making the first false could end the
    // search early.
    Counterexample* found = CounterexampleSearch(EvalContextDefault(), key, other, 20000, 5);
    EXPECT_EQ(found->verdict, CounterexampleNoneFound);
    CounterexampleDestroy(found);
}

TEST_F(CounterexampleTest, TheSameSeedFindsTheSameWorld)
{
    // The second sentence is a contradiction and the first needs three blocks in line, so the
    // systematic phases fail and the seed decides the result.
    Sentences("?x ?y ?z (Between(x, y, z) & Cube(y))", "?x Tet(x) & ~?x Tet(x)");
    Counterexample* first = CounterexampleSearch(EvalContextDefault(), key, other, 20000, 42);
    Counterexample* second = CounterexampleSearch(EvalContextDefault(), key, other, 20000, 42);
    ASSERT_EQ(first->verdict, CounterexampleFound);
    ASSERT_EQ(second->verdict, CounterexampleFound);
    EXPECT_EQ(first->worldsTried, second->worldsTried);
    // Equal counts must hold before the loop, which uses the first world's count to index both.
    ASSERT_EQ(WorldBlockCount(first->world), WorldBlockCount(second->world));
    for (int i = 0; i < WorldBlockCount(first->world); i++) {
        const Block* a = BlockAt(first->world, i);
        const Block* b = BlockAt(second->world, i);
        EXPECT_EQ(a->shape, b->shape);
        EXPECT_EQ(a->size, b->size);
        EXPECT_EQ(a->col, b->col);
        EXPECT_EQ(a->row, b->row);
        EXPECT_EQ(std::string(a->names, a->nameCount), std::string(b->names, b->nameCount));
    }
    CounterexampleDestroy(first);
    CounterexampleDestroy(second);
}

TEST_F(CounterexampleTest, ShrinkingLeavesNoBlockNameOrSizeTooMany)
{
    // Three blocks in a line is the least that makes the key true; the names are not used.
    Sentences("?x ?y ?z Between(x, y, z)", "?x (Cube(x) & ~Cube(x))");
    Counterexample* found = CounterexampleSearch(EvalContextDefault(), key, other, 20000, 1);
    ASSERT_EQ(found->verdict, CounterexampleFound);
    EXPECT_EQ(WorldBlockCount(found->world), 3);
    for (int i = 0; i < WorldBlockCount(found->world); i++) {
        const Block* block = BlockAt(found->world, i);
        EXPECT_EQ(block->nameCount, 0);
        EXPECT_EQ(block->size, kSizeSmall);
        // A line of three packed into the corner, such as (0, 0), (1, 0), (2, 0), reaches no
        // further than 2 in either direction.
        EXPECT_LE(block->col, 2) << "the line moved into the corner";
        EXPECT_LE(block->row, 2) << "the line moved into the corner";
    }
    CounterexampleDestroy(found);
}

}  // namespace
