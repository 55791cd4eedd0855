// Opening files into windows: the untouched empty window replaced, a file already open.
#include "shell/openfile.h"

#include "resources/ids.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/filedlg.h"
#include "shell/shelltesting.h"
#include "world/block.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace shelltest;

// Drives the Open commands through a scripted Open dialog and checks which windows are left. Each
// test starts from a started shell with one untitled world and one untitled sentence list, so
// DocWindowCount begins at 2, and from empty files in the temporary directory. A dialog script is
// queued first, because the dialog runs inside the command and takes its answers from there. The
// results are then read from WorldWindows and SentenceWindows, which head the lists of their
// kinds, and from the records in Reads and Modals. The last tests call FindWindowByTitle directly,
// since the check for a file already open rests on it.
class OpenFileTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        // a.wld and A.WLD must be two files, so these tests need a file system that tells letter
        // case apart.
        for (const char* name : {"a.wld", "A.WLD", "b.sen"}) {
            std::FILE* f = std::fopen((temporaryDirectory + "/" + name).c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        // Start-up leaves its own entries in these records; cleared here, they hold only what the
        // test itself causes.
        Modals.clear();
        Events.clear();
    }
    // The Open dialog answered with this name.
    void Choose(const char* name)
    {
        // The script keeps only the pointer to the name, so the name must live until the dialog
        // has run; the string literals passed here do.
        DialogScripts.push_back([name](HWND dialog) {
            DialogSetEdit(dialog, FILEBOX_EDIT, name);
            DialogPress(dialog, IDOK);
            return 0;
        });
    }
};

TEST_F(OpenFileTest, AnUntouchedEmptyWorldIsReplacedByTheFile)
{
    const HWND untitled = WorldWindows;
    Choose("a.wld");
    OpenWorldFile();
    Pump();
    EXPECT_FALSE(IsWindow(untitled));
    EXPECT_EQ(WindowTitle(WorldWindows), temporaryDirectory + "/a.wld");
    ASSERT_EQ(Reads.size(), 1u);
    EXPECT_EQ(Reads[0].second, temporaryDirectory + "/a.wld");
    // One window went and one came: the count stays at 2, the file's world and the untitled
    // sentence list.
    EXPECT_EQ(DocWindowCount, 2);
}

TEST_F(OpenFileTest, AWorldWithABlockOrAChangeStays)
{
    struct Case {
        const char* why;
        bool block;
        bool modified;
    };
    const Case cases[] = {{"a block", true, false}, {"marked changed", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Only the current window of a kind can give way, so each case puts its own world at the
        // head of the list. The untitled world from start-up is untouched too, but behind it, and
        // must not be replaced in its stead.
        const HWND world = CreateWorldWindow(nullptr);
        if (c.block) {
            Block* block = BlockCreate();
            BlockSetShape(block, 2);
            BlockSetSize(block, 1);
            BlockSetPosition(block, Square{3, 4});
            WorldAddBlock(reinterpret_cast<World*>(GetWindowLong(world, DOC_MODEL)), block);
        }
        // Set after the block is added, so that the first case has a block and no change mark, and
        // the second a mark and no block. Either one alone must keep the window.
        SetModified(world, c.modified);
        const short before = DocWindowCount;
        Choose(c.block ? "a.wld" : "A.WLD");
        OpenWorldFile();
        Pump();
        EXPECT_TRUE(IsWindow(world));
        EXPECT_EQ(DocWindowCount, before + 1);
        // WorldWindows is now the file's window, not the world under test; closing it keeps
        // windows from piling up over the rounds.
        SendMessage(MdiClientWnd, WM_MDIDESTROY, WorldWindows, 0);
        Pump();
    }
}

TEST_F(OpenFileTest, ASentenceListIsReplacedOnlyWhenItHoldsOneEmptySentence)
{
    const HWND untitled = SentenceWindows;
    // The list is not marked changed, so only its not being empty can keep it here.
    SetProp(untitled, NOT_EMPTY_PROPERTY, 1);
    Choose("b.sen");
    OpenSentenceFile();
    Pump();
    EXPECT_TRUE(IsWindow(untitled));
    // The untitled world, the list that stayed and the window of b.sen.
    EXPECT_EQ(DocWindowCount, 3);
    const HWND opened = SentenceWindows;
    EXPECT_EQ(WindowTitle(opened), temporaryDirectory + "/b.sen");
    const HWND fresh = CreateSentenceWindow(nullptr);
    // With b.sen still open, the second Open would only report that and bring it forward, and the
    // fresh list would never be asked to give way.
    SendMessage(MdiClientWnd, WM_MDIDESTROY, opened, 0);
    Choose("b.sen");
    OpenSentenceFile();
    Pump();
    EXPECT_FALSE(IsWindow(fresh));
    EXPECT_EQ(WindowTitle(SentenceWindows), temporaryDirectory + "/b.sen");
}

TEST_F(OpenFileTest, AFileAlreadyOpenIsReportedAndComesForward)
{
    Choose("a.wld");
    OpenWorldFile();
    Pump();
    const HWND opened = WorldWindows;
    // Another world goes on top, so that the last check can tell whether a.wld really came
    // forward.
    CreateWorldWindow(nullptr);
    Modals.clear();
    const short before = DocWindowCount;
    Choose("a.wld");
    OpenWorldFile();
    Pump();
    EXPECT_EQ(DocWindowCount, before);
    // The first entry is the Open dialog itself, the second the message about the open file.
    ASSERT_EQ(Modals.size(), 2u);
    EXPECT_EQ(Modals[1].text, temporaryDirectory + "/a.wld\nis already open.");
    EXPECT_EQ(Modals[1].caption, "Vornix");
    EXPECT_EQ(Modals[1].flags & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(Modals[1].flags & MB_MODEMASK, MB_TASKMODAL);
    EXPECT_EQ(GetWindow(MdiClientWnd, GW_CHILD), opened);
}

// This file system tells A.WLD and a.wld apart: both open, side by side.
TEST_F(OpenFileTest, FilesDifferingOnlyInLetterCaseOpenSideBySide)
{
    Choose("a.wld");
    OpenWorldFile();
    Pump();
    const HWND lower = WorldWindows;
    SetModified(lower);  // else the empty, unchanged window would give way
    Choose("A.WLD");
    OpenWorldFile();
    Pump();
    EXPECT_NE(WorldWindows, lower);
    EXPECT_TRUE(IsWindow(lower));
    EXPECT_EQ(WindowTitle(lower), temporaryDirectory + "/a.wld");
    EXPECT_EQ(WindowTitle(WorldWindows), temporaryDirectory + "/A.WLD");
    // Only Open dialogs may have run: a message box here would mean that A.WLD was taken for the
    // open a.wld.
    for (const ModalSeen& seen : Modals)
        EXPECT_EQ(seen.kind, TESTKIT_DIALOG) << seen.text;
}

// F3 on a FIFO, a folder or a device: the Open dialog's own message at once, never a wait
// inside the open, and no window.
TEST_F(OpenFileTest, AFifoAFolderOrADeviceIsRefusedAtOnce)
{
    const std::string fifo = temporaryDirectory + "/f.wld";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string folder = temporaryDirectory + "/d.wld";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const char* const names[] = {"f.wld", "d.wld", "/dev/zero"};
    // One run of the dialog tries all three names, since a refusal leaves it up. Capturing the
    // array by reference works because the dialog ends before the command returns.
    DialogScripts.push_back([&names](HWND dialog) {
        for (const char* name : names) {
            DialogSetEdit(dialog, FILEBOX_EDIT, name);
            DialogPress(dialog, IDOK);
            EXPECT_TRUE(IsWindowVisible(dialog)) << name << ": the dialog stays";
        }
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    const HWND untitled = WorldWindows;
    alarm(20);  // a wait in the open ends the test here instead of hanging it
    SendMessage(FrameWnd, WM_COMMAND, CMD_OPEN_WORLD, 0);
    alarm(0);
    Pump();
    const std::string check = ".\n\nCheck to ensure that the path and file name are correct.";
    std::vector<std::string> texts;
    // Modals also holds the Open dialog, so the message boxes are picked out before comparing.
    for (const ModalSeen& m : Modals)
        if (m.kind == TESTKIT_MESSAGEBOX)
            texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Cannot open " + fifo + check,
                                               "Cannot open " + folder + check,
                                               "Cannot open /dev/zero" + check}));
    EXPECT_TRUE(Reads.empty());
    // The dialog ended without a path, so the command returned before it could make the untouched
    // world give way.
    EXPECT_EQ(WorldWindows, untitled);
    EXPECT_EQ(DocWindowCount, 2);
}

TEST_F(OpenFileTest, ACancelledOpenDoesNothing)
{
    DialogScripts.push_back([](HWND dialog) {
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    // Goes through the frame's command rather than OpenWorldFile, so the frame's handling of it is
    // covered as well.
    SendMessage(FrameWnd, WM_COMMAND, CMD_OPEN_WORLD, 0);
    Pump();
    EXPECT_TRUE(Reads.empty());
    EXPECT_EQ(WindowTitle(WorldWindows), "NEW0.WLD");
    EXPECT_EQ(DocWindowCount, 2);
}

// Paths keep their letter case here: another case is another file. A path names the open
// file in whichever form it is written, "." and ".." and a relative path resolved.
TEST_F(OpenFileTest, FindWindowByTitleComparesPathsExactlyAndSkipsIconTitles)
{
    const HWND world = CreateWorldWindow("/home/user/Worlds/A.wld");
    // Minimising gives the world an icon title, a separate child of the MDI client that has an
    // owner. The search must pass over it and return the world itself.
    ShowWindow(world, SW_SHOWMINIMIZED);
    Pump();
    struct Case {
        std::string path;
        bool found;
    };
    const Case cases[] = {
        {"/home/user/Worlds/A.wld", true},
        {"/home/user/Worlds/./A.wld", true},
        {"/home/user/Lessons/../Worlds/A.wld", true},
        {"/home/user//Worlds/A.wld", true},
        {"/HOME/USER/WORLDS/a.WLD", false},  // letter case differs
        {"/home/user/Worlds/a.wld", false},
        {"/home/user/Worlds/B.wld", false},
        {"/home/user/A.wld", false},
        {"new0.sen", false},  // an untitled name is no file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FindWindowByTitle(c.path.c_str()), c.found ? world : 0);
    }
    const HWND here = CreateWorldWindow((temporaryDirectory + "/b.wld").c_str());
    std::filesystem::create_directory(temporaryDirectory + "/sub");
    // Relative paths resolve against the current directory, here sub: "../b.wld" names the open
    // file, while plain "b.wld" means sub/b.wld, which no window shows.
    std::filesystem::current_path(temporaryDirectory + "/sub");
    EXPECT_EQ(FindWindowByTitle("../b.wld"), here);
    EXPECT_EQ(FindWindowByTitle("./../sub/../b.wld"), here);
    EXPECT_EQ(FindWindowByTitle("b.wld"), 0);
}

// Paths here run to the longest a title holds: a long one already open must still be found
// whole, and a path that differs only near its end is another file.
TEST_F(OpenFileTest, FindWindowByTitleComparesWholeLongPaths)
{
    std::string path = "/home/user";
    // The loop runs to at least kDocPathSize - 12, so the resize below always cuts and never pads
    // with null characters. The 12 characters of "/world-a.wld" then bring kDocPathSize - 15 to
    // kDocPathSize - 3, which still fits a title buffer with its terminator.
    while (path.size() < kDocPathSize - 12)
        path += "/worlds";
    path.resize(kDocPathSize - 15);
    const std::string first = path + "/world-a.wld";
    const std::string second = path + "/world-b.wld";
    ASSERT_EQ(first.size(), size_t(kDocPathSize - 3));
    // The last five characters are "a.wld" and "b.wld"; everything before them is equal, so a
    // comparison of shortened titles would take one file for the other.
    ASSERT_EQ(first.compare(0, first.size() - 5, second, 0, first.size() - 5), 0)
        << "they differ only near the end";
    const HWND world = CreateWorldWindow(first.c_str());
    ASSERT_EQ(WindowTitle(world), first);
    EXPECT_EQ(FindWindowByTitle(first.c_str()), world);
    EXPECT_EQ(FindWindowByTitle(second.c_str()), 0);
}

}  // namespace
