/*
 * Checks the placement rules and the searches built on them against small hand-made boards. Most
 * cases come from tables: each builds a fresh world, puts blocks on it by direct adding, makes one
 * call and compares the resulting square, names or block count. Blocks that reach a world are left
 * to WorldDestroy, while one that was never placed is destroyed by the test itself. Because direct
 * adding does not apply the spacing rules, boards that break them can be set up on purpose.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "world/world.h"

namespace {

// Plain int coordinates, so loops and case tables can build squares without casts; Sq narrows them
// for the calls under test.
struct At {
    int col;
    int row;
};

// Labels a failing case in the trace with its square, such as (3,4).
std::string Text(At at)
{
    return "(" + std::to_string(at.col) + "," + std::to_string(at.row) + ")";
}

Square Sq(At at) { return Square{int8_t(at.col), int8_t(at.row)}; }

// Puts blocks straight onto the grid: placement rules are what these tests look at, so the
// worlds are built without them.
Block* Put(World* world, At at, int16_t size = kSizeSmall, const char* names = "")
{
    // Everything is set while the block is still loose; the square in particular must be known
    // before the block is added.
    Block* block = BlockCreate();
    BlockSetShape(block, kShapeTet);
    BlockSetSize(block, size);
    BlockSetNames(block, names);
    BlockSetPosition(block, Sq(at));
    WorldAddBlock(world, block);
    // Adding onto a taken square is refused, so a mistake in a test's board shows up here, with
    // the square named, rather than as a puzzling result later.
    EXPECT_EQ(block->world, world) << Text(at);
    return block;
}

// A loose block whose position is only a wish, the starting point for WorldPlaceNear. It stays the
// test's to destroy unless a world takes it.
Block* Unplaced(At wish, int16_t size, const char* names = "")
{
    Block* block = BlockCreate();
    BlockSetShape(block, kShapeDodec);
    BlockSetSize(block, size);
    BlockSetNames(block, names);
    BlockSetPosition(block, Sq(wish));
    return block;
}

// Nine Large blocks whose surroundings cover the whole board.
void FillWithLarge(World* world)
{
    // Centres three apart do not touch each other's surroundings, so this board obeys the rules.
    // Centre 1 closes 0 to 2, centre 4 closes 3 to 5 and centre 7 closes 6 and 7, in columns and
    // rows alike.
    for (int row : {1, 4, 7}) {
        for (int col : {1, 4, 7}) {
            Put(world, At{col, row}, kSizeLarge);
        }
    }
}

// Both ends are included.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Kept outside the tests so that a lambda without captures can count in it; a test using it sets
// it to zero first.
int changeCalls = 0;

}  // namespace

// A single Medium block at (3, 3) is enough to tell apart the three reasons for false: wrong size,
// the square itself, and a distance of two.
TEST(WorldHasNeighbour, LooksAtTheEightSquaresAround)
{
    World* world = WorldCreate();
    Put(world, At{3, 3}, kSizeMedium);
    struct Case {
        At square;
        int16_t filter;
        bool expected;
    };
    const Case cases[] = {
        {{2, 2}, 0, true},  // diagonal
        {{4, 3}, 0, true},           {{3, 4}, kSizeMedium, true},
        {{3, 4}, kSizeLarge, false},  // the neighbour is not of the filtered size
        {{3, 3}, 0, false},           // the square itself does not count
        {{5, 3}, 0, false},           // two columns away
        {{3, 1}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.square) + " filter " + std::to_string(c.filter));
        EXPECT_EQ(WorldHasNeighbour(world, Sq(c.square), c.filter), c.expected);
    }
    WorldDestroy(world);
}

// Blocks in opposite corners make the search run over the edge on both sides. It has to treat
// those squares as empty, and it also has to work when the middle square is itself outside.
TEST(WorldHasNeighbour, TheBoardEdgeHoldsNothing)
{
    World* world = WorldCreate();
    Put(world, At{0, 0});
    Put(world, At{7, 7});
    EXPECT_TRUE(WorldHasNeighbour(world, Square{1, 1}, 0));
    EXPECT_TRUE(WorldHasNeighbour(world, Square{-1, -1}, 0));  // a corner's outside neighbour
    EXPECT_FALSE(WorldHasNeighbour(world, Square{0, 0}, 0));
    EXPECT_FALSE(WorldHasNeighbour(world, Square{7, 7}, 0));
    WorldDestroy(world);
}

// Both blocks are Small, so the answer depends on distance alone: a neighbour one step away,
// diagonals included, limits the block to Medium, while one two steps away does not.
TEST(WorldMaxSize, MediumBesideAnyBlock)
{
    struct Case {
        At other;
        int16_t expected;
    };
    const Case cases[] = {
        {{4, 4}, kSizeMedium},  // diagonal
        {{2, 3}, kSizeMedium}, {{3, 2}, kSizeMedium}, {{5, 3}, kSizeLarge}, {{1, 1}, kSizeLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.other));
        World* world = WorldCreate();
        Block* block = Put(world, At{3, 3});
        Put(world, c.other);
        EXPECT_EQ(WorldMaxSize(world, block), c.expected);
        WorldDestroy(world);
    }
    // In a corner five of the eight surrounding squares are off the board, and they do not hold
    // the block back from Large.
    World* alone = WorldCreate();
    EXPECT_EQ(WorldMaxSize(alone, Put(alone, At{0, 0})), kSizeLarge);
    WorldDestroy(alone);
}

// Goes over the full board for each size, since the Large block's surroundings are closed to Small
// blocks as well as to Large ones.
TEST(WorldCanPlace, NothingAroundALargeBlock)
{
    World* world = WorldCreate();
    Put(world, At{3, 3}, kSizeLarge);
    for (int16_t size : {kSizeSmall, kSizeMedium, kSizeLarge}) {
        for (int col = 0; col < 8; ++col) {
            for (int row = 0; row < 8; ++row) {
                SCOPED_TRACE(Text(At{col, row}) + " size " + std::to_string(size));
                // The closed area is the 3 by 3 patch around (3, 3), with the taken square in its
                // middle.
                bool nearLarge = InRange(col, 2, 4) && InRange(row, 2, 4);
                EXPECT_EQ(WorldCanPlace(world, size, Sq(At{col, row})), !nearLarge);
            }
        }
    }
    WorldDestroy(world);
}

// Moves one Small block through the nine squares centred on (5, 5). Each position must stop a
// Large block there.
TEST(WorldCanPlace, LargeNeedsAllEightSquaresEmpty)
{
    for (int col = 4; col <= 6; ++col) {
        for (int row = 4; row <= 6; ++row) {
            SCOPED_TRACE(Text(At{col, row}));
            World* world = WorldCreate();
            Put(world, At{col, row});
            EXPECT_FALSE(WorldCanPlace(world, kSizeLarge, Square{5, 5}));
            // A Medium block does not mind a Small neighbour, so it is refused only in the one
            // round where the target square itself is taken.
            bool onTarget = col == 5 && row == 5;
            EXPECT_EQ(WorldCanPlace(world, kSizeMedium, Square{5, 5}), !onTarget);
            WorldDestroy(world);
        }
    }
    World* empty = WorldCreate();
    EXPECT_TRUE(WorldCanPlace(empty, kSizeLarge, Square{5, 5}));
    WorldDestroy(empty);
}

// The five squares step just past the low and high limits of each coordinate, and past both low
// limits at once.
TEST(WorldCanPlace, OnlyOnTheBoard)
{
    World* world = WorldCreate();
    const At cases[] = {{-1, 0}, {0, -1}, {8, 0}, {0, 8}, {-1, -1}};
    for (At at : cases) {
        SCOPED_TRACE(Text(at));
        EXPECT_FALSE(WorldCanPlace(world, kSizeSmall, Sq(at)));
    }
    EXPECT_TRUE(WorldCanPlace(world, kSizeSmall, Square{7, 7}));
    // A Large block fits in a corner because the missing squares around it count as empty.
    EXPECT_TRUE(WorldCanPlace(world, kSizeLarge, Square{0, 0}));
    WorldDestroy(world);
}

// Each row takes away the squares the search would have accepted earlier, so the next one in order
// has to be chosen. With (0, 0) wished and taken, ring 1 tries its low edge and left edge, all off
// the board, then (1, -1) on the right edge, and settles on (1, 0).
TEST(WorldPlaceNear, FindsTheFirstAllowedSquareInRingOrder)
{
    struct Case {
        const char* why;
        At wish;
        int16_t size;
        std::vector<At> taken;  // Small blocks already there
        At expected;
    };
    const Case cases[] = {
        {"wished square free", {3, 3}, kSizeSmall, {}, {3, 3}},
        {"first of ring 1 is its low left corner", {3, 3}, kSizeSmall, {{3, 3}}, {2, 2}},
        {"then along the front edge", {3, 3}, kSizeSmall, {{3, 3}, {2, 2}}, {3, 2}},
        {"then up the left edge", {3, 3}, kSizeSmall, {{3, 3}, {2, 2}, {3, 2}, {4, 2}}, {2, 3}},
        {"then up the right edge",
         {3, 3},
         kSizeSmall,
         {{3, 3}, {2, 2}, {3, 2}, {4, 2}, {2, 3}, {2, 4}},
         {4, 3}},
        {"then along the back edge",
         {3, 3},
         kSizeSmall,
         {{3, 3}, {2, 2}, {3, 2}, {4, 2}, {2, 3}, {2, 4}, {4, 3}, {4, 4}},
         {3, 4}},
        {"ring 2 once ring 1 is full",
         {3, 3},
         kSizeSmall,
         {{3, 3}, {2, 2}, {3, 2}, {4, 2}, {2, 3}, {2, 4}, {4, 3}, {4, 4}, {3, 4}},
         {1, 1}},
        {"candidates off the board are passed over", {0, 0}, kSizeSmall, {{0, 0}}, {1, 0}},
        {"a Large block keeps clear of every block", {3, 3}, kSizeLarge, {{3, 3}}, {1, 1}},
        {"an unplaced block goes to the nearest board square", {-1, -1}, kSizeSmall, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        World* world = WorldCreate();
        for (At at : c.taken) {
            Put(world, at);
        }
        // Created after the taken squares are filled, and loose, so its wish may coincide with a
        // taken square.
        Block* block = Unplaced(c.wish, c.size);
        EXPECT_TRUE(WorldPlaceNear(world, block, false));
        EXPECT_EQ(block->world, world);
        EXPECT_EQ(block->col, c.expected.col);
        EXPECT_EQ(block->row, c.expected.row);
        EXPECT_EQ(WorldBlockAt(world, Sq(c.expected)), block);
        // One more than the blocks put there: none of them was refused, and the new one was added
        // once.
        EXPECT_EQ(WorldBlockCount(world), c.taken.size() + 1);
        WorldDestroy(world);
    }
}

// The search fails before names or position are touched, so the block comes back exactly as it was
// handed in, even with name checking on.
TEST(WorldPlaceNear, NoRoomChangesNothing)
{
    World* world = WorldCreate();
    FillWithLarge(world);
    Block* block = Unplaced(At{2, 2}, kSizeSmall, "ab");
    EXPECT_FALSE(WorldPlaceNear(world, block, true));
    EXPECT_EQ(block->world, nullptr);
    EXPECT_EQ(block->col, 2);
    EXPECT_EQ(block->row, 2);
    EXPECT_STREQ(BlockNameString(block), "ab");
    EXPECT_EQ(WorldBlockCount(world), 9);
    // The world never took this block, so destroying the world would not free it.
    BlockDestroy(block);
    WorldDestroy(world);
}

// Names are dropped as a whole when any letter is taken, and kept as a whole otherwise. The third
// case repeats the first one's letters with checking off, so the flag alone makes the difference.
TEST(WorldPlaceNear, NameClashesLeaveTheBlockUnnamed)
{
    struct Case {
        const char* why;
        const char* theirs;
        const char* mine;
        bool checkNames;
        const char* arrives;
    };
    const Case cases[] = {
        {"one shared letter", "c", "ac", true, ""},
        {"no shared letter", "bd", "ace", true, "ace"},
        {"names not checked", "c", "ac", false, "ac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        World* world = WorldCreate();
        Put(world, At{0, 0}, kSizeSmall, c.theirs);
        // Wished far from the other block, so that only the names can influence the outcome.
        Block* block = Unplaced(At{5, 5}, kSizeSmall, c.mine);
        ASSERT_TRUE(WorldPlaceNear(world, block, c.checkNames));
        EXPECT_STREQ(BlockNameString(block), c.arrives);
        WorldDestroy(world);
    }
}

// Four blocks fit in a row on columns 0, 2, 4 and 6. Odd rows give nothing, since each even-column
// square there touches a block in the row before, so the thirteenth block would start row 6.
TEST(WorldAddNewBlock, TwelveSmallBlocksSpreadOnEveryOtherSquare)
{
    const At expected[] = {
        {0, 0}, {2, 0}, {4, 0}, {6, 0}, {0, 2}, {2, 2},
        {4, 2}, {6, 2}, {0, 4}, {2, 4}, {4, 4}, {6, 4},
    };
    World* world = WorldCreate();
    uint16_t index = 0;
    for (At at : expected) {
        SCOPED_TRACE(Text(at));
        Block* block = nullptr;
        ASSERT_TRUE(WorldAddNewBlock(world, kShapeCube, &block));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->col, at.col);
        EXPECT_EQ(block->row, at.row);
        EXPECT_EQ(BlockShape(block), kShapeCube);
        EXPECT_EQ(BlockSize(block), kSizeSmall);
        EXPECT_EQ(BlockNameCount(block), 0);
        EXPECT_EQ(block->world, world);
        // The world lists its blocks in the order they were added, so the list index follows the
        // expected table.
        EXPECT_EQ(DynArrayGet(WorldBlocks(world), index), block);
        ++index;
    }
    WorldDestroy(world);
}

// The first pass wants an even column with no neighbour at all; the second takes any free square
// that is not beside a Large block.
TEST(WorldAddNewBlock, SecondPassTakesAnySquareAwayFromLargeBlocks)
{
    struct Case {
        const char* why;
        std::vector<At> small;
        std::vector<At> large;
        At expected;
    };
    std::vector<At> oddColumns;  // leaves no even-column square without a neighbour
    for (int row = 0; row < 8; ++row) {
        for (int col = 1; col < 8; col += 2) {
            oddColumns.push_back(At{col, row});
        }
    }
    // Leaves out (1, 0), the first square pushed, so that the third case can put a Large block
    // there instead.
    std::vector<At> oddColumnsButFirst(oddColumns.begin() + 1, oddColumns.end());
    // In the first case (0, 0) and (2, 0) touch the block at (1, 0), which leaves (4, 0). In the
    // third, the Large block closes columns 0 to 2 of row 0 and (3, 0) is taken, so the second
    // pass also ends at (4, 0).
    const Case cases[] = {
        {"first pass skips squares with a neighbour", {{1, 0}}, {}, {4, 0}},
        {"second pass accepts Small neighbours", oddColumns, {}, {0, 0}},
        {"second pass keeps away from Large blocks", oddColumnsButFirst, {{1, 0}}, {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        World* world = WorldCreate();
        for (At at : c.small) {
            Put(world, at);
        }
        for (At at : c.large) {
            Put(world, at, kSizeLarge);
        }
        Block* block = nullptr;
        ASSERT_TRUE(WorldAddNewBlock(world, kShapeTet, &block));
        EXPECT_EQ(block->col, c.expected.col);
        EXPECT_EQ(block->row, c.expected.row);
        WorldDestroy(world);
    }
}

// Without a square there is no new block, no call to listeners, and a null result.
TEST(WorldAddNewBlock, FullBoardAddsNothing)
{
    World* world = WorldCreate();
    FillWithLarge(world);
    changeCalls = 0;
    // Hooked up after the board is filled, so the nine blocks added before do not count.
    WorldSetChangeCallback(world, [](World*) { ++changeCalls; });
    // The pointer starts out non-null, so finding null afterwards proves that the call wrote it.
    Block stale{};
    Block* block = &stale;
    EXPECT_FALSE(WorldAddNewBlock(world, kShapeTet, &block));
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(WorldBlockCount(world), 9);
    EXPECT_EQ(changeCalls, 0);
    WorldSetChangeCallback(world, nullptr);
    WorldDestroy(world);
}

// The square returned is where the block really ended up, which may differ from the wish. Both
// wishes at the Large block end on (3, 3): from (4, 4) it is the first square of ring 1, and from
// (5, 5) the first of ring 2, as ring 1 is closed.
TEST(WorldMoveBlockNear, GoesToTheWishedOrNearestSquareOrStays)
{
    struct Case {
        const char* why;
        At wished;
        At expected;
    };
    // A Small block at (0, 0), a Large one at (5, 5): its eight neighbours are closed.
    const Case cases[] = {
        {"a free square", {3, 0}, {3, 0}},
        {"its own square", {0, 0}, {0, 0}},
        {"beside the Large block: the nearest allowed square", {4, 4}, {3, 3}},
        {"onto the Large block", {5, 5}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        World* world = WorldCreate();
        // Named so that the move can be seen to keep names: it searches with name checking off.
        Block* block = Put(world, At{0, 0}, kSizeSmall, "a");
        Put(world, At{5, 5}, kSizeLarge);
        const Square at = WorldMoveBlockNear(world, block, Sq(c.wished));
        EXPECT_EQ(at.col, c.expected.col);
        EXPECT_EQ(at.row, c.expected.row);
        EXPECT_EQ(WorldBlockAt(world, at), block);
        EXPECT_EQ(WorldBlockCount(world), 2);
        EXPECT_STREQ(BlockNameString(block), "a");
        WorldDestroy(world);
    }
}

// Covers the way back: the block is already out of the world when the search fails, and must be
// added again at its old square although the rules would refuse it there.
TEST(WorldMoveBlockNear, WithNoRoomTheBlockStaysWhereItStood)
{
    // Every square lies beside a Large block; the Small one was put there against the rules.
    World* world = WorldCreate();
    FillWithLarge(world);
    Block* block = Put(world, At{0, 0});
    const Square at = WorldMoveBlockNear(world, block, Sq(At{3, 3}));
    EXPECT_EQ(at.col, 0);
    EXPECT_EQ(at.row, 0);
    EXPECT_EQ(WorldBlockAt(world, at), block);
    // The nine Large blocks and the Small one, so the failed move neither lost the block nor added
    // it twice.
    EXPECT_EQ(WorldBlockCount(world), 10);
    WorldDestroy(world);
}
