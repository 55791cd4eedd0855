// The game window: creation from the current world, its children, layout, modes, keys,
// several games at once, the source world window closed mid-game, and the clean-up.
#include "companions/gamewindow.h"

#include "companions/gametesting.h"
#include "eval/sentence.h"
#include "game/gamestate.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "world/block.h"
#include "world/world.h"
#include "world/window/worlddata.h"
#include "world/window/worlddraw.h"
#include "world/window/worldselection.h"

namespace {

const char* const kTruth = "So you are committed to the truth of:";
const char* const kFalsity = "So you are committed to the falsity of:";

// The fixture opens the four-block board world before each test, so DocWindowCount stands at 1
// when the test body starts and a first game raises it to 2.
class GameWindowBasics : public GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        OpenBoardWorld();
    }
};

TEST_F(GameWindowBasics, OpensOnTheCurrentWorldWithTitleCountAndFirstStep)
{
    const HWND game = StartGame("Cube(a) & Small(a)", 1);
    // Asserted rather than expected, because the lines below read through the document pointer of
    // this window.
    ASSERT_NE(game, 0);
    char title[64] = "";
    GetWindowText(game, title, sizeof title);
    EXPECT_STREQ(title, "GAME in NEW0.WLD");
    EXPECT_EQ(GameWindows, game);
    // The world window and the game are counted together.
    EXPECT_EQ(DocWindowCount, 2);
    EXPECT_EQ(GetFocus(), game);
    const GameDocument* doc = Doc(game);
    EXPECT_EQ(doc->blockCount, 4);
    EXPECT_EQ(doc->view3D, 1);
    EXPECT_EQ(doc->showLabels, 1);
    EXPECT_EQ(doc->stepCount, 1);
    EXPECT_EQ(State(game), 'a');
    const ShownStep shown = Current(game);
    EXPECT_EQ(shown.prompt, kTruth);
    ASSERT_EQ(shown.formulas.size(), 1u);
    EXPECT_EQ(shown.formulas[0], "Cube(a) & Small(a)");
    // No formula or block has to be picked in state 'a', so OK is enabled at once, while Back has
    // no earlier step to return to.
    EXPECT_TRUE(OkEnabled(game)) << "the first state asks only for confirmation";
    EXPECT_FALSE(BackEnabled(game));
    EXPECT_EQ(OkText(game), "OK");
    // The pointers must differ while the block counts agree: the game evaluates on a World object
    // of its own, filled from the window's world.
    EXPECT_NE(doc->worldCopy, WorldWindowWorld(world));
    EXPECT_EQ(WorldBlockCount(doc->worldCopy), 4);
    // Squares are numbered in runs of eight, and the index splits into remainder and quotient: 27
    // becomes {3, 3} and 54 becomes {6, 6}. Empty squares are checked too, and must have neither a
    // block nor regions.
    for (int square = 0; square < 64; ++square) {
        SCOPED_TRACE(square);
        const SquareView& sq = doc->squares[square];
        Block* mine =
            WorldBlockAt(doc->worldCopy, ::Square{int8_t(square % 8), int8_t(square / 8)});
        // The cached pointer must lead into the game's copy. A block of the world window would
        // compare unequal here even on the same square.
        EXPECT_EQ(sq.block, mine);
        EXPECT_EQ(sq.shape != 0, mine != nullptr);
        EXPECT_EQ(sq.outline != 0, mine != nullptr);
    }
    // Index 0 is a real square with a block on it, so this says where the first name stands and
    // does not mean "no square". The second name stands on 3 * 8 + 3 = 27.
    EXPECT_EQ(doc->nameSquare[0], 0);
    EXPECT_EQ(doc->nameSquare[1], 3 * 8 + 3);
    ExpectTranscriptSound(game);
}

TEST_F(GameWindowBasics, ChildrenAndLayoutFollowTheMetrics)
{
    const HWND game = StartGame("Cube(a)", 1);
    const GameDocument* doc = Doc(game);
    RECT client{};
    GetClientRect(game, &client);
    EXPECT_EQ(doc->clientWidth, client.right);
    // The picture takes the top third of the client area, rounded down; the transcript and the
    // scroll bar share the rest.
    EXPECT_EQ(doc->viewHeight, client.bottom / 3);
    EXPECT_EQ(doc->textRight, client.right - GameMetrics.scrollWidth - GameMetrics.columnWidth);
    EXPECT_EQ(GetDlgCtrlID(doc->scrollBar), GAME_SCROLL_BAR);
    EXPECT_EQ(GetDlgCtrlID(doc->okButton), IDOK);
    EXPECT_EQ(GetDlgCtrlID(doc->backButton), GAME_BACK_BUTTON);
    // buttonRight runs from the client's right edge to the button's left edge. With a scroll bar
    // of 16, a column of 100 and a button of 60 it is 50 + 30 + 16 = 96, which leaves 20 on each
    // side of the button within its column.
    EXPECT_EQ(GameMetrics.buttonRight,
              GameMetrics.columnWidth / 2 + GameMetrics.buttonWidth / 2 + GameMetrics.scrollWidth);
    // The two rises differ by buttonHeight + 1, so Back stands above OK with one pixel between
    // them. Changing one formula without the other makes the buttons overlap or drift apart.
    EXPECT_EQ(GameMetrics.backRise, 2 * GameMetrics.buttonHeight - GameMetrics.lineHeight / 2 + 2);
    EXPECT_EQ(GameMetrics.okRise, GameMetrics.buttonHeight - GameMetrics.lineHeight / 2 + 1);
    RECT bar{};
    GetWindowRect(doc->scrollBar, &bar);
    // GetWindowRect answers in screen coordinates, so the corner is converted before it is
    // compared with client positions. Width and height need no conversion.
    POINT barAt{bar.left, bar.top};
    ScreenToClient(game, &barAt);
    EXPECT_EQ(barAt.x, client.right - GameMetrics.scrollWidth);
    EXPECT_EQ(barAt.y, doc->viewHeight);
    EXPECT_EQ(bar.bottom - bar.top, client.bottom - doc->viewHeight);
    // The buttons stand in the commitment column just above the last separator.
    const int lastTop =
        (doc->lineCount - doc->topLine - 1) * GameMetrics.lineHeight + doc->viewHeight;
    RECT ok{};
    GetWindowRect(doc->okButton, &ok);
    POINT okAt{ok.left, ok.top};
    ScreenToClient(game, &okAt);
    EXPECT_EQ(okAt.x, client.right - GameMetrics.buttonRight);
    EXPECT_EQ(okAt.y, lastTop - GameMetrics.okRise);
    EXPECT_EQ(ok.right - ok.left, GameMetrics.buttonWidth);
    RECT back{};
    GetWindowRect(doc->backButton, &back);
    POINT backAt{back.left, back.top};
    ScreenToClient(game, &backAt);
    EXPECT_EQ(backAt.y, lastTop - GameMetrics.backRise);
    EXPECT_TRUE(IsWindowVisible(doc->okButton));
}

TEST_F(GameWindowBasics, PlacedByTheGamePlacement)
{
    const HWND game = StartGame("Cube(a)", 1);
    RECT outer{};
    GetWindowRect(game, &outer);
    // Converted to the MDI client's coordinates, since the expected place is a share of the usable
    // area inside that window.
    POINT at{outer.left, outer.top};
    ScreenToClient(MdiClientWnd, &at);
    EXPECT_EQ(at.x, UsableWidth() / 10);
    EXPECT_EQ(at.y, 0);
    // The product is formed before the division, so rounding happens once: a usable width of 1000
    // gives 17000 / 30 = 566.
    EXPECT_EQ(outer.right - outer.left, (17 * UsableWidth()) / 30);
    EXPECT_EQ(outer.bottom - outer.top, UsableHeight());
}

// The commitment is True only for a True? claim of yes.
TEST_F(GameWindowBasics, CommitmentComesFromTheTrueClaim)
{
    struct Case {
        int claim;
        const char* prompt;
    };
    // Claim 2 means no answer was given. It starts a game committed to falsity, just as a claim of
    // no does.
    const Case cases[] = {{1, kTruth}, {0, kFalsity}, {2, kFalsity}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.claim);
        const HWND game = StartGame("Cube(a)", c.claim);
        ASSERT_NE(game, 0);
        EXPECT_EQ(GameCurrentCommitment(Game(game)), c.claim == 1 ? 1 : 0);
        EXPECT_EQ(Current(game).prompt, c.prompt);
        // Each round's game is destroyed and the queue emptied before the next one starts, so the
        // count falls back to the world window alone.
        SendMessage(MdiClientWnd, WM_MDIDESTROY, game, 0);
        TestKitRunUntilIdle();
    }
    EXPECT_EQ(DocWindowCount, 1);
}

TEST_F(GameWindowBasics, TheWorldWindowsWorldIsNeverChanged)
{
    // A universal sentence claimed true makes the system look for a counterexample and name it.
    // That gives a label which could leak into the world window if the copy shared its blocks.
    const HWND game = StartGame("@x Cube(x)", 1);
    ClickOk(game);
    ASSERT_EQ(State(game), 'd');
    ClickOk(game);
    // The system named the first non-cube of the game's copy; the world window's blocks
    // carry no label.
    for (int i = 0; i < WorldBlockCount(WorldWindowWorld(world)); ++i) {
        auto* block = static_cast<Block*>(DynArrayGet(WorldBlocks(WorldWindowWorld(world)), i));
        EXPECT_EQ(block->label, kNoLabel);
    }
    ExpectMirrorMatchesWorld(world);
}

TEST_F(GameWindowBasics, TwoGamesAtOnceEachWithItsOwnCopy)
{
    // The first game claims a universal true and the second claims an existential false. In both
    // the system picks the instance, so both reach state 'd' after one OK.
    const HWND first = StartGame("@x Cube(x)", 1);
    const HWND second = StartGame("?y Dodec(y)", 0);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_EQ(DocWindowCount, 3);
    // A new game goes to the head of GameWindows.
    EXPECT_EQ(GameWindows, second);
    EXPECT_NE(Doc(first)->worldCopy, Doc(second)->worldCopy);
    ClickOk(first);
    ClickOk(second);
    EXPECT_EQ(State(first), 'd');
    EXPECT_EQ(State(second), 'd');
    // Both games hand out the name n1. A shared copy would already carry the first game's name
    // when the second one came to choose.
    EXPECT_EQ(Current(first).formulas[0], "Cube(n1)");
    EXPECT_EQ(Current(second).formulas[0], "Dodec(n1)");
    SendMessage(MdiClientWnd, WM_MDIDESTROY, first, 0);
    TestKitRunUntilIdle();
    // Destroying the older game must unlink that one alone; the head of the list stays as it was.
    EXPECT_EQ(GameWindows, second);
    EXPECT_EQ(DocWindowCount, 2);
    ClickOk(second);
    EXPECT_EQ(State(second), 'i');
}

TEST_F(GameWindowBasics, ClosingTheSourceWorldWindowLeavesTheGamePlayable)
{
    const HWND game = StartGame("@x (Cube(x) | Small(x))", 1);
    ClickOk(game);
    SendMessage(MdiClientWnd, WM_MDIDESTROY, world, 0);
    TestKitRunUntilIdle();
    // The rest means something only if the source window is really gone and the game has outlived
    // it.
    ASSERT_FALSE(IsWindow(world));
    ASSERT_TRUE(IsWindow(game));
    EXPECT_EQ(DocWindowCount, 1);
    ClickOk(game);
    // The whole window is repainted after its source is gone, so drawing has to manage with the
    // game's own copy and regions.
    InvalidateRect(game, nullptr, TRUE);
    TestKitRunUntilIdle();
    // The game is played to its last state, 'i'. State 'b' wants a formula chosen before OK is
    // pressed; here it comes from the disjunction, and the first disjunct is taken.
    while (State(game) != 'i') {
        if (State(game) == 'b')
            ClickFormula(game, 0);
        ClickOk(game);
    }
    EXPECT_FALSE(Verdict(game).empty());
    EXPECT_EQ(OkText(game), "Close");
    // In the last state the OK button reads Close, and pressing it destroys the window instead of
    // adding a step.
    ClickOk(game);
    EXPECT_FALSE(IsWindow(game)) << "Close closes the window";
    EXPECT_EQ(DocWindowCount, 0);
    EXPECT_EQ(GameWindows, 0);
}

TEST_F(GameWindowBasics, TheLimitOfEightCountsGames)
{
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(StartGame("Cube(a)", 1), 0) << i;
    // One world window and six games make seven. The extra world window then takes the eighth
    // place, which shows that both kinds draw on the same limit.
    ASSERT_EQ(DocWindowCount, 7);
    ASSERT_NE(CreateWorldWindow(nullptr), 0);
    ASSERT_EQ(DocWindowCount, 8);
    boxes.clear();
    // The ninth document window is refused with a zero handle and one message box.
    EXPECT_EQ(StartGame("Cube(a)", 1), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Maximum number of windows already open\n\n"
              "Close one or more windows before opening a new game window.");
    EXPECT_EQ(captions[0], "Vornix");
    // Freeing a single place is enough for the next game to start, so the refusal leaves no
    // lasting state behind.
    SendMessage(MdiClientWnd, WM_MDIDESTROY, GameWindows, 0);
    TestKitRunUntilIdle();
    EXPECT_NE(StartGame("Cube(a)", 1), 0);
    EXPECT_EQ(DocWindowCount, 8);
}

TEST_F(GameWindowBasics, WithoutASentenceOrAWorldNoGameWindowIsMade)
{
    boxes.clear();
    // A world is open here, so the null sentence alone must stop the creation. The second attempt
    // has a sentence but no world.
    EXPECT_EQ(GameWindowCreateWith("GAME in NEW0.WLD", nullptr), 0);
    SendMessage(MdiClientWnd, WM_MDIDESTROY, world, 0);
    TestKitRunUntilIdle();
    EXPECT_EQ(StartGame("Cube(a)", 1), 0);
    EXPECT_EQ(DocWindowCount, 0);
    EXPECT_EQ(GameWindows, 0);
}

TEST_F(GameWindowBasics, ClosingNeverAsksToSave)
{
    const HWND game = StartGame("Cube(a)", 1);
    // One step is played first, so the window is closed in the middle of a game.
    ClickOk(game);
    boxes.clear();
    // A nonzero answer to WM_QUERYENDSESSION lets the session end.
    EXPECT_NE(SendMessage(game, WM_QUERYENDSESSION, 0, 0), 0) << "the session may end";
    SendMessage(game, WM_CLOSE, 0, 0);
    TestKitRunUntilIdle();
    EXPECT_FALSE(IsWindow(game));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GameWindowBasics, ViewToggleFlipsThePictureAndTheMenuItem)
{
    const HWND game = StartGame("@x Cube(x)", 0);
    // One menu item changes its command id with the view and offers the other view. GetMenuState
    // returns -1 for an id that is not in the menu, so this checks which of the two is present.
    EXPECT_NE(GetMenuState(MainMenu, CMD_VIEW_2D, MF_BYCOMMAND), UINT(-1));
    Command(game, CMD_VIEW_2D);
    const GameDocument* doc = Doc(game);
    EXPECT_EQ(doc->view3D, 0);
    EXPECT_NE(GetMenuState(MainMenu, CMD_VIEW_3D, MF_BYCOMMAND), UINT(-1));
    // These are the four occupied squares. In the flat view a block keeps its outline but has no
    // face regions.
    for (int square : {0, 27, 48, 54}) {
        EXPECT_NE(doc->squares[square].outline, 0);
        EXPECT_EQ(doc->squares[square].faceCount, 0);
    }
    EXPECT_EQ(View(world)->view3D, 1) << "the world window keeps its own view";
    Command(game, CMD_VIEW_3D);
    EXPECT_EQ(doc->view3D, 1);
    EXPECT_EQ(doc->squares[27].faceCount, 3);
    EXPECT_NE(GetMenuState(MainMenu, CMD_VIEW_2D, MF_BYCOMMAND), UINT(-1));
}

TEST_F(GameWindowBasics, ActivationSetsTheViewItemAndTouchesTheList)
{
    // The world window is put into 2-D first, so the view copied into the game can be told from a
    // default.
    Command(world, CMD_VIEW_2D);
    ASSERT_EQ(View(world)->view3D, 0);
    const HWND game = StartGame("Cube(a)", 1);
    EXPECT_EQ(Doc(game)->view3D, 0) << "copied from the world window";
    Command(game, CMD_VIEW_3D);
    EXPECT_NE(GetMenuState(MainMenu, CMD_VIEW_2D, MF_BYCOMMAND), UINT(-1));
    // A second game takes the head of the list. Without it, finding the first game at the head
    // after its activation would prove nothing.
    const HWND other = StartGame("Cube(a)", 1);
    SendMessage(MdiClientWnd, WM_MDIACTIVATE, world, 0);
    TestKitRunUntilIdle();
    EXPECT_NE(GetMenuState(MainMenu, CMD_VIEW_3D, MF_BYCOMMAND), UINT(-1))
        << "the world window's 2-D view";
    SendMessage(MdiClientWnd, WM_MDIACTIVATE, game, 0);
    TestKitRunUntilIdle();
    EXPECT_EQ(GameWindows, game);
    EXPECT_NE(GetMenuState(MainMenu, CMD_VIEW_2D, MF_BYCOMMAND), UINT(-1));
    (void)other;
}

TEST_F(GameWindowBasics, KeysForTheInspectorAndTheWorldWindowArePassedOn)
{
    const HWND game = StartGame("Cube(a)", 1);
    ClearReceived();
    GameKey(game, 'W', TESTKIT_CTRL | TESTKIT_SHIFT);
    GameKey(game, 'S', TESTKIT_CTRL | TESTKIT_SHIFT);
    GameKey(game, 'T', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(SentToInspector(MSG_CYCLE_WFF_CLAIM).size(), 1u);
    EXPECT_EQ(SentToInspector(MSG_CYCLE_SENTENCE_CLAIM).size(), 1u);
    EXPECT_EQ(SentToInspector(MSG_CYCLE_TRUE_CLAIM).size(), 1u);
    GameKey(game, 'G', TESTKIT_CTRL);
    // Ctrl+G travels on as a plain WM_KEYDOWN, unlike the three claim keys, which arrive as
    // messages of their own.
    ASSERT_EQ(SentToInspector(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(SentToInspector(WM_KEYDOWN)[0].wParam, WPARAM('G'));
    // Ctrl+N adds a Tet in the world window; Ctrl+H outside picking selects its next block.
    SetFocus(game);
    GameKey(game, 'N', TESTKIT_CTRL);
    // The new block shows up in the window's world, five blocks, and not in the game's copy, which
    // keeps four.
    EXPECT_EQ(WorldBlockCount(WorldWindowWorld(world)), 5);
    EXPECT_EQ(WorldBlockCount(Doc(game)->worldCopy), 4);
    SetFocus(game);
    GameKey(game, 'H', TESTKIT_CTRL);
    EXPECT_NE(SelActive, 0);
    EXPECT_EQ(SelWindow, world);
}

TEST_F(GameWindowBasics, PageKeysAndOtherKeysAreIgnored)
{
    const HWND game = StartGame("Cube(a)", 1);
    const int top = Doc(game)->topLine;
    GameKey(game, VK_NEXT);
    GameKey(game, VK_PRIOR);
    GameKey(game, 'X');
    EXPECT_EQ(Doc(game)->topLine, top);
    EXPECT_EQ(State(game), 'a');
    EXPECT_EQ(Doc(game)->stepCount, 1);

    // In a transcript that could scroll either way, the Page keys still move nothing.
    const HWND longer = StartGame("~~~~~~~~~~~~Tet(a)", 1);
    TestKitSizeForClient(longer, 0, 0, 400, 330);
    TestKitRunUntilIdle();
    // The bound of 20 clicks stops the loop if the game fails to reach its last state.
    for (int k = 0; k < 20 && State(longer) != 'i'; ++k)
        ClickOk(longer);
    GameDocument* doc = Doc(longer);
    // With more than two pages of scroll range, one page up from the end leaves room both above
    // and below. A Page key that scrolled in either direction would then be noticed.
    ASSERT_GT(doc->lineCount - doc->visibleLines, 2 * doc->visibleLines);
    SendMessage(longer, WM_VSCROLL, SB_PAGEUP, 0);
    TestKitRunUntilIdle();
    const int middle = doc->topLine;
    ASSERT_GT(middle, 0);
    ASSERT_LT(middle, doc->lineCount - doc->visibleLines);
    for (UINT modifiers : {0u, UINT(TESTKIT_CTRL), UINT(TESTKIT_SHIFT)}) {
        for (UINT key : {UINT(VK_NEXT), UINT(VK_PRIOR)}) {
            SCOPED_TRACE(testing::Message() << "key " << key << " modifiers " << modifiers);
            GameKey(longer, key, modifiers);
            EXPECT_EQ(doc->topLine, middle);
        }
    }
}

TEST_F(GameWindowBasics, EnterPressesOkOnlyWhenItIsEnabled)
{
    // A universal claimed false leaves the player to pick the block, so the first Enter leads to
    // state 'c' with OK disabled. The second Enter must then add no step.
    const HWND game = StartGame("@x Cube(x)", 0);
    GameKey(game, VK_RETURN);
    ASSERT_EQ(State(game), 'c');
    EXPECT_FALSE(OkEnabled(game));
    GameKey(game, VK_RETURN);
    EXPECT_EQ(State(game), 'c');
    EXPECT_EQ(Doc(game)->stepCount, 2);
}

// Regions that cannot be made close a window larger than its minimum with the warning.
TEST_F(GameWindowBasics, RegionsThatCannotBeMadeCloseTheWindow)
{
    const HWND game = StartGame("Cube(a)", 1);
    Command(game, CMD_VIEW_2D);  // one region per block
    boxes.clear();
    {
        // The filler uses up the GDI space so that regions cannot be created. It lives in an inner
        // block, so the space is given back before the results are checked.
        GdiFiller filler;
        ASSERT_TRUE(filler.Full());
        Command(game, CMD_VIEW_3D);  // needs more regions than it frees, and stays open
        EXPECT_TRUE(IsWindow(game));
        // Resizing makes the window build its regions again. The queue has to be emptied while the
        // filler still holds the space, or the rebuild could succeed.
        TestKitSizeForClient(game, 0, 0, 420, 400);
        TestKitRunUntilIdle();
    }
    EXPECT_FALSE(IsWindow(game));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "The active window has been closed.  You may want to consider closing "
              "other windows or applications before continuing.");
    EXPECT_EQ(captions[0], "Warning: System Resources possibly low");
    EXPECT_EQ(boxFlags[0], MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
    EXPECT_EQ(DocWindowCount, 1);
    EXPECT_EQ(GameWindows, 0);
}

TEST_F(GameWindowBasics, ASmallGameWindowStaysOpenWhenItsRegionsFail)
{
    const HWND game = StartGame("Cube(a)", 1);
    Command(game, CMD_VIEW_2D);
    boxes.clear();
    {
        GdiFiller filler;
        Command(game, CMD_VIEW_3D);
        // This size stays close to the system's minimum window size. Here failing regions are put
        // up with: no warning appears and the window stays open.
        TestKitSizeForClient(game, 0, 0, GetSystemMetrics(SM_CXMIN) + 70,
                             GetSystemMetrics(SM_CYMIN) + 300);
        TestKitRunUntilIdle();
    }
    EXPECT_TRUE(IsWindow(game));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GameWindowBasics, TheClassCleanUpFreesColoursPaletteAndPen)
{
    // The brush and the pen must exist beforehand, or finding zeros after the clean-up would say
    // nothing.
    ASSERT_NE(FaceColourBrush(0), 0);
    ASSERT_NE(GameMetrics.framePen, 0);
    GameClassCleanup();
    EXPECT_EQ(FaceColourBrush(0), 0);
    EXPECT_EQ(WorldPalette(), 0);
    EXPECT_EQ(GameMetrics.framePen, 0);
    EXPECT_EQ(GameMetrics.ready, 0);
    // Back for the later tests.
    ASSERT_TRUE(CreateFaceColours());
    // The clean-up cleared the metrics shared by the game windows, so the registration is run
    // again as well as the face colours.
    RegisterGameClass(INSTANCE_THIS);
}

}  // namespace
