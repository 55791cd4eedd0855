// The tool windows in the program: opened at start-up before the first documents, not
// counted among the documents, left alone by Close All, destroyed once by Exit.
#include "companions/inspector.h"
#include "companions/keyboard.h"
#include "companions/tooltesting.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/windowkinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using namespace tooltest;

// The open hooks below are lambdas without captures, so what they note has to live at file scope.
std::vector<std::string> opened;
// A window gets an entry only when its WM_DESTROY comes, so an empty map means that no counted
// window was destroyed.
std::map<HWND, int> destroyed;
std::map<HWND, WNDPROC> originalProcs;

// Counts WM_DESTROY of a window, then lets its own procedure go on.
LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WNDPROC original = originalProcs[hwnd];
    if (message == WM_DESTROY)
        ++destroyed[hwnd];
    return CallWindowProc(original, hwnd, message, wParam, lParam);
}

// Call it once per window: a second call would store CountingProc as the original, and the
// procedure would then call itself without end.
void CountDestroys(HWND hwnd)
{
    originalProcs[hwnd] = reinterpret_cast<WNDPROC>(GetWindowLong(hwnd, GWL_WNDPROC));
    SetWindowLong(hwnd, GWL_WNDPROC, LONG(CountingProc));
}

// Clears the file-scope records before each test, because they outlive the fixture and Windows may
// give an old handle value to a new window.
class ToolWindowsTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        opened.clear();
        destroyed.clear();
        originalProcs.clear();
    }
    // Walks the direct children from the top of the z-order down, so comparing two results checks
    // the order of the controls as well as their identity.
    std::vector<HWND> Controls(HWND parent)
    {
        std::vector<HWND> controls;
        for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            controls.push_back(c);
        return controls;
    }
};

TEST_F(ToolWindowsTest, StartUpOpensTheInspectorThenTheKeyboardThenTheDocuments)
{
    std::vector<WindowKind> kinds = ToolKinds();
    // Each kind's open function is wrapped before Start uses it: the wrapper notes its name, then
    // makes the real window. The order in which the names were noted is therefore the order of
    // opening.
    for (WindowKind& kind : kinds) {
        const std::string name = kind.className;
        if (name == INSPECTOR_CLASS)
            kind.open = [](HINSTANCE i, RECT r) {
                opened.push_back("inspector");
                return CreateInspectorWindow(i, r);
            };
        else if (name == KEYBOARD_CLASS)
            kind.open = [](HINSTANCE i, RECT r) {
                opened.push_back("keyboard");
                // Checked inside the hook because after start-up both windows exist, and the order
                // could no longer be seen from the handles.
                EXPECT_TRUE(IsWindow(InspectorWnd));
                return CreateKeyboardWindow(i, r);
            };
        else if (name == WORLD_CLASS)
            kind.open = [](HINSTANCE i, RECT r) {
                opened.push_back("world");
                return WindowKindOpenWorld(i, r);
            };
        else if (name == SENTENCE_CLASS)
            kind.open = [](HINSTANCE i, RECT r) {
                opened.push_back("sentence");
                return WindowKindOpenSentence(i, r);
            };
    }
    ASSERT_TRUE(Start(kinds));
    const std::vector<std::string> order = {"inspector", "keyboard", "world", "sentence"};
    EXPECT_EQ(opened, order);
    EXPECT_TRUE(IsWindowVisible(InspectorWnd));
    EXPECT_TRUE(IsWindowVisible(KeyboardWnd));
    EXPECT_EQ(DocWindowCount, 2) << "tool windows are no documents";
    EXPECT_EQ(MenuText(CMD_KEYBOARD_TOGGLE), "Show &Keyboard \tAlt+F6");
    EXPECT_EQ(MenuText(CMD_INSPECTOR_TOGGLE), "Show &Inspector\tAlt+F7");
}

TEST_F(ToolWindowsTest, ToolWindowsDoNotCountAgainstTheLimitOfEight)
{
    ASSERT_TRUE(Start(ToolKinds()));
    // Start-up opens one world and one sentence window, so six more worlds make 2 + 6 = 8
    // documents.
    for (int k = 0; k < 6; ++k)
        Command(CMD_NEW_WORLD);
    EXPECT_EQ(DocWindowCount, 8);
    // Emptied so that the single modal expected below can only come from the ninth document being
    // refused.
    shelltest::Modals.clear();
    Command(CMD_NEW_SENTENCE);
    ASSERT_EQ(shelltest::Modals.size(), 1u);
    EXPECT_EQ(DocWindowCount, 8);
    Command(CMD_CLOSE);  // the active document
    EXPECT_EQ(DocWindowCount, 7);
    Command(CMD_NEW_SENTENCE);
    EXPECT_EQ(DocWindowCount, 8) << "eight documents beside the two tool windows";
    EXPECT_TRUE(IsWindow(KeyboardWnd));
    EXPECT_TRUE(IsWindow(InspectorWnd));
}

TEST_F(ToolWindowsTest, CloseAllClosesTheDocumentsOnlyAndLeavesTheToolWindowsWhole)
{
    ASSERT_TRUE(Start(ToolKinds()));
    NewGameWindow();
    // The handles are taken before Close All, to show afterwards that the same controls are still
    // there and not new ones in their place.
    const std::vector<HWND> keys = Controls(KeyboardWnd);
    const std::vector<HWND> inspectorControls = Controls(InspectorWnd);
    // Fixed counts keep the loops below from passing on an empty list.
    ASSERT_EQ(keys.size(), 39u);
    ASSERT_EQ(inspectorControls.size(), 32u);
    const HWND keyboard = KeyboardWnd, inspector = InspectorWnd;
    CountDestroys(keyboard);
    CountDestroys(inspector);
    // The controls are counted separately, since one could be destroyed while its parent window
    // lives on.
    for (HWND c : keys)
        CountDestroys(c);
    for (HWND c : inspectorControls)
        CountDestroys(c);
    Command(CMD_CLOSE_ALL);
    EXPECT_FALSE(WindowListHasMembers(WorldWindows));
    EXPECT_FALSE(WindowListHasMembers(SentenceWindows));
    EXPECT_FALSE(WindowListHasMembers(GameWindows));
    EXPECT_EQ(DocWindowCount, 0);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(KeyboardWnd, keyboard);
    EXPECT_EQ(InspectorWnd, inspector);
    EXPECT_TRUE(IsWindowVisible(keyboard));
    EXPECT_TRUE(IsWindowVisible(inspector));
    EXPECT_EQ(Controls(keyboard), keys);
    EXPECT_EQ(Controls(inspector), inspectorControls);
    for (HWND c : keys)
        EXPECT_TRUE(IsWindowVisible(c));
    // The buttons still work once a sentence window is back.
    Command(CMD_NEW_SENTENCE);
    // Start-up and the new window may have logged messages already; after clearing, the one entry
    // found is from this click. The button's number is itself the message that the sentence window
    // receives.
    StandInLog.clear();
    ClickKey(5538);
    EXPECT_EQ(StandInReceived(SentenceWindows, 5538).size(), 1u);
    // Close with nothing open but the tool windows: the active tool window hides.
    Command(CMD_CLOSE_ALL);
    // With every document closed, the keyboard is made the active child, so that Close applies to
    // it.
    Activate(KeyboardWnd);
    Command(CMD_CLOSE);
    EXPECT_FALSE(IsWindowVisible(KeyboardWnd));
    EXPECT_TRUE(IsWindow(KeyboardWnd));
}

TEST_F(ToolWindowsTest, ExitDestroysEveryWindowOnce)
{
    ASSERT_TRUE(Start(ToolKinds()));
    const HWND keyboard = KeyboardWnd, inspector = InspectorWnd;
    // Copies of the handles are needed because both globals are 0 once the program has exited.
    std::vector<HWND> all = {keyboard, inspector};
    for (HWND c : Controls(keyboard))
        all.push_back(c);
    for (HWND c : Controls(inspector))
        all.push_back(c);
    // Counting starts before the keyboard is hidden, so a WM_DESTROY caused by the hiding would be
    // counted too.
    for (HWND w : all)
        CountDestroys(w);
    Key(VK_F6, TESTKIT_ALT);  // a hidden tool window goes too
    ASSERT_FALSE(IsWindowVisible(keyboard));
    Command(CMD_EXIT);
    EXPECT_FALSE(IsWindow(FrameWnd));
    for (HWND w : all) {
        EXPECT_FALSE(IsWindow(w));
        // A count of 0 would mean the window went without its WM_DESTROY being seen, and 2 that it
        // was handled twice; IsWindow alone tells neither.
        EXPECT_EQ(destroyed[w], 1) << w;
    }
    EXPECT_EQ(KeyboardWnd, HWND(0));
    EXPECT_EQ(InspectorWnd, HWND(0));
    EXPECT_TRUE(shelltest::EventsContain("destroy NEW0.SEN"));
    EXPECT_EQ(DocWindowCount, 0);
}

}  // namespace
