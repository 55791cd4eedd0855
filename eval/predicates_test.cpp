/*
 * Checks the block predicates, their dispatch by symbol code and, in most depth, Between. Some
 * blocks are placed in a world and others stay loose, which works because a predicate looks only
 * at the blocks it is given. Between is run over a table of squares in both directions, then over
 * the whole board around neighbouring pairs, and last on squares far off the board, where the
 * answer depends on 16-bit wrapping.
 */
#include "eval/predicates.h"

#include <gtest/gtest.h>

#include <string>

#include "eval/testworld.h"

namespace {

using PredicatesTest = WorldFixture;

// Makes a block that is put in no world, so its square may lie off the board. The caller owns it
// and must pass it to BlockDestroy. Coordinates are int8_t, so 127 is the largest available.
Block* Loose(int8_t col, int8_t row)
{
    Block* block = BlockCreate();
    BlockSetShape(block, kShapeCube);
    BlockSetSize(block, kSizeSmall);
    BlockSetPosition(block, Square{col, row});
    return block;
}

TEST_F(PredicatesTest, ShapeAndSizeTestsReadTheirCodes)
{
    struct Case {
        int16_t shape;
        int16_t size;
        int cube, dodec, tet, small, medium, large;
    };
    const Case cases[] = {
        {kShapeNone, kSizeNone, 0, 0, 0, 0, 0, 0},  // not yet given: nothing holds
        {kShapeTet, kSizeSmall, 0, 0, 1, 1, 0, 0},
        {kShapeCube, kSizeMedium, 1, 0, 0, 0, 1, 0},
        {kShapeDodec, kSizeLarge, 0, 1, 0, 0, 0, 1},
    };
    int8_t col = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("shape " + std::to_string(c.shape) + " size " + std::to_string(c.size));
        const Block* b = Add({col, 0, c.shape, c.size, nullptr});
        col = int8_t(col + 2);
        EXPECT_EQ(Cube(b), c.cube);
        EXPECT_EQ(Dodec(b), c.dodec);
        EXPECT_EQ(Tet(b), c.tet);
        EXPECT_EQ(Small(b), c.small);
        EXPECT_EQ(Medium(b), c.medium);
        EXPECT_EQ(Large(b), c.large);
    }
}

TEST_F(PredicatesTest, ComparisonsAreStrictAndMirrorEachOther)
{
    const Block* small = Add({1, 1, kShapeCube, kSizeSmall, "a"});
    const Block* large = Add({4, 6, kShapeTet, kSizeLarge, "b"});
    // Shares column and size with the first block but has row 5 against 1, so LeftOf and Smaller
    // must answer 0 where FrontOf answers 1.
    const Block* sameCol = Add({1, 5, kShapeTet, kSizeSmall, "c"});
    EXPECT_EQ(Smaller(small, small), 0);
    EXPECT_EQ(Larger(small, small), 0);
    EXPECT_EQ(Smaller(small, large), 1);
    EXPECT_EQ(Larger(large, small), 1);
    EXPECT_EQ(Smaller(small, sameCol), 0);  // equal sizes

    // All nine ordered pairs, each block with itself included. Mirroring would also hold for
    // predicates that answer 0 throughout, so the literal expectations around the loop are needed
    // too.
    const Block* blocks[] = {small, large, sameCol};
    for (const Block* x : blocks) {
        for (const Block* y : blocks) {
            EXPECT_EQ(LeftOf(x, y), RightOf(y, x));
            EXPECT_EQ(FrontOf(x, y), BackOf(y, x));
            EXPECT_EQ(Smaller(x, y), Larger(y, x));
        }
    }
    // One coordinate only, whatever the other.
    EXPECT_EQ(LeftOf(small, large), 1);
    EXPECT_EQ(LeftOf(small, sameCol), 0);
    EXPECT_EQ(FrontOf(small, sameCol), 1);
    EXPECT_EQ(BackOf(large, small), 1);
}

TEST_F(PredicatesTest, AdjoinsMeansSharingASide)
{
    struct Case {
        int8_t col, row;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        {3, 4, 1, "behind"},        {3, 2, 1, "in front"},           {4, 3, 1, "to the right"},
        {2, 3, 1, "to the left"},   {4, 4, 0, "diagonal neighbour"}, {2, 2, 0, "other diagonal"},
        {3, 5, 0, "two rows away"}, {5, 3, 0, "two columns away"},
    };
    // Centre and neighbours differ in size and shape, so a dependence of Adjoins on either would
    // show.
    const Block* centre = Add({3, 3, kShapeCube, kSizeLarge, nullptr});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Block* other = Add({c.col, c.row, kShapeTet, kSizeSmall, nullptr});
        EXPECT_EQ(Adjoins(centre, other), c.expected);
        EXPECT_EQ(Adjoins(other, centre), c.expected);
        WorldRemoveBlock(world, const_cast<Block*>(other));
        BlockDestroy(const_cast<Block*>(other));
    }
    EXPECT_EQ(Adjoins(centre, centre), 0);
}

// The squares stand in the order y, z, x, while Between takes x first.
struct BetweenCase {
    Square y, z, x;
    int expected;
    const char* why;
};

// For y (0, 0) and z (4, 1) the line runs from (2, 1) to (8, 3) in doubled coordinates. The
// corners of square (1, 0) give cross products 2, 6, -6 and 0 - 2 * 2 - 6 = -10, both signs, so it
// is between; those of (1, 1) give 14, 18, 6 and 2, all on one side. In the corner rule rows,
// square (0, 1) meets the line only at P1 (2, 2), which is not counted.
const BetweenCase kBetweenCases[] = {
    // Same column: the bounding box decides.
    {{0, 0}, {0, 4}, {0, 2}, 1, "same column, inside"},
    {{0, 0}, {0, 4}, {1, 2}, 0, "same column, outside the box"},
    {{0, 0}, {0, 4}, {0, 5}, 0, "same column, beyond z"},
    {{0, 4}, {0, 0}, {0, 3}, 1, "same column, z in front of y"},
    // Case a: y and z touch.
    {{3, 3}, {4, 4}, {3, 4}, 0, "diagonal neighbours"},
    {{3, 3}, {4, 3}, {3, 4}, 0, "side neighbours"},
    // Case c: mostly along a row.
    {{0, 2}, {4, 2}, {2, 2}, 1, "same row"},
    {{0, 2}, {4, 2}, {2, 3}, 0, "same row, outside the box"},
    {{0, 0}, {4, 1}, {1, 0}, 1, "shallow run"},
    {{0, 0}, {4, 1}, {2, 0}, 1, "shallow run"},
    {{0, 0}, {4, 1}, {2, 1}, 1, "shallow run"},
    {{0, 0}, {4, 1}, {3, 1}, 1, "shallow run"},
    {{0, 0}, {4, 1}, {1, 1}, 0, "shallow run, square on one side"},
    {{4, 1}, {0, 0}, {1, 0}, 1, "shallow run leftwards"},
    {{4, 1}, {0, 0}, {1, 1}, 0, "shallow run leftwards, one side"},
    // Case b: a diagonal run between facing corners.
    {{0, 0}, {3, 3}, {1, 1}, 1, "diagonal"},
    {{0, 0}, {3, 3}, {2, 2}, 1, "diagonal"},
    {{0, 0}, {3, 3}, {2, 0}, 0, "diagonal, off the line"},
    {{3, 3}, {0, 0}, {1, 1}, 1, "diagonal backwards"},
    {{0, 3}, {3, 0}, {1, 2}, 1, "anti-diagonal"},
    {{0, 3}, {3, 0}, {3, 3}, 0, "anti-diagonal, off the line"},
    // The corner rule: a line through P1 or P2 does not make a neighbour of y or z between.
    {{0, 0}, {2, 2}, {0, 1}, 0, "line through P1 only"},
    {{0, 0}, {2, 2}, {1, 0}, 0, "line through P1 only"},
    {{0, 0}, {2, 2}, {2, 1}, 0, "line through P2 only"},
    {{0, 0}, {2, 2}, {1, 1}, 1, "line through P1 and another corner"},
    // Case d: one column across, the far edges of y and z.
    {{0, 0}, {1, 3}, {0, 1}, 1, "steep run"},
    {{0, 0}, {1, 3}, {0, 2}, 1, "steep run"},
    {{0, 0}, {1, 3}, {1, 1}, 1, "steep run"},
    {{0, 0}, {1, 3}, {1, 2}, 1, "steep run"},
    {{0, 0}, {1, 3}, {0, 3}, 0, "steep run, beside z"},
    {{0, 0}, {1, 3}, {1, 0}, 0, "steep run, beside y"},
    {{0, 0}, {1, 2}, {0, 2}, 0, "steep run; case c's edges would say true"},
    {{0, 0}, {1, 2}, {1, 0}, 0, "steep run; case c's edges would say true"},
    {{1, 3}, {0, 0}, {1, 1}, 1, "steep run, z in front of y"},
    {{0, 0}, {1, 4}, {0, 2}, 1, "steep run of four"},
    {{0, 0}, {1, 4}, {1, 1}, 0, "steep run of four, one side"},
};

TEST_F(PredicatesTest, BetweenFollowsTheLineFromYToZ)
{
    for (const BetweenCase& c : kBetweenCases) {
        SCOPED_TRACE(std::string(c.why) + ": y (" + std::to_string(c.y.col) + ", " +
                     std::to_string(c.y.row) + ") z (" + std::to_string(c.z.col) + ", " +
                     std::to_string(c.z.row) + ") x (" + std::to_string(c.x.col) + ", " +
                     std::to_string(c.x.row) + ")");
        World* w = WorldCreate();
        const Block* y = TestWorldAdd(w, {c.y.col, c.y.row, kShapeCube, kSizeSmall, nullptr});
        const Block* z = TestWorldAdd(w, {c.z.col, c.z.row, kShapeCube, kSizeSmall, nullptr});
        const Block* x = TestWorldAdd(w, {c.x.col, c.x.row, kShapeCube, kSizeSmall, nullptr});
        ASSERT_EQ(WorldBlockCount(w), 3);
        EXPECT_EQ(Between(x, y, z), c.expected);
        // Away from the same-column case, swapping y and z swaps P1 and P2. That flips the sign of
        // each cross product, so corners on both sides of the line remain so and the answer must
        // not change.
        EXPECT_EQ(Between(x, z, y), c.expected) << "y and z swapped";
        WorldDestroy(w);
    }
}

TEST_F(PredicatesTest, BetweenNeedsThreeDifferentBlocks)
{
    const Block* y = Add({0, 0, kShapeCube, kSizeSmall, nullptr});
    const Block* z = Add({4, 4, kShapeCube, kSizeSmall, nullptr});
    EXPECT_EQ(Between(y, y, z), 0);
    EXPECT_EQ(Between(z, y, z), 0);
    const Block* x = Add({2, 2, kShapeCube, kSizeSmall, nullptr});
    EXPECT_EQ(Between(x, y, z), 1);
    EXPECT_EQ(Between(x, x, z), 0);
    // With y and z the same block the bounding box shrinks to one square, and column 2 falls
    // outside it. The box test has to precede the same-column shortcut, which would answer 1 here.
    EXPECT_EQ(Between(x, y, y), 0);
}

TEST_F(PredicatesTest, BetweenNeighboursHoldsForNoSquare)
{
    // Two diagonal pairs, one pair in a column and one in a row. The box of the first pair also
    // holds (3, 4) and (4, 3), which only the rule for touching blocks rejects.
    const Square pairs[][2] = {
        {{3, 3}, {4, 4}}, {{3, 3}, {4, 2}}, {{3, 3}, {3, 4}}, {{3, 3}, {2, 3}}};
    for (const auto& pair : pairs) {
        Block* y = Loose(pair[0].col, pair[0].row);
        Block* z = Loose(pair[1].col, pair[1].row);
        for (int8_t col = 0; col < kBoardSide; col++) {
            for (int8_t row = 0; row < kBoardSide; row++) {
                // The squares of y and z hold no third block.
                bool onY = col == pair[0].col && row == pair[0].row;
                bool onZ = col == pair[1].col && row == pair[1].row;
                // Between tells blocks apart by pointer, so a loose block on y's square counts as
                // a third block. For the pair in one column it would pass the box test and give 1.
                if (onY || onZ)
                    continue;
                Block* x = Loose(col, row);
                EXPECT_EQ(Between(x, y, z), 0) << int(col) << ", " << int(row);
                BlockDestroy(x);
            }
        }
        BlockDestroy(y);
        BlockDestroy(z);
    }
}

TEST_F(PredicatesTest, BetweenComputesIn16Bits)
{
    // Far off the board the cross products leave 16 bits and wrap, as the system computes
    // them; exact arithmetic would put this square on one side of the line.
    Block* y = Loose(-100, -100);
    Block* z = Loose(127, 127);
    // P1 is (-198, -198) and P2 (254, 254), so the exact cross product at a corner is 452 * (y -
    // x). The corners of this square give -65088, -64184, -65088 and -65992, all negative. Wrapped
    // to 16 bits they are 448, 1352, 448 and -456, so both signs occur.
    Block* x = Loose(114, 42);
    EXPECT_EQ(Between(x, y, z), 1);
    BlockDestroy(x);
    BlockDestroy(y);
    BlockDestroy(z);
}

TEST_F(PredicatesTest, TableDispatchesByCode)
{
    const Block* a = Add({0, 0, kShapeCube, kSizeSmall, "a"});
    const Block* b = Add({0, 1, kShapeTet, kSizeLarge, "b"});
    const Block* c = Add({0, 2, kShapeDodec, kSizeMedium, "c"});
    // With b first, unary tests read b, binary ones compare b with a, and Between asks whether b
    // in row 1 lies between a in row 0 and c in row 2.
    const Block* terms[kPredicateMaxArity] = {b, a, c};
    struct Case {
        int code;
        int arity;
        int expected;
    };
    const Case cases[] = {
        {CodeCube, 1, 0},    {CodeDodec, 1, 0},   {CodeTet, 1, 1},     {CodeSmall, 1, 0},
        {CodeMedium, 1, 0},  {CodeLarge, 1, 1},   {CodeSmaller, 2, 0}, {CodeLarger, 2, 1},
        {CodeLeftOf, 2, 0},  {CodeRightOf, 2, 0}, {CodeFrontOf, 2, 0}, {CodeBackOf, 2, 1},
        {CodeAdjoins, 2, 1}, {CodeBetween, 3, 1}, {CodeTrue, 0, 0},    {CodeUnknown, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(PredicateArity(k.code), k.arity);
        EXPECT_EQ(PredicateTest(k.code, terms), k.expected);
    }
}

}  // namespace
