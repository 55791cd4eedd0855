/*
 * Drives a live world window with simulated clicks, drags and keys, and checks each action from
 * several sides: the block model, the view's copy of it, the selection globals, the pixels on the
 * screen and the messages sent to other windows. Click and Drag run a whole gesture, while tests
 * about the state in between send press, move and release separately and let the queue run dry
 * after each. Colours serve as evidence: a selected block is white, the bare board black. Messages
 * pile up during a test, so ClearReceived comes before an action whose own messages are looked at
 * alone.
 */
#include "world/window/worldmouse.h"

#include <gtest/gtest.h>

#include "foundation/win/msgbox.h"
#include "resources/ids.h"
#include "shell/docwindows.h"
#include "world/viewgeom.h"
#include "world/window/worlddraw.h"
#include "world/window/worldselection.h"
#include "world/window/worldtesting.h"

namespace {

// Drops the top byte, because RGB() leaves it zero and a pixel value could otherwise differ from
// it in that byte alone.
COLORREF Rgb(COLORREF c) { return c & 0xFFFFFFu; }

// Adds a drag for the 3D view, where the drop goes by the block's centre. The 2D tests need no
// such helper: there the drop goes by the mouse, and a drag from cell centre to cell centre is
// enough.
class WorldMouseTest : public ActiveWorldWindowTest {
protected:
    // The grabbed point moves with the block's centre: press at `grab` in the block on
    // `from`, release where the grab point lies when the centre is over square `to`.
    void Drag3D(int from, int to, POINT grab)
    {
        // A square number holds the column in its remainder by 8 and the row in its quotient: 37
        // is column 5, row 4.
        const POINT a = Pixel3D(w, float(from % 8), float(from / 8));
        const POINT b = Pixel3D(w, float(to % 8), float(to / 8));
        Drag(w, grab, POINT{grab.x + b.x - a.x, grab.y + b.y - a.y});
    }
};

TEST_F(WorldMouseTest, EachPaletteBoxAddsASmallBlockOnTheSquaresOfAnEmptyWorld)
{
    struct Case {
        int box;
        int16_t shape;
        int col;
        int row;
    };
    // The squares WorldAddNewBlock hands out in an empty world: columns 0, 2, 4, 6 first.
    const Case cases[] = {
        {1, kShapeCube, 0, 0}, {0, kShapeTet, 2, 0},   {2, kShapeDodec, 4, 0},
        {0, kShapeTet, 6, 0},  {2, kShapeDodec, 0, 2},
    };
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box);
        Click(w, PaletteCentre(w, c.box));
        ++count;
        Block* block = BlockOn(c.col, c.row);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->shape, c.shape);
        EXPECT_EQ(block->size, kSizeSmall);
        EXPECT_EQ(View(w)->blockCount, count);
        EXPECT_TRUE(SelActive);
        EXPECT_EQ(SelWindow, w);
        EXPECT_EQ(SelSquare, Sq(c.col, c.row));
        EXPECT_EQ(SelShape, c.shape);
        EXPECT_EQ(SelSize, kSizeSmall);
        // Sampled within the pass, while this block is still the selected one; the next click
        // moves the white on to another block.
        const POINT inside = PointInBlock(w, Sq(c.col, c.row));
        EXPECT_EQ(Rgb(TestKitPixel(w, inside.x, inside.y)), RGB(255, 255, 255));
    }
    ExpectMirrorMatchesWorld(w);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
    // One message for each added block, none missing and none doubled.
    EXPECT_EQ(SentToSentence(MSG_WORLD_CONTENTS_CHANGED).size(), std::size(cases));
    const auto shown = SentToInspector(WM_COMMAND, CMD_SHOW_BLOCK_PAGE);
    ASSERT_EQ(shown.size(), std::size(cases));
    EXPECT_EQ(shown[0].lParam, 0);
    const auto changed = SentToInspector(WM_COMMAND, CMD_SELECTION_CHANGED);
    ASSERT_FALSE(changed.empty());
    // The lParam tells the inspector whether something is selected: 1 here, 0 after a click on
    // empty space.
    EXPECT_EQ(changed.back().lParam, 1);
    // Only the newest block is white; the one selected before is drawn in its colours.
    const POINT first = PointInBlock(w, Sq(0, 0));
    EXPECT_NE(Rgb(TestKitPixel(w, first.x, first.y)), RGB(255, 255, 255));
}

TEST_F(WorldMouseTest, TheCubeBoxLooksPressedUntilTheRelease)
{
    const POINT box = PaletteCentre(w, 1);
    const ViewPoint c0 = View(w)->iconPoints[4];
    const ViewPoint c2 = View(w)->iconPoints[6];
    const POINT face{(c0.x + c2.x) / 2, (c0.y + c2.y) / 2 + 3};  // in the icon's front face
    EXPECT_EQ(Rgb(TestKitPixel(w, face.x, face.y)), RGB(63, 159, 95));
    // Press and release are sent apart, because a whole click would end with the box already drawn
    // normally again.
    TestKitMousePress(w, 1, box.x, box.y);
    TestKitRunUntilIdle();
    EXPECT_EQ(CubeBoxPressed, 1);
    EXPECT_EQ(Rgb(TestKitPixel(w, face.x, face.y)), RGB(255, 255, 255));
    // The block is there before the button comes up: the press adds it, and the release only
    // restores the box.
    ASSERT_NE(BlockOn(0, 0), nullptr);
    EXPECT_EQ(BlockOn(0, 0)->shape, kShapeCube);
    TestKitMouseRelease(w, 1, box.x, box.y);
    TestKitRunUntilIdle();
    EXPECT_EQ(CubeBoxPressed, 0);
    EXPECT_EQ(Rgb(TestKitPixel(w, face.x, face.y)), RGB(63, 159, 95));
}

TEST_F(WorldMouseTest, TheThirteenthBlockIsRefusedFromTheBoxesAndCtrlN)
{
    // k % 3 goes round the three boxes, so the twelve blocks are four of each shape and the limit
    // counts them together.
    for (int k = 0; k < 12; ++k)
        Click(w, PaletteCentre(w, k % 3));
    ASSERT_EQ(WorldBlockCount(ModelOf(w)), 12);
    // The twelfth block still went in without a message, so the box expected next belongs to the
    // thirteenth.
    ASSERT_TRUE(boxes.empty());
    Click(w, PaletteCentre(w, 2));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Sorry, you can't have more than 12 blocks in a world.");
    EXPECT_EQ(captions[0], "Vornix");
    EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_ICONINFORMATION);
    EXPECT_EQ(WorldBlockCount(ModelOf(w)), 12);
    EXPECT_EQ(View(w)->blockCount, 12);
    // A refused press must not leave its box drawn as pressed.
    EXPECT_EQ(DodecBoxPressed, 0);
    // The layer leaves no keyboard focus behind a message box without owner.
    SetFocus(w);
    Key('N', TESTKIT_CTRL);
    ASSERT_EQ(boxes.size(), 2u);
    // The key takes the same path as the boxes and so ends in the same refusal, word for word.
    EXPECT_EQ(boxes[1], boxes[0]);
    EXPECT_EQ(WorldBlockCount(ModelOf(w)), 12);
    ExpectMirrorMatchesWorld(w);
}

// A large block keeps its eight neighbours free. At 1 it covers columns 0 to 2, at 4 columns 3 to
// 5, at 7 columns 6 and 7, and the same holds for rows, so nine blocks leave no square open.
TEST_F(WorldMouseTest, AFullBoardRefusesANewBlockWithItsMessage)
{
    // Large blocks whose neighbourhoods cover every square.
    for (int col : {1, 4, 7})
        for (int row : {1, 4, 7})
            PutBlock(w, col, row, kShapeCube, kSizeLarge);
    // Nine blocks are below the limit of twelve, so this refusal comes from the lack of a square
    // and carries a different message.
    Click(w, PaletteCentre(w, 0));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Can't place a block");
    EXPECT_EQ(captions[0], "Vornix");
    EXPECT_EQ(WorldBlockCount(ModelOf(w)), 9);
    EXPECT_EQ(TetBoxPressed, 0);
    EXPECT_FALSE(SelActive);
}

TEST_F(WorldMouseTest, ClickingEmptySpaceDropsTheSelection)
{
    PutBlock(w, 3, 2, kShapeCube, kSizeLarge);
    const POINT inside = PointInBlock(w, Sq(3, 2));
    Click(w, inside);
    ASSERT_TRUE(SelActive);
    ASSERT_EQ(Rgb(TestKitPixel(w, inside.x, inside.y)), RGB(255, 255, 255));
    // Forgets the messages of the selecting click; the exact count of one below is for the
    // deselecting click alone.
    ClearReceived();
    Click(w, POINT{5, View(w)->clientHeight - 5});
    EXPECT_FALSE(SelActive);
    EXPECT_NE(Rgb(TestKitPixel(w, inside.x, inside.y)), RGB(255, 255, 255));
    const auto changed = SentToInspector(WM_COMMAND, CMD_SELECTION_CHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].lParam, 0);
    EXPECT_TRUE(SentToInspector(WM_COMMAND, CMD_SHOW_BLOCK_PAGE).empty());
    // Without a selection the globals fall back to fixed values and keep nothing of the large
    // cube.
    EXPECT_EQ(SelMaxSize, 3);
    EXPECT_EQ(SelShape, 0);
}

TEST_F(WorldMouseTest, CtrlHSelectsTheBlocksInSquareOrderThenNothing)
{
    // Put down out of order on purpose: the squares are 53, 1 and 26, while the keys must visit 1,
    // 26 and 53. Following the order of insertion would fail.
    PutBlock(w, 5, 6, kShapeTet, kSizeSmall);
    PutBlock(w, 1, 0, kShapeCube, kSizeSmall);
    PutBlock(w, 2, 3, kShapeDodec, kSizeSmall);
    const int order[] = {Sq(1, 0), Sq(2, 3), Sq(5, 6)};
    // The second round shows that the step to no selection is part of the cycle, after which it
    // starts again at the lowest square.
    for (int round = 0; round < 2; ++round) {
        for (int square : order) {
            SCOPED_TRACE(square);
            Key('H', TESTKIT_CTRL);
            EXPECT_TRUE(SelActive);
            EXPECT_EQ(SelSquare, square);
        }
        Key('H', TESTKIT_CTRL);
        EXPECT_FALSE(SelActive);
    }
    // A synthetic press selects without arming a drag; otherwise the next mouse move would pick
    // the block up with no button down.
    EXPECT_EQ(DragPending, 0);
}

TEST_F(WorldMouseTest, CtrlNAddsATet)
{
    Key('N', TESTKIT_CTRL);
    ASSERT_NE(BlockOn(0, 0), nullptr);
    EXPECT_EQ(BlockOn(0, 0)->shape, kShapeTet);
    EXPECT_TRUE(SelActive);
    EXPECT_EQ(TetBoxPressed, 0);  // no box is drawn pressed
    // A key stroke brings no button release, so a capture taken here would have nothing to end it.
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(WorldMouseTest, ADragIn3DMovesTheBlockWhereItsCentreWasDragged)
{
    PutBlock(w, 1, 1, kShapeCube, kSizeMedium, "a");
    Drag3D(Sq(1, 1), Sq(5, 4), PointInBlock(w, Sq(1, 1)));
    EXPECT_EQ(BlockOn(1, 1), nullptr);
    ASSERT_NE(BlockOn(5, 4), nullptr);
    EXPECT_TRUE(SelActive);
    EXPECT_EQ(SelSquare, Sq(5, 4));
    // Names are indexed by letter, 'a' being 0, and the view's entry has to follow the block to
    // its new square.
    EXPECT_EQ(View(w)->nameSquare[0], Sq(5, 4));
    ExpectMirrorMatchesWorld(w);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
    EXPECT_FALSE(SentToSentence(MSG_WORLD_CONTENTS_CHANGED).empty());
    // Nothing of the drag stays on the screen: the old square shows the bare board again.
    const POINT old = Pixel3D(w, 1.0f, 1.0f);
    EXPECT_EQ(Rgb(TestKitPixel(w, old.x, old.y - 3)), 0u);
}

TEST_F(WorldMouseTest, A3DDropGoesByTheGrabbedCentreNotByTheMouse)
{
    PutBlock(w, 2, 1, kShapeCube, kSizeLarge);
    // Grab the cube near its top: well above its base centre on the screen.
    const RECT box = [&] {
        RECT r;
        GetRgnBox(Square(w, Sq(2, 1)).outline, &r);
        return r;
    }();
    POINT grab{(box.left + box.right) / 2, box.top + 4};
    // At this height the middle of the bounding box may lie outside the outline itself, so the
    // point moves down until a press there would hit the block.
    while (!PtInRegion(Square(w, Sq(2, 1)).outline, grab.x, grab.y))
        ++grab.y;
    const POINT a = Pixel3D(w, 2, 1);
    const POINT b = Pixel3D(w, 5, 3);
    const POINT release{grab.x + b.x - a.x, grab.y + b.y - a.y};
    // The release point must lie over some square other than (5, 3). If both agreed, the test
    // could not tell a drop by the centre from a drop by the mouse.
    ASSERT_NE(SquareAtPixel3D(View(w), ViewSharedCamera(), float(release.x), float(release.y)),
              Sq(5, 3));
    Drag(w, grab, release);
    EXPECT_NE(BlockOn(5, 3), nullptr);
    EXPECT_EQ(BlockOn(2, 1), nullptr);
    ExpectMirrorMatchesWorld(w);
}

TEST_F(WorldMouseTest, ADragIn2DMovesTheBlockUnderTheMouse)
{
    PutBlock(w, 0, 7, kShapeDodec, kSizeSmall, "cf");
    Command(w, CMD_VIEW_2D);
    Drag(w, Centre2D(w, Sq(0, 7)), Centre2D(w, Sq(6, 2)));
    EXPECT_EQ(BlockOn(0, 7), nullptr);
    ASSERT_NE(BlockOn(6, 2), nullptr);
    EXPECT_EQ(SelSquare, Sq(6, 2));
    // The block is called "cf", so two entries have to move with it: 2 for 'c' and 5 for 'f'.
    EXPECT_EQ(View(w)->nameSquare[2], Sq(6, 2));
    EXPECT_EQ(View(w)->nameSquare[5], Sq(6, 2));
    ExpectMirrorMatchesWorld(w);
    const POINT centre = Centre2D(w, Sq(6, 2));
    EXPECT_EQ(Rgb(TestKitPixel(w, centre.x, centre.y)), RGB(255, 255, 255));
}

TEST_F(WorldMouseTest, DraggingOffTheBoardDeletesTheBlockInBothViews)
{
    // 3D comes first because the second pass switches the window to 2D and nothing switches it
    // back. Each pass deletes its block, so the next one starts on an empty board.
    for (int view3D : {1, 0}) {
        SCOPED_TRACE(view3D);
        PutBlock(w, 3, 3, kShapeTet, kSizeMedium, "e");
        if (!view3D && View(w)->view3D)
            Command(w, CMD_VIEW_2D);
        const POINT from = PointInBlock(w, Sq(3, 3));
        ClearReceived();
        // Three pixels inside the bottom right corner: still in the client area, but off the
        // board.
        Drag(w, from, POINT{View(w)->clientWidth - 3, View(w)->clientHeight - 3});
        EXPECT_EQ(WorldBlockCount(ModelOf(w)), 0);
        EXPECT_EQ(View(w)->blockCount, 0);
        // The name 'e' has index 4. Both traces of it must go, the square kept for the name and
        // the flag kept on the square.
        EXPECT_EQ(View(w)->nameSquare[4], kNoNameSquare);
        EXPECT_EQ(Square(w, Sq(3, 3)).nameFlags[4], 0);
        EXPECT_FALSE(SelActive);
        ExpectMirrorMatchesWorld(w);
        const auto changed = SentToInspector(WM_COMMAND, CMD_SELECTION_CHANGED);
        ASSERT_FALSE(changed.empty());
        EXPECT_EQ(changed.back().lParam, 0);
        EXPECT_EQ(Rgb(TestKitPixel(w, from.x, from.y)), 0u);
    }
}

TEST_F(WorldMouseTest, ADropNextToALargeBlockGoesToTheNearestAllowedSquare)
{
    PutBlock(w, 4, 4, kShapeDodec, kSizeLarge);
    PutBlock(w, 0, 0, kShapeTet, kSizeSmall);
    Command(w, CMD_VIEW_2D);
    // What the model does with the same wish, on a copy.
    World* copy = WorldCopy(ModelOf(w));
    // ::Square is the model's column and row pair; plain Square(w, n) in these tests is a function
    // that gives the view's data of a square.
    Block* moved = WorldBlockAt(copy, ::Square{0, 0});
    // The block is taken out first, as in a drag, so that it does not stand in its own way when a
    // place is sought.
    WorldRemoveBlock(copy, moved);
    BlockSetPosition(moved, ::Square{5, 5});
    ASSERT_TRUE(WorldPlaceNear(copy, moved, false));
    const ::Square expected = BlockSquare(moved);
    // Once removed, the block no longer belongs to the copy, so the two are destroyed separately.
    BlockDestroy(moved);
    WorldDestroy(copy);
    // (5, 5) touches the large block on (4, 4), so the model must have moved the wish elsewhere.
    // Were it allowed, the test would say nothing about finding a near square.
    ASSERT_FALSE(expected.col == 5 && expected.row == 5);

    Drag(w, Centre2D(w, Sq(0, 0)), Centre2D(w, Sq(5, 5)));
    ASSERT_NE(BlockOn(expected.col, expected.row), nullptr);
    EXPECT_EQ(BlockOn(expected.col, expected.row)->shape, kShapeTet);
    EXPECT_FALSE(WorldHasNeighbour(ModelOf(w), expected, kSizeLarge));
    EXPECT_EQ(SelSquare, Sq(expected.col, expected.row));
    ExpectMirrorMatchesWorld(w);
}

TEST_F(WorldMouseTest, ALargeBlockDraggedBesideAnotherMayStayOnItsOwnSquare)
{
    PutBlock(w, 1, 6, kShapeCube, kSizeLarge);
    PutBlock(w, 3, 6, kShapeTet, kSizeSmall);  // two squares away: allowed
    PutBlock(w, 2, 4, kShapeTet, kSizeSmall);
    Command(w, CMD_VIEW_2D);
    // Onto (2, 6): every square near it is next to a block, the old square (1, 6) first.
    Drag(w, Centre2D(w, Sq(1, 6)), Centre2D(w, Sq(2, 6)));
    // (2, 6) touches the block on (3, 6). The old square is still allowed: it is two columns from
    // (3, 6) and two rows from (2, 4), provided the dragged block does not count as its own
    // neighbour.
    ASSERT_NE(BlockOn(1, 6), nullptr);
    EXPECT_EQ(BlockOn(1, 6)->size, kSizeLarge);
    EXPECT_TRUE(SelActive);
    EXPECT_EQ(SelSquare, Sq(1, 6));
    ExpectMirrorMatchesWorld(w);
}

TEST_F(WorldMouseTest, ReleasingOnItsOwnSquareKeepsTheBlockSelected)
{
    PutBlock(w, 6, 1, kShapeCube, kSizeMedium);
    const POINT from = PointInBlock(w, Sq(6, 1));
    // Any move after the press starts the drag, so two pixels are enough to go through a full lift
    // and drop while staying over the same square.
    Drag(w, from, POINT{from.x + 2, from.y + 1});
    ASSERT_NE(BlockOn(6, 1), nullptr);
    EXPECT_TRUE(SelActive);
    EXPECT_EQ(SelSquare, Sq(6, 1));
    EXPECT_EQ(Rgb(TestKitPixel(w, from.x, from.y)), RGB(255, 255, 255));
    ExpectMirrorMatchesWorld(w);
}

TEST_F(WorldMouseTest, WhileDraggingAGhostStaysAndAnInvertedSilhouetteFollows)
{
    PutBlock(w, 2, 2, kShapeCube, kSizeLarge);
    Command(w, CMD_VIEW_2D);
    const POINT from = Centre2D(w, Sq(2, 2));
    const POINT to = Centre2D(w, Sq(6, 6));
    const POINT emptyCell{to.x, to.y};
    ASSERT_EQ(Rgb(TestKitPixel(w, emptyCell.x, emptyCell.y)), 0u);
    TestKitMousePress(w, 1, from.x, from.y);
    TestKitRunUntilIdle();
    // The press only arms the drag; the first move with the button held turns it into a real one.
    EXPECT_EQ(DragPending, 1);
    TestKitMouseMove(w, to.x, to.y, MK_LBUTTON);
    TestKitRunUntilIdle();
    EXPECT_EQ(Dragging, 1);
    // The block is off the board while it is dragged, so nothing is selected until the drop
    // selects it again.
    EXPECT_FALSE(SelActive);
    // The ghost, light grey, inverted once; the silhouette inverts the black ground.
    EXPECT_EQ(Rgb(TestKitPixel(w, from.x, from.y)), RGB(63, 63, 63));
    // Inverting takes each channel from 255: black gives 255 here, and light grey 192 gives the 63
    // of the ghost.
    EXPECT_EQ(Rgb(TestKitPixel(w, emptyCell.x, emptyCell.y)), RGB(255, 255, 255));
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_CROSS));
    // Moving on restores what the silhouette covered.
    TestKitMouseMove(w, to.x + 40, to.y, MK_LBUTTON);
    TestKitRunUntilIdle();
    EXPECT_EQ(Rgb(TestKitPixel(w, emptyCell.x - 40, emptyCell.y)), 0u);
    // The drop goes by where the mouse is at the end, so it returns to (6, 6) before the button is
    // released.
    TestKitMouseMove(w, to.x, to.y, MK_LBUTTON);
    TestKitRunUntilIdle();
    TestKitMouseRelease(w, 1, to.x, to.y);
    TestKitRunUntilIdle();
    EXPECT_EQ(Dragging, 0);
    // The drop must clear the ghost too, leaving the old square black like the bare board.
    EXPECT_EQ(Rgb(TestKitPixel(w, from.x, from.y)), 0u);
    EXPECT_EQ(Rgb(TestKitPixel(w, to.x, to.y)), RGB(255, 255, 255));  // selected there
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(WorldMouseTest, TheCursorIsACrossOverBlocksAndAnArrowElsewhere)
{
    PutBlock(w, 4, 4, kShapeDodec, kSizeMedium);
    const POINT inside = PointInBlock(w, Sq(4, 4));
    // No button flag is passed, so this is plain hovering and the cursor changes without any drag.
    TestKitMouseMove(w, inside.x, inside.y);
    TestKitRunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_CROSS));
    TestKitMouseMove(w, 5, View(w)->clientHeight - 5);
    TestKitRunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
}

TEST_F(WorldMouseTest, AFailedRegionForANewBlockClosesTheWindow)
{
    std::vector<HRGN> filler;
    // Uses up the region handles: rectangles are created until the call returns 0, so the region
    // the new block needs cannot be made either.
    for (HRGN r = CreateRectRgn(0, 0, 1, 1); r != 0; r = CreateRectRgn(0, 0, 1, 1))
        filler.push_back(r);
    ASSERT_FALSE(filler.empty());
    Click(w, PaletteCentre(w, 0));
    // Freed before the checks, because a failing ASSERT leaves the test at once and would keep the
    // handles from everything that runs later.
    for (HRGN r : filler)
        DeleteObject(r);
    EXPECT_FALSE(IsWindow(w));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "The active window has been closed.  If System Resources are low, you may want "
              "to consider closing other windows or applications before continuing.");
    EXPECT_EQ(captions[0], "Warning: Failed to generate new block");
    EXPECT_EQ(boxFlags[0], MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
    // Closing on failure has to go through the normal bookkeeping, so both window counts are back
    // at zero.
    EXPECT_EQ(WorldWindows, 0);
    EXPECT_EQ(DocWindowCount, 0);
}

}  // namespace
