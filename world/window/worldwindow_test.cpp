/*
 * Drives a live world window inside an MDI client with menu commands, key presses, clicks and
 * window messages, then compares three things that have to agree: the World model, the view's
 * mirror of it, and the Sel globals. Messages to the sentence window and the inspector are
 * recorded, so a test that counts them calls ClearReceived just before the step it measures. The
 * fixture's w is the window under test, and a second window becomes the current one as soon as it
 * is created. The last tests use up GDI objects to make region building fail.
 */
#include "world/window/worldwindow.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/win/msgbox.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "world/viewgeom.h"
#include "world/window/worlddraw.h"
#include "world/window/worldselection.h"
#include "world/window/worldtesting.h"

namespace {

std::string MenuText(UINT id)
{
    char text[64] = "";
    if (GetMenuString(MainMenu, id, text, sizeof text, MF_BYCOMMAND) <= 0)
        return "<none>";
    return text;
}

class WorldWindowProcTest : public ActiveWorldWindowTest {
protected:
    // Selects with a real click on the block, so the Sel globals are filled by the window's own
    // mouse handling and not by the test.
    void Select(int square) { Click(w, PointInBlock(w, square)); }
};

TEST_F(WorldWindowProcTest, CreationSetsTheFlagsAndRegistersTheWindow)
{
    EXPECT_EQ(WorldWindows, w);
    EXPECT_EQ(DocWindowCount, 1);
    EXPECT_EQ(GetWindowWord(w, DOC_UNTITLED), 1);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);
    ASSERT_NE(ModelOf(w), nullptr);
    EXPECT_EQ(WorldBlockCount(ModelOf(w)), 0);
    const WorldView* view = View(w);
    EXPECT_EQ(view->view3D, 1);
    EXPECT_EQ(view->showLabels, 1);
    // The table is indexed by name letter, 0 for a, 1 for b and so on; with an empty world no
    // letter has a square.
    for (int16_t square : view->nameSquare)
        EXPECT_EQ(square, kNoNameSquare);
    EXPECT_EQ(view->clientWidth, 600);
    EXPECT_EQ(view->clientHeight, 400);
    EXPECT_EQ(view->paletteBox[0].right, 77);  // the layout of a 600 x 400 client area
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(INSTANCE_THIS, "MDI World Class", &wc));
    // CS_DBLCLKS is what makes Windows deliver double-click messages, which opening the block page
    // depends on; the two redraw styles repaint the whole client area when its size changes.
    EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    EXPECT_EQ(wc.cbWndExtra, DOC_EXTRA_BYTES);
    // With no class cursor Windows sets no pointer of its own over the client area, so that choice
    // stays with the window procedure.
    EXPECT_EQ(wc.hCursor, 0);
    EXPECT_EQ(wc.hbrBackground, GetStockObject(BLACK_BRUSH));
    EXPECT_NE(wc.hIcon, 0);
}

// Both flags are first moved away from the 3-D and labels-on values of a first window; otherwise a
// second window that merely took the defaults would pass too.
TEST_F(WorldWindowProcTest, ANewWindowTakesTheViewOfTheCurrentWorldWindow)
{
    Command(w, CMD_VIEW_2D);
    Command(w, CMD_HIDE_LABELS);
    HWND second = NewWorldWindow("NEW1.WLD", 500, 300, 30, 30);
    EXPECT_EQ(View(second)->view3D, 0);
    EXPECT_EQ(View(second)->showLabels, 0);
    EXPECT_EQ(WorldWindows, second);
    EXPECT_EQ(DocWindowCount, 2);
}

TEST_F(WorldWindowProcTest, TheDisplayToggleItemsFollowTheWindow)
{
    EXPECT_EQ(MenuText(CMD_VIEW_2D), "2-D &View\tAlt+F1");
    EXPECT_EQ(MenuText(CMD_HIDE_LABELS), "&Hide Labels\tAlt+F2");
    Command(w, CMD_VIEW_2D);
    EXPECT_EQ(View(w)->view3D, 0);
    EXPECT_EQ(MenuText(CMD_VIEW_3D), "3-D &View\tAlt+F1");
    // The toggle is one item with two ids: once it offers 3-D, the 2-D id must be gone, not
    // standing beside it.
    EXPECT_EQ(MenuText(CMD_VIEW_2D), "<none>");
    Command(w, CMD_VIEW_3D);
    EXPECT_EQ(View(w)->view3D, 1);
    EXPECT_EQ(MenuText(CMD_VIEW_2D), "2-D &View\tAlt+F1");
    Command(w, CMD_HIDE_LABELS);  // Alt+F2 always sends 5853: a toggle either way
    EXPECT_EQ(View(w)->showLabels, 0);
    EXPECT_EQ(MenuText(CMD_SHOW_LABELS), "&Show Labels\tAlt+F2");
    Command(w, CMD_HIDE_LABELS);
    EXPECT_EQ(View(w)->showLabels, 1);
    EXPECT_EQ(MenuText(CMD_HIDE_LABELS), "&Hide Labels\tAlt+F2");
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);  // view changes are no edits

    // Activating a window shows its own flags.
    Command(w, CMD_VIEW_2D);
    // The second window starts in 2-D like w, so it is switched to 3-D to make the two differ;
    // activating w must then turn the shared menu item back.
    HWND second = NewWorldWindow("NEW1.WLD", 500, 300, 30, 30);
    Command(second, CMD_VIEW_3D);
    ASSERT_EQ(MenuText(CMD_VIEW_2D), "2-D &View\tAlt+F1");
    SendMessage(TestKitMdiClient(), WM_MDIACTIVATE, w, 0);
    TestKitRunUntilIdle();
    EXPECT_EQ(MenuText(CMD_VIEW_3D), "3-D &View\tAlt+F1");
}

// Activation is tested in both directions: w becomes current with nothing selected, then loses its
// place while it holds the selection.
TEST_F(WorldWindowProcTest, ActivationTellsTheSentenceWindowAndDropsTheSelection)
{
    HWND second = NewWorldWindow("NEW1.WLD", 300, 200, 350, 250);
    ClearReceived();
    SendMessage(TestKitMdiClient(), WM_MDIACTIVATE, w, 0);
    TestKitRunUntilIdle();
    EXPECT_EQ(WorldWindows, w);
    EXPECT_EQ(SentToSentence(MSG_CURRENT_WORLD_CHANGED).size(), 1u);
    PutBlock(w, 2, 2, kShapeCube, kSizeMedium);
    Select(Sq(2, 2));
    ASSERT_TRUE(SelActive);
    const POINT inside = PointInBlock(w, Sq(2, 2));
    // Cleared after the click, since selecting sends messages of its own and the counts below are
    // for the activation alone.
    ClearReceived();
    SendMessage(TestKitMdiClient(), WM_MDIACTIVATE, second, 0);
    TestKitRunUntilIdle();
    EXPECT_EQ(WorldWindows, second);
    EXPECT_FALSE(SelActive);
    // 3 is the limit of a block with no neighbours, and the value SelMaxSize returns to when
    // nothing is selected.
    EXPECT_EQ(SelMaxSize, 3);
    EXPECT_EQ(SentToSentence(MSG_CURRENT_WORLD_CHANGED).size(), 1u);
    const auto changed = SentToInspector(WM_COMMAND, CMD_SELECTION_CHANGED);
    ASSERT_FALSE(changed.empty());
    // The last message counts, because it leaves the inspector in its final state; lParam 0 says
    // that no block is selected.
    EXPECT_EQ(changed.back().lParam, 0);
    // A selected block is painted white at this point, as the rotation test checks, so another
    // colour means it was redrawn unselected. The mask drops the top byte, leaving a plain RGB
    // value to compare.
    EXPECT_NE(TestKitPixel(w, inside.x, inside.y) & 0xFFFFFF, RGB(255, 255, 255));
}

TEST_F(WorldWindowProcTest, DestroyingTheCurrentWorldWindowTellsTheSentenceWindow)
{
    HWND second = NewWorldWindow("NEW1.WLD", 300, 200, 40, 40);
    ASSERT_EQ(WorldWindows, second);
    ClearReceived();
    SendMessage(TestKitMdiClient(), WM_MDIDESTROY, second, 0);
    TestKitRunUntilIdle();
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(WorldWindows, w);
    // Checks that the message came, not how often: destroying one window and activating the next
    // may both have reason to send it.
    EXPECT_FALSE(SentToSentence(MSG_CURRENT_WORLD_CHANGED).empty());
    EXPECT_EQ(DocWindowCount, 1);
}

// The selection is a set of globals, so it would outlive its window if destruction did not clear
// it, and a later edit would then act on a square of the wrong world.
TEST_F(WorldWindowProcTest, ASelectionDiesWithItsWindow)
{
    HWND second = NewWorldWindow("NEW1.WLD", 300, 200, 40, 40);
    PutBlock(second, 1, 1, kShapeTet, kSizeSmall);
    Click(second, PointInBlock(second, Sq(1, 1)));
    ASSERT_TRUE(SelActive);
    ASSERT_EQ(SelWindow, second);
    SendMessage(TestKitMdiClient(), WM_MDIDESTROY, second, 0);
    TestKitRunUntilIdle();
    EXPECT_FALSE(SelActive);
    // The inspector's OK now reaches the remaining window, which has no such block.
    SelShape = kShapeDodec;
    SelSize = kSizeSmall;
    Command(w, CMD_APPLY_BLOCK_EDIT);
    EXPECT_EQ(WorldBlockCount(ModelOf(w)), 0);
    ExpectMirrorMatchesWorld(w);
}

// Runs a palette click and keys that would otherwise send to either window, with both handles
// zero. The block count at the end shows that the click still did its work.
TEST_F(WorldWindowProcTest, WithoutSentenceWindowOrInspectorNothingIsSent)
{
    SentenceWindows = 0;
    InspectorWnd = 0;
    Click(w, PaletteCentre(w, 0));
    Key('T', TESTKIT_CTRL | TESTKIT_SHIFT);
    Key('V', TESTKIT_CTRL);
    Key('Q');
    EXPECT_TRUE(SentToSentence(MSG_WORLD_CONTENTS_CHANGED).empty());
    EXPECT_TRUE(SentToSentence(WM_KEYDOWN).empty());
    EXPECT_TRUE(SentToInspector(WM_COMMAND, CMD_SELECTION_CHANGED).empty());
    EXPECT_EQ(WorldBlockCount(ModelOf(w)), 1);
}

// A left turn takes (col, row) to (7 - row, col), so the selected Cube goes from (2, 0) to (7, 2).
// The selection, the letters and the mirror all have to move with the model.
TEST_F(WorldWindowProcTest, RotationMovesTheBlocksAndTheSelectionFollows)
{
    PutBlock(w, 2, 0, kShapeCube, kSizeSmall, "a");
    PutBlock(w, 5, 6, kShapeDodec, kSizeLarge, "bc");
    Select(Sq(2, 0));
    ClearReceived();
    Command(w, CMD_ROTATE_LEFT);
    ASSERT_NE(BlockOn(w, 7, 2), nullptr);
    EXPECT_EQ(BlockOn(w, 7, 2)->shape, kShapeCube);
    ASSERT_NE(BlockOn(w, 1, 5), nullptr);  // (5, 6) -> (7 - 6, 5)
    EXPECT_TRUE(SelActive);
    EXPECT_EQ(SelSquare, Sq(7, 2));
    // Index 0 is the letter a on the Cube, index 1 the letter b of the block named "bc".
    EXPECT_EQ(View(w)->nameSquare[0], Sq(7, 2));
    EXPECT_EQ(View(w)->nameSquare[1], Sq(1, 5));
    ExpectMirrorMatchesWorld(w);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
    EXPECT_EQ(SentToSentence(MSG_WORLD_CONTENTS_CHANGED).size(), 1u);
    const POINT inside = PointInBlock(w, Sq(7, 2));
    EXPECT_EQ(TestKitPixel(w, inside.x, inside.y) & 0xFFFFFF, RGB(255, 255, 255));

    // The right turn takes (col, row) to (row, 7 - col), which undoes the left one: (7, 2) -> (2,
    // 0).
    Command(w, CMD_ROTATE_RIGHT);
    EXPECT_NE(BlockOn(w, 2, 0), nullptr);
    EXPECT_EQ(SelSquare, Sq(2, 0));
    // Four quarter turns come back to the start, so an error in a single turn that the undo above
    // happens to cancel would still show here.
    for (int k = 0; k < 4; ++k)
        Command(w, CMD_ROTATE_RIGHT);
    EXPECT_NE(BlockOn(w, 5, 6), nullptr);
    EXPECT_EQ(SelSquare, Sq(2, 0));
    ExpectMirrorMatchesWorld(w);
}

// Plays the inspector's part: it fills the Sel globals by hand and sends the command that applies
// them to the selected block.
TEST_F(WorldWindowProcTest, TheInspectorsEditIsAppliedToTheSelectedBlock)
{
    PutBlock(w, 3, 3, kShapeTet, kSizeSmall, "a");
    // Three squares away from (3, 3), so it takes the letter b without standing in the way of a
    // Large block there.
    PutBlock(w, 6, 6, kShapeTet, kSizeSmall, "b");
    Select(Sq(3, 3));
    EXPECT_EQ(SelNames[0], kSelNameBorne);
    EXPECT_EQ(SelNames[1], kSelNameOther);
    EXPECT_EQ(SelNames[2], kSelNameFree);
    SelShape = kShapeDodec;
    SelSize = kSizeLarge;
    // The edit frees a and gives c and d, so the block ends as "cd". The entry for b still says
    // that another block bears it.
    SelNames[0] = kSelNameFree;
    SelNames[2] = kSelNameBorne;
    SelNames[3] = kSelNameBorne;
    ClearReceived();
    Command(w, CMD_APPLY_BLOCK_EDIT);
    Block* block = BlockOn(w, 3, 3);
    EXPECT_EQ(block->shape, kShapeDodec);
    EXPECT_EQ(block->size, kSizeLarge);
    EXPECT_STREQ(BlockNameString(block), "cd");
    EXPECT_EQ(View(w)->nameSquare[0], kNoNameSquare);
    EXPECT_EQ(View(w)->nameSquare[1], Sq(6, 6));  // another block's letter is left alone
    ExpectMirrorMatchesWorld(w);
    // The count is that of the new shape, so the square's faces were built again and not just its
    // shape and size copied.
    EXPECT_EQ(Square(w, Sq(3, 3)).faceCount, 6);
    EXPECT_EQ(SentToSentence(MSG_WORLD_CONTENTS_CHANGED).size(), 1u);
    EXPECT_FALSE(SentToInspector(WM_COMMAND, CMD_SELECTION_CHANGED).empty());
    EXPECT_EQ(SelMaxSize, 3);
}

// The Sel globals hold a valid edit here, so nothing but the missing selection can stop it. The
// flag check also relies on PutBlock leaving the window unmodified.
TEST_F(WorldWindowProcTest, WithNothingSelectedTheEditChangesNothing)
{
    PutBlock(w, 3, 3, kShapeTet, kSizeSmall);
    SelShape = kShapeCube;
    SelSize = kSizeLarge;
    Command(w, CMD_APPLY_BLOCK_EDIT);
    EXPECT_EQ(BlockOn(w, 3, 3)->shape, kShapeTet);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);
}

TEST_F(WorldWindowProcTest, DroppingTheSelectionOnRequest)
{
    PutBlock(w, 3, 3, kShapeCube, kSizeMedium);
    Select(Sq(3, 3));
    // The turn takes (3, 3) to (7 - 3, 3) = (4, 3), so dropping has to use the selection's present
    // square and not the one that was clicked.
    Command(w, CMD_ROTATE_LEFT);  // the selection moves to (4, 3) since the press
    ClearReceived();
    Command(w, CMD_DROP_SELECTION);
    EXPECT_FALSE(SelActive);
    EXPECT_EQ(SelMaxSize, 3);
    const auto changed = SentToInspector(WM_COMMAND, CMD_SELECTION_CHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].lParam, 0);
    // Sampled on the new square, because the old one is empty by now and would not be white in
    // either case.
    const POINT inside = PointInBlock(w, Sq(4, 3));
    EXPECT_NE(TestKitPixel(w, inside.x, inside.y) & 0xFFFFFF, RGB(255, 255, 255));
}

// The block is still on its square when the command arrives, so it is the command that drops the
// selection and not the loss of the block.
TEST_F(WorldWindowProcTest, ResetAfterLoadingDropsTheSelection)
{
    PutBlock(w, 1, 1, kShapeTet, kSizeSmall);
    Select(Sq(1, 1));
    Command(w, CMD_WORLD_LOADED);
    EXPECT_FALSE(SelActive);
}

// ---- Keyboard ----------------------------------------------------------------------------

TEST_F(WorldWindowProcTest, CtrlTCDChangeTheShapeOfTheSelectedBlock)
{
    PutBlock(w, 2, 2, kShapeTet, kSizeSmall);
    Select(Sq(2, 2));
    // The block starts as a Tet and the order is C, D, T, so each key makes a real change and none
    // can pass by doing nothing.
    const struct {
        UINT key;
        int16_t shape;
    } cases[] = {{'C', kShapeCube}, {'D', kShapeDodec}, {'T', kShapeTet}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        Key(c.key, TESTKIT_CTRL);
        EXPECT_EQ(BlockOn(w, 2, 2)->shape, c.shape);
        EXPECT_EQ(SelShape, c.shape);
        EXPECT_EQ(Square(w, Sq(2, 2)).faceCount, FaceCountOf(c.shape));
    }
    EXPECT_TRUE(SelActive);
    for (const Received& key : SentToSentence(WM_KEYDOWN))  // only the Ctrl key itself
        EXPECT_EQ(key.wParam, VK_CONTROL);
}

// Without a selected block there is no shape to change, and the key is passed on. The last message
// is the one looked at, since the Ctrl key's own key-down is forwarded before it.
TEST_F(WorldWindowProcTest, CtrlTWithoutASelectionGoesToTheSentenceWindow)
{
    Key('T', TESTKIT_CTRL);
    const auto keys = SentToSentence(WM_KEYDOWN);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back().wParam, 'T');
}

// (2, 2) has no neighbours and may grow to Large. (6, 6) touches (7, 7), which limits it to
// Medium, however small that neighbour is.
TEST_F(WorldWindowProcTest, CtrlSMLChangeTheSizeUpToWhatTheSquareAllows)
{
    PutBlock(w, 2, 2, kShapeCube, kSizeSmall);
    PutBlock(w, 6, 6, kShapeCube, kSizeSmall);
    PutBlock(w, 7, 7, kShapeTet, kSizeSmall);  // a neighbour of (6, 6)
    Select(Sq(2, 2));
    Key('L', TESTKIT_CTRL);
    EXPECT_EQ(BlockOn(w, 2, 2)->size, kSizeLarge);
    Key('M', TESTKIT_CTRL);
    EXPECT_EQ(BlockOn(w, 2, 2)->size, kSizeMedium);
    Select(Sq(6, 6));
    EXPECT_EQ(SelMaxSize, 2);
    Key('L', TESTKIT_CTRL);
    // A size that is not allowed is refused outright: the block stays Small and is not brought
    // down to the Medium that would fit.
    EXPECT_EQ(BlockOn(w, 6, 6)->size, kSizeSmall);
    Key('M', TESTKIT_CTRL);
    EXPECT_EQ(BlockOn(w, 6, 6)->size, kSizeMedium);
    Key('S', TESTKIT_CTRL);
    EXPECT_EQ(BlockOn(w, 6, 6)->size, kSizeSmall);
    ExpectMirrorMatchesWorld(w);
}

// A letter belongs to at most one block, so the shortcut gives out free letters and does not take
// one away from another block.
TEST_F(WorldWindowProcTest, CtrlShiftLettersNameTheBlockOnlyWhenTheLetterIsFree)
{
    PutBlock(w, 1, 1, kShapeTet, kSizeSmall, "a");
    PutBlock(w, 4, 4, kShapeCube, kSizeSmall);
    Select(Sq(4, 4));
    ClearReceived();
    Key('B', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_STREQ(BlockNameString(BlockOn(w, 4, 4)), "b");
    EXPECT_EQ(SelNames[1], kSelNameBorne);
    EXPECT_EQ(SentToSentence(MSG_WORLD_CONTENTS_CHANGED).size(), 1u);
    Key('A', TESTKIT_CTRL | TESTKIT_SHIFT);  // borne by the Tet: nothing
    EXPECT_STREQ(BlockNameString(BlockOn(w, 4, 4)), "b");
    EXPECT_STREQ(BlockNameString(BlockOn(w, 1, 1)), "a");
    // A second free letter is added to the first and does not replace it: "b" becomes "bf".
    Key('F', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_STREQ(BlockNameString(BlockOn(w, 4, 4)), "bf");
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
    ExpectMirrorMatchesWorld(w);
}

// Each press removes one thing: first e, then b, and the block itself when no letter is left.
// Backspace and Delete do the same here.
TEST_F(WorldWindowProcTest, CtrlBackspaceTakesTheHighestLetterThenTheBlock)
{
    PutBlock(w, 4, 4, kShapeCube, kSizeSmall, "be");
    Select(Sq(4, 4));
    Key(VK_BACK, TESTKIT_CTRL);
    EXPECT_STREQ(BlockNameString(BlockOn(w, 4, 4)), "b");
    // Index 4 is the letter e, which has to be free again once the block has lost it.
    EXPECT_EQ(View(w)->nameSquare[4], kNoNameSquare);
    Key(VK_DELETE, TESTKIT_CTRL);
    EXPECT_STREQ(BlockNameString(BlockOn(w, 4, 4)), "");
    ExpectMirrorMatchesWorld(w);
    Key(VK_BACK, TESTKIT_CTRL);
    EXPECT_EQ(BlockOn(w, 4, 4), nullptr);
    EXPECT_EQ(View(w)->blockCount, 0);
    EXPECT_FALSE(SelActive);
    ExpectMirrorMatchesWorld(w);
}

// The steps walk round a square and end where they began; Up raises the row and Down lowers it.
// Index 2 of the name table is the block's letter c, which has to follow at every step.
TEST_F(WorldWindowProcTest, CtrlArrowsMoveTheBlockOneSquare)
{
    PutBlock(w, 3, 3, kShapeTet, kSizeSmall, "c");
    Select(Sq(3, 3));
    const struct {
        UINT key;
        int col;
        int row;
    } steps[] = {{VK_RIGHT, 4, 3}, {VK_UP, 4, 4}, {VK_LEFT, 3, 4}, {VK_DOWN, 3, 3}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        Key(s.key, TESTKIT_CTRL);
        ASSERT_NE(BlockOn(w, s.col, s.row), nullptr);
        EXPECT_EQ(SelSquare, Sq(s.col, s.row));
        EXPECT_EQ(View(w)->nameSquare[2], Sq(s.col, s.row));
        ExpectMirrorMatchesWorld(w);
    }
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
}

// The target would be (8, 5), off the board. The block is deleted instead of stopping at the edge,
// and its letter d, index 3, becomes free.
TEST_F(WorldWindowProcTest, CtrlRightAtTheLastColumnDeletesTheBlock)
{
    PutBlock(w, 7, 5, kShapeCube, kSizeSmall, "d");
    Select(Sq(7, 5));
    Key(VK_RIGHT, TESTKIT_CTRL);
    EXPECT_EQ(WorldBlockCount(ModelOf(w)), 0);
    EXPECT_EQ(View(w)->nameSquare[3], kNoNameSquare);
    EXPECT_FALSE(SelActive);
    ExpectMirrorMatchesWorld(w);
}

TEST_F(WorldWindowProcTest, CtrlUpOntoATakenSquareGoesToTheNearestAllowedOne)
{
    PutBlock(w, 3, 3, kShapeCube, kSizeSmall);
    PutBlock(w, 3, 4, kShapeTet, kSizeSmall);
    Select(Sq(3, 3));
    Key(VK_UP, TESTKIT_CTRL);
    // Ring 1 around (3, 4): (2, 3) comes first, and may take a Small block.
    ASSERT_NE(BlockOn(w, 2, 3), nullptr);
    EXPECT_EQ(BlockOn(w, 2, 3)->shape, kShapeCube);
    EXPECT_EQ(SelSquare, Sq(2, 3));
    ExpectMirrorMatchesWorld(w);

    // A Large block with no room near the target stays where it is.
    PutBlock(w, 6, 1, kShapeDodec, kSizeLarge);
    // Neither Tet touches (6, 1) itself, one being two rows up and the other two columns to the
    // left, so the Large block starts on a square where it is allowed.
    PutBlock(w, 6, 3, kShapeTet, kSizeSmall);  // next to the target (6, 2)
    PutBlock(w, 4, 0, kShapeTet, kSizeSmall);  // next to (5, 1), the first square of ring 1
    Select(Sq(6, 1));
    Key(VK_UP, TESTKIT_CTRL);
    EXPECT_NE(BlockOn(w, 6, 1), nullptr);
    EXPECT_EQ(SelSquare, Sq(6, 1));
    ExpectMirrorMatchesWorld(w);
}

// With nothing selected these keys change no block: the three claim keys reach the inspector as
// messages of their own, while Ctrl+G arrives as a plain key-down.
TEST_F(WorldWindowProcTest, ClaimAndGameKeysGoToTheInspector)
{
    Key('W', TESTKIT_CTRL | TESTKIT_SHIFT);
    Key('S', TESTKIT_CTRL | TESTKIT_SHIFT);
    Key('T', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(SentToInspector(MSG_CYCLE_WFF_CLAIM).size(), 1u);
    EXPECT_EQ(SentToInspector(MSG_CYCLE_SENTENCE_CLAIM).size(), 1u);
    EXPECT_EQ(SentToInspector(MSG_CYCLE_TRUE_CLAIM).size(), 1u);
    Key('G', TESTKIT_CTRL);
    const auto keys = SentToInspector(WM_KEYDOWN);
    // Exactly one key-down, so the Ctrl key's own press did not go to the inspector as well.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].wParam, 'G');
    // A key meant for the inspector must not be handed to the sentence window too.
    for (const Received& key : SentToSentence(WM_KEYDOWN))
        EXPECT_NE(key.wParam, 'G');
}

// With a block selected the earlier rows win: Ctrl+Shift+C names it c, Ctrl+Shift+S and T
// still cycle claims, Ctrl+Shift+M sets the size as Ctrl+M does.
TEST_F(WorldWindowProcTest, WithASelectionTheEarlierKeyRowsWin)
{
    PutBlock(w, 4, 4, kShapeCube, kSizeSmall);
    Select(Sq(4, 4));
    ClearReceived();
    Key('C', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_STREQ(BlockNameString(BlockOn(w, 4, 4)), "c");
    EXPECT_EQ(BlockOn(w, 4, 4)->shape, kShapeCube);
    Key('S', TESTKIT_CTRL | TESTKIT_SHIFT);
    Key('T', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(SentToInspector(MSG_CYCLE_SENTENCE_CLAIM).size(), 1u);
    EXPECT_EQ(SentToInspector(MSG_CYCLE_TRUE_CLAIM).size(), 1u);
    // Still a Cube: with Shift held, T cycled the claim and did not also turn the block into a
    // Tet.
    EXPECT_EQ(BlockOn(w, 4, 4)->shape, kShapeCube);
    EXPECT_EQ(BlockOn(w, 4, 4)->size, kSizeSmall);
    Key('M', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(BlockOn(w, 4, 4)->size, kSizeMedium);
    // The same key without Shift does change the shape, so for T it is Shift that chooses between
    // claim and shape.
    Key('T', TESTKIT_CTRL);
    EXPECT_EQ(BlockOn(w, 4, 4)->shape, kShapeTet);
    ExpectMirrorMatchesWorld(w);
}

TEST_F(WorldWindowProcTest, CtrlVVerifiesAndOtherKeysGoToTheSentenceWindow)
{
    Key('V', TESTKIT_CTRL);
    EXPECT_EQ(SentToSentence(MSG_VERIFY_SENTENCE).size(), 1u);
    ClearReceived();
    Key('Q');
    const auto keys = SentToSentence(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].wParam, 'Q');
    // The character made from the key is forwarded as well as the key-down, in lower case because
    // Shift is not held.
    const auto chars = SentToSentence(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, 'q');
}

// No Select comes first: the first press of the double click has to select the block, so that the
// second can show its page.
TEST_F(WorldWindowProcTest, ADoubleClickOnASelectedBlockShowsTheBlockPage)
{
    PutBlock(w, 2, 2, kShapeCube, kSizeMedium);
    const POINT inside = PointInBlock(w, Sq(2, 2));
    ClearReceived();
    TestKitMouseDoubleClick(w, 1, inside.x, inside.y);
    TestKitRunUntilIdle();
    const auto shown = SentToInspector(WM_COMMAND, CMD_SHOW_BLOCK_PAGE);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().lParam, 1);
}

// ---- Closing -----------------------------------------------------------------------------

TEST_F(WorldWindowProcTest, ClosingAChangedWorldAsksFirst)
{
    // The palette click adds a block, which marks the world as changed and brings up the question
    // on closing.
    Click(w, PaletteCentre(w, 0));
    answer = IDCANCEL;
    SendMessage(w, WM_CLOSE, 0, 0);
    TestKitRunUntilIdle();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "NEW0.WLD has been changed.  Save file before closing?");
    EXPECT_TRUE(IsWindow(w));
    // While the answer is Cancel, the window also returns 0 to the end-session query, which tells
    // Windows not to end the session.
    EXPECT_EQ(SendMessage(w, WM_QUERYENDSESSION, 0, 0), 0);
    // No closes without saving. As w was the one window left, the current window and the document
    // count both fall to zero.
    answer = IDNO;
    SendMessage(w, WM_CLOSE, 0, 0);
    TestKitRunUntilIdle();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(WorldWindows, 0);
    EXPECT_EQ(DocWindowCount, 0);
}

// ---- Region failures on resizing ----------------------------------------------------------

TEST_F(WorldWindowProcTest, AResizeWhoseRegionsFailClosesTheWindow)
{
    PutBlock(w, 2, 2, kShapeDodec, kSizeLarge);
    PutBlock(w, 5, 5, kShapeCube, kSizeLarge);
    Command(w, CMD_VIEW_2D);  // one region per block
    {
        // Holds the GDI objects for the length of this block; they are released at its end, before
        // the checks below.
        GdiFiller filler;
        ASSERT_TRUE(filler.Full());
        Command(w, CMD_VIEW_3D);  // needs more regions than it frees: the tail cannot build
        // The failed switch to 3-D leaves the window open; it is the resize after it, building
        // every region again, that closes it.
        EXPECT_TRUE(IsWindow(w));
        MoveWindow(w, 0, 0, 640, 480, TRUE);
        TestKitRunUntilIdle();
    }
    EXPECT_FALSE(IsWindow(w));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "The active window has been closed.  You may want to consider closing other "
              "windows or applications before continuing.");
    EXPECT_EQ(captions[0], "Warning: System Resources possibly low");
    EXPECT_EQ(boxFlags[0], MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
    EXPECT_EQ(DocWindowCount, 0);
}

TEST_F(WorldWindowProcTest, ASmallWindowStaysOpenWhenItsRegionsFail)
{
    PutBlock(w, 2, 2, kShapeDodec, kSizeLarge);
    Command(w, CMD_VIEW_2D);
    // Just above the smallest size Windows gives a window. In so small a client area a region
    // failure need not mean low resources, so the window neither closes nor warns.
    const int small = GetSystemMetrics(SM_CXMIN) + 10;
    const int low = GetSystemMetrics(SM_CYMIN) + 10;
    {
        GdiFiller filler;
        Command(w, CMD_VIEW_3D);
        TestKitSizeForClient(w, 0, 0, small, low);
        TestKitRunUntilIdle();
    }
    EXPECT_TRUE(IsWindow(w));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
