/*
 * Drives a world and its blocks through the public functions and checks that the three records of
 * a block's place agree: the ordered list, the 8 by 8 grid, and the square and world pointer
 * inside the block itself. Blocks are built loose by NewBlock, handed over with WorldAddBlock,
 * then moved, removed, turned or copied, and ExpectConsistent compares the records afterwards. A
 * block that a world holds is left to WorldDestroy, while one that was refused or taken out is
 * still the test's to destroy. The last tests cover what is derived from the blocks: free letters,
 * next label and the copy.
 */
#include "world/world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Braces refuse an implicit narrowing from a run-time int, so table values pass through this cast
// before they fill a Square. The tables stay within -128 to 127, where the value is unchanged.
int8_t C(int value) { return int8_t(value); }

// The result belongs to no world yet: the caller must either get it accepted by a world or destroy
// it.
Block* NewBlock(int col, int row, int16_t size = kSizeSmall, const char* names = "")
{
    Block* block = BlockCreate();
    BlockSetShape(block, kShapeCube);
    BlockSetSize(block, size);
    BlockSetNames(block, names);
    // Set while the block is still loose, when any square is kept. That lets the tests build
    // blocks that stand off the board.
    BlockSetPosition(block, Square{C(col), C(row)});
    return block;
}

Block* BlockAtIndex(const World* world, uint16_t index)
{
    return static_cast<Block*>(DynArrayGet(WorldBlocks(world), index));
}

// Every block is in the list exactly when the grid holds it on its own square.
void ExpectConsistent(const World* world)
{
    int onGrid = 0;
    for (int col = 0; col < 8; ++col) {
        for (int row = 0; row < 8; ++row) {
            Block* block = world->grid[col][row];
            if (block == nullptr) {
                continue;
            }
            ++onGrid;
            // The block's own coordinates must name this very cell, so one block cannot be counted
            // in two cells.
            EXPECT_EQ(block->col, col);
            EXPECT_EQ(block->row, row);
            EXPECT_EQ(block->world, world);
            // The find gives an index, so 0 is a hit and only a negative result means the block is
            // missing.
            EXPECT_GE(DynArrayFind(WorldBlocks(world), block), 0);
        }
    }
    // The cells hold distinct blocks and each was found in the list, so equal counts leave no room
    // for a list entry without a square or for a block listed twice.
    EXPECT_EQ(onGrid, WorldBlockCount(world));
}

}  // namespace

TEST(WorldCreate, StartsEmpty)
{
    World* world = WorldCreate();
    EXPECT_EQ(WorldBlockCount(world), 0);
    ASSERT_NE(WorldBlocks(world), nullptr);
    for (int col = 0; col < 8; ++col) {
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(world->grid[col][row], nullptr);
        }
    }
    EXPECT_EQ(world->freeNames[0], '\0');
    // A fresh world starts with 1 here, the number WorldWrite puts on the last line of the file.
    EXPECT_EQ(world->tailWord, 1);
    EXPECT_EQ(world->onChange, nullptr);
    WorldDestroy(world);
}

TEST(WorldGrid, IsColumnMajor)
{
    World* world = WorldCreate();
    // Column and row differ on purpose: (1, 6) lies at 1 * 8 + 6 = 14, while a row-major grid
    // would put it at 6 * 8 + 1 = 49.
    Block* block = NewBlock(1, 6);
    WorldAddBlock(world, block);
    // Column 1's rows follow the 8 rows of column 0.
    EXPECT_EQ((&world->grid[0][0])[1 * 8 + 6], block);
    WorldDestroy(world);
}

TEST(WorldAddBlock, KeepsListGridAndOwnerInStep)
{
    World* world = WorldCreate();
    Block* a = NewBlock(0, 0);
    // Together with (0, 0) this covers both ends of the valid range 0 to 7.
    Block* b = NewBlock(7, 7);
    WorldAddBlock(world, a);
    WorldAddBlock(world, b);
    EXPECT_EQ(WorldBlockCount(world), 2);
    EXPECT_EQ(BlockAtIndex(world, 0), a);
    EXPECT_EQ(BlockAtIndex(world, 1), b);
    EXPECT_EQ(WorldBlockAt(world, Square{7, 7}), b);
    ExpectConsistent(world);
    WorldDestroy(world);
}

TEST(WorldAddBlock, OccupiedSquareChangesNothing)
{
    World* world = WorldCreate();
    Block* first = NewBlock(3, 4);
    Block* second = NewBlock(3, 4);
    WorldAddBlock(world, first);
    WorldAddBlock(world, second);
    WorldAddBlock(world, first);  // the block itself already stands there
    EXPECT_EQ(WorldBlockCount(world), 1);
    EXPECT_EQ(WorldBlockAt(world, Square{3, 4}), first);
    EXPECT_EQ(second->world, nullptr);
    ExpectConsistent(world);
    // The refusal left this block without a world, so destroying the world does not release it.
    BlockDestroy(second);
    WorldDestroy(world);
}

TEST(WorldAddBlock, BlockOffTheBoardIsRefused)
{
    struct Case {
        int col, row;
    };
    // One step past the edges. With flat indexing and no range check, {0, 8} would land on index
    // 8, the cell of (1, 0), and {3, -1} on 23, the cell of (2, 7), so both coordinates have to be
    // tested and not just the index.
    const Case cases[] = {{-1, -1}, {8, 0}, {0, 8}, {-1, 3}, {3, -1}};
    World* world = WorldCreate();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        Block* block = NewBlock(c.col, c.row);
        WorldAddBlock(world, block);
        EXPECT_EQ(WorldBlockCount(world), 0);
        EXPECT_EQ(block->world, nullptr);
        BlockDestroy(block);
    }
    WorldDestroy(world);
}

TEST(WorldAddBlock, TakesTheBlockOutOfItsOldWorld)
{
    World* from = WorldCreate();
    World* to = WorldCreate();
    Block* block = NewBlock(2, 5);
    WorldAddBlock(from, block);
    // No removal comes first: adding to the second world must itself detach the block from the
    // first, list and grid alike. Both worlds are destroyed below, so a block held by both would
    // be released twice.
    WorldAddBlock(to, block);
    EXPECT_EQ(WorldBlockCount(from), 0);
    EXPECT_EQ(WorldBlockAt(from, Square{2, 5}), nullptr);
    EXPECT_EQ(WorldBlockCount(to), 1);
    EXPECT_EQ(block->world, to);
    ExpectConsistent(from);
    ExpectConsistent(to);
    WorldDestroy(from);
    WorldDestroy(to);
}

TEST(WorldRemoveBlock, TakesItOutWithoutFreeingIt)
{
    World* world = WorldCreate();
    Block* a = NewBlock(0, 0);
    Block* b = NewBlock(2, 0);
    Block* c = NewBlock(4, 0);
    WorldAddBlock(world, a);
    WorldAddBlock(world, b);
    WorldAddBlock(world, c);
    // The middle one goes, so the list has to close the gap and keep its order: c moves from index
    // 2 to index 1.
    WorldRemoveBlock(world, b);
    EXPECT_EQ(b->world, nullptr);
    EXPECT_EQ(WorldBlockCount(world), 2);
    EXPECT_EQ(BlockAtIndex(world, 0), a);
    EXPECT_EQ(BlockAtIndex(world, 1), c);
    EXPECT_EQ(WorldBlockAt(world, Square{2, 0}), nullptr);
    EXPECT_EQ(BlockShape(b), kShapeCube);  // still a live block, the caller's again
    ExpectConsistent(world);
    BlockDestroy(b);
    WorldDestroy(world);
}

TEST(WorldRemoveBlock, BlockNotOnItsSquareChangesNothing)
{
    World* world = WorldCreate();
    World* other = WorldCreate();
    Block* inWorld = NewBlock(1, 1);
    Block* sameSquare = NewBlock(1, 1);  // a stranger on an occupied square
    // Its square is empty in the first world, and its world pointer names the other one, which
    // must still hold it after the removal is tried.
    Block* elsewhere = NewBlock(5, 5);
    WorldAddBlock(world, inWorld);
    WorldAddBlock(other, elsewhere);
    // An occupied square is not enough for a removal; the block standing there must be this same
    // object.
    WorldRemoveBlock(world, sameSquare);
    WorldRemoveBlock(world, elsewhere);
    EXPECT_EQ(WorldBlockCount(world), 1);
    EXPECT_EQ(WorldBlockCount(other), 1);
    EXPECT_EQ(elsewhere->world, other);
    ExpectConsistent(world);
    BlockDestroy(sameSquare);
    WorldDestroy(world);
    WorldDestroy(other);
}

TEST(WorldBlockAt, NullOffTheBoardOrEmpty)
{
    World* world = WorldCreate();
    WorldAddBlock(world, NewBlock(0, 7));
    struct Case {
        int col, row;
        bool found;
    };
    // {0, 7} against {7, 0} catches swapped coordinates. Unchecked, {0, 8} would read the cell of
    // (1, 0), and -128 and 127 are the limits of the coordinate type.
    const Case cases[] = {
        {0, 7, true},  {7, 0, false},    {-1, 7, false},    {0, 8, false},
        {8, 8, false}, {-128, 0, false}, {127, 127, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        EXPECT_EQ(WorldBlockAt(world, Square{C(c.col), C(c.row)}) != nullptr, c.found);
    }
    WorldDestroy(world);
}

TEST(BlockSetPosition, InsideAWorldTheGridFollows)
{
    World* world = WorldCreate();
    Block* block = NewBlock(1, 2);
    WorldAddBlock(world, block);
    // Called on the block alone, so the setter must find the grid through the block's world
    // pointer, clear the old cell and fill the new one.
    BlockSetPosition(block, Square{6, 3});
    EXPECT_EQ(WorldBlockAt(world, Square{1, 2}), nullptr);
    EXPECT_EQ(WorldBlockAt(world, Square{6, 3}), block);
    ExpectConsistent(world);
    WorldDestroy(world);
}

TEST(BlockSetPosition, InsideAWorldNoMoveOntoABlockOrOffTheBoard)
{
    struct Case {
        int col, row;
        const char* why;
    };
    const Case cases[] = {
        {4, 4, "another block stands there"},
        {-1, -1, "off the board: the grid has no place for it"},
        {8, 2, "off the board to the right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh world for each case keeps a wrong move in one from disturbing the next.
        World* world = WorldCreate();
        Block* mover = NewBlock(0, 0);
        Block* other = NewBlock(4, 4);
        WorldAddBlock(world, mover);
        WorldAddBlock(world, other);
        BlockSetPosition(mover, Square{C(c.col), C(c.row)});
        // A refused move must leave the block's own fields alone too, or they would disagree with
        // the cell that still holds it.
        EXPECT_EQ(mover->col, 0);
        EXPECT_EQ(mover->row, 0);
        EXPECT_EQ(WorldBlockAt(world, Square{0, 0}), mover);
        EXPECT_EQ(WorldBlockAt(world, Square{4, 4}), other);
        ExpectConsistent(world);
        WorldDestroy(world);
    }
}

TEST(BlockSetPosition, OutsideAWorldAnySquareIsKept)
{
    Block* block = BlockCreate();
    // Without a world there is no grid to index, so the range is not checked here; WorldAddBlock
    // refuses such a block later.
    BlockSetPosition(block, Square{9, -3});
    EXPECT_EQ(block->col, 9);
    EXPECT_EQ(block->row, -3);
    BlockDestroy(block);
}

TEST(BlockDestroy, TakesTheBlockOutOfItsWorld)
{
    World* world = WorldCreate();
    Block* a = NewBlock(0, 0);
    Block* b = NewBlock(3, 3);
    WorldAddBlock(world, a);
    WorldAddBlock(world, b);
    // Destroying a block that is still in a world must first detach it, or the list and the grid
    // would keep a pointer to freed memory that WorldDestroy then meets.
    BlockDestroy(a);
    EXPECT_EQ(WorldBlockCount(world), 1);
    EXPECT_EQ(WorldBlockAt(world, Square{0, 0}), nullptr);
    ExpectConsistent(world);
    WorldDestroy(world);
}

TEST(WorldRotate, MovesEverySquare)
{
    struct Case {
        int col, row;
        int leftCol, leftRow;    // (7 - row, col)
        int rightCol, rightRow;  // (row, 7 - col)
    };
    // The corners run round the board, and the last two cases tell the formulas apart. For (1, 3),
    // left gives (7 - 3, 1) = (4, 1) and right gives (3, 7 - 1) = (3, 6).
    const Case cases[] = {
        {0, 0, 7, 0, 0, 7}, {7, 0, 7, 7, 0, 0}, {7, 7, 0, 7, 7, 0},
        {0, 7, 0, 0, 7, 7}, {2, 5, 2, 2, 5, 5}, {1, 3, 4, 1, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        for (int direction : {kWorldRotateLeft, kWorldRotateRight}) {
            World* world = WorldCreate();
            Block* block = NewBlock(c.col, c.row);
            WorldAddBlock(world, block);
            WorldRotate(world, direction);
            bool left = direction == kWorldRotateLeft;
            EXPECT_EQ(block->col, left ? c.leftCol : c.rightCol);
            EXPECT_EQ(block->row, left ? c.leftRow : c.rightRow);
            ExpectConsistent(world);
            WorldDestroy(world);
        }
    }
}

// Holds a world of five blocks together with the squares they began on, so a test can turn the
// world and ask whether everything came back. The world owns the blocks; the vector only points at
// them, in list order.
class WorldRotateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = WorldCreate();
        const int squares[][2] = {{0, 0}, {3, 1}, {6, 2}, {1, 5}, {5, 7}};
        for (const auto& s : squares) {
            Block* block = NewBlock(s[0], s[1], kSizeMedium, "");
            WorldAddBlock(world, block);
            blocks.push_back(block);
            // Stored by value, so later turns change the block but not this record.
            start.push_back(BlockSquare(block));
        }
        // One block bears names, so a test can see that turning leaves them alone.
        BlockSetNames(blocks[1], "ab");
    }
    void TearDown() override { WorldDestroy(world); }

    void ExpectAtStart()
    {
        for (size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(blocks[i]->col, start[i].col);
            EXPECT_EQ(blocks[i]->row, start[i].row);
            // The same object must sit at the same index: a turn changes squares and does not
            // rebuild or reorder the list.
            EXPECT_EQ(BlockAtIndex(world, uint16_t(i)), blocks[i]);  // order unchanged
        }
        ExpectConsistent(world);
    }

    World* world = nullptr;
    std::vector<Block*> blocks;
    std::vector<Square> start;
};

TEST_F(WorldRotateFixture, FourLeftTurnsRestoreEverySquare)
{
    // Each turn sends (col, row) to (7 - row, col), so (3, 1) goes to (6, 3), (4, 6), (1, 4) and
    // back to (3, 1). The records are compared after each turn, not just at the end.
    for (int turn = 0; turn < 4; ++turn) {
        WorldRotate(world, kWorldRotateLeft);
        ExpectConsistent(world);
    }
    ExpectAtStart();
}

TEST_F(WorldRotateFixture, LeftThenRightRestoresEverySquare)
{
    // The two turns are inverses: (1, 5) goes left to (2, 1), and right from there to (1, 7 - 2) =
    // (1, 5).
    WorldRotate(world, kWorldRotateLeft);
    WorldRotate(world, kWorldRotateRight);
    ExpectAtStart();
    EXPECT_STREQ(BlockNameString(blocks[1]), "ab");
    EXPECT_EQ(BlockSize(blocks[1]), kSizeMedium);
}

TEST_F(WorldRotateFixture, UnknownDirectionChangesNothing)
{
    // Neither 0 nor 3 is a direction, and such a value must be ignored rather than taken as a
    // turn.
    WorldRotate(world, 0);
    WorldRotate(world, 3);
    ExpectAtStart();
}

TEST(WorldFreeNames, LettersNobodyBearsInOrder)
{
    struct Case {
        std::vector<const char*> names;
        const char* free;
    };
    // The letters of all blocks are pooled before the rest is listed: "ace" and "f" together leave
    // "bd". With all six borne the result is an empty string, not null.
    const Case cases[] = {
        {{}, "abcdef"},       {{""}, "abcdef"},     {{"a"}, "bcdef"},
        {{"ace", "f"}, "bd"}, {{"abc", "def"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        World* world = WorldCreate();
        int col = 0;
        for (const char* names : c.names) {
            WorldAddBlock(world, NewBlock(col, 0, kSizeSmall, names));
            // Blocks must stand on different squares, or the second would be refused and its
            // letters would not count.
            col += 2;
        }
        EXPECT_STREQ(WorldFreeNames(world), c.free);
        // The result is the world's own buffer, which the call fills, so the caller must not free
        // it.
        EXPECT_EQ(WorldFreeNames(world), world->freeNames);
        WorldDestroy(world);
    }
}

TEST(WorldNextLabel, FirstLabelNobodyHas)
{
    struct Case {
        std::vector<int> labels;  // 0: no label
        char expected;
    };
    // Labels run from 1 to 12 and the lowest gap wins, whatever the order of the blocks: 1 and 3
    // give 2, while 3, 1, 2 give 4. When all twelve are in use the answer is kNoLabel.
    const Case cases[] = {
        {{}, char(1)},
        {{0, 0}, char(1)},
        {{1, 3}, char(2)},
        {{3, 1, 2}, char(4)},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, char(12)},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, kNoLabel},
    };
    for (const Case& c : cases) {
        // Printed as a number, because characters this low are not readable in a failure message.
        SCOPED_TRACE(int(c.expected));
        World* world = WorldCreate();
        int square = 0;
        for (int label : c.labels) {
            // Twelve blocks do not fit in one line of eight, so the running number wraps: 7 gives
            // (7, 0), 8 gives (0, 1) and 11 gives (3, 1).
            Block* block = NewBlock(square % 8, square / 8);
            block->label = label == 0 ? kNoLabel : char(label);
            WorldAddBlock(world, block);
            ++square;
        }
        EXPECT_EQ(WorldNextLabel(world), c.expected);
        WorldDestroy(world);
    }
}

TEST(WorldClearLabels, EveryBlockLosesItsLabel)
{
    World* world = WorldCreate();
    Block* named = NewBlock(0, 0, kSizeSmall, "c");
    Block* unnamed = NewBlock(2, 0);
    WorldAddBlock(world, named);
    WorldAddBlock(world, unnamed);
    char term = 0;
    ASSERT_EQ(BlockTermChar(unnamed, &term), 1);
    // Set by hand so that the block with a name also has a label to lose. Clearing must take the
    // label and leave the name.
    named->label = char(2);
    WorldClearLabels(world);
    EXPECT_EQ(named->label, kNoLabel);
    EXPECT_EQ(unnamed->label, kNoLabel);
    EXPECT_STREQ(BlockNameString(named), "c");
    WorldDestroy(world);
}

TEST(WorldCopy, ReversesTheBlocksOnTheSameSquares)
{
    World* world = WorldCreate();
    // Differs from the starting value 1, so a copy that merely kept its default would fail.
    world->tailWord = 77;
    Block* b1 = NewBlock(0, 0, kSizeSmall, "a");
    Block* b2 = NewBlock(4, 2, kSizeLarge, "");
    Block* b3 = NewBlock(7, 7, kSizeMedium, "cef");
    b2->label = char(9);
    WorldAddBlock(world, b1);
    WorldAddBlock(world, b2);
    WorldAddBlock(world, b3);
    // The source gets a callback so that the null check on the copy means something: a listener
    // belongs to one world and is not carried over.
    WorldSetChangeCallback(world, [](World*) {});

    World* copy = WorldCopy(world);
    EXPECT_EQ(copy->tailWord, 77);
    EXPECT_EQ(copy->onChange, nullptr);
    // Stops the test here on a wrong count, since the loop below reads indexes 0 to 2.
    ASSERT_EQ(WorldBlockCount(copy), 3);
    // Last added comes first, the same order that writing a world and reading it back gives.
    const Block* expected[] = {b3, b2, b1};
    for (uint16_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Block* original = expected[i];
        Block* block = BlockAtIndex(copy, i);
        EXPECT_NE(block, original);
        EXPECT_EQ(block->world, copy);
        EXPECT_EQ(block->col, original->col);
        EXPECT_EQ(block->row, original->row);
        EXPECT_EQ(block->size, original->size);
        EXPECT_EQ(block->label, original->label);
        EXPECT_EQ(block->nameCount, original->nameCount);
        // Compared by count, so the check does not lean on a terminator after the letters.
        EXPECT_EQ(std::string(block->names, block->nameCount),
                  std::string(original->names, original->nameCount));
    }
    ExpectConsistent(copy);
    // The copy goes first and the source is checked afterwards, which would show blocks shared
    // between the two.
    WorldDestroy(copy);
    EXPECT_EQ(WorldBlockCount(world), 3);  // the source keeps its own blocks
    ExpectConsistent(world);
    WorldDestroy(world);
}
