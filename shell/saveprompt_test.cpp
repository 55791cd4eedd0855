// The save prompt's three answers, and Save As first for an untitled document.
#include "shell/saveprompt.h"

#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/filedlg.h"
#include "shell/shelltesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace shelltest;

// Each test begins with the program started and the test kinds' start-up windows open, so
// WorldWindows and SentenceWindows name live documents.
class SavePromptTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        // Start ran the About box, which the hook recorded; left there, it would be Modals[0] and
        // the emptiness check would fail.
        Modals.clear();
    }
};

// With DOC_MODIFIED 0 the function returns before its message box. BoxAnswers is empty, so a box
// shown by mistake would be answered IDCANCEL and give 0.
TEST_F(SavePromptTest, AnUnchangedDocumentClosesWithoutAsking)
{
    EXPECT_EQ(ConfirmCloseDocument(WorldWindows, TRUE), 1);
    EXPECT_TRUE(Modals.empty());
    EXPECT_TRUE(Saves.empty());
}

TEST_F(SavePromptTest, ThePromptNamesTheDocument)
{
    const HWND world = WorldWindows;
    SetModified(world);
    BoxAnswers = {IDNO};
    ConfirmCloseDocument(world, TRUE);
    ASSERT_EQ(Modals.size(), 1u);
    EXPECT_EQ(Modals[0].text, "NEW0.WLD has been changed.  Save file before closing?");
    EXPECT_EQ(Modals[0].caption, "Vornix");
    // The type, icon and modality share one flags word, so each is masked out and compared by
    // itself.
    EXPECT_EQ(Modals[0].flags & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_EQ(Modals[0].flags & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(Modals[0].flags & MB_MODEMASK, MB_TASKMODAL);
}

struct AnswerCase {
    int answer;
    BOOL result;
    size_t saves;
};

// Each row gives the box's answer, the expected result and the number of saves: IDCANCEL expects 0
// and no save.
TEST_F(SavePromptTest, YesSavesNoDoesNotCancelRefuses)
{
    const HWND sentence = SentenceWindows;
    SetWindowText(sentence, "/home/user/Proofs.sen");
    // A window still marked untitled would go through Save As before the saver is reached.
    SetWindowWord(sentence, DOC_UNTITLED, 0);
    const AnswerCase cases[] = {{IDYES, 1, 1}, {IDNO, 1, 0}, {IDCANCEL, 0, 0}};
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.answer);
        SetModified(sentence);
        Saves.clear();
        BoxAnswers = {c.answer};
        EXPECT_EQ(ConfirmCloseDocument(sentence, FALSE), c.result);
        ASSERT_EQ(Saves.size(), c.saves);
        if (c.saves) {
            EXPECT_EQ(Saves[0].first, sentence);
            EXPECT_EQ(Saves[0].second, "/home/user/Proofs.sen");
        }
    }
}

TEST_F(SavePromptTest, YesOnAnUntitledDocumentAsksForANameFirst)
{
    const HWND world = WorldWindows;
    SetModified(world);
    BoxAnswers = {IDYES};
    DialogScripts.push_back([](HWND dialog) {
        DialogSetEdit(dialog, FILEBOX_EDIT, "Board.wld");
        DialogPress(dialog, IDOK);
        return 0;
    });
    EXPECT_EQ(ConfirmCloseDocument(world, TRUE), 1);
    // The name typed has no directory; it resolves against the current one, which the fixture has
    // set to its temporary directory.
    const std::string path = temporaryDirectory + "/Board.wld";
    ASSERT_EQ(Saves.size(), 1u);
    EXPECT_EQ(Saves[0].second, path);
    EXPECT_EQ(WindowTitle(world), path);
    EXPECT_EQ(GetWindowWord(world, DOC_UNTITLED), 0);
}

// DocumentSave returns nothing to its caller, so IDYES gives 1 whether or not a name was chosen.
TEST_F(SavePromptTest, ACancelledSaveAsStillLetsTheWindowClose)
{
    const HWND world = WorldWindows;
    SetModified(world);
    BoxAnswers = {IDYES};
    DialogScripts.push_back([](HWND dialog) {
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(ConfirmCloseDocument(world, TRUE), 1);
    EXPECT_TRUE(Saves.empty());
    EXPECT_EQ(WindowTitle(world), "NEW0.WLD");
    EXPECT_EQ(GetWindowWord(world, DOC_UNTITLED), 1);
}

}  // namespace
