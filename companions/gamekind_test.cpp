// The game window's row used by the program's start-up, frame and shell: games are made by
// the row's rules, Alt+F1 reaches the active game, and the frame's destruction runs the
// game class's clean-up, which frees the face colours, the world palette and the frame pen.
#include "companions/gamekind.h"

#include <gtest/gtest.h>

#include "companions/gamedoc.h"
#include "companions/gamewindow.h"
#include "eval/sentence.h"
#include "logic/symbols.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/shelltesting.h"
#include "world/window/worlddata.h"
#include "world/window/worlddraw.h"
#include "world/window/worldkind.h"

namespace {

using namespace shelltest;

// Drives the game window through the shell: SetUp starts the program with the world and game kinds
// alone and readies one sentence against the first world window's world, and the tests make games
// from that sentence. Keys and commands then go through the frame, and the results are read from
// the locked documents.
class GameKindTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SymbolTableInit();
        // A class stays registered until it is removed, so one left by an earlier test is dropped
        // before Start.
        UnregisterClass(WORLD_CLASS, INSTANCE_THIS);
        UnregisterClass(GAME_CLASS, INSTANCE_THIS);
        ASSERT_TRUE(Start({WorldWindowKind, GameWindowKind}));
        ASSERT_TRUE(WindowListHasMembers(WorldWindows));
        sentence = SentenceCreate();
        SentenceSetText(sentence, "?x Cube(x)");
        SentenceParse(sentence);
        SentenceCheck(sentence, nullptr);
        // Comes last: it needs the parsed and checked sentence as well as the world that Start
        // opened.
        SentenceTruth(sentence, WorldWindowWorld(WorldWindows));
    }
    void TearDown() override
    {
        SentenceDestroy(sentence);
        ShellTest::TearDown();
    }

    int View3DOf(HWND game)
    {
        GameDocLock lock(game);
        return lock.get()->view3D;
    }

    // Null matters when an assertion in SetUp fails: TearDown still runs and passes this on.
    Sentence* sentence = nullptr;
};

TEST_F(GameKindTest, TheRowMakesGamesAtTheGamePlacementWithTheGameIcon)
{
    const HWND game = GameWindowCreateWith("GAME in NEW0.WLD", sentence);
    ASSERT_NE(game, 0);
    Pump();
    EXPECT_EQ(WindowTitle(game), "GAME in NEW0.WLD");
    const RECT place = WindowPlace(game);
    // Column placement: a usable width of 640 puts the left edge at 64.
    EXPECT_EQ(place.left, UsableWidth() / 10);
    EXPECT_EQ(place.top, 0);
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(INSTANCE_THIS, GAME_CLASS, &wc));
    EXPECT_EQ(wc.hIcon, LoadIcon(INSTANCE_THIS, GameWindowKind.iconName));
    EXPECT_NE(wc.hIcon, 0);
    EXPECT_EQ(wc.cbWndExtra, DOC_EXTRA_BYTES);
    EXPECT_EQ(GetWindowWord(game, DOC_UNTITLED), 0) << "a game sets no document flags";
}

TEST_F(GameKindTest, AltF1TogglesTheActiveGameNotTheWorld)
{
    const HWND world = WorldWindows;
    const HWND game = GameWindowCreateWith("GAME in NEW0.WLD", sentence);
    Pump();
    ASSERT_EQ(ActiveChild(), game);
    Key(VK_F1, TESTKIT_ALT);
    EXPECT_EQ(View3DOf(game), 0);
    {
        // The inner scope ends the lock before the next key is handled.
        WorldViewLock lock(world);
        EXPECT_EQ(lock.get()->view3D, 1);
    }
    Activate(world);
    Key(VK_F1, TESTKIT_ALT);
    {
        WorldViewLock lock(world);
        EXPECT_EQ(lock.get()->view3D, 0);
    }
    // Still 0: a second toggle reaching the game would have brought it back to 1.
    EXPECT_EQ(View3DOf(game), 0);
}

TEST_F(GameKindTest, ExitClosesGamesWithoutAskingAndRunsTheCleanUp)
{
    const HWND game = GameWindowCreateWith("GAME in NEW0.WLD", sentence);
    Pump();
    ASSERT_NE(game, 0);
    // Without these checks the zeros expected after the exit would prove nothing.
    ASSERT_NE(FaceColourBrush(0), 0);
    ASSERT_NE(GameMetrics.framePen, 0);
    Modals.clear();
    Command(CMD_EXIT);
    EXPECT_TRUE(Modals.empty()) << "nothing to save";
    EXPECT_EQ(quitCode, 0);
    EXPECT_FALSE(IsWindow(game));
    EXPECT_EQ(DocWindowCount, 0);
    for (int i = 0; i < kFaceColourCount; ++i)
        EXPECT_EQ(FaceColourBrush(i), 0) << i;
    EXPECT_EQ(WorldPalette(), 0);
    EXPECT_EQ(GameMetrics.framePen, 0);
    // With ready at 0 the metrics count as unfilled again.
    EXPECT_EQ(GameMetrics.ready, 0);
}

}  // namespace
