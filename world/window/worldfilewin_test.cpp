/*
 * Drives saving and opening of world windows against real files in a temporary directory, and
 * checks the bytes on disk, the boxes shown and the window's modified and untitled words. The
 * fixture gives each test its own directory, and Titled makes a window that Save writes without
 * asking for a name. Saves mostly go through the window's commands, while files are opened by
 * calling WorldFileRead directly. The failing cases also check what must stay as it was: an empty
 * world after a refused read, the old file and the modified mark after a failed save.
 */
#include "world/window/worldfilewin.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/safesave.h"
#include "foundation/testfiles.h"
#include "foundation/testsavecases.h"
#include "foundation/testusers.h"

#include "foundation/win/msgbox.h"
#include "resources/ids.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/savecasetesting.h"
#include "world/window/worlddata.h"
#include "world/window/worldselection.h"
#include "world/window/worldtesting.h"
#include "world/worldfile.h"

namespace {

// Reads in binary, so the \r\n line ends can be compared byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so the
// bytes are in the file when this returns. The file is rewritten in place, so a hard link to it
// sees the new text too.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test an own directory, a sentence window and an inspector beside the world windows.
// The base fixture is set up first and taken down first, so the directory goes only after the base
// has finished with its windows.
class WorldFileWindowTest : public WorldWindowTest {
protected:
    void SetUp() override
    {
        WorldWindowTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/vornix-worldfile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        AddSentenceWindow();
        AddInspector();
    }
    void TearDown() override
    {
        WorldWindowTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // A window whose title is a file name, as after a confirmed Save As.
    HWND Titled(const std::string& name)
    {
        HWND hwnd = NewWorldWindow((dir + "/" + name).c_str());
        SetWindowWord(hwnd, DOC_UNTITLED, 0);
        return hwnd;
    }

    std::string dir;
};

// Saves three blocks, compares the exact bytes, then reads them into a second window. The cube at
// column 2, row 3 was put last and so comes first in the file, as shape 2, size 2, then "2 3",
// then its names after a quote mark. The block without names still gets a line with the quote mark
// alone.
TEST_F(WorldFileWindowTest, SaveAndReopenKeepSquaresShapesSizesAndNames)
{
    HWND w = Titled("THREE.WLD");
    PutBlock(w, 0, 0, kShapeTet, kSizeSmall, "a");
    PutBlock(w, 5, 7, kShapeDodec, kSizeLarge);
    PutBlock(w, 2, 3, kShapeCube, kSizeMedium, "bcdef");
    // Marked by hand, so that the 0 expected after the command shows the save itself cleared the
    // mark.
    DocSetModified(w);
    Command(w, CMD_SAVE_WORLD);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);
    EXPECT_EQ(ReadFile(dir + "/THREE.WLD"),
              "4.0 \r\nWNDS\r\nWrld\r\n3\r\n"
              "2 2\r\n2 3\r\n'bcdef\r\n"
              "3 3\r\n5 7\r\n'\r\n"
              "1 1\r\n0 0\r\n'a\r\n"
              "1\r\n");

    HWND again = NewWorldWindow("AGAIN.WLD", 500, 350, 20, 20);
    World* fresh = ModelOf(again);
    const WorldView* view = View(again);
    ClearReceived();
    ASSERT_TRUE(WorldFileRead(again, (dir + "/THREE.WLD").c_str()));
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(WorldBlockCount(fresh), 3);
    // Order reversed: the file holds the last block first.
    const struct {
        int col;
        int row;
        int16_t shape;
        int16_t size;
        const char* names;
    } expected[] = {{2, 3, kShapeCube, kSizeMedium, "bcdef"},
                    {5, 7, kShapeDodec, kSizeLarge, ""},
                    {0, 0, kShapeTet, kSizeSmall, "a"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Block* block = static_cast<Block*>(DynArrayGet(WorldBlocks(fresh), uint16_t(i)));
        EXPECT_EQ(block->col, expected[i].col);
        EXPECT_EQ(block->row, expected[i].row);
        EXPECT_EQ(block->shape, expected[i].shape);
        EXPECT_EQ(block->size, expected[i].size);
        EXPECT_STREQ(BlockNameString(block), expected[i].names);
    }
    ExpectMirrorMatchesWorld(again);
    // nameSquare is indexed by letter, a being 0 and f being 5. The f belongs to the block named
    // "bcdef", so entry 5 must give that block's square.
    EXPECT_EQ(view->nameSquare[0], Sq(0, 0));
    EXPECT_EQ(view->nameSquare[5], Sq(2, 3));
}

// The directory is new and empty, so the path is sure not to exist. One box is expected, naming
// the full path.
TEST_F(WorldFileWindowTest, AFileThatCannotBeOpenedIsReported)
{
    HWND w = NewWorldWindow();
    const std::string path = dir + "/NONE.WLD";
    EXPECT_FALSE(WorldFileRead(w, path.c_str()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Cannot open " + path + ".");
    EXPECT_EQ(captions[0], "Vornix");
    EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_ICONSTOP);
}

// Each would block a plain open or read for ever, or hand back endless bytes.
TEST_F(WorldFileWindowTest, AFifoAFolderOrADeviceIsRefusedAtOnce)
{
    const std::string fifo = dir + "/F.WLD";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo, dir, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        // Emptied each round, so the comparison below sees only the box of this path.
        boxes.clear();
        HWND w = NewWorldWindow();
        alarm(20);  // a wait in the open ends the test here instead of hanging it
        EXPECT_FALSE(WorldFileRead(w, path.c_str()));
        alarm(0);
        EXPECT_EQ(boxes, std::vector<std::string>{"Cannot open " + path + "."});
        EXPECT_EQ(WorldBlockCount(ModelOf(w)), 0);
        SendMessage(TestKitMdiClient(), WM_MDIDESTROY, w, 0);
    }
}

// Each text breaks one rule of the format, and they must end alike: false, one box with the same
// words, no blocks in the world and a mirror that agrees. A block that is wrong in the middle of a
// file must therefore leave nothing half loaded behind.
TEST_F(WorldFileWindowTest, FilesTheReaderRefusesGetTheHeaderMessage)
{
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"4.0 \r\nWNDS\r\nSent\r\n0\r\n1\r\n", "a sentence file"},
        {"3.0 \r\nWNDS\r\nWrld\r\n0\r\n1\r\n", "another version"},
        {"", "no header at all"},
        {"4.0 \r\nWNDS\r\nWrld\r\n1\r\n7 1\r\n0 0\r\n'\r\n1\r\n", "shape 7"},
        {"4.0 \r\nWNDS\r\nWrld\r\n1\r\n1 1\r\n9 0\r\n'\r\n1\r\n", "column 9"},
        {"4.0 \r\nWNDS\r\nWrld\r\n13\r\n", "thirteen blocks"},
        {"4.0 \r\nWNDS\r\nWrld\r\n1\r\n1 1\r\n0 0\r\n'abcdefa\r\n1\r\n", "seven letters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        boxes.clear();
        const std::string path = dir + "/BAD.WLD";
        WriteFile(path, c.text);
        HWND w = NewWorldWindow();
        EXPECT_FALSE(WorldFileRead(w, path.c_str()));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0],
                  "Can't find any block information.  The file may not be a world file.");
        EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_ICONSTOP);
        EXPECT_EQ(WorldBlockCount(ModelOf(w)), 0);
        ExpectMirrorMatchesWorld(w);
        // The window goes at the end of its round, so the next text is read into a new, empty one.
        SendMessage(TestKitMdiClient(), WM_MDIDESTROY, w, 0);
    }
}

// Mode 0444 takes away write permission, so a reader that opened the file for update would fail
// here, unless the test runs as root. The directory stays writable, which is what TearDown needs
// to remove the file.
TEST_F(WorldFileWindowTest, AReadOnlyFileOpensToo)
{
    const std::string path = dir + "/RO.WLD";
    WriteFile(path, "4.0 \r\nWNDS\r\nWrld\r\n1\r\n2 1\r\n3 4\r\n'b\r\n1\r\n");
    chmod(path.c_str(), 0444);
    HWND w = NewWorldWindow();
    ASSERT_TRUE(WorldFileRead(w, path.c_str()));
    EXPECT_EQ(WorldBlockCount(ModelOf(w)), 1);
    ExpectMirrorMatchesWorld(w);
}

// The folder MISSING is never made, so the save fails before it has a file to write to. The click
// adds a block and so sets the modified mark, which must still be 1 afterwards because the work is
// not on disk.
TEST_F(WorldFileWindowTest, ASaveThatCannotCreateItsFileIsReported)
{
    HWND w = NewWorldWindow((dir + "/MISSING/A.WLD").c_str());
    SetWindowWord(w, DOC_UNTITLED, 0);
    Click(w, PaletteCentre(w, 1));
    Command(w, CMD_SAVE_WORLD);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Save as " + dir + "/MISSING/A.WLD failed.");
    EXPECT_EQ(captions[0], "Vornix");
    EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_ICONSTOP);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
}

TEST_F(WorldFileWindowTest, AFailedWriteLeavesTheOldFileWhole)
{
    // The disk fills up as the save writes: this process's files may grow by 16 bytes only.
    const std::string target = dir + "/OLD.WLD";
    // Four bytes that are no world at all, so a partial write over them could not go unnoticed.
    WriteFile(target, "kept");
    HWND w = NewWorldWindow(target.c_str());
    SetWindowWord(w, DOC_UNTITLED, 0);
    Click(w, PaletteCentre(w, 2));
    {
        // The header up to and including the Wrld line takes 18 bytes, so a limit of 16 stops the
        // write before the first block count. The inner scope ends the limit object before the
        // checks run.
        TestFileSizeLimit limit(16);
        Command(w, CMD_SAVE_WORLD);
    }
    ASSERT_EQ(boxes.size(), 1u);
    // A write that fails midway has its own words and the exclamation icon, unlike a file that
    // could not be created, which gets the stop icon.
    EXPECT_EQ(boxes[0], "Error saving file -- world window not saved");
    EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_ICONEXCLAMATION);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
    EXPECT_EQ(ReadFile(target), "kept");
}

// The window's Save over every kind of file the document save meets.
TEST_F(WorldFileWindowTest, SaveMeetsEveryKindOfFileAsTheDocumentSaveDoes)
{
    // The shared helper runs its own list of cases and needs only these hooks from a window kind:
    // how to open a window on a path, how to save it, where its boxes are collected and which
    // words report a write error.
    WindowSaveMeetsEveryKindOfFile({
        .open =
            [this](const std::string& path, std::string* newContents) {
                HWND w = NewWorldWindow(path.c_str());
                SetWindowWord(w, DOC_UNTITLED, 0);
                Click(w, PaletteCentre(w, 1));
                // The expected bytes come from writing the same world to a nameless temporary
                // file, which disappears when it is closed. The helper can then compare without
                // knowing the world format.
                FILE* written = std::tmpfile();
                WorldWrite(ModelOf(w), written);
                *newContents = StreamBytes(written);
                std::fclose(written);
                return w;
            },
        .save = [this](HWND w) { Command(w, CMD_SAVE_WORLD); },
        .boxes = &boxes,
        .writeError = kWorldFileMessages.writeError,
    });
}

// A cancelled dialog must change nothing: the first window stays modified and untitled, and the
// second, though its title is a full path, gets no file.
TEST_F(WorldFileWindowTest, SavingAnUntitledWorldAsksForANameFirst)
{
    HWND w = NewWorldWindow();
    Click(w, PaletteCentre(w, 0));
    Command(w, CMD_SAVE_WORLD);
    EXPECT_EQ(dialogs, 1);  // cancelled by the test's hook
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
    EXPECT_EQ(GetWindowWord(w, DOC_UNTITLED), 1);

    HWND titled = Titled("NAMED.WLD");
    Command(titled, CMD_SAVE_WORLD_AS);  // Save As asks even with a name
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(access((dir + "/NAMED.WLD").c_str(), F_OK), -1);
}

// A save of a hard-linked world cut short in its rewrite (stopped after k bytes, as a kill
// would leave it): opening the file says so and puts back the version chosen, the one being
// saved (Yes) or the one before (No), before the world is read; saving over it does the same
// first. Either way the file is whole under both names and no copy is left.
TEST_F(WorldFileWindowTest, AnInterruptedSaveIsPutRightBeforeTheFileIsReadOrSaved)
{
    const std::string path = dir + "/LINKED.WLD";
    // One block here against two in the world being saved, so the block count after opening tells
    // which version came back: 2 for Yes, 1 for No.
    const std::string before = "4.0 \r\nWNDS\r\nWrld\r\n1\r\n2 1\r\n3 4\r\n'b\r\n1\r\n";
    HWND source = NewWorldWindow();
    PutBlock(source, 0, 0, kShapeTet, kSizeSmall, "a");
    PutBlock(source, 5, 7, kShapeDodec, kSizeLarge);
    const World* saving = ModelOf(source);
    struct Case {
        const char* what;
        bool open;  // open the file, else save another world over it
        int answer;
        size_t blocks;  // in the window opened
        bool savedVersion;
    };
    const Case cases[] = {
        {"opened, the version being saved", true, IDYES, 2, true},
        {"opened, the version before", true, IDNO, 1, false},
        {"saved over, the version before first", false, IDNO, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(path, before);
        // The link left by the round before must go first, since create_hard_link fails when the
        // name exists.
        std::filesystem::remove(dir + "/OTHER.WLD");
        std::filesystem::create_hard_link(path, dir + "/OTHER.WLD");
        // Both versions share their first 18 bytes. Stopping after 20 gets past them into the
        // count line, where the new version has 2 and the old one 1, so the file already differs
        // from the old text but is not yet the new one.
        SafeSaveStopAfterBytes = 20;
        ASSERT_NE(WorldSaveToPath(saving, path.c_str()), DocSaveResult::Ok);
        // Put back before the window is used, or the saves that follow would be cut short too.
        SafeSaveStopAfterBytes = -1;
        // Read now, because putting the file right removes the kept copies, as the loop at the end
        // checks.
        const std::string saved = ReadFile(dir + "/" + SafeSaveCopyName("LINKED.WLD", "saving"));
        // Both checks make sure the file really is a mixture; otherwise the rest of the round
        // would prove nothing.
        ASSERT_NE(ReadFile(path), before);
        ASSERT_NE(ReadFile(path), saved);
        boxes.clear();
        answer = c.answer;
        if (c.open) {
            HWND w = NewWorldWindow();
            ASSERT_TRUE(WorldFileRead(w, path.c_str()));
            EXPECT_EQ(WorldBlockCount(ModelOf(w)), c.blocks);
            SendMessage(TestKitMdiClient(), WM_MDIDESTROY, w, 0);
        } else {
            // The new window is empty and only carries the file's name. Its save must first settle
            // the interrupted one, then write a world of 0 blocks.
            HWND w = Titled("LINKED.WLD");
            Command(w, CMD_SAVE_WORLD);
            EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);
            // Read through the other name, which shows that the save went into the linked file
            // itself and did not put a new file in its place.
            EXPECT_EQ(ReadFile(dir + "/OTHER.WLD"), "4.0 \r\nWNDS\r\nWrld\r\n0\r\n1\r\n");
            SendMessage(TestKitMdiClient(), WM_MDIDESTROY, w, 0);
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "Saving " + path +
                                " was cut short while the file was being rewritten, so it may "
                                "hold parts of two versions.\n\nComplete copies of both "
                                "versions were kept. Yes puts back the version that was being "
                                "saved; No puts back the version from before that save.");
        EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_YESNO | MB_ICONEXCLAMATION);
        if (c.open) {
            EXPECT_EQ(ReadFile(dir + "/OTHER.WLD"), c.savedVersion ? saved : before);
        }
        EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
        // rfind with position 0 can match only at the start of the name, so a result of 0 means a
        // leftover with the save's prefix.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            EXPECT_NE(entry.path().filename().string().rfind(kSafeSavePrefix, 0), 0u)
                << entry.path();
    }
}
}  // namespace
