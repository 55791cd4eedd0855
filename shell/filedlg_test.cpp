// The Open and Save As dialogs as a user works them: lists, navigation, the names this file
// system holds, the replace prompt, and the current directory following the user.
#include "shell/filedlg.h"

#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/filename.h"
#include "shell/shelltesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace shelltest;
using Items = std::vector<std::string>;

// Creates an empty file, or empties one already there. The assertion returns from this helper
// only, so after a failure the calling test still runs on.
void Touch(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
}

class FileDialogTest : public ShellTest {
protected:
    // The names are chosen to test the filter: both letter cases, the other document kind, an
    // unrelated ending and a hidden file that must stay out of the lists. Modals is cleared last
    // so that the tests' indexes count from their own first dialog and not from anything recorded
    // during start-up.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        for (const char* name : {"a.wld", "B.WLD", "c.sen", "notes.txt", ".hidden.wld"})
            Touch(temporaryDirectory + "/" + name);
        std::filesystem::create_directory(temporaryDirectory + "/sub");
        Touch(temporaryDirectory + "/sub/d.wld");
        Touch(temporaryDirectory + "/sub/e.sen");
        Modals.clear();
    }
    std::string Open(BOOL isWorld)
    {
        // The buffer starts with text in it, so an empty result proves that OpenDialog cleared it.
        // Its size must be kDocPathSize, because the dialog writes up to that many bytes.
        char buffer[kDocPathSize] = "unchanged";
        OpenDialog(buffer, isWorld);
        return buffer;
    }
    std::vector<std::string> BoxTexts()
    {
        // Modals records the file dialogs as well as the message boxes, so only the boxes are
        // kept. In tests that read Modals directly after one dialog, entry 0 is the file dialog
        // and its first box is entry 1.
        std::vector<std::string> texts;
        for (const ModalSeen& m : Modals)
            if (m.kind == TESTKIT_MESSAGEBOX)
                texts.push_back(m.text);
        return texts;
    }
    std::string sub() { return temporaryDirectory + "/sub"; }
};

// ---- Open ---------------------------------------------------------------------------------

TEST_F(FileDialogTest, OpenListsTheMatchingFilesAndTheDirectories)
{
    // The script is queued before Open is called because the dialog is modal: the call returns
    // only after the script has ended the dialog.
    DialogScripts.push_back([this](HWND dialog) {
        EXPECT_EQ(WindowTitle(dialog), "Open World File");
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "*.wld");
        // B.WLD matches "*.wld", so the pattern ignores letter case, and .hidden.wld is left out
        // although its ending matches.
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"a.wld", "B.WLD"}));
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_DIRECTORIES), (Items{"[..]", "[sub]"}));
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), temporaryDirectory);
        // For Open the property holds the address of the caller's buffer, so here it is only
        // checked to be set.
        EXPECT_EQ(GetProp(dialog, FILENAME_PROPERTY) != 0, true);
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), "") << "Cancel leaves an empty name";
    DialogScripts.push_back([](HWND dialog) {
        EXPECT_EQ(WindowTitle(dialog), "Open Sentence File");
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"c.sen"}));
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(Open(FALSE), "");
}

// Names too wide for the lists are listed whole, and each list gets a bar to scroll them
// into view, in Open and in Save As.
TEST_F(FileDialogTest, ALongNameIsListedWholeWithABarToReadIt)
{
    // 251 letters and the 4 of ".wld" make 255 bytes, as long as the folder name below.
    const std::string file = std::string(251, 'f') + ".wld";
    const std::string folder(255, 'd');
    Touch(temporaryDirectory + "/" + file);
    std::filesystem::create_directory(temporaryDirectory + "/" + folder);
    // Looks through the list's child windows for the first scroll bar without the vertical style
    // and tells whether it is visible. A list with no such child counts as not shown.
    auto sidewaysShown = [](HWND list) {
        for (HWND bar = GetWindow(list, GW_CHILD); bar; bar = GetWindow(bar, GW_HWNDNEXT))
            if (!(GetWindowLong(bar, GWL_STYLE) & SBS_VERT))
                return bool(IsWindowVisible(bar));
        return false;
    };
    for (BOOL save : {FALSE, TRUE}) {
        SCOPED_TRACE(save ? "Save As" : "Open");
        DialogScripts.push_back([&](HWND dialog) {
            EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"a.wld", "B.WLD", file}));
            EXPECT_EQ(DialogListItems(dialog, FILEBOX_DIRECTORIES),
                      (Items{"[..]", "[" + folder + "]", "[sub]"}));
            EXPECT_TRUE(sidewaysShown(GetDlgItem(dialog, FILEBOX_FILES)));
            EXPECT_TRUE(sidewaysShown(GetDlgItem(dialog, FILEBOX_DIRECTORIES)));
            DialogSelect(dialog, FILEBOX_FILES, file.c_str());
            EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), file) << "chosen whole";
            DialogPress(dialog, IDCANCEL);
            return 0;
        });
        if (save) {
            // Save As takes its starting folder from the window's title, so the full path makes it
            // list the folder with the long names.
            SetWindowText(WorldWindows, (temporaryDirectory + "/NEW0.WLD").c_str());
            SaveAsDialog(WorldWindows, TRUE);
        } else {
            Open(TRUE);
        }
    }
}

// A folder of the longest name this system holds is chosen whole, with the pattern, in
// Open and in Save As, ASCII or not.
TEST_F(FileDialogTest, AFolderOfTheLongestNameIsChosenWhole)
{
    const std::string greek = "\xce\xa3";  // two bytes
    struct Case {
        const char* why;
        std::string folder;
    };
    const Case cases[] = {
        {"255 bytes", std::string(255, 'd')},
        {"127 two-byte letters and one more",
         [&] {
             // 127 letters of two bytes are 254 bytes; the "x" added below brings the name to
             // exactly 255, which two-byte letters alone cannot reach.
             std::string g;
             for (int i = 0; i < 127; ++i)
                 g += greek;
             return g + "x";
         }()},
    };
    for (const Case& c : cases)
        std::filesystem::create_directory(temporaryDirectory + "/" + c.folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (BOOL save : {FALSE, TRUE}) {
            DialogScripts.push_back([&c](HWND dialog) {
                // The edit gets a known text first, because FileDialogDirectoryChosen leaves it as
                // it was when folder and pattern do not fit. The 255 bytes, the slash and the 5 of
                // "*.wld" need 261, so a buffer too small would show as an unchanged "*.wld".
                DialogSetEdit(dialog, FILEBOX_EDIT, "*.wld");
                DialogSelect(dialog, FILEBOX_DIRECTORIES, ("[" + c.folder + "]").c_str());
                EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), c.folder + "/*.wld");
                DialogPress(dialog, IDCANCEL);
                return 0;
            });
            if (save) {
                SaveAsDialog(WorldWindows, TRUE);
            } else {
                Open(TRUE);
            }
        }
    }
}

TEST_F(FileDialogTest, OpenNavigatesIntoAChosenDirectoryAndStaysThere)
{
    DialogScripts.push_back([this](HWND dialog) {
        // Selecting a folder only writes its pattern into the edit; the current directory has not
        // moved yet.
        DialogSelect(dialog, FILEBOX_DIRECTORIES, "[sub]");
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "sub/*.wld");
        // The edit holds a wildcard, so this OK moves into the folder and lists it instead of
        // closing. The second OK below finds a plain name and ends the dialog.
        DialogPress(dialog, IDOK);
        EXPECT_EQ(FileCurrentDirectory(), sub());
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "*.wld");
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub());
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"d.wld"}));
        DialogSelect(dialog, FILEBOX_FILES, "d.wld");
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "d.wld");
        DialogPress(dialog, IDOK);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), sub() + "/d.wld");
    EXPECT_EQ(FileCurrentDirectory(), sub()) << "the next dialog starts here";
    DialogScripts.push_back([this](HWND dialog) {
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub());
        // The double click navigates by the text in the edit, which selecting "[..]" has set to
        // the parent folder and the pattern.
        DialogDoubleClick(dialog, FILEBOX_DIRECTORIES, "[..]");
        EXPECT_EQ(FileCurrentDirectory(), temporaryDirectory);
        // A double click on a file runs the same code as OK, so the script needs no further press
        // to end the dialog.
        DialogDoubleClick(dialog, FILEBOX_FILES, "B.WLD");
        return 0;
    });
    EXPECT_EQ(Open(TRUE), temporaryDirectory + "/B.WLD");
}

TEST_F(FileDialogTest, OpenKeepsTheLetterCaseTheUserChose)
{
    DialogScripts.push_back([](HWND dialog) {
        DialogSetEdit(dialog, FILEBOX_EDIT, "a.wld");
        DialogPress(dialog, IDOK);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), temporaryDirectory + "/a.wld");
    DialogScripts.push_back([](HWND dialog) {
        DialogSetEdit(dialog, FILEBOX_EDIT, "A.WLD");  // another name on this file system
        // The missing name brings up the box and leaves the dialog open, so Cancel has to end it.
        DialogPress(dialog, IDOK);
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), "");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Cannot open " + temporaryDirectory +
                              "/A.WLD.\n\nCheck to ensure that the path and file name are "
                              "correct."}));
}

// File names here are not held to 8.3: a listed file whose name is longer than the edit's
// typing limit still opens under its whole name.
TEST_F(FileDialogTest, OpenTakesALongListedNameWhole)
{
    const std::string name = std::string(70, 'n') + ".wld";
    Touch(temporaryDirectory + "/" + name);
    DialogScripts.push_back([&name](HWND dialog) {
        DialogSelect(dialog, FILEBOX_FILES, name.c_str());
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), name);
        DialogPress(dialog, IDOK);
        // FileDialogEnd removes the property, so a value still there means OK did not close the
        // dialog. Cancel then ends it, and the failure shows in the checks after Open.
        if (GetProp(dialog, FILENAME_PROPERTY))  // still open: the name was refused
            DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), temporaryDirectory + "/" + name);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FileDialogTest, OpenOfAMissingFileSaysSoAndStays)
{
    DialogScripts.push_back([](HWND dialog) {
        DialogSetEdit(dialog, FILEBOX_EDIT, "none.wld");
        DialogPress(dialog, IDOK);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays";
        DialogSetEdit(dialog, FILEBOX_EDIT, "sub");  // a directory is no file either
        DialogPress(dialog, IDOK);
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), "");
    // The three entries are the file dialog itself and one box for each refused name.
    ASSERT_EQ(Modals.size(), 3u);
    EXPECT_EQ(Modals[1].text, "Cannot open " + temporaryDirectory +
                                  "/none.wld.\n\nCheck to ensure that the path and file name "
                                  "are correct.");
    EXPECT_EQ(Modals[1].caption, "Vornix");
    EXPECT_EQ(Modals[1].flags & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(Modals[1].flags & MB_MODEMASK, MB_TASKMODAL);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The rest of the wording was checked on the first box.
    EXPECT_EQ(Modals[2].text.rfind("Cannot open " + temporaryDirectory + "/sub.", 0), 0u);
}

// Both dialogs are run because each has its own command handler: Open updates the button on every
// notification from the edit, Save As only on EN_CHANGE.
TEST_F(FileDialogTest, OkIsEnabledExactlyWhenTheEditHoldsAName)
{
    for (BOOL isWorld : {TRUE, FALSE}) {
        SCOPED_TRACE(isWorld);
        DialogScripts.push_back([](HWND dialog) {
            DialogSetEdit(dialog, FILEBOX_EDIT, "");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
            DialogSetEdit(dialog, FILEBOX_EDIT, "x");
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
            DialogPress(dialog, IDCANCEL);
            return 0;
        });
        // The flag picks the dialog here and not the kind of document: TRUE runs Open and FALSE
        // runs Save As, both for a world.
        if (isWorld) {
            Open(TRUE);
        } else {
            SaveAsDialog(WorldWindows, TRUE);
        }
    }
}

// ---- Save As ------------------------------------------------------------------------------

TEST_F(FileDialogTest, SaveAsProposesTheUntitledNameInTheCurrentDirectory)
{
    DialogScripts.push_back([this](HWND dialog) {
        EXPECT_EQ(WindowTitle(dialog), "Save World File As");
        // The untitled window's title is a bare name with no folder, so the dialog falls back on
        // the current directory.
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "NEW0.WLD");
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), temporaryDirectory);
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"a.wld", "B.WLD"}));
        // In Save As the property holds the document window's handle, where Open keeps a buffer
        // address.
        EXPECT_EQ(HWND(GetProp(dialog, FILENAME_PROPERTY)), WorldWindows);
        DialogPress(dialog, IDOK);
        return 0;
    });
    const HWND world = WorldWindows;
    EXPECT_EQ(SaveAsDialog(world, TRUE), 1);
    EXPECT_EQ(WindowTitle(world), temporaryDirectory + "/NEW0.WLD");
    EXPECT_EQ(GetWindowWord(world, DOC_UNTITLED), 0);
}

TEST_F(FileDialogTest, SaveAsOfAnOpenedFileFirstMovesToItsDirectory)
{
    const HWND sentence = SentenceWindows;
    // The title alone tells Save As where the document lies, so setting it is enough to imitate an
    // opened file. Listing that folder also makes it the current directory before the script's
    // first check.
    SetWindowText(sentence, (sub() + "/e.sen").c_str());
    DialogScripts.push_back([this](HWND dialog) {
        EXPECT_EQ(WindowTitle(dialog), "Save Sentence File As");
        EXPECT_EQ(FileCurrentDirectory(), sub());
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "e.sen");
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"e.sen"}));
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(SaveAsDialog(sentence, FALSE), 0);
    EXPECT_EQ(WindowTitle(sentence), sub() + "/e.sen");
    // SaveAsDialog clears the flag only after a confirmed name, so the window Start made is still
    // untitled.
    EXPECT_EQ(GetWindowWord(sentence, DOC_UNTITLED), 1) << "a cancel changes nothing";
}

// One row of the name table. Either saved or refusal is filled, and an empty saved is what marks
// the name as refused.
struct SaveNameCase {
    std::string typed;
    std::string saved;    // the file name the title ends in; empty: refused
    std::string refusal;  // the box's text when refused
};

// Any name the file system holds is taken, with the kind's ending when it has none; the
// others get the "Invalid filename" box saying what is wrong and the dialog stays.
TEST_F(FileDialogTest, SaveAsTakesTheNamesThisSystemHolds)
{
    // The limit counts the ending that is added: 251 + 4 = 255 bytes fits, while 252 + 4 = 256
    // does not, although the 252 typed would fit alone. That is why SaveAsName tests the name both
    // as typed and as completed.
    const std::string longest(251, 'n');  // 255 bytes with ".wld"
    const std::string tooLong(252, 'n');
    // Any ending counts as one, so "notes.v2" gets no ".wld". A name too long is quoted in the box
    // with its ending, the other refusals as typed. The dialog only retitles the window and writes
    // no file, so no row meets the replace prompt through an earlier one.
    const SaveNameCase cases[] = {
        {"homework-week3.wld", "homework-week3.wld", ""},
        {"ABCDEFGHI.WLD", "ABCDEFGHI.WLD", ""},
        {"A.B.WLD", "A.B.WLD", ""},
        {"Board.wld", "Board.wld", ""},
        {"notes.v2", "notes.v2", ""},
        {"ABC", "ABC.wld", ""},
        {"week 3", "week 3.wld", ""},
        {longest, longest + ".wld", ""},
        {".", "", FileNameProblemText(FileNameProblem::Dots, ".")},
        {"..", "", FileNameProblemText(FileNameProblem::Dots, "..")},
        {"sub/a.wld", "", FileNameProblemText(FileNameProblem::Slash, "sub/a.wld")},
        {"/tmp/a.wld", "", FileNameProblemText(FileNameProblem::Slash, "/tmp/a.wld")},
        {tooLong, "", FileNameProblemText(FileNameProblem::TooLong, tooLong + ".wld")},
        {std::string(300, 'n') + ".wld", "",
         FileNameProblemText(FileNameProblem::TooLong, std::string(300, 'n') + ".wld")},
    };
    const HWND world = WorldWindows;
    for (const SaveNameCase& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 40));
        const bool accepted = !c.saved.empty();
        Modals.clear();
        // An accepted row leaves a full path in the title, so each row starts again from the bare
        // name, which a refusal must leave unchanged.
        SetWindowText(world, "NEW0.WLD");
        DialogScripts.push_back([&c, accepted](HWND dialog) {
            DialogSetEdit(dialog, FILEBOX_EDIT, c.typed.c_str());
            DialogPress(dialog, IDOK);
            // A refused name keeps the dialog open, and without Cancel the script would end with
            // it still showing.
            if (!accepted)
                DialogPress(dialog, IDCANCEL);
            return 0;
        });
        EXPECT_EQ(SaveAsDialog(world, TRUE), accepted ? 1 : 0);
        if (accepted) {
            EXPECT_EQ(WindowTitle(world), temporaryDirectory + "/" + c.saved);
            EXPECT_TRUE(BoxTexts().empty());
        } else {
            EXPECT_EQ(WindowTitle(world), "NEW0.WLD");
            ASSERT_EQ(BoxTexts().size(), 1u);
            EXPECT_EQ(BoxTexts()[0], c.refusal);
            EXPECT_EQ(Modals[1].caption, "Vornix");
            EXPECT_EQ(Modals[1].flags & MB_ICONMASK, MB_ICONINFORMATION);
        }
    }
}

// A sentence list's name without an ending takes ".sen".
TEST_F(FileDialogTest, SaveAsGivesASentenceListItsEnding)
{
    DialogScripts.push_back([](HWND dialog) {
        // The ending comes from the dialog's pattern without its star: "*.sen" gives ".sen", so
        // "answers" becomes "answers.sen".
        DialogSetEdit(dialog, FILEBOX_EDIT, "answers");
        DialogPress(dialog, IDOK);
        return 0;
    });
    ASSERT_EQ(SaveAsDialog(SentenceWindows, FALSE), 1);
    EXPECT_EQ(WindowTitle(SentenceWindows), temporaryDirectory + "/answers.sen");
}

TEST_F(FileDialogTest, SaveAsAsksBeforeReplacingAFile)
{
    const HWND world = WorldWindows;
    const std::string path = temporaryDirectory + "/a.wld";
    // Answers the replace prompt with No. SaveAsOnOk then returns before it touches the title, and
    // the dialog stays for another name.
    BoxAnswers = {IDNO};
    DialogScripts.push_back([](HWND dialog) {
        DialogSetEdit(dialog, FILEBOX_EDIT, "a.wld");
        DialogPress(dialog, IDOK);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "No leaves the dialog open";
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(SaveAsDialog(world, TRUE), 0);
    EXPECT_EQ(WindowTitle(world), "NEW0.WLD");
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], path + "\nalready exists.\n\nReplace existing file?");
    EXPECT_EQ(Modals[1].flags & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(Modals[1].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(Modals[1].flags & MB_MODEMASK, MB_TASKMODAL);
    // The same name again, now with Yes: the title takes the path of the existing file, and the
    // dialog closes on the one OK.
    BoxAnswers = {IDYES};
    DialogScripts.push_back([](HWND dialog) {
        DialogSetEdit(dialog, FILEBOX_EDIT, "a.wld");
        DialogPress(dialog, IDOK);
        return 0;
    });
    EXPECT_EQ(SaveAsDialog(world, TRUE), 1);
    EXPECT_EQ(WindowTitle(world), path);
}

TEST_F(FileDialogTest, SaveAsWithAPatternListsInsteadOfClosing)
{
    DialogScripts.push_back([this](HWND dialog) {
        // A wildcard makes OK list files and return before any name check, so no box appears and
        // the window is not retitled. The typed pattern stays in the edit, capitals included.
        DialogSetEdit(dialog, FILEBOX_EDIT, "*.SEN");
        DialogPress(dialog, IDOK);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"c.sen"}));
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "*.SEN");
        DialogSelect(dialog, FILEBOX_DIRECTORIES, "[sub]");
        // A chosen folder is joined to the dialog's own pattern and not to the one typed, so
        // "*.SEN" gives way to "*.wld" here.
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "sub/*.wld");
        DialogDoubleClick(dialog, FILEBOX_DIRECTORIES, "[sub]");
        EXPECT_EQ(FileCurrentDirectory(), sub());
        DialogSelect(dialog, FILEBOX_FILES, "d.wld");
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "d.wld");
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(SaveAsDialog(WorldWindows, TRUE), 0);
    EXPECT_TRUE(BoxTexts().empty());
}

// The folder of the window's file was removed: the dialog starts in the nearest folder that
// is still there and shows it, and OK saves there, never anywhere unseen.
TEST_F(FileDialogTest, SaveAsAfterTheFolderWasRemovedStartsInTheNearestFolder)
{
    const std::string gone = sub() + "/gone/deeper";
    std::filesystem::create_directories(gone);
    // The program must enter the folder before it is removed below; afterwards neither the title
    // nor the current directory names a folder that exists.
    std::filesystem::current_path(gone);  // where the dialog left the program
    const HWND world = WorldWindows;
    SetWindowText(world, (gone + "/A.WLD").c_str());
    std::filesystem::remove_all(sub() + "/gone");
    DialogScripts.push_back([this](HWND dialog) {
        // The search climbs from the folder in the title: "deeper" and "gone" are both missing, so
        // "sub" is the first that can be listed.
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub());
        EXPECT_EQ(FileCurrentDirectory(), sub());
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"d.wld"}));
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_DIRECTORIES), (Items{"[..]"}));
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "A.WLD");
        DialogPress(dialog, IDOK);
        return 0;
    });
    // One OK is enough, because listing "sub" at the start made it the current directory and the
    // user has seen it before confirming.
    EXPECT_EQ(SaveAsDialog(world, TRUE), 1);
    EXPECT_EQ(WindowTitle(world), sub() + "/A.WLD");
    EXPECT_TRUE(BoxTexts().empty());
}

// An untitled window's folder is the current one; when that was removed, the nearest
// folder above the one shown last. A folder removed while the dialog is open: OK moves the
// dialog to the nearest folder and waits for the user to confirm there.
TEST_F(FileDialogTest, SaveAsInARemovedCurrentFolderShowsTheNearestOne)
{
    const std::string gone = sub() + "/gone";
    std::filesystem::create_directories(gone);
    // This first dialog is here for what it leaves behind: the program's current directory in
    // "gone", and "gone" remembered as the folder shown last.
    DialogScripts.push_back([&gone](HWND dialog) {
        DialogDoubleClick(dialog, FILEBOX_DIRECTORIES, "[sub]");
        DialogDoubleClick(dialog, FILEBOX_DIRECTORIES, "[gone]");
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), gone);
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), "");
    std::filesystem::remove(gone);
    // Guards the set-up: the test means something only if the current directory can no longer be
    // named.
    ASSERT_EQ(FileCurrentDirectory(), "");
    const HWND world = WorldWindows;
    // Made before the dialog opens so that its folder list offers it; the script removes it again
    // while the dialog is showing it.
    std::filesystem::create_directory(sub() + "/later");
    DialogScripts.push_back([this](HWND dialog) {
        // The title has no folder and the current directory is gone, so the search starts from the
        // folder shown last, "gone", and climbs to "sub".
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub());
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "NEW0.WLD");
        DialogDoubleClick(dialog, FILEBOX_DIRECTORIES, "[later]");
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub() + "/later");
        std::filesystem::remove(sub() + "/later");
        // Navigating left the pattern in the edit, so the name is typed again; with a wildcard
        // there, OK would only list files.
        DialogSetEdit(dialog, FILEBOX_EDIT, "NEW0.WLD");
        // OK looks at the current directory before it looks at the name. Finding it gone, it lists
        // the nearest folder and returns, so nothing is saved in a place the user has not seen.
        DialogPress(dialog, IDOK);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays, showing the new folder";
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub());
        // Listing the nearest folder does not write to the edit, so the name is still there for
        // the second OK to take.
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "NEW0.WLD");
        DialogPress(dialog, IDOK);
        return 0;
    });
    EXPECT_EQ(SaveAsDialog(world, TRUE), 1);
    EXPECT_EQ(WindowTitle(world), sub() + "/NEW0.WLD");
    EXPECT_TRUE(BoxTexts().empty());
}

// A path that would not fit a window title (the longest path this system takes) is
// refused: cut short it would name another file. One that fits is taken whole.
TEST_F(FileDialogTest, PathsTooLongForATitleAreRefused)
{
    std::string deep = temporaryDirectory;
    // Each turn adds 10 bytes, so deep ends 31 to 40 bytes short of kDocPathSize, given a shorter
    // temporary path. The 45 bytes of a slash and the long name then pass the limit by at least 5,
    // while the 6 of "/x.wld" still fit.
    while (deep.size() < size_t(kDocPathSize) - 40)
        deep += "/directory";
    std::filesystem::create_directories(deep);
    // At 44 bytes the name is fine by itself, so only the length of the whole path can be the
    // reason for the refusal.
    const std::string longer = std::string(40, 'n') + ".wld";
    std::filesystem::current_path(deep);
    DialogScripts.push_back([&longer](HWND dialog) {
        DialogSetEdit(dialog, FILEBOX_EDIT, longer.c_str());
        DialogPress(dialog, IDOK);
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(SaveAsDialog(WorldWindows, TRUE), 0);
    // Save As has its own text for a path too long, and it quotes the path whole so the user can
    // see what was refused.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{FilePathTooLongText(deep + "/" + longer)}));
    Modals.clear();
    DialogScripts.push_back([&longer](HWND dialog) {
        DialogSetEdit(dialog, FILEBOX_EDIT, longer.c_str());
        DialogPress(dialog, IDOK);
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), "");
    ASSERT_EQ(BoxTexts().size(), 1u);
    // Open has no separate text for this case: it joins folder and name again and shows its usual
    // message with the uncut path.
    EXPECT_EQ(BoxTexts()[0].rfind("Cannot open " + deep + "/" + longer + ".", 0), 0u);

    // Drops the box of the refused Open, so the check at the end speaks only of the name that
    // fits.
    Modals.clear();
    Touch(deep + "/x.wld");
    DialogScripts.push_back([](HWND dialog) {
        DialogSetEdit(dialog, FILEBOX_EDIT, "x.wld");
        DialogPress(dialog, IDOK);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), deep + "/x.wld");
    EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
