// Whole games through the player's input: blocks picked on the picture (by click and by
// Ctrl+H, in both views), formulas chosen by click and by Ctrl+digit, OK by click and by
// Enter, Back where it is allowed, and the verdict. Then what the transcript shows is
// compared with what the engine says for the same moves.
#include <string>
#include <vector>

#include "companions/gametesting.h"
#include "companions/gamewindow.h"
#include "eval/sentence.h"
#include "game/gamerandom.h"
#include "game/gamestate.h"
#include "logic/formulatext.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "world/block.h"
#include "world/world.h"
#include "world/window/worlddata.h"

namespace {

// Compared with the whole prompt of the last step, so the two spaces count.
const char* const kWin = "You win.  The expression:";
const char* const kLose = "You lose.  The expression:";

// A square number is 8 * row + column: (3, 3) gives 27 and (0, 6) gives 48. Ctrl+H visits the
// blocks in this ascending order.
constexpr int kSquareA = 0;       // a: small tet on (0, 0)
constexpr int kSquareB = 27;      // b: large cube on (3, 3)
constexpr int kSquareCube = 48;   // unnamed medium cube on (0, 6)
constexpr int kSquareDodec = 54;  // unnamed small dodec on (6, 6)

// One scripted game: the sentence, the claim and the choices that settle the player's moves, then
// the ending expected. wins selects the prompt of the last step, and outcome is the full verdict
// text.
struct GameCase {
    const char* text;
    int claim;                 // True? claim: 1 yes, 0 no
    bool playToWin;            // how formulas are chosen in state b
    std::vector<int> squares;  // the blocks picked in state c, in order
    bool wins;
    const char* outcome;
};

class GamePlayTest : public GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        OpenBoardWorld();
    }

    // The formula of the current step whose value in the game's world agrees with the
    // commitment (playing to win) or not; 0 when none does.
    int Choice(HWND game, bool toWin)
    {
        // For "Cube(a) & Small(a)" claimed false, a being a small tet: playing to win returns 0,
        // since Cube(a) is false like the commitment; playing to lose passes over it and returns
        // 1, since Small(a) is true.
        GameState* g = Game(game);
        DynArray* formulas = GameCurrentFormulas(g);
        for (int j = 0; j < DynArrayCount(formulas); ++j) {
            // Evaluates a copy, so the engine's own sentence is left untouched; the copy is
            // destroyed before the result is used.
            Sentence* copy = SentenceCopy(static_cast<Sentence*>(DynArrayGet(formulas, j)));
            // Uses the game's own copy of the world, where the names given during play exist, not
            // the world window's.
            const int truth = SentenceTruth(copy, Doc(game)->worldCopy);
            SentenceDestroy(copy);
            if ((truth == GameCurrentCommitment(g)) == toWin)
                return j;
        }
        return 0;
    }

    // Ctrl+H until the square is selected (it walks the blocks from square 0).
    void WalkToSquare(HWND game, int square)
    {
        // The limit ends the loop if the square is never reached; the assertions in Play then
        // report it. A walk past the last block drops the selection and goes on from square 0, so
        // a square behind the current one is reached too.
        for (int k = 0; k < 64 && !(Doc(game)->blockChosen && Doc(game)->chosenSquare == square);
             ++k)
            GameKey(game, 'H', TESTKIT_CTRL);
    }

    // Plays to the verdict; moves alternate between the mouse and the keys.
    void Play(HWND game, const GameCase& c)
    {
        size_t nextSquare = 0;
        int turn = 0;
        // The limit of 40 turns keeps a game that makes no progress from hanging the test; the
        // assertion after the loop reports it.
        for (; turn < 40 && State(game) != 'i'; ++turn) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << " state " << State(game));
            // Even turns use the mouse, odd ones the keys. Turn 0 is the OK on the opening step,
            // so a block asked for right after it is reached with Ctrl+H.
            const bool byMouse = turn % 2 == 0;
            switch (State(game)) {
            case 'b': {
                const int j = Choice(game, c.playToWin);
                if (byMouse)
                    ClickFormula(game, j);
                else
                    GameKey(game, UINT('1' + j), TESTKIT_CTRL);
                ASSERT_TRUE(Doc(game)->formulaChosen);
                ASSERT_EQ(Doc(game)->chosenFormula, j);
                break;
            }
            case 'c': {
                // Fails when the engine asks for more blocks than the case lists, before the
                // vector is read past its end.
                ASSERT_LT(nextSquare, c.squares.size()) << "no block left to pick";
                const int square = c.squares[nextSquare++];
                if (byMouse)
                    PickSquare(game, square);
                else
                    WalkToSquare(game, square);
                ASSERT_TRUE(Doc(game)->blockChosen);
                ASSERT_EQ(Doc(game)->chosenSquare, square);
                break;
            }
            default: break;
            }
            // Holds in every state reached here: where a choice is needed it has just been made,
            // elsewhere OK needs none.
            ASSERT_TRUE(OkEnabled(game));
            if (byMouse)
                ClickOk(game);
            else
                GameKey(game, VK_RETURN);
            // Checked after each move, so a transcript fault is reported with the turn that caused
            // it.
            ExpectTranscriptSound(game);
        }
        ASSERT_EQ(State(game), 'i') << "no verdict after " << turn << " moves";
    }
};

// The outcome speaks of the expression the game ended on, not of the sentence: "~Tet(a)" claimed
// false is won with "is TRUE." because Tet(a) is true. "But you could have won." belongs to the
// losses where the claim was right, as in "@x Tet(x)" claimed false and lost by picking the tet a
// instead of the cube b.
const GameCase kGames[] = {
    {"Cube(a) & Small(a)", 0, true, {}, true, "is FALSE."},
    {"Cube(a) & Small(a)", 0, false, {}, false, "is TRUE.  But you could have won."},
    {"Cube(b) & @x Cube(x)", 1, true, {}, false, "is FALSE."},
    {"Cube(a) | Tet(a)", 1, true, {}, true, "is TRUE."},
    {"Cube(a) | Tet(a)", 1, false, {}, false, "is FALSE.  But you could have won."},
    {"Cube(a) | Dodec(a)", 0, true, {}, true, "is FALSE."},
    {"@x Tet(x)", 0, true, {kSquareB}, true, "is FALSE."},
    {"@x Tet(x)", 0, true, {kSquareA}, false, "is TRUE.  But you could have won."},
    {"@x (Cube(x) | Small(x))", 1, true, {}, true, "is TRUE."},
    {"@x Cube(x)", 1, true, {}, false, "is FALSE."},
    {"?y Dodec(y)", 1, true, {kSquareDodec}, true, "is TRUE."},
    {"?y Dodec(y)", 1, true, {kSquareCube}, false, "is FALSE.  But you could have won."},
    {"?y Large(y)", 0, true, {}, false, "is TRUE."},
    {"?!x Dodec(x)", 1, true, {kSquareDodec}, true, "is TRUE."},
    {"?!x Dodec(x)", 1, false, {kSquareA}, false, "is TRUE.  But you could have won."},
    {"Cube(b) $ Large(b)", 1, true, {}, true, "is TRUE."},
    {"Cube(b) $ Large(b)", 1, false, {}, false, "is TRUE.  But you could have won."},
    {"Cube(b) % Tet(a)", 1, true, {}, true, "is TRUE."},
    {"Cube(b) % Tet(a)", 1, false, {}, false, "is TRUE.  But you could have won."},
    {"Cube(a) % Tet(a)", 0, true, {}, true, "is TRUE."},
    {"~Tet(a)", 0, true, {}, true, "is TRUE."},
    {"~Tet(a)", 1, true, {}, false, "is TRUE."},
};

// A win and a loss for every connective and quantifier the engine rewrites or splits, in
// the 3-D and the 2-D picture.
TEST_F(GamePlayTest, WholeGamesEndInTheirVerdict)
{
    for (int view3D : {1, 0}) {
        for (const GameCase& c : kGames) {
            SCOPED_TRACE(testing::Message() << c.text << " claim " << c.claim << " to win "
                                            << c.playToWin << " view3D " << view3D);
            // Restarts the random sequence for each game, so the engine's choices do not depend on
            // how many games ran before.
            GameRandomRestart();
            const HWND game = StartGame(c.text, c.claim);
            ASSERT_NE(game, 0);
            // The command is sent only when the new window opened in the other view.
            if (Doc(game)->view3D != view3D)
                Command(game, view3D ? CMD_VIEW_3D : CMD_VIEW_2D);
            ASSERT_EQ(Doc(game)->view3D, view3D);
            Play(game, c);
            // A fatal assertion inside Play returns from Play alone; without this check the test
            // would go on with a game that has no verdict.
            if (HasFatalFailure())
                return;
            EXPECT_EQ(Current(game).prompt, c.wins ? kWin : kLose);
            EXPECT_EQ(Verdict(game), c.outcome);
            EXPECT_EQ(OkText(game), "Close");
            EXPECT_TRUE(OkEnabled(game));
            EXPECT_EQ(BackEnabled(game), Doc(game)->stepCount > 2);
            ClickOk(game);
            EXPECT_FALSE(IsWindow(game)) << "Close closes the game";
        }
    }
    // After 22 cases in two views, 44 games have been opened and closed; a count of one shows that
    // none left its window behind.
    EXPECT_EQ(DocWindowCount, 1);
}

TEST_F(GamePlayTest, BackIsOfferedOnlyOnceThreeStepsExist)
{
    // With this claim the engine chooses the part and the block, so the player needs nothing but
    // OK: state a, then d, then the verdict in i.
    const HWND game = StartGame("Cube(b) & @x Cube(x)", 1);
    EXPECT_FALSE(BackEnabled(game));
    GameKey(game, 'B', TESTKIT_CTRL);
    EXPECT_EQ(Doc(game)->stepCount, 1) << "Ctrl+B does nothing while Back is disabled";
    ClickOk(game);
    ASSERT_EQ(State(game), 'a');
    EXPECT_FALSE(BackEnabled(game)) << "two steps";
    // The same refusal as for Ctrl+B above, now by clicking the disabled button.
    ClickBack(game);
    EXPECT_EQ(Doc(game)->stepCount, 2);
    ClickOk(game);
    ASSERT_EQ(State(game), 'd');
    EXPECT_TRUE(BackEnabled(game));
    // Kept to compare with the step shown after Back from the verdict, which must have the same
    // prompt and formulas.
    const ShownStep before = Current(game);
    ClickOk(game);
    ASSERT_EQ(State(game), 'i');
    EXPECT_TRUE(BackEnabled(game)) << "still available at the verdict";
    EXPECT_EQ(OkText(game), "Close");
    ClickBack(game);
    EXPECT_EQ(State(game), 'd');
    EXPECT_EQ(OkText(game), "OK") << "the game is open again";
    EXPECT_TRUE(OkEnabled(game));
    EXPECT_EQ(Current(game).prompt, before.prompt);
    EXPECT_EQ(Current(game).formulas, before.formulas);
    // The verdict belongs to the step taken back, so its text must be gone as well.
    EXPECT_TRUE(Verdict(game).empty());
    ExpectTranscriptSound(game);
    // Ctrl+B takes the step that named the block back, and its label goes.
    GameDocument* doc = Doc(game);
    // The pointer is fetched while the block is still named and read again after Back, to see the
    // label go from this very block.
    Block* named = GamePickedBlock(Game(game));
    ASSERT_NE(named, nullptr);
    ASSERT_NE(named->label, kNoLabel);
    GameKey(game, 'B', TESTKIT_CTRL);
    EXPECT_EQ(State(game), 'a');
    EXPECT_EQ(named->label, kNoLabel);
    EXPECT_EQ(doc->stepCount, 2);
    EXPECT_FALSE(BackEnabled(game));
    ExpectTranscriptSound(game);
    // The step reached by Back is played again, which shows that engine and transcript still agree
    // on the current step.
    ClickOk(game);
    EXPECT_EQ(State(game), 'd') << "the game goes on after Back";
}

// The windows that pass Ctrl+B on (sentence window, keyboard, inspector) send the key to the
// head of GameWindows: Back in the most recently active game.
LRESULT PassCtrlBToTheGame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Takes Ctrl+B alone and passes it on with its original parameters; other messages get the
    // default handling. The state of Ctrl is not part of the message, so the game asks GetKeyState
    // for it again.
    if (message == WM_KEYDOWN && wParam == 'B' && GetKeyState(VK_CONTROL) < 0) {
        if (GameWindows != 0 && IsWindow(GameWindows))
            SendMessage(GameWindows, WM_KEYDOWN, wParam, lParam);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(GamePlayTest, CtrlBPassedOnReachesTheMostRecentGame)
{
    TestKitRegisterClass("TestPasser", PassCtrlBToTheGame);
    const HWND older = StartGame("Cube(b) & @x Cube(x)", 1);
    const HWND game = StartGame("Cube(b) & @x Cube(x)", 1);
    // Both games are brought to state d, where Back is possible, so the state alone shows which of
    // them received the key.
    for (HWND g : {older, game}) {
        ClickOk(g);
        ClickOk(g);
        ASSERT_EQ(State(g), 'd');
    }
    // Activates the game explicitly, so that it heads GameWindows; the assertion below checks this
    // before the key is sent.
    SendMessage(MdiClientWnd, WM_MDIACTIVATE, game, 0);
    TestKitRunUntilIdle();
    ASSERT_EQ(GameWindows, game);
    // A popup outside the MDI client takes the focus, so the key cannot reach a game directly and
    // has to be passed on.
    const HWND passer = CreateWindow("TestPasser", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0,
                                     INSTANCE_THIS, nullptr);
    SetFocus(passer);
    TestKitKeyClick('B', TESTKIT_CTRL);
    TestKitRunUntilIdle();
    EXPECT_EQ(State(game), 'a') << "Back in the head of GameWindows";
    EXPECT_EQ(State(older), 'd');
    DestroyWindow(passer);
}

TEST_F(GamePlayTest, BackFromChoosingAndPickingDropsTheSelection)
{
    // A conjunction claimed false makes the player choose a part. Formula 1, "@x Tet(x)", then
    // asks for a block, so Back leads from picking to choosing.
    const HWND game = StartGame("(Cube(a) | Tet(a)) & @x Tet(x)", 0);
    ClickOk(game);
    ASSERT_EQ(State(game), 'b');
    EXPECT_FALSE(BackEnabled(game)) << "two steps";
    ClickFormula(game, 1);
    ClickOk(game);
    ASSERT_EQ(State(game), 'c');
    EXPECT_TRUE(BackEnabled(game));
    // A block is selected but not confirmed, so Back has a selection to drop as well as a mode to
    // leave.
    PickSquare(game, kSquareB);
    ASSERT_TRUE(Doc(game)->blockChosen);
    ClickBack(game);
    EXPECT_EQ(State(game), 'b');
    EXPECT_FALSE(Doc(game)->blockChosen);
    // The modes must not overlap: with pickingBlock still set, a click would look for a block and
    // no formula could be chosen by mouse.
    EXPECT_FALSE(Doc(game)->pickingBlock);
    EXPECT_TRUE(Doc(game)->choosingFormula);
    EXPECT_FALSE(Doc(game)->formulaChosen);
    EXPECT_FALSE(OkEnabled(game)) << "a formula must be chosen again";
    ASSERT_EQ(Current(game).formulas.size(), 2u);
    EXPECT_EQ(Current(game).formulas[1], "@x Tet(x)");
    // The reopened step takes a choice by number again, although formula 2 had already been played
    // once.
    GameKey(game, '2', TESTKIT_CTRL);
    EXPECT_TRUE(OkEnabled(game));
}

TEST_F(GamePlayTest, ChoosingAFormulaFollowsTheClicks)
{
    const HWND game = StartGame("Cube(a) & (Small(a) & Large(b))", 0);
    // The inner conjunction stays whole, so two formulas are offered, not three.
    ClickOk(game);
    ASSERT_EQ(State(game), 'b');
    ASSERT_EQ(Current(game).formulas.size(), 2u);
    const GameDocument* doc = Doc(game);
    ClickFormula(game, 1);
    EXPECT_TRUE(doc->formulaChosen);
    EXPECT_EQ(doc->chosenFormula, 1);
    EXPECT_TRUE(OkEnabled(game));
    ClickFormula(game, 1);
    EXPECT_TRUE(doc->formulaChosen) << "the selected formula stays selected";
    // The prompt and an earlier step's formula are no choice.
    ClickTranscriptLine(game, FormulaLine(game, 0) - 1);
    EXPECT_FALSE(doc->formulaChosen);
    EXPECT_FALSE(OkEnabled(game));
    GameKey(game, '1', TESTKIT_CTRL);
    EXPECT_EQ(doc->chosenFormula, 0);
    ClickTranscriptLine(game, 1);
    EXPECT_FALSE(doc->formulaChosen);
    // Tried here with nothing chosen and below, as Ctrl+4, with formula 1 chosen: a number that is
    // too high leaves either situation as it is.
    GameKey(game, '3', TESTKIT_CTRL);
    EXPECT_FALSE(doc->formulaChosen) << "Ctrl+3 with two formulas does nothing";
    GameKey(game, '2', TESTKIT_CTRL);
    EXPECT_EQ(doc->chosenFormula, 1);
    GameKey(game, '4', TESTKIT_CTRL);
    EXPECT_EQ(doc->chosenFormula, 1) << "nor does Ctrl+4";
}

// Ctrl+digit chooses by number: a formula whose lines are scrolled above the transcript is
// chosen as one shown would be, while a click on the picture chooses nothing.
TEST_F(GamePlayTest, CtrlDigitChoosesAFormulaScrolledAboveTheTranscript)
{
    // Six alternatives in a window nine lines high, picture included, cannot all be visible, so
    // the first ones end up above the transcript.
    const HWND game = StartGame("Cube(a) | Tet(a) | Dodec(a) | Large(a) | Medium(a) | Cube(b)", 1);
    TestKitSizeForClient(game, 0, 0, 500, 9 * GameMetrics.lineHeight);
    TestKitRunUntilIdle();
    ClickOk(game);
    ASSERT_EQ(State(game), 'b');
    const GameDocument* doc = Doc(game);
    ASSERT_LT(FormulaLine(game, 0), doc->topLine) << "formula 1 lies above";
    // Formula 2 is chosen first, so Ctrl+1 has to replace a selection and not just make one.
    GameKey(game, '2', TESTKIT_CTRL);
    ASSERT_EQ(doc->chosenFormula, 1);
    GameKey(game, '1', TESTKIT_CTRL);
    EXPECT_TRUE(doc->formulaChosen);
    EXPECT_EQ(doc->chosenFormula, 0);
    // The stored line is the real one, above topLine, not one moved to the visible part.
    EXPECT_EQ(doc->chosenFirstLine, FormulaLine(game, 0));
    EXPECT_TRUE(OkEnabled(game));
    // The point lies in the lowest pixels of the picture, just above the transcript, where the
    // scrolled lines would continue if they were drawn.
    TestKitMouseClick(game, 1, 1, doc->viewHeight - 2);
    TestKitRunUntilIdle();
    EXPECT_FALSE(doc->formulaChosen) << "a click on the picture";
    EXPECT_FALSE(OkEnabled(game));
    GameKey(game, '1', TESTKIT_CTRL);
    ClickOk(game);
    // The settled text shows that the engine was given the formula chosen out of sight.
    EXPECT_EQ(Settled(game, 1), "Cube(a)");
}

TEST_F(GamePlayTest, PickingABlockFollowsClicksAndCtrlH)
{
    const HWND game = StartGame("@x Tet(x)", 0);
    ClickOk(game);
    ASSERT_EQ(State(game), 'c');
    const GameDocument* doc = Doc(game);
    EXPECT_TRUE(doc->pickingBlock);
    EXPECT_FALSE(OkEnabled(game));
    // Starts with the last block; the walk below still begins at square 0, because the click on no
    // block in between drops the selection.
    PickSquare(game, kSquareDodec);
    EXPECT_EQ(doc->chosenSquare, kSquareDodec);
    EXPECT_TRUE(OkEnabled(game));
    TestKitMouseClick(game, 1, 2, 2);  // the picture's corner, on no block
    TestKitRunUntilIdle();
    EXPECT_FALSE(doc->blockChosen);
    EXPECT_FALSE(OkEnabled(game));
    // All four blocks of the board in ascending square number, whatever their place in the
    // picture.
    const std::vector<int> walk = {kSquareA, kSquareB, kSquareCube, kSquareDodec};
    for (int square : walk) {
        GameKey(game, 'H', TESTKIT_CTRL);
        EXPECT_TRUE(doc->blockChosen);
        EXPECT_EQ(doc->chosenSquare, square);
    }
    GameKey(game, 'H', TESTKIT_CTRL);
    EXPECT_FALSE(doc->blockChosen) << "no wrap-around after the last block";
    EXPECT_FALSE(OkEnabled(game));
    GameKey(game, 'H', TESTKIT_CTRL);
    EXPECT_EQ(doc->chosenSquare, kSquareA) << "and then from the first again";
}

TEST_F(GamePlayTest, TheCursorIsACrossOverABlockWhilePicking)
{
    const HWND game = StartGame("@x Tet(x)", 0);
    const POINT on = PointInSquare(game, kSquareB);
    // The first move is made before OK, over a block, to show that being over a block is not
    // enough for the cross.
    TestKitMouseMove(game, on.x, on.y);
    TestKitRunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW)) << "not picking yet";
    ClickOk(game);
    // Still the same block, one pixel further, so that the mouse really moves; only the mode has
    // changed since the arrow was seen.
    TestKitMouseMove(game, on.x + 1, on.y);
    TestKitRunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_CROSS));
    TestKitMouseMove(game, 2, 2);
    TestKitRunUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
}

TEST_F(GamePlayTest, AResizeDropsAFormulaSelectionButKeepsABlockSelection)
{
    const HWND game = StartGame("(Cube(a) | Tet(a)) & @x Tet(x)", 0);
    ClickOk(game);
    ClickFormula(game, 1);
    ASSERT_TRUE(Doc(game)->formulaChosen);
    // The selected formula is tied to transcript lines, which a new width can wrap differently; a
    // block is held by its square number, which no resize changes.
    TestKitSizeForClient(game, 0, 0, 380, 420);
    TestKitRunUntilIdle();
    EXPECT_FALSE(Doc(game)->formulaChosen);
    EXPECT_EQ(Doc(game)->chosenFormula, kGameNone);
    EXPECT_FALSE(OkEnabled(game));
    ClickFormula(game, 1);
    ClickOk(game);
    ASSERT_EQ(State(game), 'c');
    PickSquare(game, kSquareB);
    TestKitSizeForClient(game, 0, 0, 420, 450);
    TestKitRunUntilIdle();
    EXPECT_TRUE(Doc(game)->blockChosen);
    EXPECT_EQ(Doc(game)->chosenSquare, kSquareB);
    EXPECT_TRUE(OkEnabled(game));
    // The block kept through the resize is the one played: b is a cube, so "@x Tet(x)" claimed
    // false is won.
    ClickOk(game);
    EXPECT_EQ(State(game), 'i');
    EXPECT_EQ(Current(game).prompt, kWin);
}

// The window shows exactly what the engine says: the same moves on the engine alone give
// the prompts and formulas of every step and the formulas each step settled on.
TEST_F(GamePlayTest, TheTranscriptShowsWhatTheEngineSays)
{
    // Mixes negation, splitting, unique existence, $ and % in one sentence, so the comparison
    // covers many kinds of step.
    const char* const text =
        "~((Cube(a) | Tet(a)) & (?!x (Dodec(x) & Small(x)) $ @y (Tet(y) % Small(y))))";
    // What one OK hands to the engine: the values here go into GameMove unchanged in the second
    // run, except that the square is turned into a block.
    struct Move {
        int formula;
        int square;  // -1: none
    };
    std::vector<Move> moves;
    std::vector<ShownStep> shown;
    std::vector<std::string> settled;
    // The random sequence is restarted before each of the two runs; otherwise the engine could
    // choose differently and the steps would not match.
    GameRandomRestart();
    const HWND game = StartGame(text, 0);
    shown.push_back(Current(game));
    for (int turn = 0; turn < 40 && State(game) != 'i'; ++turn) {
        Move move{0, -1};
        if (State(game) == 'b') {
            move.formula = int(Current(game).formulas.size()) - 1;
            ClickFormula(game, move.formula);
        } else if (State(game) == 'c') {
            // Odd turns pick the dodec, even turns the cube, so both runs use different blocks
            // without a fixed list of moves.
            move.square = turn % 2 ? kSquareDodec : kSquareCube;
            PickSquare(game, move.square);
        }
        moves.push_back(move);
        // Read before OK adds a step: it is the step about to settle, and its settled text is
        // fetched afterwards.
        const int step = Doc(game)->stepCount - 1;
        ClickOk(game);
        settled.push_back(Settled(game, step));
        shown.push_back(Current(game));
    }
    ASSERT_EQ(State(game), 'i');
    // Guards the comparison itself: a game that ended after a move or two would match without
    // proving much.
    ASSERT_GE(moves.size(), 6u) << "a game long enough to compare";

    // The same moves on the engine alone, on a copy of the same world.
    GameRandomRestart();
    Sentence* sentence = sentences.back();
    // Copied from the world window, not from the finished game, whose copy already carries the
    // names given during play.
    World* copy = WorldCopy(WorldWindowWorld(world));
    GameState* engine = GameStart(sentence, 0, copy);
    // Compares recorded step k with the engine's current one, so it must be called right after the
    // move that leads to it. The size is asserted before the texts are read by index; that
    // assertion leaves only the lambda.
    auto expectStep = [&](size_t k) {
        SCOPED_TRACE(testing::Message() << "step " << k);
        EXPECT_EQ(shown[k].prompt, GameCurrentPrompt(engine));
        DynArray* formulas = GameCurrentFormulas(engine);
        ASSERT_EQ(shown[k].formulas.size(), size_t(DynArrayCount(formulas)));
        for (int j = 0; j < DynArrayCount(formulas); ++j)
            EXPECT_EQ(shown[k].formulas[j],
                      SentenceRenderText(static_cast<Sentence*>(DynArrayGet(formulas, j))));
    };
    expectStep(0);
    for (size_t k = 0; k < moves.size(); ++k) {
        Block* block = nullptr;
        // Turns the square number back into coordinates: 54 gives (6, 6) and 48 gives (0, 6). The
        // block must come from this copy, as the engine here plays in it.
        if (moves[k].square >= 0)
            block = WorldBlockAt(
                copy, ::Square{int8_t(moves[k].square % 8), int8_t(moves[k].square / 8)});
        // Read before GameMove, which may change it, because the transcript keeps the commitment
        // each step was played with.
        const int commitment = GameCurrentCommitment(engine);
        GameMove(engine, moves[k].formula, block);
        EXPECT_EQ(settled[k], SentenceRenderText(GameSettledFormula(engine))) << "move " << k;
        EXPECT_EQ(Doc(game)->transcript->steps[k].commitment, commitment)
            << "True or False beside step " << k;
        // There is one more recorded step than there are moves: step 0 is the opening, and move k
        // leads to step k + 1.
        expectStep(k + 1);
    }
    EXPECT_EQ(Verdict(game), GameVerdictText(engine));
    // The engine goes before the world it was started on, which the test destroys itself.
    GameFree(engine);
    WorldDestroy(copy);
}

// Back frees the engine's steps and the engine re-renders its sentences: the transcript
// keeps its own texts, so what it paints after Back is what it showed.
TEST_F(GamePlayTest, TheTranscriptKeepsItsTextsThroughBack)
{
    const HWND game = StartGame("(Cube(a) | Tet(a)) & @x Tet(x)", 0);
    ClickOk(game);
    ClickFormula(game, 0);
    // Claimed false, the chosen disjunction is played on by the engine, so one more OK reaches the
    // verdict.
    ClickOk(game);
    ClickOk(game);
    ASSERT_EQ(State(game), 'i');
    const std::string firstSettled = Settled(game, 0);
    const std::string secondSettled = Settled(game, 1);
    // The two Backs take away the verdict and the step before it, which leaves the opening step
    // and the choice between two formulas.
    ClickBack(game);
    ClickBack(game);
    // The opening step stays settled, so its text must survive although the engine has gone back
    // twice.
    EXPECT_EQ(Settled(game, 0), firstSettled);
    EXPECT_EQ(Doc(game)->stepCount, 2);
    EXPECT_EQ(Current(game).formulas, (std::vector<std::string>{"Cube(a) | Tet(a)", "@x Tet(x)"}));
    // Forces a full repaint, so that the kept lines are drawn again after the engine's steps are
    // gone.
    InvalidateRect(game, nullptr, TRUE);
    TestKitRunUntilIdle();
    (void)secondSettled;
    ExpectTranscriptSound(game);
}

}  // namespace
