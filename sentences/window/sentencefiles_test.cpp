// Sentence lists named on the command line or handed over by a later copy open in sentence
// windows through the kind's own reader, with its messages, as F4 would open them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sentences/window/sentencekind.h"
#include "sentences/window/sentenceview.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/openfile.h"
#include "shell/shelltesting.h"
#include "world/window/worldkind.h"

namespace {

using namespace shelltest;

// Starts the shell with both the sentence and world kinds, over two files in temporaryDirectory
// that share the .sen ending but not their kind of contents.
class SentenceFilesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A class name can be registered only once per instance, so both are dropped before Start,
        // and again in TearDown for the next test.
        UnregisterClass(SENTENCE_CLASS, INSTANCE_THIS);
        UnregisterClass(WORLD_CLASS, INSTANCE_THIS);
        ASSERT_TRUE(Start({SentenceWindowKind, WorldWindowKind}));
        Write("Lesson.SEN", "4.0 \r\nWNDS\r\nSent\r\n2\r\nCube(a)\f~Tet(b)\f");
        // Wrld stands where Lesson.SEN has Sent, so the sentence reader refuses this file by its
        // contents, not by its ending.
        Write("world.sen", "4.0 \r\nWNDS\r\nWrld\r\n0\r\n1\r\n");
        // The tests count boxes from zero, so none shown while starting may remain.
        Modals.clear();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        UnregisterClass(SENTENCE_CLASS, INSTANCE_THIS);
        UnregisterClass(WORLD_CLASS, INSTANCE_THIS);
    }
    void Write(const char* name, const std::string& bytes)
    {
        std::FILE* f = std::fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string Path(const char* name) { return temporaryDirectory + "/" + name; }
    // A missing sentence and one with no text both give an empty string, so an expected empty text
    // would not tell them apart.
    std::string Text(HWND w, int i)
    {
        const Sentence* s = SentenceListGet(SentenceWindowList(w), i);
        return s && SentenceText(s) ? SentenceText(s) : "";
    }
};

TEST_F(SentenceFilesTest, AListReplacesTheUntouchedNew0SenAndTheRestAreRefused)
{
    // Kept now because SentenceWindows leads to the opened list's window after the request.
    const HWND untitled = SentenceWindows;
    OpenDocumentFiles({"missing.sen", "Lesson.SEN", "world.sen"});
    Pump();
    EXPECT_FALSE(IsWindow(untitled));
    const HWND opened = SentenceWindows;
    EXPECT_EQ(WindowTitle(opened), Path("Lesson.SEN"));
    EXPECT_EQ(Text(opened, 0), "Cube(a)");
    EXPECT_EQ(Text(opened, 1), "~Tet(b)");
    EXPECT_EQ(DocWindowCount, 2) << "NEW0.WLD and the list";
    // The reader refuses what it reads as it opens; the missing file is named once the
    // request is done.
    ASSERT_EQ(Modals.size(), 2u);
    EXPECT_EQ(Modals[0].text,
              "Can't find any sentence information.  The file may not be a "
              "sentence file.");
    EXPECT_EQ(Modals[0].caption, "Vornix");
    EXPECT_EQ(Modals[1].text, "Cannot open " + Path("missing.sen") + ".");
}

TEST_F(SentenceFilesTest, AListHandedOverByALaterCopyOpensInASentenceWindow)
{
    const std::string data = OpenFilesEncode({Path("Lesson.SEN")});
    // The structure points into data, which must outlive the call; SendMessage returns only once
    // the window has handled it.
    const COPYDATASTRUCT copy = {kOpenFilesData, DWORD(data.size()), data.data()};
    EXPECT_EQ(SendMessage(FrameWnd, WM_COPYDATA, 0, LPARAM(&copy)), 1);
    Pump();
    EXPECT_EQ(WindowTitle(SentenceWindows), Path("Lesson.SEN"));
    EXPECT_EQ(Text(SentenceWindows, 1), "~Tet(b)");
    EXPECT_TRUE(Modals.empty());
}

}  // namespace
