/*
 * Checks the generator's exact picks, their range, counts with nothing to pick, and restarting.
 * Tests of the algorithm use a local generator from GameRandomStart, which leaves the shared one
 * alone. The test that draws from the shared generator restarts it first, so the order of the
 * tests does not matter.
 */
#include "game/gamerandom.h"

#include <gtest/gtest.h>

namespace {

// The sequence is part of the program's behaviour: the same choices on every run and
// every platform. These are the first picks from the start state.
TEST(GameRandom, StartStateGivesTheSameSequenceEverywhere)
{
    struct Case {
        int count;
        int picks[8];
    };
    // The first step from state 1 leaves 15496 in the high sixteen bits; times 12 that is 185952,
    // which shifted right by 16 gives 2.
    const Case cases[] = {
        {12, {2, 4, 6, 8, 0, 4, 9, 6}},
        {2, {0, 0, 1, 1, 0, 0, 1, 1}},
        {3, {0, 1, 1, 2, 0, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        GameRandom random = GameRandomStart();
        for (int pick : c.picks)
            EXPECT_EQ(GameRandomPick(&random, c.count), pick);
    }
}

TEST(GameRandom, PicksStayInRangeAndReachEveryIndex)
{
    for (int count = 1; count <= 12; count++) {
        SCOPED_TRACE(count);
        GameRandom random = GameRandomStart();
        bool seen[12] = {};
        for (int i = 0; i < 200; i++) {
            int pick = GameRandomPick(&random, count);
            ASSERT_GE(pick, 0);
            ASSERT_LT(pick, count);
            seen[pick] = true;
        }
        for (int i = 0; i < count; i++)
            EXPECT_TRUE(seen[i]) << i;
    }
}

TEST(GameRandom, NothingToPickFromGivesZero)
{
    GameRandom random = GameRandomStart();
    EXPECT_EQ(GameRandomPick(&random, 0), 0);
    EXPECT_EQ(GameRandomPick(&random, -3), 0);
}

TEST(GameRandom, SharedGeneratorRestartsFromTheStartState)
{
    GameRandomRestart();
    int first[4];
    for (int& pick : first)
        pick = GameRandomPick(GameRandomShared(), 12);
    GameRandomRestart();
    GameRandom fresh = GameRandomStart();
    // Comparing with a fresh generator as well shows that the restart reaches the start state, not
    // merely some repeatable one.
    for (int pick : first) {
        EXPECT_EQ(GameRandomPick(GameRandomShared(), 12), pick);
        EXPECT_EQ(GameRandomPick(&fresh, 12), pick);
    }
}

}  // namespace
