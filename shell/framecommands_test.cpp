// The frame's command table: what it does itself and where it sends the rest.
#include "shell/frame.h"

#include "resources/ids.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/shelltesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace shelltest;

// Creates the child directly through WM_MDICREATE with a title of the test's choosing, so no
// untitled number is used up: the next new world is still NEW1.WLD. The place is 0, 0 and the size
// 300 by 200.
HWND NewChild(LPCSTR className, LPCSTR title)
{
    MDICREATESTRUCT create = {className, title, AppInstance, 0, 0, 300, 200, 0, 0};
    return HWND(SendMessage(MdiClientWnd, WM_MDICREATE, 0, LPARAM(&create)));
}

// Adds a second world, a second sentence window and a game to the two documents of start-up, five
// in all. With two windows of a kind, a test can tell the current one from one that merely has the
// right class.
class FrameCommandTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        Modals.clear();
        world0 = WorldWindows;
        sentence0 = SentenceWindows;
        world1 = NewChild(WORLD_CLASS, "W1");
        sentence1 = NewChild(SENTENCE_CLASS, "S1");
        // Created last, the game is the active child until a test activates another.
        game = NewChild(GAME_CLASS, "GAME in W1");
        Pump();
    }
    // The windows that received the command, in order.
    std::vector<HWND> ReceiversOf(WPARAM command)
    {
        // Every delivery is kept, so comparing the result with a vector of one window also fails
        // when the command arrives twice or not at all.
        std::vector<HWND> receivers;
        for (const Received& r : Commands)
            if (r.command == command)
                receivers.push_back(r.window);
        return receivers;
    }
    HWND world0 = 0, world1 = 0, sentence0 = 0, sentence1 = 0, game = 0;
};

// The values index the targets array in the first test, so both must keep the same order: Sentence
// is 0 and Inspector is 4.
enum class Target { Sentence, World, Game, Keyboard, Inspector };

struct RouteCase {
    unsigned command;
    Target target;
};

// Repeats the expected routes apart from the frame's own table, so a wrong row there shows up. The
// two view commands are listed under World because the test using these rows has a world active,
// not a game.
const RouteCase RouteCases[] = {
    {CMD_SAVE_SENTENCE, Target::Sentence},
    {CMD_SAVE_SENTENCE_AS, Target::Sentence},
    {CMD_PRINT_SENTENCE, Target::Sentence},
    {CMD_CUT, Target::Sentence},
    {CMD_COPY, Target::Sentence},
    {CMD_PASTE, Target::Sentence},
    {CMD_DELETE, Target::Sentence},
    {CMD_SELECT_ALL, Target::Sentence},
    {CMD_ADD_AFTER, Target::Sentence},
    {CMD_ADD_BEFORE, Target::Sentence},
    {CMD_DELETE_SENTENCE, Target::Sentence},
    {CMD_VERIFY_ALL, Target::Sentence},
    {CMD_SAVE_WORLD, Target::World},
    {CMD_SAVE_WORLD_AS, Target::World},
    {CMD_PRINT_WORLD, Target::World},
    {CMD_SHOW_LABELS, Target::World},
    {CMD_HIDE_LABELS, Target::World},
    {CMD_ROTATE_LEFT, Target::World},
    {CMD_ROTATE_RIGHT, Target::World},
    {CMD_VIEW_2D, Target::World},
    {CMD_VIEW_3D, Target::World},
    {CMD_KEYBOARD_TOGGLE, Target::Keyboard},
    {CMD_INSPECTOR_TOGGLE, Target::Inspector},
};

// The world window W0 is active; the most recent sentence window, S0, lies behind it.
TEST_F(FrameCommandTest, EachCommandGoesToTheCurrentWindowOfItsKind)
{
    // Activating a window brings it to the head of its kind's list, so the last one activated of
    // each pair is current: S0 for the sentences and W0 for the worlds, with W0 active overall.
    Activate(sentence1);
    Activate(sentence0);
    Activate(world1);
    Activate(world0);
    ASSERT_EQ(WorldWindows, world0);
    ASSERT_EQ(SentenceWindows, sentence0);
    ASSERT_EQ(ActiveChild(), world0);
    const HWND targets[] = {sentence0, world0, game, KeyboardWnd, InspectorWnd};
    for (const RouteCase& c : RouteCases) {
        SCOPED_TRACE(c.command);
        Commands.clear();
        Command(c.command);
        EXPECT_EQ(ReceiversOf(c.command), std::vector<HWND>{targets[int(c.target)]});
    }
}

TEST_F(FrameCommandTest, TheViewToggleGoesToTheActiveGameWindow)
{
    Activate(game);
    // Both view commands are tried, as each has a row of its own in the frame's table.
    for (unsigned command : {CMD_VIEW_2D, CMD_VIEW_3D}) {
        SCOPED_TRACE(command);
        Commands.clear();
        Command(command);
        EXPECT_EQ(ReceiversOf(command), std::vector<HWND>{game});
    }
    Commands.clear();
    // The same command reached from the keyboard must take the same route.
    Key(VK_F1, TESTKIT_ALT);
    EXPECT_EQ(ReceiversOf(CMD_VIEW_2D), std::vector<HWND>{game});
    Commands.clear();
    Command(CMD_ROTATE_LEFT);  // the other display commands stay with the world
    EXPECT_EQ(ReceiversOf(CMD_ROTATE_LEFT), std::vector<HWND>{WorldWindows});
}

TEST_F(FrameCommandTest, ShiftDeleteWithAWorldActiveCutsInTheSentenceWindowBehind)
{
    Activate(world1);
    Commands.clear();
    Key(VK_DELETE, TESTKIT_SHIFT);
    // No sentence window has been activated since SetUp, so the head of the list is the one
    // created last, S1, as the next line confirms.
    EXPECT_EQ(ReceiversOf(CMD_CUT), std::vector<HWND>{SentenceWindows});
    EXPECT_EQ(ReceiversOf(CMD_CUT).front(), sentence1);
}

TEST_F(FrameCommandTest, CommandsForAKindWithNoWindowAreIgnored)
{
    // Both sentence windows have to go, since one left over would become the target. The worlds
    // stay open, and the empty record below shows that they do not receive the command in its
    // place.
    for (HWND w : {sentence0, sentence1})
        SendMessage(MdiClientWnd, WM_MDIDESTROY, w, 0);
    Pump();
    ASSERT_FALSE(WindowListHasMembers(SentenceWindows));
    Commands.clear();
    Modals.clear();
    Key(VK_DELETE, TESTKIT_SHIFT);
    Command(CMD_VERIFY_ALL);
    EXPECT_TRUE(Commands.empty());
    EXPECT_TRUE(Modals.empty());
}

TEST_F(FrameCommandTest, AnUnknownCommandGoesToTheActiveChild)
{
    Activate(world1);
    Commands.clear();
    // Stands for a command without a row in the frame's table, which takes the fallback to the
    // active child.
    Command(5999);
    EXPECT_EQ(ReceiversOf(5999), std::vector<HWND>{world1});
}

TEST_F(FrameCommandTest, AWindowListItemActivatesItsWindowAfterTheActiveChildSawIt)
{
    Activate(world0);
    const int count = GetMenuItemCount(WindowsMenu);
    UINT item = 0;
    // The item is found by its text because its number depends on the order in which the children
    // were created. The menu puts a number before the title, hence the search within the text. If
    // nothing matches, item stays 0 and the assertion below stops the test.
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        GetMenuString(WindowsMenu, i, text, sizeof text, MF_BYPOSITION);
        if (std::string(text).find("S1") != std::string::npos)
            item = GetMenuItemID(WindowsMenu, i);
    }
    ASSERT_GE(item, CMD_FIRST_CHILD);
    Commands.clear();
    Command(item);
    // W0 was still active when the command was passed on; only afterwards did DefFrameProc bring
    // S1 to the front.
    EXPECT_EQ(ReceiversOf(item), std::vector<HWND>{world0});
    EXPECT_EQ(ActiveChild(), sentence1);
    EXPECT_EQ(SentenceWindows, sentence1);
}

TEST_F(FrameCommandTest, NewMakesUntitledWindowsOfEachKind)
{
    Command(CMD_NEW_WORLD);
    // Start-up used number 0, and worlds and sentences count separately, so the first new one of
    // each kind gets 1 and the second world gets 2.
    EXPECT_EQ(WindowTitle(WorldWindows), "NEW1.WLD");
    Key(VK_F2);
    EXPECT_EQ(WindowTitle(SentenceWindows), "NEW1.SEN");
    Key(VK_F1);
    EXPECT_EQ(WindowTitle(WorldWindows), "NEW2.WLD");
    // Five documents from SetUp and the three made here.
    EXPECT_EQ(DocWindowCount, 8);
}

TEST_F(FrameCommandTest, OpenShowsTheOpenDialogAndACancelOpensNothing)
{
    for (unsigned command : {CMD_OPEN_WORLD, CMD_OPEN_SENTENCE}) {
        SCOPED_TRACE(command);
        Modals.clear();
        // The script must be queued before the command is sent, because the command runs the modal
        // dialog and returns only when it has closed.
        DialogScripts.push_back([](HWND dialog) {
            DialogPress(dialog, IDCANCEL);
            return 0;
        });
        const short before = DocWindowCount;
        Command(command);
        ASSERT_EQ(Modals.size(), 1u);
        EXPECT_EQ(Modals[0].text,
                  command == CMD_OPEN_WORLD ? "Open World File" : "Open Sentence File");
        EXPECT_EQ(DocWindowCount, before);
    }
}

TEST_F(FrameCommandTest, AboutShowsTheAboutBoxUntilOk)
{
    DialogScripts.push_back([](HWND dialog) {
        char text[64] = {};
        GetWindowText(dialog, text, sizeof text);
        EXPECT_STREQ(text, "About");
        bool titled = false;
        // Walks all the controls of the box, since the version text may be in any of them.
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            GetWindowText(c, text, sizeof text);
            titled = titled || std::string(text) == "Vornix 4.1";
        }
        EXPECT_TRUE(titled);
        SendMessage(dialog, WM_TIMER, 1, 0);  // the menu's box has no timer to end it
        EXPECT_TRUE(IsWindowVisible(dialog));
        DialogPress(dialog, IDOK);
        return 0;
    });
    Command(CMD_ABOUT);
    ASSERT_EQ(Modals.size(), 1u);
    EXPECT_EQ(Modals[0].kind, TESTKIT_DIALOG);
    // A modal box disables its owner while it is open, so an enabled frame shows that the box
    // ended properly.
    EXPECT_TRUE(IsWindowEnabled(FrameWnd));
}

TEST_F(FrameCommandTest, ArrangeIconsLinesUpMinimisedWindows)
{
    ShowWindow(world1, SW_SHOWMINIMIZED);
    ShowWindow(sentence1, SW_SHOWMINIMIZED);
    Pump();
    RECT before = WindowPlace(sentence1);
    // Moves one icon out of the row while keeping its size; equal bottoms after arranging then
    // mean that both were placed in the same row.
    MoveWindow(sentence1, 5, 5, before.right - before.left, before.bottom - before.top, TRUE);
    Pump();
    Key(VK_F1, TESTKIT_CTRL);
    const RECT a = WindowPlace(world1);
    const RECT b = WindowPlace(sentence1);
    EXPECT_EQ(a.bottom, b.bottom) << "both icons on the bottom row";
    // The icon was put at top 5, so any other value shows that arranging really moved it.
    EXPECT_NE(b.top, 5);
}

}  // namespace
