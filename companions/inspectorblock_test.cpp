// The inspector's Block page with the real world window: selecting blocks of each shape and
// size, names another block bears, sizes the square cannot hold, OK and Revert applied to
// the block and saved to a file, and the edits that change nothing without a selection.
#include "companions/inspector.h"

#include "companions/tooltesting.h"
#include "foundation/win/memory.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "world/block.h"
#include "world/window/worldblocktesting.h"
#include "world/window/worlddata.h"
#include "world/window/worldselection.h"
#include "world/window/worldfilewin.h"
#include "world/world.h"
#include "world/worldfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace tooltest;

// Index into the mirror's squares, row by row with eight to a row: column 3, row 2 gives 19.
constexpr int Sq(int col, int row) { return row * 8 + col; }

// Drives the inspector through real mouse clicks on a running world window. A test puts blocks
// down with PutBlock, selects one with ClickBlock, then compares the inspector's controls, the Sel
// variables and the model block with each other.
class InspectorBlockTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        ASSERT_TRUE(Start(ToolKinds()));
        world = WorldWindows;
        ASSERT_TRUE(IsWindow(world));
        // A wide world window keeps every block clear of the tool windows.
        MoveWindow(world, 0, 0, 2 * UsableWidth() / 3, UsableHeight(), TRUE);
        Activate(world);
    }

    World* Model() { return WorldWindowWorld(world); }
    Block* BlockOn(int col, int row)
    {
        // Looks the block up afresh in the model on each call, so a test sees the state after the
        // last edit.
        return WorldBlockAt(Model(), ::Square{int8_t(col), int8_t(row)});
    }

    // A block put into the world and the window's mirror as the world file reader does.
    void PutBlock(int col, int row, int16_t shape, int16_t size, const char* names = "")
    {
        {
            // The inner scope releases the view lock before the message goes out, so the window's
            // handler does not run while the test still holds it.
            WorldViewLock lock(world);
            WorldMirrorAddBlock(Model(), lock.get(), col, row, shape, size, names);
        }
        SendMessage(world, WM_COMMAND, CMD_WORLD_LOADED, 0);
        Pump();
    }

    // A click on the block of that square (a pixel inside its outline).
    void ClickBlock(int col, int row, bool twice = false)
    {
        // Filled in under the lock and used after it, since the click makes the world window do
        // its own work on the view.
        POINT at{};
        {
            WorldViewLock lock(world);
            const HRGN outline = lock.get()->squares[Sq(col, row)].outline;
            // A failed assertion here leaves only this helper; the calling test goes on, and its
            // own check of SelActive or BlockSelected then stops it.
            ASSERT_NE(outline, HRGN(0));
            RECT box{};
            GetRgnBox(outline, &box);
            // The middle of the bounding box is tried first, but an outline need not contain it.
            at = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
            // Scans the box row by row for the first pixel inside. The break ends only the inner
            // loop; the outer one stops because its condition then finds the new point in the
            // region.
            for (int y = box.top; y < box.bottom && !PtInRegion(outline, at.x, at.y); ++y)
                for (int x = box.left; x < box.right; ++x)
                    if (PtInRegion(outline, x, y)) {
                        at = {x, y};
                        break;
                    }
        }
        if (twice)
            TestKitMouseDoubleClick(world, 1, at.x, at.y);
        else
            TestKitMouseClick(world, 1, at.x, at.y);
        Pump();
    }

    std::string Names(const Block* block)
    {
        // The length comes from nameCount, so no terminating null is needed.
        return std::string(block->names, block->names + block->nameCount);
    }

    HWND world = 0;
};

TEST_F(InspectorBlockTest, SelectingABlockShowsItsShapeAndSize)
{
    struct Case {
        int col, row;
        int16_t shape, size;
    };
    // All nine pairs of shape and size. Every block has at least one free square between it and
    // the next, so no neighbour limits the size and all three size buttons stay enabled.
    const Case cases[] = {
        {0, 0, 1, 1}, {2, 0, 1, 2}, {4, 0, 1, 3}, {6, 0, 2, 1}, {0, 3, 2, 2},
        {2, 3, 2, 3}, {4, 3, 3, 1}, {6, 3, 3, 2}, {0, 6, 3, 3},
    };
    // All blocks are placed before the first click, so each case also shows that the right one
    // among nine is picked.
    for (const Case& c : cases)
        PutBlock(c.col, c.row, c.shape, c.size);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " size " << c.size);
        // Leaves the Block page before each click, so that BlockPageShown being 1 afterwards must
        // come from the selection.
        SendMessage(InspectorWnd, WM_COMMAND, CMD_SHOW_SENTENCE_PAGE, 0);
        ClickBlock(c.col, c.row);
        ASSERT_EQ(SelActive, 1);
        EXPECT_EQ(BlockPageShown, 1);
        EXPECT_EQ(BlockSelected, 1);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(Check(INSPECTOR_TET + i - 1), UINT(i == c.shape)) << i;
            EXPECT_EQ(Check(INSPECTOR_SMALL + i - 1), UINT(i == c.size)) << i;
            EXPECT_TRUE(Enabled(INSPECTOR_SMALL + i - 1)) << "no block beside it";
        }
        // The page's own button shows while a control of the other page is hidden.
        EXPECT_TRUE(Visible(IDOK));
        EXPECT_FALSE(Visible(INSPECTOR_WFF_YES));
    }
}

TEST_F(InspectorBlockTest, NamesOfOtherBlocksAreGreyedAndLargeNeedsRoom)
{
    PutBlock(3, 3, 2, 2, "c");
    PutBlock(4, 3, 1, 1, "ab");  // beside the first
    ClickBlock(3, 3);
    ASSERT_EQ(SelActive, 1);
    // Expected check states from a to f: a and b belong to the neighbour and give 2, c is the
    // selected block's own and gives 1, and d to f are free and give 0.
    const UINT states[6] = {2, 2, 1, 0, 0, 0};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(char('a' + k));
        EXPECT_EQ(Check(INSPECTOR_NAME_A + k), states[k]);
        // Only state 2 disables a box; borne and free names can both be toggled.
        EXPECT_EQ(Enabled(INSPECTOR_NAME_A + k), states[k] != 2);
    }
    EXPECT_TRUE(Enabled(INSPECTOR_SMALL));
    EXPECT_TRUE(Enabled(INSPECTOR_SMALL + 1));
    EXPECT_FALSE(Enabled(INSPECTOR_LARGE)) << "a Large block needs free squares around it";
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_NAME_A + 2), "c");
}

TEST_F(InspectorBlockTest, OkAppliesShapeSizeAndNamesToTheBlockAndTheFileKeepsThem)
{
    PutBlock(2, 2, 1, 1, "a");
    PutBlock(6, 6, 3, 3, "b");
    ClickBlock(2, 2);
    ASSERT_EQ(SelActive, 1);
    // From here on the edits turn a small tetrahedron named a into shape 2, size 3, name d. Each
    // click changes the working copy alone.
    ClickInspector(INSPECTOR_TET + 1);     // Cube
    ClickInspector(INSPECTOR_LARGE);       // Large
    ClickInspector(INSPECTOR_NAME_A + 3);  // d
    ClickInspector(INSPECTOR_NAME_A);      // a off
    ClickInspector(INSPECTOR_NAME_A + 1);  // b is another block's: nothing
    EXPECT_EQ(Check(INSPECTOR_TET + 1), 1u);
    EXPECT_EQ(Check(INSPECTOR_TET), 0u);
    EXPECT_EQ(Check(INSPECTOR_LARGE), 1u);
    EXPECT_EQ(Check(INSPECTOR_NAME_A + 3), 1u);
    EXPECT_EQ(Check(INSPECTOR_NAME_A), 0u);
    EXPECT_EQ(Check(INSPECTOR_NAME_A + 1), 2u);
    EXPECT_EQ(BlockOn(2, 2)->shape, 1) << "nothing changes before OK";
    ClickInspector(IDOK);
    // OK hands the focus back to the inspector window itself, not to the button that was clicked.
    EXPECT_EQ(GetFocus(), InspectorWnd);
    const Block* block = BlockOn(2, 2);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->shape, 2);
    EXPECT_EQ(block->size, 3);
    EXPECT_EQ(Names(block), "d");
    EXPECT_EQ(Names(BlockOn(6, 6)), "b");
    EXPECT_EQ(GetWindowWord(world, DOC_MODIFIED), 1);
    // The Sel variables still hold the applied values after the world window has handled the
    // command.
    EXPECT_EQ(SelShape, 2);
    EXPECT_EQ(SelNames[3], 1);
    // Saved and read back.
    SetWindowText(world, "Board.wld");
    // The title set above is the name under which the file is opened again below.
    ASSERT_TRUE(WorldFileSave(world));
    FILE* file = std::fopen("Board.wld", "rb");
    ASSERT_NE(file, nullptr);
    // A separate world is filled from the file, so the checks below cannot pass on the values
    // still in memory.
    World* read = WorldCreate();
    EXPECT_EQ(WorldRead(read, file), 0);
    std::fclose(file);
    const Block* saved = WorldBlockAt(read, ::Square{2, 2});
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->shape, 2);
    EXPECT_EQ(saved->size, 3);
    EXPECT_EQ(Names(saved), "d");
    WorldDestroy(read);
}

TEST_F(InspectorBlockTest, RevertDiscardsTheEditsAndOkThenChangesNothing)
{
    PutBlock(1, 1, 3, 2, "e");
    ClickBlock(1, 1);
    // Four edits to a medium dodecahedron named e: shape 1, size 1, e taken off and f put on.
    // Revert must undo them all at once.
    ClickInspector(INSPECTOR_TET);
    ClickInspector(INSPECTOR_SMALL);
    ClickInspector(INSPECTOR_NAME_A + 4);
    ClickInspector(INSPECTOR_NAME_A + 5);
    ASSERT_EQ(Check(INSPECTOR_TET), 1u);
    ClickInspector(INSPECTOR_REVERT);
    EXPECT_EQ(Check(INSPECTOR_DODEC), 1u);
    EXPECT_EQ(Check(INSPECTOR_TET), 0u);
    EXPECT_EQ(Check(INSPECTOR_SMALL + 1), 1u);
    EXPECT_EQ(Check(INSPECTOR_SMALL), 0u);
    EXPECT_EQ(Check(INSPECTOR_NAME_A + 4), 1u);
    EXPECT_EQ(Check(INSPECTOR_NAME_A + 5), 0u);
    EXPECT_EQ(GetFocus(), InspectorWnd);
    // The working copy equals the Sel variables again, so this OK sends back shape 3, size 2 and
    // name e.
    ClickInspector(IDOK);
    const Block* block = BlockOn(1, 1);
    EXPECT_EQ(block->shape, 3);
    EXPECT_EQ(block->size, 2);
    EXPECT_EQ(Names(block), "e");
}

TEST_F(InspectorBlockTest, WithoutASelectionClicksChangeNothingAndOkWritesZeros)
{
    PutBlock(5, 5, 2, 1, "f");
    ClickBlock(5, 5);
    ASSERT_EQ(BlockSelected, 1);
    // A click on an empty square drops the selection: the world window sends 5864 with 0.
    RECT client;
    GetClientRect(world, &client);
    // A point five pixels in from the lower left corner of the client area, away from the block at
    // column 5, row 5.
    TestKitMouseClick(world, 1, 5, client.bottom - 5);
    Pump();
    ASSERT_EQ(SelActive, 0);
    EXPECT_EQ(BlockSelected, 0);
    // Losing the selection does not switch the page; its controls stay up but are cleared.
    EXPECT_EQ(BlockPageShown, 1);
    // Cleared here so that the check at the end reflects only the clicks and the OK that follow.
    SetWindowWord(world, DOC_MODIFIED, 0);
    ClickInspector(INSPECTOR_DODEC);
    ClickInspector(INSPECTOR_LARGE);
    ClickInspector(INSPECTOR_NAME_A);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Check(INSPECTOR_TET + i), 0u);
        EXPECT_EQ(Check(INSPECTOR_SMALL + i), 0u);
    }
    EXPECT_EQ(Check(INSPECTOR_NAME_A), 0u);
    // The shape click is dropped before it reaches the working copy, not merely left undrawn.
    EXPECT_EQ(EditShape, 0);
    // OK does not look at BlockSelected, so it copies the zeros and the cleared boxes into the Sel
    // variables and still sends the command. The block must keep shape 2, size 1 and name f all
    // the same.
    ClickInspector(IDOK);
    EXPECT_EQ(SelShape, 0);
    EXPECT_EQ(SelSize, 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(SelNames[k], 0) << k;
    const Block* block = BlockOn(5, 5);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->shape, 2);
    EXPECT_EQ(block->size, 1);
    EXPECT_EQ(Names(block), "f");
    EXPECT_EQ(GetWindowWord(world, DOC_MODIFIED), 0) << "the world window ignored it";
}

TEST_F(InspectorBlockTest, ActivatingASentenceWindowOrAnotherWorldLeavesTheBlockPage)
{
    PutBlock(0, 0, 1, 1);
    ClickBlock(0, 0);
    ASSERT_EQ(BlockPageShown, 1);
    // Only the page changes: the selection outlives the switch, so the two flags have to be
    // checked apart.
    Activate(SentenceWindows);
    EXPECT_EQ(BlockPageShown, 0);
    EXPECT_EQ(SelActive, 1) << "only the world, keyboard and sentence windows drop it";
    // A double click brings the Block page back.
    Activate(world);
    PutBlock(4, 4, 2, 2);
    // Makes sure the Sentence page is up, so the double click itself has to bring the Block page
    // back.
    SendMessage(InspectorWnd, WM_COMMAND, CMD_SHOW_SENTENCE_PAGE, 0);
    ClickBlock(4, 4, true);
    EXPECT_EQ(BlockPageShown, 1);
    // The second block has shape 2, so its button shows that the page holds the new selection and
    // not the first block.
    EXPECT_EQ(Check(INSPECTOR_TET + 1), 1u);
}

}  // namespace
