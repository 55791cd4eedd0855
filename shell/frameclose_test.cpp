// Close, Close All, Exit and the end of the session, each stopped by a window that refuses.
#include "shell/frame.h"

#include "resources/ids.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/shelltesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace shelltest;

// Each test starts with one world, NEW0.WLD, one sentence list, NEW0.SEN, and the two tool
// windows. What start-up recorded is cleared, so the counts of events and prompts cover only what
// the test itself causes.
class FrameCloseTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        Events.clear();
        Modals.clear();
    }
    // The document windows in the order Close All meets them.
    std::vector<HWND> EnumerationOrder()
    {
        std::vector<HWND> order;
        // GetWindow walks the siblings from the top of the Z order, as the enumeration in Close
        // All does. The filter leaves out what CLOSEENUMPROC skips: owned windows and the two
        // tools.
        for (HWND w = GetWindow(MdiClientWnd, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (!GetWindow(w, GW_OWNER) && w != KeyboardWnd && w != InspectorWnd)
                order.push_back(w);
        return order;
    }
    std::vector<std::string> Prompts()
    {
        std::vector<std::string> texts;
        // Modals also records dialogs, so only message boxes are taken as prompts.
        for (const ModalSeen& m : Modals)
            if (m.kind == TESTKIT_MESSAGEBOX)
                texts.push_back(m.text);
        return texts;
    }
};

TEST_F(FrameCloseTest, CloseAsksTheActiveWindowAndDestroysItWhenItAgrees)
{
    const HWND sentence = SentenceWindows;
    Activate(sentence);
    SetModified(sentence);
    // Cancel answers the first attempt, made with the key, and No the second, made with the
    // command. After the second only the world is left, so the count falls from 2 to 1.
    BoxAnswers = {IDCANCEL};
    Key(VK_F9);
    EXPECT_TRUE(IsWindow(sentence));
    EXPECT_EQ(Prompts(),
              (std::vector<std::string>{"NEW0.SEN has been changed.  Save file before closing?"}));
    BoxAnswers = {IDNO};
    Command(CMD_CLOSE);
    EXPECT_FALSE(IsWindow(sentence));
    EXPECT_EQ(DocWindowCount, 1);
}

TEST_F(FrameCloseTest, CloseRestoresAMaximisedWindowFirst)
{
    const HWND world = WorldWindows;
    Activate(world);
    ShowWindow(world, SW_SHOWMAXIMIZED);
    Pump();
    SetModified(world);
    BoxAnswers = {IDCANCEL};
    Command(CMD_CLOSE);
    EXPECT_TRUE(IsWindow(world));
    // FrameCloseActive restores before it asks, so the refused window is no longer maximised.
    EXPECT_FALSE(IsZoomed(world));
}

// The loop offers each key to the MDI system accelerators before the program's table.
TEST_F(FrameCloseTest, CtrlF4ClosesTheActiveDocumentThroughTheLoop)
{
    const HWND world = WorldWindows;
    Activate(world);
    SetModified(world);
    BoxAnswers = {IDNO};
    // The MDI system accelerator closes the child by a system command rather than by CMD_CLOSE,
    // yet the same prompt must appear.
    Key(VK_F4, TESTKIT_CTRL);
    EXPECT_FALSE(IsWindow(world));
    EXPECT_EQ(Prompts(),
              (std::vector<std::string>{"NEW0.WLD has been changed.  Save file before closing?"}));
}

TEST_F(FrameCloseTest, CloseWithAToolWindowActiveHidesIt)
{
    struct Case {
        // Holds the address of the global handle, so the loop reads the tool's window through it
        // at each use.
        HWND* tool;
        WPARAM toggle;
    };
    const Case cases[] = {
        {&InspectorWnd, CMD_INSPECTOR_TOGGLE},
        {&KeyboardWnd, CMD_KEYBOARD_TOGGLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        Activate(*c.tool);
        ASSERT_TRUE(IsWindowVisible(*c.tool));
        Commands.clear();
        Key(VK_F9);
        // Exactly one command may arrive: a second toggle would bring the tool back. The document
        // count stays at 2 because tools are not counted in it.
        ASSERT_EQ(Commands.size(), 1u);
        EXPECT_EQ(Commands[0].window, *c.tool);
        EXPECT_EQ(Commands[0].command, c.toggle);
        EXPECT_FALSE(IsWindowVisible(*c.tool));
        EXPECT_TRUE(IsWindow(*c.tool)) << "only hidden";
        EXPECT_EQ(DocWindowCount, 2);
    }
}

TEST_F(FrameCloseTest, CloseWithNothingToCloseDoesNothing)
{
    // Both halves of the early return in FrameCloseActive are set up here: no tool visible and no
    // document open. The records are cleared afterwards because destroying the documents adds to
    // them.
    for (HWND tool : {KeyboardWnd, InspectorWnd})
        ShowWindow(tool, SW_HIDE);
    for (HWND document : {WorldWindows, SentenceWindows})
        SendMessage(MdiClientWnd, WM_MDIDESTROY, document, 0);
    Pump();
    Events.clear();
    Commands.clear();
    Key(VK_F9);
    EXPECT_TRUE(Events.empty());
    EXPECT_TRUE(Commands.empty());
    EXPECT_TRUE(IsWindow(KeyboardWnd));
}

// Three documents, the middle one in the enumeration changed: Cancel stops Close All there.
TEST_F(FrameCloseTest, CloseAllStopsAtTheFirstWindowThatRefuses)
{
    CreateGameWindow("GAME in NEW0.WLD");
    Pump();
    const std::vector<HWND> order = EnumerationOrder();
    ASSERT_EQ(order.size(), 3u);
    // With only the middle window changed, the first closes without a prompt, the second asks and
    // is cancelled, and the third must not be reached.
    SetModified(order[1]);
    BoxAnswers = {IDCANCEL};
    Key(VK_F2, TESTKIT_CTRL);
    EXPECT_FALSE(IsWindow(order[0]));
    EXPECT_TRUE(IsWindow(order[1]));
    EXPECT_TRUE(IsWindow(order[2]));
    // The missing query shows that the enumeration really stopped; a window that was asked and
    // refused would also still exist.
    EXPECT_FALSE(EventsContain("query " + WindowTitle(order[2])));
    EXPECT_EQ(Prompts().size(), 1u);
    // The second Close All meets the two windows left over: No lets the changed one go, the
    // unchanged one needs no answer, and the count reaches 0.
    BoxAnswers = {IDNO};
    Command(CMD_CLOSE_ALL);
    EXPECT_FALSE(IsWindow(order[1]));
    EXPECT_FALSE(IsWindow(order[2]));
    EXPECT_EQ(DocWindowCount, 0);
    EXPECT_TRUE(IsWindow(KeyboardWnd)) << "the tool windows are skipped";
    EXPECT_TRUE(IsWindow(InspectorWnd));
}

TEST_F(FrameCloseTest, CloseAllClosesMinimisedAndMaximisedWindows)
{
    const HWND world = WorldWindows;
    const HWND sentence = SentenceWindows;
    // CLOSEENUMPROC restores only maximised windows, so this one has to close straight from its
    // minimised state.
    ShowWindow(world, SW_SHOWMINIMIZED);
    Pump();
    Activate(sentence);
    ShowWindow(sentence, SW_SHOWMAXIMIZED);
    Pump();
    Command(CMD_CLOSE_ALL);
    EXPECT_FALSE(IsWindow(world));
    EXPECT_FALSE(IsWindow(sentence));
    EXPECT_EQ(Events.size(), 4u);  // a query and a destruction each, and nothing else
}

// Exit with two changed documents: Cancel at the first prompt keeps the program running.
TEST_F(FrameCloseTest, ExitIsRefusedWhenAWindowRefuses)
{
    // Every document is changed, so whichever comes first in the enumeration prompts. One Cancel
    // is then enough, and a second prompt would show that Close All went on.
    const std::vector<HWND> order = EnumerationOrder();
    for (HWND w : order)
        SetModified(w);
    BoxAnswers = {IDCANCEL};
    Key(VK_F10);
    EXPECT_TRUE(IsWindow(FrameWnd));
    EXPECT_TRUE(IsWindow(order[0]));
    EXPECT_TRUE(IsWindow(order[1]));
    EXPECT_TRUE(IsWindow(KeyboardWnd));
    EXPECT_EQ(Prompts().size(), 1u);
    // Still -1, where a finished exit gives 0.
    EXPECT_EQ(quitCode, -1);
}

TEST_F(FrameCloseTest, ExitClosesTheDocumentsThenTheToolsThenTheFrame)
{
    SetModified(SentenceWindows);
    BoxAnswers = {IDNO};
    Command(CMD_EXIT);
    EXPECT_FALSE(IsWindow(FrameWnd));
    EXPECT_EQ(quitCode, 0);
    // The order follows FrameOnClose: the keyboard, then the inspector, then the frame, whose
    // WM_DESTROY runs the cleanups of the window kinds in registration order.
    const std::vector<std::string> expectedTail = {"destroy Keyboard", "destroy Inspector",
                                                   "cleanup MDI Sentence Class",
                                                   "cleanup MDI Game Class"};
    ASSERT_GE(Events.size(), expectedTail.size());
    // Only the last four events are compared in order. The two documents close before them in an
    // order set by the enumeration, so each is just looked up below.
    EXPECT_EQ(std::vector<std::string>(Events.end() - 4, Events.end()), expectedTail);
    EXPECT_TRUE(EventsContain("destroy NEW0.SEN"));
    EXPECT_TRUE(EventsContain("destroy NEW0.WLD"));
}

TEST_F(FrameCloseTest, TheSessionMayEndOnlyWhenEveryWindowAgrees)
{
    SetModified(WorldWindows);
    BoxAnswers = {IDCANCEL};
    // The unchanged sentence window may already be closed when the world refuses, depending on the
    // enumeration order, so only the frame and the world are checked.
    EXPECT_EQ(SendMessage(FrameWnd, WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_TRUE(IsWindow(FrameWnd));
    EXPECT_TRUE(IsWindow(WorldWindows));
    BoxAnswers = {IDNO};
    // Agreeing closes the documents and the tools at once, as Exit does, but DefFrameProc only
    // answers this message and leaves the frame alive.
    EXPECT_NE(SendMessage(FrameWnd, WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_TRUE(IsWindow(FrameWnd)) << "agreeing ends nothing yet";
    EXPECT_EQ(DocWindowCount, 0);
    EXPECT_FALSE(IsWindow(KeyboardWnd));
}

}  // namespace
