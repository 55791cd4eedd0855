/*
 * Drives sentence windows through reading, saving and closing list files, and checks the bytes on
 * disk, the message boxes and the modified flag. Open passes a file to SentenceFileRead, while
 * saves go through the window's own CMD_SAVE_SENTENCE command. The window's title is the path it
 * saves to, so a test names the window after the file it later reads back, and clears DOC_UNTITLED
 * first or the save stops to ask for a name. Message texts collect in boxes, and answers must be
 * filled before the step that asks.
 */
#include "sentences/window/sentencefilewin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/safesave.h"
#include "foundation/testfiles.h"
#include "foundation/testsavecases.h"
#include "foundation/testusers.h"
#include "resources/ids.h"
#include "sentences/sentencelistfile.h"
#include "sentences/window/sentencekind.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencewindow.h"
#include "sentences/window/sentencewindowtesting.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/savecasetesting.h"
#include "shell/windowkinds.h"

namespace {

namespace fs = std::filesystem;

// Table of one row for the tests that go through the shell's kinds; they pass it to WindowKindsUse
// and put an empty table back at the end.
const std::span<const WindowKind> kSentenceKind(&SentenceWindowKind, 1);

// Adds a temporary directory of its own to the window fixture, so a file saved by one test is not
// met by another.
class SentenceFiles : public SentenceWindowTest {
protected:
    void SetUp() override
    {
        SentenceWindowTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and dir is
        // set only afterwards.
        char pattern[] = "/tmp/vornix-sentencefiles-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        SentenceWindowTest::TearDown();
        fs::remove_all(dir);
    }
    std::string PathOf(const char* name) { return (dir / name).string(); }
    void Write(const std::string& path, const std::string& bytes)
    {
        // Binary mode keeps each \r\n as given, and the temporary stream closes at the end of the
        // statement, so the bytes can be read back at once.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A sentence window read from the file, or 0 when the reader refused it.
    HWND Open(const std::string& path)
    {
        HWND hwnd = NewSentenceWindow(path.c_str());
        if (!SentenceFileRead(hwnd, path.c_str())) {
            // SentenceFileRead leaves the window standing when it refuses, so it is destroyed here
            // and no half-opened window stays in SentenceWindows.
            SendMessage(MdiClientWnd, WM_MDIDESTROY, hwnd, 0);
            return 0;
        }
        TestKitRunUntilIdle();
        return hwnd;
    }
    fs::path dir;
};

TEST_F(SentenceFiles, SaveWritesTheListAndReopeningShowsItWithItsLineBreaks)
{
    const std::string path = PathOf("THREE.SEN");
    HWND w = NewSentenceWindow(path.c_str());
    // The empty middle sentence shows up in the file as two form feeds in a row, and the \n inside
    // the third is written as \r\n and read back as \n.
    SetTexts(w, {"P", "", "Q\nR"});
    SetWindowWord(w, DOC_UNTITLED, 0);
    SetWindowWord(w, DOC_MODIFIED, 1);
    Command(w, CMD_SAVE_SENTENCE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);
    EXPECT_EQ(FileBytes(path), "4.0 \r\nWNDS\r\nSent\r\n3\r\nP\f\fQ\r\nR\f");
    HWND again = Open(path);
    ASSERT_NE(again, 0);
    ASSERT_EQ(Count(again), 3);
    EXPECT_EQ(Text(again, 2), "Q\nR");
    // Eight lines: one to begin with, two for each of the three sentences, and one more for the
    // break inside the third.
    EXPECT_EQ(View(again)->lineCount, 1 + 2 * 3 + 1);
    EXPECT_EQ(View(again)->caretLine, 1);
    EXPECT_LINES(again);
    ExpectScreenIsFreshPaint(again);
}

TEST_F(SentenceFiles, A5000CharacterBurstIsSavedByteForByte)
{
    const std::string path = PathOf("BURST.SEN");
    HWND w = NewSentenceWindow(path.c_str());
    SetWindowWord(w, DOC_UNTITLED, 0);
    // 25 sentences of 200 characters, each with two line breaks, all queued before the
    // window handles the first key, as from a typing tool or typing ahead.
    const char signs[] = "abcdefuvwxyz()=#&|~$%@?, LeftOf(a, b)Cube(x)";
    std::vector<std::string> texts;
    int typed = 0;
    for (int s = 0; s < 25; ++s) {
        // Shift+Enter starts a new sentence and plain Enter breaks a line. The window already
        // holds one sentence, so 24 of them make 25.
        if (s > 0)
            TestKitKeyClick(VK_RETURN, TESTKIT_SHIFT);
        std::string text;
        // Only the characters advance i and typed; the breaks before characters 70 and 140 come on
        // top of the 200.
        for (int i = 0; i < 200; ++i, ++typed) {
            if (i == 70 || i == 140) {
                TestKitKeyClick(VK_RETURN);
                text += '\n';
            }
            // There are 44 signs, so typed * 11 alone would go round just four of them. Adding
            // typed / 7 shifts the round by one after every seven characters: typed 1 picks index
            // 11, typed 7 picks (77 + 1) % 44 = 34.
            const char c = signs[(typed * 11 + typed / 7) % (sizeof signs - 1)];
            const char one[] = {c, 0};
            TestKitType(one);
            text += c;
        }
        texts.push_back(text);
    }
    ASSERT_EQ(typed, 5000);
    TestKitRunUntilIdle();
    EXPECT_TRUE(boxes.empty());
    Command(w, CMD_SAVE_SENTENCE);
    // Built apart from the list's own writer: a break becomes \r\n, and a form feed ends each
    // sentence, the last one too.
    std::string expected = "4.0 \r\nWNDS\r\nSent\r\n25\r\n";
    for (const std::string& t : texts) {
        for (char c : t)
            expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
        expected += '\f';
    }
    EXPECT_EQ(FileBytes(path), expected);
}

// A save of a hard-linked list cut short in its rewrite: the window says so before it reads
// the file or saves over it, and puts back the version asked for, whole under both names.
TEST_F(SentenceFiles, AnInterruptedSaveIsPutRightBeforeTheListIsReadOrSaved)
{
    const std::string path = PathOf("LINKED.SEN");
    const std::string before = "4.0 \r\nWNDS\r\nSent\r\n1\r\nP\f";
    const std::string saving = "4.0 \r\nWNDS\r\nSent\r\n2\r\nCube(a)\fTet(b)\f";
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "opened" : "saved over");
        Write(path, before);
        // The second pass finds the link left by the first, and create_hard_link throws when the
        // name is already taken.
        fs::remove(PathOf("OTHER.SEN"));
        fs::create_hard_link(path, PathOf("OTHER.SEN"));
        SafeSave save;
        ASSERT_TRUE(SafeSaveBegin(&save, path.c_str()));
        std::fputs(saving.c_str(), save.stream);
        // Makes the commit stop partway, which leaves the interrupted state on disk. It is set
        // back to -1 before the window acts, or the window's own save would be cut short too.
        SafeSaveStopAfterBytes = 12;
        EXPECT_FALSE(SafeSaveCommit(&save));
        SafeSaveStopAfterBytes = -1;
        boxes.clear();
        answers = {IDYES};  // the version being saved
        if (open) {
            HWND w = Open(path);
            ASSERT_NE(w, 0);
            EXPECT_EQ(Count(w), 2);
            EXPECT_EQ(Text(w, 1), "Tet(b)");
        } else {
            HWND w = NewSentenceWindow(path.c_str());
            SetTexts(w, {"Q"});
            SetWindowWord(w, DOC_UNTITLED, 0);
            SetWindowWord(w, DOC_MODIFIED, 1);
            Command(w, CMD_SAVE_SENTENCE);
            EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);
        }
        ASSERT_FALSE(boxes.empty());
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the message and leaves its wording after that free.
        EXPECT_EQ(boxes[0].rfind("Saving " + path + " was cut short", 0), 0u) << boxes[0];
        // Read through the other name on purpose: had the path been replaced by a new file,
        // OTHER.SEN would still hold the old bytes. When saving over, the interrupted version is
        // put back first and then Q is written.
        EXPECT_EQ(FileBytes(PathOf("OTHER.SEN")),
                  open ? saving : "4.0 \r\nWNDS\r\nSent\r\n1\r\nQ\f");
        // No helper file of the save may be left in the directory once the recovery is done.
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            EXPECT_NE(entry.path().filename().string().rfind(kSafeSavePrefix, 0), 0u);
    }
}

TEST_F(SentenceFiles, TheOlderLayoutOpens)
{
    HWND w = Open("../testdata/good/old-layout.sen");
    ASSERT_NE(w, 0);
    ASSERT_EQ(Count(w), 2);
    EXPECT_EQ(Text(w, 0), "Cube(a)\nTet(b)");
    EXPECT_EQ(Text(w, 1), "~Cube(b)");
    EXPECT_LINES(w);
}

struct FileMessageCase {
    const char* path;
    const char* message;
};

TEST_F(SentenceFiles, EveryFileThatCannotBeShownSaysWhy)
{
    // The first five fail inside SentenceListRead. The last two read without error but give no
    // sentences, which has a message of its own.
    const FileMessageCase cases[] = {
        {"../testdata/malformed/no-header.sen", kSentenceFileMessages.notSentenceFile},
        {"../testdata/malformed/count-plus.sen", kSentenceFileMessages.notSentenceFile},
        {"../testdata/malformed/count-2-one-record.sen", kSentenceFileMessages.notSentenceFile},
        {"../testdata/malformed/record-1024.sen", kSentenceFileMessages.notSentenceFile},
        {"../testdata/malformed/old-form-feed.sen", kSentenceFileMessages.notSentenceFile},
        {"../testdata/good/count-zero.sen", kSentenceFileMessages.noSentences},
        {"../testdata/good/old-other-magic.sen", kSentenceFileMessages.noSentences},
    };
    for (const FileMessageCase& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.clear();
        boxFlags.clear();
        captions.clear();
        EXPECT_EQ(Open(c.path), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], c.message);
        EXPECT_EQ(captions[0], "Vornix");
        EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_ICONSTOP);
    }
    boxes.clear();
    const std::string missing = PathOf("MISSING.SEN");
    EXPECT_EQ(Open(missing), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Cannot open " + missing + ".");
    // Each refused window was destroyed by Open, so the list of sentence windows ends empty.
    EXPECT_EQ(SentenceWindows, 0);
}

// Each would block a plain open or read for ever, or hand back endless bytes.
TEST_F(SentenceFiles, AFifoAFolderOrADeviceIsRefusedAtOnce)
{
    const std::string fifo = PathOf("F.SEN");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {fifo, dir.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        boxes.clear();
        alarm(20);  // a wait in the open ends the test here instead of hanging it
        EXPECT_EQ(Open(path), 0);
        // Cancels the pending alarm, which would otherwise end a later test.
        alarm(0);
        EXPECT_EQ(boxes, std::vector<std::string>{"Cannot open " + path + "."});
    }
}

TEST_F(SentenceFiles, TheMessagesAreWordForWord)
{
    // The two texts differ only between their sentences: two spaces here, two line breaks in the
    // one below.
    EXPECT_STREQ(kSentenceFileMessages.notSentenceFile,
                 "Can't find any sentence information.  The file may not be a sentence file.");
    EXPECT_STREQ(kSentenceFileMessages.noSentences,
                 "Can't find any sentence information.\n\nThe file may not be a sentence file.");
}

TEST_F(SentenceFiles, ASaveThatCannotCreateItsFileLeavesTheWindowModified)
{
    // The folder GONE is never made, so the save cannot create a file in it.
    const std::string path = (dir / "GONE" / "A.SEN").string();
    HWND w = NewSentenceWindow(path.c_str());
    Type("Cube(a)");
    SetWindowWord(w, DOC_UNTITLED, 0);
    Command(w, CMD_SAVE_SENTENCE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Save as " + path + " failed.");
    EXPECT_EQ(boxFlags[0], MB_TASKMODAL | MB_ICONSTOP);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
}

TEST_F(SentenceFiles, AWriteThatFailsKeepsTheOldFileWholeAndTheWindowModified)
{
    const std::string path = PathOf("KEEP.SEN");
    const std::string old = "4.0 \r\nWNDS\r\nSent\r\n1\r\nOld\f";
    Write(path, old);
    HWND w = NewSentenceWindow(path.c_str());
    SetTexts(w, {std::string(1000, 'a'), std::string(1000, 'b')});
    SetWindowWord(w, DOC_UNTITLED, 0);
    SetWindowWord(w, DOC_MODIFIED, 1);
    // The two texts alone come to 2000 bytes, so a limit of 200 breaks the write partway. What the
    // window shows comes back as a number: 1 for still modified plus 2 for the right last message,
    // so 3 means both.
    const int code = ExitCodeUnderFileSizeLimit(200, [&] {
        SendMessage(w, WM_COMMAND, CMD_SAVE_SENTENCE, 0);
        const bool told = !boxes.empty() && boxes.back() == kSentenceFileMessages.writeError &&
                          boxFlags.back() == (MB_TASKMODAL | MB_ICONEXCLAMATION);
        return (GetWindowWord(w, DOC_MODIFIED) == 1 ? 1 : 0) | (told ? 2 : 0);
    });
    EXPECT_EQ(code, 3);
    EXPECT_EQ(FileBytes(path), old);
}

// The window's Save over every kind of file the document save meets, as the world window's.
TEST_F(SentenceFiles, SaveMeetsEveryKindOfFileAsTheDocumentSaveDoes)
{
    // The shared cases call open for a modified window on their path and learn from newContents
    // what a good save must leave there, so that string has to match the two texts set.
    WindowSaveMeetsEveryKindOfFile({
        .open =
            [this](const std::string& path, std::string* newContents) {
                HWND w = NewSentenceWindow(path.c_str());
                SetTexts(w, {"Cube(a)", "Tet(b)"});
                SetWindowWord(w, DOC_UNTITLED, 0);
                SetWindowWord(w, DOC_MODIFIED, 1);
                *newContents = "4.0 \r\nWNDS\r\nSent\r\n2\r\nCube(a)\fTet(b)\f";
                return w;
            },
        .save = [this](HWND w) { Command(w, CMD_SAVE_SENTENCE); },
        .boxes = &boxes,
        .writeError = kSentenceFileMessages.writeError,
    });
}

TEST_F(SentenceFiles, SavingAnUntitledWindowAsksForANameFirst)
{
    HWND w = NewSentenceWindow("NEW0.SEN");
    Type("Cube(a)");
    // DOC_UNTITLED is left as the new window has it, so the save asks for a name; cancelling must
    // write nothing and keep the changes marked.
    dialogAnswer = IDCANCEL;
    Command(w, CMD_SAVE_SENTENCE);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
    EXPECT_FALSE(fs::exists("NEW0.SEN"));
}

TEST_F(SentenceFiles, TheClosePromptsThreeAnswers)
{
    WindowKindsUse(kSentenceKind);
    struct CloseCase {
        int answer;
        bool closed;
        bool saved;
    };
    const CloseCase cases[] = {{IDYES, true, true}, {IDNO, true, false}, {IDCANCEL, false, false}};
    int n = 0;
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.answer);
        // A fresh name for each answer, CLOSE0.SEN to CLOSE2.SEN, so a file saved for Yes cannot
        // pass for one saved under No or Cancel.
        const std::string path = PathOf(("CLOSE" + std::to_string(n++) + ".SEN").c_str());
        HWND w = NewSentenceWindow(path.c_str());
        SetWindowWord(w, DOC_UNTITLED, 0);
        Type("Cube(a)");
        boxes.clear();
        answers = {c.answer};
        SendMessage(w, WM_CLOSE, 0, 0);
        TestKitRunUntilIdle();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], path + " has been changed.  Save file before closing?");
        EXPECT_EQ(IsWindow(w) != 0, !c.closed);
        EXPECT_EQ(fs::exists(path), c.saved);
        // Cancel leaves the window open, so it is removed here before the next case.
        if (IsWindow(w))
            SendMessage(MdiClientWnd, WM_MDIDESTROY, w, 0);
    }
    WindowKindsUse({});
}

TEST_F(SentenceFiles, OnlyAnUntouchedWindowWithOneEmptySentenceIsEmpty)
{
    HWND w = NewSentenceWindow();
    EXPECT_TRUE(SentenceWindowIsEmpty(w));
    Type("a");
    EXPECT_FALSE(SentenceWindowIsEmpty(w));
    // Emptiness goes by the text and the number of sentences, not by the modified flag: typing a
    // and deleting it makes the window empty again.
    Key(VK_BACK);
    EXPECT_TRUE(SentenceWindowIsEmpty(w));
    Key(VK_RETURN, TESTKIT_SHIFT);
    EXPECT_FALSE(SentenceWindowIsEmpty(w));  // two sentences
}

TEST_F(SentenceFiles, TheShellOpensAFileIntoANewWindowThroughTheKindsRow)
{
    WindowKindsUse(kSentenceKind);
    UsableArea = {0, 0, 800, 560};
    HWND w = CreateSentenceWindow("../testdata/good/three.sen");
    TestKitRunUntilIdle();
    ASSERT_NE(w, 0);
    ASSERT_TRUE(IsWindow(w));
    EXPECT_EQ(Count(w), 3);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);
    HWND bad = CreateSentenceWindow("../testdata/malformed/no-header.sen");
    TestKitRunUntilIdle();
    // Looked at only after the queued messages have run; a null handle and a window destroyed
    // since both count as refused.
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_EQ(boxes.size(), 1u);
    WindowKindsUse({});
}

}  // namespace
