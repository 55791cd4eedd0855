// The sentence window in the program's shell: start-up's NEW0.SEN after the world window,
// New Sentence, Open and Save of *.sen files through the dialogs, the window list, and Open
// replacing the untouched empty window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "foundation/testfiles.h"
#include "resources/ids.h"
#include "sentences/window/sentencekind.h"
#include "sentences/window/sentenceview.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/shelltesting.h"
#include "world/window/worldkind.h"

namespace {

using namespace shelltest;

// Starts the program's shell anew for each test and drives it as a user would, with keys, typed
// text and scripted dialogs, then checks window titles, menu states, links to worlds, clipboards
// and saved bytes. WorldWindows and SentenceWindows give the window at the head of each list, so
// their values change when a window is opened, activated or destroyed, and a test that needs an
// earlier window keeps its handle. Input is followed by Pump before its result is checked, and a
// dialog's script has to be queued before the key that opens the dialog.
class SentenceShellTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Start-up registers the classes again for each test.
        UnregisterClass(SENTENCE_CLASS, INSTANCE_THIS);
        UnregisterClass(WORLD_CLASS, INSTANCE_THIS);
        // The sentence kind is passed first although the world window is expected to be made
        // first, so the order here is not the order of creation.
        ASSERT_TRUE(Start({SentenceWindowKind, WorldWindowKind}));
        // Empties the record of message boxes so that a test can count its own from zero.
        Modals.clear();
    }
    // The script runs later, when the dialog opens, so it captures the name by value and does not
    // depend on the caller's string. The name is given without a directory, and the tests then
    // find the file under temporaryDirectory.
    void Choose(const std::string& name)
    {
        DialogScripts.push_back([name](HWND dialog) {
            DialogSetEdit(dialog, FILEBOX_EDIT, name.c_str());
            DialogPress(dialog, IDOK);
            return 0;
        });
    }
    // A missing sentence and one without text both give "", so comparing with "" does not show
    // that a sentence exists.
    std::string Text(HWND w, int i)
    {
        const Sentence* s = SentenceListGet(SentenceWindowList(w), i);
        return s && SentenceText(s) ? SentenceText(s) : "";
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        // UnregisterClass fails while a window of the class still exists, so the base class's
        // teardown goes first.
        UnregisterClass(SENTENCE_CLASS, INSTANCE_THIS);
        UnregisterClass(WORLD_CLASS, INSTANCE_THIS);
    }
    std::string Path(const char* name) { return temporaryDirectory + "/" + name; }
};

TEST_F(SentenceShellTest, StartUpOpensNew0SenAfterTheWorldWindow)
{
    // These two are assertions that end the test, because the lines below use both handles.
    ASSERT_TRUE(WindowListHasMembers(WorldWindows));
    ASSERT_TRUE(WindowListHasMembers(SentenceWindows));
    EXPECT_EQ(WindowTitle(WorldWindows), "NEW0.WLD");
    EXPECT_EQ(WindowTitle(SentenceWindows), "NEW0.SEN");
    EXPECT_EQ(ActiveChild(), SentenceWindows);  // made last
    EXPECT_EQ(GetFocus(), SentenceWindows);
    EXPECT_EQ(DocWindowCount, 2);
    const SentenceList* list = SentenceWindowList(SentenceWindows);
    // A world window keeps its World pointer in the DOC_MODEL long; the list must be linked to
    // that same object, not to an equal one.
    EXPECT_EQ(SentenceListLinkedWorld(list),
              reinterpret_cast<World*>(GetWindowLong(WorldWindows, DOC_MODEL)));
    // Below the band of world windows.
    EXPECT_GT(WindowPlace(SentenceWindows).top, WindowPlace(WorldWindows).top);
}

TEST_F(SentenceShellTest, TypedTextGoesIntoTheSentence)
{
    // The capital goes in as a shifted key and the rest as typed text, so both ways of entering
    // characters have to meet in one sentence.
    Key('C', TESTKIT_SHIFT);
    TestKitType("ube(a)");
    Pump();
    EXPECT_EQ(Text(SentenceWindows, 0), "Cube(a)");
}

TEST_F(SentenceShellTest, NewSentenceMakesNew1AndTheWindowListShowsBoth)
{
    Key(VK_F2);
    Pump();
    EXPECT_EQ(WindowTitle(SentenceWindows), "NEW1.SEN");
    // Two windows come from start-up and F2 adds the third.
    EXPECT_EQ(DocWindowCount, 3);
    bool first = false;
    bool second = false;
    // Scans the whole menu and looks for each title inside the entry's text, so neither the
    // position of an entry nor anything else written in it matters.
    for (int i = 0; i < GetMenuItemCount(WindowsMenu); ++i) {
        char text[160] = "";
        GetMenuString(WindowsMenu, UINT(i), text, sizeof text, MF_BYPOSITION);
        first = first || std::string(text).find("NEW0.SEN") != std::string::npos;
        second = second || std::string(text).find("NEW1.SEN") != std::string::npos;
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

TEST_F(SentenceShellTest, SaveAsAndOpenRoundTripThroughTheDialogs)
{
    TestKitType("Tet(b)");
    Pump();
    Choose("list.sen");
    Key(VK_F8);  // Save Sentence As
    Pump();
    const std::string path = Path("list.sen");
    EXPECT_EQ(WindowTitle(SentenceWindows), path);
    EXPECT_EQ(GetWindowWord(SentenceWindows, DOC_MODIFIED), 0);
    // Compares the raw bytes, so the space after 4.0, the CR LF line ends and the closing form
    // feed are all part of what is checked.
    EXPECT_EQ(FileBytes(path), "4.0 \r\nWNDS\r\nSent\r\n1\r\nTet(b)\f");
    // Destroys the saved window first, so the text found after Open must have come from the file.
    SendMessage(MdiClientWnd, WM_MDIDESTROY, SentenceWindows, 0);
    Pump();
    Choose("list.sen");
    Key(VK_F4);  // Open Sentence
    Pump();
    EXPECT_EQ(WindowTitle(SentenceWindows), path);
    EXPECT_EQ(Text(SentenceWindows, 0), "Tet(b)");
}

TEST_F(SentenceShellTest, OpenReplacesOnlyAnUntouchedWindowWithOneEmptySentence)
{
    // Binary mode keeps the bytes as written; in text mode Windows would turn each \n into \r\n
    // and so make \r\r\n here.
    std::ofstream(Path("one.sen"), std::ios::binary) << "4.0 \r\nWNDS\r\nSent\r\n1\r\nP\f";
    std::ofstream(Path("two.sen"), std::ios::binary) << "4.0 \r\nWNDS\r\nSent\r\n1\r\nQ\f";
    // Kept because SentenceWindows names another window once the file is open.
    const HWND untitled = SentenceWindows;
    Choose("one.sen");
    Key(VK_F4);
    Pump();
    EXPECT_FALSE(IsWindow(untitled));
    EXPECT_EQ(Text(SentenceWindows, 0), "P");
    const HWND one = SentenceWindows;  // holds a sentence with text: stays
    Choose("two.sen");
    Key(VK_F4);
    Pump();
    EXPECT_TRUE(IsWindow(one));
    EXPECT_EQ(Text(SentenceWindows, 0), "Q");
    Key(VK_F2);  // a new empty window, then marked changed: stays too
    Pump();
    const HWND changed = SentenceWindows;
    // The window is still empty, so the modified flag is what must save it from being replaced.
    SetModified(changed);
    std::ofstream(Path("three.sen"), std::ios::binary) << "4.0 \r\nWNDS\r\nSent\r\n1\r\nR\f";
    Choose("three.sen");
    Key(VK_F4);
    Pump();
    EXPECT_TRUE(IsWindow(changed));
}

TEST_F(SentenceShellTest, EditCommandsGoToTheSentenceWindowWhateverIsActive)
{
    TestKitType("Cube(a)");
    Pump();
    Activate(WorldWindows);
    Pump();
    Key(VK_F1, TESTKIT_SHIFT);      // Select All
    Key(VK_DELETE, TESTKIT_SHIFT);  // Cut
    Pump();
    EXPECT_EQ(Text(SentenceWindows, 0), "");
    // Cutting the one selected sentence puts it on the class's shared sentence clipboard, hence a
    // count of 1.
    EXPECT_EQ(SentenceListCount(SentenceClass->sentenceClipboard), 1);
}

// The desktop's clipboard as another program leaves it (empty text: emptied).
void DesktopClipboardSet(const char* text)
{
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    if (*text) {
        // One byte more than the length, for the terminating zero: "Tet(b)" needs 7. The block is
        // movable because SetClipboardData requires that.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(std::strlen(text) + 1));
        std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
        GlobalUnlock(block);
        // The system owns the block once the clipboard has accepted it, so it is not freed here.
        SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
}

// Copies the text while the block is locked; the block belongs to the clipboard and is not freed.
// An empty result can also mean that the clipboard could not be opened or holds no text.
std::string DesktopClipboardText()
{
    std::string text;
    if (OpenClipboard(0)) {
        if (HANDLE block = GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(GlobalLock(block));
            GlobalUnlock(block);
        }
        CloseClipboard();
    }
    return text;
}

// GetMenuState returns -1 for a command that is not in the menu; all its bits are set, so such a
// command counts as disabled.
bool Enabled(UINT command)
{
    return !(GetMenuState(MainMenu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}

TEST_F(SentenceShellTest, CutAndCopyActOnTheSentenceWindowsSelectionWhateverIsActive)
{
    TestKitType("Cube(a)");
    Pump();
    // The caret stands after the 7 characters of "Cube(a)"; three steps left with Shift take it to
    // offset 4 and select "(a)".
    for (int i = 0; i < 3; ++i)
        Key(VK_LEFT, TESTKIT_SHIFT);
    Activate(WorldWindows);
    Pump();
    EXPECT_TRUE(Enabled(CMD_COPY));
    Key(VK_INSERT, TESTKIT_CTRL);  // Copy
    Pump();
    EXPECT_EQ(DesktopClipboardText(), "(a)");
    EXPECT_FALSE(Enabled(CMD_COPY)) << "Copy cleared the selection";
    Activate(SentenceWindows);
    Pump();
    // Puts the caret back at the end of the line, so the next three steps select "(a)" again.
    Key(VK_END);
    for (int i = 0; i < 3; ++i)
        Key(VK_LEFT, TESTKIT_SHIFT);
    Activate(WorldWindows);
    Pump();
    Key(VK_DELETE, TESTKIT_SHIFT);  // Cut
    Pump();
    EXPECT_EQ(Text(SentenceWindows, 0), "Cube");
    EXPECT_EQ(DesktopClipboardText(), "(a)");
}

TEST_F(SentenceShellTest, PasteFollowsTheClipboardAsItIsWhenTheMenuOpensOrTheKeyIsPressed)
{
    DesktopClipboardSet("");
    Activate(WorldWindows);
    Pump();
    Activate(SentenceWindows);
    Pump();
    EXPECT_FALSE(Enabled(CMD_PASTE));
    // Another program copies text after the window was activated.
    DesktopClipboardSet("Tet(b)");
    // Sends what Windows sends when a popup menu is about to open, which is when the Paste item is
    // brought up to date. Position 1 is the second popup, counted from zero.
    SendMessage(FrameWnd, WM_INITMENUPOPUP, WPARAM(GetSubMenu(MainMenu, 1)), 1);  // Edit
    EXPECT_TRUE(Enabled(CMD_PASTE));
    DesktopClipboardSet("");
    SendMessage(FrameWnd, WM_INITMENUPOPUP, WPARAM(GetSubMenu(MainMenu, 1)), 1);
    EXPECT_FALSE(Enabled(CMD_PASTE));
    DesktopClipboardSet("Tet(b)");
    // No menu has opened since the clipboard was last seen empty, so the key must look at the
    // clipboard itself rather than rely on the greyed item.
    Key(VK_INSERT, TESTKIT_SHIFT);
    Pump();
    EXPECT_EQ(Text(SentenceWindows, 0), "Tet(b)");
}

TEST_F(SentenceShellTest, ControlVInTheWorldWindowVerifiesTheCurrentSentence)
{
    TestKitType("@x Cube(x)");
    Pump();
    // One answer for each of the two boxes expected below.
    BoxAnswers = {IDOK, IDOK};
    Key(VK_RETURN, TESTKIT_CTRL);
    Pump();
    ASSERT_EQ(Modals.size(), 1u);
    EXPECT_EQ(Modals[0].text, "Can't evaluate truth of sentence \non an empty world.");
    EXPECT_EQ(Modals[0].caption, "Sentence #1");
    Activate(WorldWindows);
    Pump();
    Key('V', TESTKIT_CTRL);
    Pump();
    // The same caption from the world window shows that the key reached the sentence window's
    // current sentence.
    ASSERT_EQ(Modals.size(), 2u);
    EXPECT_EQ(Modals[1].caption, "Sentence #1");
}

TEST_F(SentenceShellTest, ActivatingAnotherWorldWindowRelinksTheList)
{
    const HWND first = WorldWindows;
    Key(VK_F1);  // New World: NEW1.WLD, active
    Pump();
    const HWND second = WorldWindows;
    ASSERT_NE(second, first);
    const SentenceList* list = SentenceWindowList(SentenceWindows);
    EXPECT_EQ(SentenceListLinkedWorld(list),
              reinterpret_cast<World*>(GetWindowLong(second, DOC_MODEL)));
    Activate(first);
    Pump();
    EXPECT_EQ(SentenceListLinkedWorld(list),
              reinterpret_cast<World*>(GetWindowLong(first, DOC_MODEL)));
    // Destroys the world that is linked at this moment, so the list has to move to the remaining
    // one and not keep a pointer to a destroyed model.
    SendMessage(MdiClientWnd, WM_MDIDESTROY, first, 0);
    Pump();
    EXPECT_EQ(SentenceListLinkedWorld(list),
              reinterpret_cast<World*>(GetWindowLong(second, DOC_MODEL)));
}

}  // namespace
