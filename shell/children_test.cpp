// Document windows: the limit of 8, the memory test, untitled names, places, and files.
#include "shell/children.h"

#include "resources/ids.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/shelltesting.h"
#include "world/block.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace shelltest;

// Checks the creation of world, sentence and game windows on a running shell. SetUp starts the
// program, which leaves one world and one sentence window open, so the counts, names and offsets
// below begin from those two. The tests then create windows through the public calls and look at
// the window's title, place and extra words, at the boxes recorded in Modals and at the file reads
// recorded in Reads. Modals is cleared before a refusal is provoked, so that its indexes match the
// calls made.
class ChildTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base fixture must be set up before Start; when Start fails, the fatal assertion
        // keeps the test body from running.
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
    }
    void Close(HWND window)
    {
        // The window is destroyed through the MDI client, as a document window must be, and Pump
        // then handles the messages still waiting, so callers see the finished state.
        SendMessage(MdiClientWnd, WM_MDIDESTROY, window, 0);
        Pump();
    }
};

// The order is world, sentence, game, the same as the refused calls in the test, because box i is
// compared with text i.
const char* const MaximumTexts[] = {
    "Maximum number of windows already open\n\n"
    "Close one or more windows before opening a new world window.",
    "Maximum number of windows already open\n\n"
    "Close one or more windows before opening a new sentence window.",
    "Maximum number of windows already open\n\n"
    "Close one or more windows before opening a new game window.",
};

// 5 world, 2 sentence and 1 game window: every kind is refused, and one closed window lets
// one new window of any kind open.
TEST_F(ChildTest, EightDocumentWindowsAreTheMost)
{
    // Four worlds, one sentence list and one game join the two windows open since SetUp: 4 + 1 + 1
    // + 2 = 8.
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(CreateWorldWindow(nullptr), 0);
    ASSERT_NE(CreateSentenceWindow(nullptr), 0);
    const HWND game = CreateGameWindow("GAME in NEW0.WLD");
    ASSERT_NE(game, 0);
    ASSERT_EQ(DocWindowCount, 8);
    Modals.clear();
    EXPECT_EQ(CreateWorldWindow(nullptr), 0);
    EXPECT_EQ(CreateSentenceWindow(nullptr), 0);
    EXPECT_EQ(CreateGameWindow("GAME in NEW0.WLD"), 0);
    ASSERT_EQ(Modals.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Modals[i].text, MaximumTexts[i]);
        EXPECT_EQ(Modals[i].caption, "Vornix");
        // The masks take the mode and icon bits out of the flags, so each is compared without the
        // other or the button bits.
        EXPECT_EQ(Modals[i].flags & MB_MODEMASK, MB_TASKMODAL);
        EXPECT_EQ(Modals[i].flags & MB_ICONMASK, MB_ICONINFORMATION);
    }
    EXPECT_EQ(DocWindowCount, 8);
    // The count falls to 7, the sentence window takes it back to 8, and so the world window after
    // it is refused again. The limit is on the total, not on each kind.
    Close(game);
    EXPECT_NE(CreateSentenceWindow(nullptr), 0);
    EXPECT_EQ(CreateWorldWindow(nullptr), 0);
    Close(WorldWindows);
    EXPECT_NE(CreateGameWindow("GAME in NEW1.WLD"), 0);
}

TEST_F(ChildTest, ShortLocalHeapRefusesEachKindWithItsLowMemoryMessage)
{
    // The limit is lowered only after SetUp has opened its windows, so just the new ones fail the
    // memory test.
    LocalHeapSetLimit(400);
    Modals.clear();
    EXPECT_EQ(CreateWorldWindow(nullptr), 0);
    EXPECT_EQ(CreateSentenceWindow(nullptr), 0);
    EXPECT_EQ(CreateGameWindow("GAME"), 0);
    const char* const texts[] = {
        "Low memory\n\nTry closing other windows or applications before opening a new world "
        "window.",
        "Low memory\n\nTry closing other windows or applications before opening a new "
        "sentence window.",
        "Low memory\n\nTry closing other windows or applications before opening a new game "
        "window.",
    };
    ASSERT_EQ(Modals.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Modals[i].text, texts[i]);
        EXPECT_EQ(Modals[i].caption, "Error");
        EXPECT_EQ(Modals[i].flags & MB_MODEMASK, MB_SYSTEMMODAL);
        EXPECT_EQ(Modals[i].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
    // The refusals leave the two windows from SetUp open and counted.
    EXPECT_EQ(DocWindowCount, 2);
    LocalHeapSetLimit(kLocalHeapDefaultLimit);
    // NEW0.WLD went to the world opened in SetUp. Had the refused world taken a number, this title
    // would be NEW2.WLD.
    EXPECT_EQ(WindowTitle(CreateWorldWindow(nullptr)), "NEW1.WLD") << "no number was used";
}

TEST_F(ChildTest, AClassThatCannotBeCreatedGivesTheFailureMessage)
{
    // With the class gone, creation itself fails although the count and the memory would allow a
    // window, which leads to the third kind of message.
    UnregisterClass(GAME_CLASS, INSTANCE_THIS);
    Modals.clear();
    EXPECT_EQ(CreateGameWindow("GAME in NEW0.WLD"), 0);
    ASSERT_EQ(Modals.size(), 1u);
    EXPECT_EQ(Modals[0].text,
              "Failed to create the requested game window -- memory could be low.");
    EXPECT_EQ(Modals[0].caption, "Error");
    EXPECT_EQ(Modals[0].flags & MB_MODEMASK, MB_SYSTEMMODAL);
    EXPECT_EQ(Modals[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(ChildTest, UntitledNumbersNeverGoBack)
{
    // World numbers run 0 (SetUp), 1, 2 although both earlier worlds are closed by then. Sentence
    // lists count on their own: three world names are used up, yet the second list is NEW1.SEN.
    const HWND world1 = CreateWorldWindow(nullptr);
    EXPECT_EQ(WindowTitle(world1), "NEW1.WLD");
    Close(world1);
    Close(WorldWindows);  // NEW0.WLD
    EXPECT_EQ(WindowTitle(CreateWorldWindow(nullptr)), "NEW2.WLD");
    Close(SentenceWindows);
    EXPECT_EQ(WindowTitle(CreateSentenceWindow(nullptr)), "NEW1.SEN");
}

// Successive world windows while the earlier stay open; after all are closed, the corner.
TEST_F(ChildTest, WorldWindowsCascadeByTenModuloTwentyFive)
{
    const int w = UsableWidth();
    const int h = UsableHeight();
    // The first world is taken from the list head now, since each new world becomes the head.
    std::vector<HWND> worlds = {WorldWindows};
    for (int i = 0; i < 5; ++i)
        worlds.push_back(CreateWorldWindow(nullptr));
    // Window i stands at 10 * i modulo 25: the fourth gives 30 - 25 = 5 and the sixth 50 - 50 = 0.
    const int offsets[] = {0, 10, 20, 5, 15, 0};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const RECT place = WindowPlace(worlds[i]);
        EXPECT_EQ(place.left, offsets[i]);
        EXPECT_EQ(place.top, offsets[i]);
        EXPECT_EQ(place.right - place.left, (2 * w) / 3);
        EXPECT_EQ(place.bottom - place.top, (9 * h) / 20);
    }
    for (HWND world : worlds)
        Close(world);
    // The sixth window stood at 0, so a cascade that simply ran on would put this one at 10; 0
    // shows that it starts afresh once no world is open.
    const RECT again = WindowPlace(CreateWorldWindow(nullptr));
    EXPECT_EQ(again.left, 0);
    EXPECT_EQ(again.top, 0);
}

TEST_F(ChildTest, SentenceWindowsCascadeBelowTheWorldBand)
{
    // The band is both the height of a world window and the top of the first sentence window. With
    // a usable height of 400 it is 180, and the tops are 180, 190 and 200.
    const int band = (9 * UsableHeight()) / 20;
    std::vector<HWND> sentences = {SentenceWindows};
    sentences.push_back(CreateSentenceWindow(nullptr));
    sentences.push_back(CreateSentenceWindow(nullptr));
    const int offsets[] = {0, 10, 20};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const RECT place = WindowPlace(sentences[i]);
        EXPECT_EQ(place.left, offsets[i]);
        EXPECT_EQ(place.top, band + offsets[i]);
        EXPECT_EQ(place.right - place.left, (2 * UsableWidth()) / 3);
        EXPECT_EQ(place.bottom - place.top, band);
    }
}

TEST_F(ChildTest, AGameWindowTakesTheMiddleOfTheUsableArea)
{
    // The divisions drop fractions, so the expected values use the same integer forms. A usable
    // width of 600 gives left 60 and width 340.
    const int w = UsableWidth();
    const HWND game = CreateGameWindow("GAME in NEW0.WLD");
    EXPECT_EQ(WindowTitle(game), "GAME in NEW0.WLD");
    const RECT place = WindowPlace(game);
    EXPECT_EQ(place.left, w / 10);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.right - place.left, (17 * w) / 30);
    EXPECT_EQ(place.bottom - place.top, UsableHeight());
    EXPECT_EQ(GameWindows, game);
}

TEST_F(ChildTest, AFileIsReadIntoTheNewWindowWhichStartsUntitledAndUnchanged)
{
    // The title is the full path, while the untitled word stays 1: creating a window with a path
    // does not by itself make it a titled document.
    const std::string path = temporaryDirectory + "/Board.wld";
    const HWND world = CreateWorldWindow(path.c_str());
    ASSERT_NE(world, 0);
    EXPECT_EQ(WindowTitle(world), path);
    ASSERT_EQ(Reads.size(), 1u);
    EXPECT_EQ(Reads[0].first, world);
    EXPECT_EQ(Reads[0].second, path);
    EXPECT_EQ(GetWindowWord(world, DOC_UNTITLED), 1);
    EXPECT_EQ(GetWindowWord(world, DOC_MODIFIED), 0);
    const HWND sentence = CreateSentenceWindow("/tmp/Proofs.sen");
    EXPECT_EQ(GetWindowWord(sentence, DOC_UNTITLED), 1);
    EXPECT_EQ(Reads.back().second, "/tmp/Proofs.sen");
}

TEST_F(ChildTest, AWindowWhoseFileCannotBeReadGoesOnceTheMessageIsDone)
{
    ReadAnswer = FALSE;
    const HWND world = CreateWorldWindow("/tmp/broken.wld");
    ASSERT_NE(world, 0);
    EXPECT_TRUE(IsWindow(world)) << "destroyed later, not at once";
    Pump();
    EXPECT_FALSE(IsWindow(world));
    EXPECT_EQ(DocWindowCount, 2);
}

}  // namespace
