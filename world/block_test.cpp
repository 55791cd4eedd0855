/*
 * Checks single blocks through the public functions: creation, copying, naming, labels and the
 * text forms. Most tests build a loose block with MakeBlock, which sets the label directly, and
 * destroy it themselves. The BlockTermCharTest fixture instead places blocks in a world, because
 * new labels come from there, and leaves freeing them to WorldDestroy. Output buffers are often
 * filled with a marker first, so that an untouched result shows up.
 */
#include "world/block.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "world/world.h"

namespace {

// The block is in no world, so setting the names notifies nobody. The label is stored without any
// check, which lets a test combine names and a label freely.
Block* MakeBlock(const char* names, char label = kNoLabel)
{
    Block* block = BlockCreate();
    BlockSetNames(block, names);
    block->label = label;
    return block;
}

}  // namespace

TEST(BlockCreate, StartsShapelessUnplacedUnnamed)
{
    Block* block = BlockCreate();
    EXPECT_EQ(BlockShape(block), kShapeNone);
    EXPECT_EQ(BlockSize(block), kSizeNone);
    EXPECT_EQ(BlockSquare(block).col, -1);
    EXPECT_EQ(BlockSquare(block).row, -1);
    EXPECT_EQ(BlockNameCount(block), 0);
    EXPECT_STREQ(BlockNameString(block), "");
    EXPECT_EQ(block->label, '-');
    EXPECT_TRUE(BlockHasLabel(block, kNoLabel));
    EXPECT_EQ(block->world, nullptr);
    BlockDestroy(block);
}

TEST(BlockCopy, CopiesEverythingButTheWorld)
{
    World* world = WorldCreate();
    Block* block = MakeBlock("bd", char(7));
    BlockSetShape(block, kShapeDodec);
    BlockSetSize(block, kSizeLarge);
    BlockSetPosition(block, Square{5, 2});
    // From here the world owns the block, so the test destroys only the copy and the world.
    WorldAddBlock(world, block);
    ASSERT_EQ(block->world, world);

    Block* copy = BlockCopy(block);
    EXPECT_NE(copy, block);
    EXPECT_EQ(copy->shape, kShapeDodec);
    EXPECT_EQ(copy->size, kSizeLarge);
    EXPECT_EQ(copy->col, 5);
    EXPECT_EQ(copy->row, 2);
    EXPECT_EQ(copy->nameCount, 2);
    // Compares exactly two characters, so this check does not depend on the terminator.
    EXPECT_EQ(std::string(copy->names, 2), "bd");
    EXPECT_EQ(copy->label, char(7));
    EXPECT_EQ(copy->world, nullptr);
    BlockDestroy(copy);
    EXPECT_EQ(WorldBlockCount(world), 1);  // destroying the copy leaves the original alone
    WorldDestroy(world);
}

TEST(BlockSetNames, KeepsAtMostSixLetters)
{
    struct Case {
        const char* given;
        const char* kept;
    };
    const Case cases[] = {
        {"ace", "ace"},
        {"b", "b"},
        {"abcdef", "abcdef"},
        {"abcdefabc", "abcdef"},  // longer than a block's six names: cut after the sixth
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given ? c.given : "(null)");
        // Starting from three letters makes the shorter cases prove that old letters are dropped:
        // after "b" the count must fall from 3 to 1, and after null to 0.
        Block* block = MakeBlock("fed");
        BlockSetNames(block, c.given);
        EXPECT_EQ(BlockNameCount(block), strlen(c.kept));
        EXPECT_STREQ(BlockNameString(block), c.kept);
        BlockDestroy(block);
    }
}

TEST(BlockNameString, NamesOrTheLabelAsOneCharacter)
{
    struct Case {
        const char* names;
        char label;
        std::string expected;
    };
    const Case cases[] = {
        {"", char(5), std::string(1, char(5))},  // the temporary name of an unnamed block
        {"", char(12), std::string(1, char(12))},
        {"ace", kNoLabel, "ace"},
        {"ace", char(3), "ace"},  // names are the string even once labelled
        {"", kNoLabel, ""},
    };
    for (const Case& c : cases) {
        // The label is shown as a number because codes 1 to 12 are unprintable control characters.
        SCOPED_TRACE(std::string(c.names) + " label " + std::to_string(int(c.label)));
        Block* block = MakeBlock(c.names, c.label);
        EXPECT_EQ(std::string(BlockNameString(block)), c.expected);
        // Checked after BlockNameString on purpose, since that call may have written the label
        // into the letters.
        EXPECT_EQ(BlockNameCount(block), strlen(c.names));  // the label is not a name
        BlockDestroy(block);
    }
}

TEST(BlockNameString, NeverReadsPastTheSixLetters)
{
    Block* block = MakeBlock("abcdef");
    // The count is cut to 6, so the terminator goes to index 6, the last element of names. The
    // display text then needs 6 letters, 5 commas and a NUL, which fills the 12 bytes exactly.
    block->nameCount = 40;  // as a careless reader of a bad file might leave it
    EXPECT_STREQ(BlockNameString(block), "abcdef");
    char text[kBlockDisplayNameSize];
    BlockDisplayName(block, text, sizeof text);
    EXPECT_STREQ(text, "a,b,c,d,e,f");
    BlockDestroy(block);
}

TEST(BlockDisplayName, LettersWithCommasOrTheLabelNumber)
{
    struct Case {
        const char* names;
        char label;
        const char* expected;
    };
    const Case cases[] = {
        {"ace", kNoLabel, "a,c,e"}, {"b", kNoLabel, "b"}, {"abcdef", kNoLabel, "a,b,c,d,e,f"},
        {"", char(10), "n10"},      {"", char(1), "n1"},  {"", kNoLabel, ""},
        {"df", char(2), "d,f"},  // names shown even when a label was given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Block* block = MakeBlock(c.names, c.label);
        char text[kBlockDisplayNameSize];
        // With the buffer full of x, a missing terminator would leave extra characters and fail
        // the comparison.
        memset(text, 'x', sizeof text);
        BlockDisplayName(block, text, sizeof text);
        EXPECT_STREQ(text, c.expected);
        BlockDestroy(block);
    }
}

TEST(BlockDisplayName, CutsToTheBuffer)
{
    Block* block = MakeBlock("abcdef");
    // Six bytes leave room for five characters and the NUL, so the text ends after the third
    // letter.
    char text[6];
    BlockDisplayName(block, text, sizeof text);
    EXPECT_STREQ(text, "a,b,c");
    BlockDestroy(block);
}

// Gives each test a fresh world. Blocks made by Place belong to it, so the tests must not destroy
// them.
class BlockTermCharTest : public ::testing::Test {
protected:
    void SetUp() override { world = WorldCreate(); }
    void TearDown() override { WorldDestroy(world); }

    Block* Place(const char* names, int8_t col, int8_t row)
    {
        Block* block = MakeBlock(names);
        BlockSetSize(block, kSizeSmall);
        // The position is set while the block is still outside the world, so no grid check or
        // callback takes part in it.
        BlockSetPosition(block, Square{col, row});
        WorldAddBlock(world, block);
        return block;
    }

    World* world = nullptr;
};

TEST_F(BlockTermCharTest, NamedBlockIsItsFirstLetter)
{
    Block* block = Place("ce", 0, 0);
    char term = 0;
    EXPECT_EQ(BlockTermChar(block, &term), 0);
    EXPECT_EQ(term, 'c');
    EXPECT_EQ(block->label, kNoLabel);
}

TEST_F(BlockTermCharTest, UnnamedBlocksGetLabelsInTurnOnce)
{
    Block* first = Place("", 0, 0);
    Block* named = Place("a", 2, 0);
    Block* second = Place("", 4, 0);
    char term = 0;
    // The block placed last asks first and gets label 1, so labels follow the order of asking and
    // not the order of placing.
    EXPECT_EQ(BlockTermChar(second, &term), 1);
    EXPECT_EQ(term, char(1));
    EXPECT_EQ(BlockTermChar(first, &term), 1);
    EXPECT_EQ(term, char(2));
    EXPECT_EQ(BlockTermChar(second, &term), 0);  // already labelled: no new label
    EXPECT_EQ(term, char(1));
    EXPECT_EQ(BlockTermChar(named, &term), 0);
    EXPECT_EQ(term, 'a');
}

TEST_F(BlockTermCharTest, LabelWinsOverNamesGivenLater)
{
    Block* block = Place("", 0, 0);
    char term = 0;
    ASSERT_EQ(BlockTermChar(block, &term), 1);
    // Naming the block leaves its label alone, so the term stays 1 until BlockClearLabel uncovers
    // the letter.
    BlockSetNames(block, "f");
    EXPECT_EQ(BlockTermChar(block, &term), 0);
    EXPECT_EQ(term, char(1));
    BlockClearLabel(block);
    EXPECT_EQ(BlockTermChar(block, &term), 0);
    EXPECT_EQ(term, 'f');
}

TEST_F(BlockTermCharTest, NoLabelLeftGivesNoCharacter)
{
    for (int label = 1; label <= kWorldMaxLabels; ++label) {
        // Labels 1 to 8 fill row 0 and 9 to 12 start row 1; label 9, for example, goes to col 0,
        // row 1. Writing them directly uses up every label without calling BlockTermChar.
        Place("", int8_t((label - 1) % 8), int8_t((label - 1) / 8))->label = char(label);
    }
    Block* thirteenth = Place("", 7, 7);  // the model itself does not stop at twelve
    // The marker shows that the output is overwritten with NUL even when no label can be given.
    char term = 'x';
    EXPECT_EQ(BlockTermChar(thirteenth, &term), 0);
    EXPECT_EQ(term, '\0');
    EXPECT_EQ(thirteenth->label, kNoLabel);
}

// Without a world there is nowhere to ask for a label, so the block must come back unchanged.
TEST(BlockTermChar, UnnamedBlockOutsideAWorldGetsNoLabel)
{
    Block* block = BlockCreate();
    char term = 'x';
    EXPECT_EQ(BlockTermChar(block, &term), 0);
    EXPECT_EQ(term, '\0');
    EXPECT_EQ(block->label, kNoLabel);
    BlockDestroy(block);
}

TEST(BlockLabel, HasAndClear)
{
    Block* block = MakeBlock("", char(4));
    EXPECT_TRUE(BlockHasLabel(block, char(4)));
    EXPECT_FALSE(BlockHasLabel(block, char(5)));
    // Asking for kNoLabel is the way to test for an unlabelled block, so it must fail while label
    // 4 is set.
    EXPECT_FALSE(BlockHasLabel(block, kNoLabel));
    BlockClearLabel(block);
    EXPECT_TRUE(BlockHasLabel(block, kNoLabel));
    EXPECT_FALSE(BlockHasLabel(block, char(4)));
    BlockDestroy(block);
}
