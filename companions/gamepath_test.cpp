// A game from the program's own windows: blocks added in the world window, a sentence typed
// into the sentence window, its claims given with Ctrl+Shift+W, S and T, Ctrl+G to the
// inspector, and the game window played with clicks; Ctrl+B from the sentence window, the
// world window closed mid-game, and the inspector's three refusals.
#include <gtest/gtest.h>

#include <string>

#include "companions/gamedoc.h"
#include "companions/gamekind.h"
#include "companions/gametranscript.h"
#include "companions/gamewindow.h"
#include "companions/inspectorkind.h"
#include "companions/keyboardkind.h"
#include "eval/sentence.h"
#include "game/gamestate.h"
#include "sentences/sentencelist.h"
#include "sentences/window/sentencekind.h"
#include "sentences/window/sentenceview.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/shelltesting.h"
#include "world/block.h"
#include "world/window/worldkind.h"
#include "world/world.h"

namespace {

using namespace shelltest;

constexpr LPCSTR kClasses[] = {SENTENCE_CLASS, WORLD_CLASS, GAME_CLASS, KEYBOARD_CLASS,
                               INSPECTOR_CLASS};

class GamePathTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        for (LPCSTR name : kClasses)
            UnregisterClass(name, INSTANCE_THIS);
        PreWin95 = 0;
        ASSERT_TRUE(Start({SentenceWindowKind, WorldWindowKind, GameWindowKind, KeyboardWindowKind,
                           InspectorWindowKind}));
        world = WorldWindows;
        sentences = SentenceWindows;
        ASSERT_TRUE(WindowListHasMembers(world));
        ASSERT_TRUE(WindowListHasMembers(sentences));
        Modals.clear();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        for (LPCSTR name : kClasses)
            UnregisterClass(name, INSTANCE_THIS);
    }

    // Two small Tets, added with Ctrl+N in the world window.
    void AddTwoTets()
    {
        Activate(world);
        Key('N', TESTKIT_CTRL);
        Key('N', TESTKIT_CTRL);
        ASSERT_EQ(WorldBlockCount(reinterpret_cast<World*>(GetWindowLong(world, DOC_MODEL))), 2);
    }

    // Types the text into the current sentence of the sentence window.
    void TypeSentence(const char* text)
    {
        Activate(sentences);
        TestKitType(text);
        Pump();
        ASSERT_STREQ(SentenceText(CurrentSentence()), text);
    }

    const Sentence* CurrentSentence()
    {
        SentenceViewLock lock(sentences);
        return SentenceListGet(SentenceWindowList(sentences), lock.get()->currentSentence);
    }

    // The claims, typed in the sentence window: each key cycles one answer.
    void Claim(UINT key, int times = 1)
    {
        Activate(sentences);
        for (int k = 0; k < times; ++k)
            Key(key, TESTKIT_CTRL | TESTKIT_SHIFT);
    }

    void Click(HWND control)
    {
        RECT r{};
        GetClientRect(control, &r);
        TestKitMouseClick(control, 1, r.right / 2, r.bottom / 2);
        Pump();
    }

    char State(HWND game) { return GameCurrentState(GameWindowGame(game)); }

    // A click inside the block's outline on the game's picture.
    void PickSquare(HWND game, int square)
    {
        GameDocLock lock(game);
        const HRGN outline = lock.get()->squares[square].outline;
        RECT box{};
        GetRgnBox(outline, &box);
        for (int y = (box.top + box.bottom) / 2; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (PtInRegion(outline, x, y)) {
                    lock.Release();
                    TestKitMouseClick(game, 1, x, y);
                    Pump();
                    return;
                }
        ADD_FAILURE() << "no pixel in square " << square;
    }

    HWND OkOf(HWND game)
    {
        GameDocLock lock(game);
        return lock.get()->okButton;
    }

    int StepCount(HWND game)
    {
        GameDocLock lock(game);
        return lock.get()->stepCount;
    }

    int FirstBlockSquare(HWND game)
    {
        GameDocLock lock(game);
        for (int square = 0; square < kBoardSquares; ++square)
            if (lock.get()->squares[square].block != nullptr)
                return square;
        return -1;
    }

    std::string LastText() { return Modals.empty() ? "" : Modals.back().text; }

    HWND world = 0;
    HWND sentences = 0;
};

TEST_F(GamePathTest, AGameFromTheRealWindowsIsPlayedToItsVerdict)
{
    AddTwoTets();
    TypeSentence("?x Tet(x)");
    Claim('W');
    Claim('S');
    Claim('T');
    EXPECT_EQ(SentenceClaims(CurrentSentence()), 0x15);
    Key('G', TESTKIT_CTRL);  // through the sentence window to the inspector
    ASSERT_TRUE(WindowListHasMembers(GameWindows)) << LastText();
    const HWND game = GameWindows;
    EXPECT_EQ(WindowTitle(game), "GAME in NEW0.WLD");
    EXPECT_EQ(ActiveChild(), game);
    EXPECT_EQ(DocWindowCount, 3);
    GameState* g = GameWindowGame(game);
    EXPECT_EQ(GameCurrentCommitment(g), 1);
    EXPECT_STREQ(GameCurrentPrompt(g), "So you are committed to the truth of:");

    Click(OkOf(game));
    ASSERT_EQ(State(game), 'c');
    PickSquare(game, FirstBlockSquare(game));
    Click(OkOf(game));
    ASSERT_EQ(State(game), 'i');
    EXPECT_STREQ(GameCurrentPrompt(GameWindowGame(game)), "You win.  The expression:");
    EXPECT_STREQ(GameVerdictText(GameWindowGame(game)), "is TRUE.");
    EXPECT_EQ(StepCount(game), 3);

    // Ctrl+B typed in the sentence window steps back in the game.
    Activate(sentences);
    Key('B', TESTKIT_CTRL);
    EXPECT_EQ(StepCount(game), 2);
    EXPECT_EQ(State(game), 'c');
}

TEST_F(GamePathTest, TheGameOutlivesItsWorldWindow)
{
    AddTwoTets();
    TypeSentence("@x Tet(x)");
    Claim('W');
    Claim('S');
    Claim('T');
    Key('G', TESTKIT_CTRL);
    ASSERT_TRUE(WindowListHasMembers(GameWindows)) << LastText();
    const HWND game = GameWindows;
    Click(OkOf(game));
    ASSERT_EQ(State(game), 'd');
    BoxAnswers.push_back(IDNO);  // the changed world is not saved
    SendMessage(world, WM_CLOSE, 0, 0);
    Pump();
    ASSERT_FALSE(IsWindow(world));
    ASSERT_TRUE(IsWindow(game));
    Activate(game);
    InvalidateRect(game, nullptr, TRUE);
    Pump();
    Click(OkOf(game));
    EXPECT_EQ(State(game), 'i');
    EXPECT_STREQ(GameCurrentPrompt(GameWindowGame(game)), "You win.  The expression:");
}

// Without a True? answer, or with No, the game is played committed to falsity. (The truth
// must have been worked out once: a verification without a True? claim does not.)
TEST_F(GamePathTest, ANoOrMissingTrueAnswerCommitsToFalsity)
{
    AddTwoTets();
    TypeSentence("?x Tet(x)");
    Claim('W');
    Claim('S');
    Claim('T');
    Key('V', TESTKIT_CTRL);
    Claim('T', 2);  // No, then no answer
    ASSERT_EQ(StatusGet(SentenceClaims(CurrentSentence()), StatusTrue), TruthUnknown);
    Key('G', TESTKIT_CTRL);
    ASSERT_TRUE(WindowListHasMembers(GameWindows)) << LastText();
    EXPECT_EQ(GameCurrentCommitment(GameWindowGame(GameWindows)), 0);
    EXPECT_STREQ(GameCurrentPrompt(GameWindowGame(GameWindows)),
                 "So you are committed to the falsity of:");
    const HWND first = GameWindows;
    Claim('T', 2);  // Yes, then No
    EXPECT_EQ(StatusGet(SentenceClaims(CurrentSentence()), StatusTrue), TruthNo);
    Key('G', TESTKIT_CTRL);
    ASSERT_NE(GameWindows, first);
    EXPECT_EQ(GameCurrentCommitment(GameWindowGame(GameWindows)), 0);
}

TEST_F(GamePathTest, TheInspectorRefusesGamesItCannotStart)
{
    TypeSentence("Cube(");
    Key('G', TESTKIT_CTRL);
    EXPECT_FALSE(WindowListHasMembers(GameWindows));
    EXPECT_EQ(LastText(), "Sentence must be verified as True or False before a game can begin.");

    BoxAnswers.push_back(IDNO);
    SendMessage(world, WM_CLOSE, 0, 0);
    Pump();
    ASSERT_FALSE(WindowListHasMembers(WorldWindows));
    Activate(sentences);
    Key('G', TESTKIT_CTRL);
    EXPECT_EQ(LastText(), "Can't begin a game without a world in which to evaluate.");

    BoxAnswers.push_back(IDNO);
    SendMessage(sentences, WM_CLOSE, 0, 0);
    Pump();
    ASSERT_FALSE(WindowListHasMembers(SentenceWindows));
    SetFocus(InspectorWnd);
    Key('G', TESTKIT_CTRL);
    EXPECT_EQ(LastText(), "Can't begin a game without a sentence to evaluate.");
    EXPECT_EQ(Modals.back().caption, "Vornix");
    EXPECT_FALSE(WindowListHasMembers(GameWindows));
    EXPECT_EQ(DocWindowCount, 0);
}

}  // namespace
