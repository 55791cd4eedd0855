// The Open and Save As dialogs as a user works them: lists, navigation, the 8.3 rule, the
// replace prompt, and the current directory following the user.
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

// Creates an empty file, or empties one that is already there. A failed ASSERT leaves only this
// function, so the caller goes on with the failure recorded.
void Touch(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
}

// The program is started and temporaryDirectory holds files of both kinds, two files that match no
// listing, and the folder sub. A test queues a script in DialogScripts and then calls the dialog.
// The script works the controls through the dialog's handle while the modal call runs, and the
// checks after the call look at the returned name, the window's title and the recorded Modals.
class FileDialogTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no dialog is
        // opened on a program that did not start.
        ASSERT_TRUE(Start());
        // Two worlds in different letter case, one sentence list, a file of neither kind, and a
        // hidden file that matches "*.wld" but must stay out of the list.
        for (const char* name : {"a.wld", "B.WLD", "c.sen", "notes.txt", ".hidden.wld"})
            Touch(temporaryDirectory + "/" + name);
        std::filesystem::create_directory(temporaryDirectory + "/sub");
        Touch(temporaryDirectory + "/sub/d.wld");
        Touch(temporaryDirectory + "/sub/e.sen");
        // Drops what was recorded so far, so that Modals[0] is the test's own dialog and Modals[1]
        // the first message box it raises.
        Modals.clear();
    }
    std::string Open(BOOL isWorld)
    {
        // The buffer starts with text, so an empty result proves that OpenDialog cleared it and
        // did not merely leave it alone.
        char buffer[kDocPathSize] = "unchanged";
        OpenDialog(buffer, isWorld);
        return buffer;
    }
    // Picks the message boxes out of Modals in the order they appeared. The file dialogs are
    // recorded there too, so the size of Modals itself is not the number of boxes.
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const ModalSeen& m : Modals)
            if (m.kind == TESTKIT_MESSAGEBOX)
                texts.push_back(m.text);
        return texts;
    }
    std::string sub() { return temporaryDirectory + "/sub"; }
};

// The refusal text of Save As, which it shows both for a name that breaks the 8.3 rule and for a
// path too long for a window title.
const char* const InvalidName =
    "Invalid filename\n\nCheck to ensure that the filename has no more than 8 characters "
    "followed by a period and a 3-character extension.";

// ---- Open ---------------------------------------------------------------------------------

TEST_F(FileDialogTest, OpenListsTheMatchingFilesAndTheDirectories)
{
    DialogScripts.push_back([this](HWND dialog) {
        EXPECT_EQ(WindowTitle(dialog), "Open World File");
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "*.wld");
        // The pattern matches in any letter case, and the order ignores case as well: sorted by
        // bytes, "B.WLD" would come before "a.wld".
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"a.wld", "B.WLD"}));
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_DIRECTORIES), (Items{"[..]", "[sub]"}));
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), temporaryDirectory);
        // The property is set while the dialog is up; a later test relies on this to tell whether
        // OK closed it.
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

// A folder whose name with the pattern fills what the dialog reads of its edit is chosen
// whole; one longer leaves the edit as it was, in Open and in Save As, ASCII or not.
TEST_F(FileDialogTest, AFolderNameTooLongForTheEditLeavesItAsItWas)
{
    const std::string greek = "\xce\xa3";  // two bytes
    struct Case {
        const char* why;
        std::string folder;
        bool chosen;
    };
    // The limit is 127 bytes for folder, "/" and "*.wld", which is the folder's length plus 6. 121
    // bytes just fit and 122 do not. Sixty Greek letters and an "x" are also 121 bytes. Sixty-two
    // letters are 124 bytes but only 62 characters, so a limit counted in characters would wrongly
    // let them through.
    const Case cases[] = {
        {"121 bytes, 127 with / and *.wld", std::string(121, 'd'), true},
        {"122 bytes", std::string(122, 'e'), false},
        {"123 bytes, past the buffer once", std::string(123, 'f'), false},
        {"60 two-byte letters",
         [&] {
             std::string g;
             for (int i = 0; i < 60; ++i)
                 g += greek;
             return g;
         }() +
             "x",
         true},
        {"62 two-byte letters",
         [&] {
             std::string g;
             for (int i = 0; i < 62; ++i)
                 g += greek;
             return g;
         }(),
         false},
    };
    // All the folders are made before the first dialog opens, because each script selects its
    // folder from the list the dialog has filled.
    for (const Case& c : cases)
        std::filesystem::create_directory(temporaryDirectory + "/" + c.folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (BOOL save : {FALSE, TRUE}) {
            DialogScripts.push_back([&c](HWND dialog) {
                // Gives both dialogs the same starting text, as Save As would otherwise propose
                // the window's own name. This is the text that must survive a refused folder.
                DialogSetEdit(dialog, FILEBOX_EDIT, "*.wld");
                DialogSelect(dialog, FILEBOX_DIRECTORIES, ("[" + c.folder + "]").c_str());
                EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT),
                          c.chosen ? c.folder + "/*.wld" : std::string("*.wld"));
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
        // Selecting a folder only writes it in front of the pattern. The move happens on OK, which
        // then shortens the edit to the bare pattern and refills the lists.
        DialogSelect(dialog, FILEBOX_DIRECTORIES, "[sub]");
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "sub/*.wld");
        DialogPress(dialog, IDOK);
        EXPECT_EQ(FileCurrentDirectory(), sub());
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "*.wld");
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub());
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"d.wld"}));
        DialogSelect(dialog, FILEBOX_FILES, "d.wld");
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "d.wld");
        // The same button now closes the dialog, since the edit holds a file name and no pattern.
        DialogPress(dialog, IDOK);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), sub() + "/d.wld");
    EXPECT_EQ(FileCurrentDirectory(), sub()) << "the next dialog starts here";
    // A second dialog shows that the move outlived the first one. Double clicks act at once here:
    // one on a folder moves there, and one on a file closes the dialog with that name, without OK
    // being pressed.
    DialogScripts.push_back([this](HWND dialog) {
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub());
        DialogDoubleClick(dialog, FILEBOX_DIRECTORIES, "[..]");
        EXPECT_EQ(FileCurrentDirectory(), temporaryDirectory);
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
    // This half needs a file system that tells letter case apart, where "A.WLD" does not name the
    // existing "a.wld". The refused name leaves the dialog open, so the script has to cancel it.
    DialogScripts.push_back([](HWND dialog) {
        DialogSetEdit(dialog, FILEBOX_EDIT, "A.WLD");  // another name on this file system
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
    // 70 letters and ".wld" make 74 characters. Selecting from the list sets the text from the
    // program, and an edit's typing limit holds back only what the user types.
    const std::string name = std::string(70, 'n') + ".wld";
    Touch(temporaryDirectory + "/" + name);
    DialogScripts.push_back([&name](HWND dialog) {
        DialogSelect(dialog, FILEBOX_FILES, name.c_str());
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), name);
        DialogPress(dialog, IDOK);
        // Ends a dialog that refused the name, so that the checks below report the failure.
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
    // The dialog itself and one box for each refused name. It is an ASSERT because the lines below
    // index into Modals.
    ASSERT_EQ(Modals.size(), 3u);
    EXPECT_EQ(Modals[1].text, "Cannot open " + temporaryDirectory +
                                  "/none.wld.\n\nCheck to ensure that the path and file name "
                                  "are correct.");
    EXPECT_EQ(Modals[1].caption, "Vornix");
    // Icon, buttons and modality share one flags word, so each is masked out before it is
    // compared.
    EXPECT_EQ(Modals[1].flags & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(Modals[1].flags & MB_MODEMASK, MB_TASKMODAL);
    // rfind from position 0 that returns 0 is a test for a prefix. The full stop right after
    // "/sub" shows that the path is named without a trailing slash.
    EXPECT_EQ(Modals[2].text.rfind("Cannot open " + temporaryDirectory + "/sub.", 0), 0u);
}

TEST_F(FileDialogTest, OkIsEnabledExactlyWhenTheEditHoldsAName)
{
    // The flag picks the dialog here, Open for TRUE and Save As for FALSE; both are opened for
    // worlds.
    for (BOOL isWorld : {TRUE, FALSE}) {
        SCOPED_TRACE(isWorld);
        DialogScripts.push_back([](HWND dialog) {
            // Empties the edit first and then fills it, so OK has to follow the text in both
            // directions.
            DialogSetEdit(dialog, FILEBOX_EDIT, "");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
            DialogSetEdit(dialog, FILEBOX_EDIT, "x");
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
            DialogPress(dialog, IDCANCEL);
            return 0;
        });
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
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "NEW0.WLD");
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), temporaryDirectory);
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"a.wld", "B.WLD"}));
        // Save As stores the document window itself in the property, which is how the dialog can
        // reach the window it is to rename.
        EXPECT_EQ(HWND(GetProp(dialog, FILENAME_PROPERTY)), WorldWindows);
        DialogPress(dialog, IDOK);
        return 0;
    });
    const HWND world = WorldWindows;
    // No file NEW0.WLD exists in the folder, so OK is accepted without a question about replacing.
    // The title then becomes the full path and the untitled flag is cleared.
    EXPECT_EQ(SaveAsDialog(world, TRUE), 1);
    EXPECT_EQ(WindowTitle(world), temporaryDirectory + "/NEW0.WLD");
    EXPECT_EQ(GetWindowWord(world, DOC_UNTITLED), 0);
}

TEST_F(FileDialogTest, SaveAsOfAnOpenedFileFirstMovesToItsDirectory)
{
    const HWND sentence = SentenceWindows;
    // The title alone gives the dialog its folder and file name: the untitled flag is still 1, as
    // the last check shows.
    SetWindowText(sentence, (sub() + "/e.sen").c_str());
    DialogScripts.push_back([this](HWND dialog) {
        EXPECT_EQ(WindowTitle(dialog), "Save Sentence File As");
        // The current directory has already moved when the script begins, before the user has
        // pressed anything.
        EXPECT_EQ(FileCurrentDirectory(), sub());
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "e.sen");
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"e.sen"}));
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(SaveAsDialog(sentence, FALSE), 0);
    EXPECT_EQ(WindowTitle(sentence), sub() + "/e.sen");
    EXPECT_EQ(GetWindowWord(sentence, DOC_UNTITLED), 1) << "a cancel changes nothing";
}

// A name to type into Save As and whether OK takes it.
struct SaveNameCase {
    const char* name;
    bool accepted;
};

TEST_F(FileDialogTest, SaveAsHoldsToTheEightThreeRule)
{
    // Each refused name breaks one part of the rule or more: "A.B.WLD" has two dots and also 4
    // characters after the first. "ABC" and "ABC." are taken as typed, and no extension is added
    // to the title.
    const SaveNameCase cases[] = {
        {"ABCDEFGHI.WLD", false},  // 9 before the dot
        {"A.B.WLD", false},        // two dots
        {"ABCD.WXYZ", false},      // 4 after the dot
        {"ABC", true},
        {"ABC.", true},
        {"Board.wld", true},
    };
    const HWND world = WorldWindows;
    for (const SaveNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Modals and the title carry over from the round before. Without this the index 1 below
        // would find an older box, and an accepted name would leave its full path as the next
        // starting title.
        Modals.clear();
        SetWindowText(world, "NEW0.WLD");
        DialogScripts.push_back([&c](HWND dialog) {
            DialogSetEdit(dialog, FILEBOX_EDIT, c.name);
            DialogPress(dialog, IDOK);
            // A refused name keeps the dialog open, so only then is a second button press needed
            // to end it.
            if (!c.accepted)
                DialogPress(dialog, IDCANCEL);
            return 0;
        });
        EXPECT_EQ(SaveAsDialog(world, TRUE), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(WindowTitle(world), temporaryDirectory + "/" + c.name);
            EXPECT_TRUE(BoxTexts().empty());
        } else {
            EXPECT_EQ(WindowTitle(world), "NEW0.WLD");
            ASSERT_EQ(BoxTexts().size(), 1u);
            EXPECT_EQ(BoxTexts()[0], InvalidName);
            EXPECT_EQ(Modals[1].caption, "Vornix");
            EXPECT_EQ(Modals[1].flags & MB_ICONMASK, MB_ICONINFORMATION);
        }
    }
}

TEST_F(FileDialogTest, SaveAsAsksBeforeReplacingAFile)
{
    const HWND world = WorldWindows;
    const std::string path = temporaryDirectory + "/a.wld";
    // Queued before the dialog opens, this is the answer the replace prompt receives when OK finds
    // a.wld.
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
    // The refusal left the title at "NEW0.WLD", so the second run starts from the same state and
    // differs only in the answer.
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
        // A typed pattern overrides the window's kind: the Save As of a world lists sentence
        // files, matches "*.SEN" with "c.sen", and keeps the pattern as it was typed.
        DialogSetEdit(dialog, FILEBOX_EDIT, "*.SEN");
        DialogPress(dialog, IDOK);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"c.sen"}));
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "*.SEN");
        DialogSelect(dialog, FILEBOX_DIRECTORIES, "[sub]");
        // Selecting a folder puts back the pattern of the window's own kind and not the "*.SEN"
        // typed before.
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "sub/*.wld");
        DialogDoubleClick(dialog, FILEBOX_DIRECTORIES, "[sub]");
        EXPECT_EQ(FileCurrentDirectory(), sub());
        DialogSelect(dialog, FILEBOX_FILES, "d.wld");
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "d.wld");
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(SaveAsDialog(WorldWindows, TRUE), 0);
    // Wildcards fail IsValidFileName, yet the user sees no complaint: a pattern is a request to
    // list, not a bad name.
    EXPECT_TRUE(BoxTexts().empty());
}

// The folder of the window's file was removed: the dialog starts in the nearest folder that
// is still there and shows it, and OK saves there, never anywhere unseen.
TEST_F(FileDialogTest, SaveAsAfterTheFolderWasRemovedStartsInTheNearestFolder)
{
    const std::string gone = sub() + "/gone/deeper";
    std::filesystem::create_directories(gone);
    // The program must enter the folder before it is deleted. Both the current directory and the
    // folder in the title are then gone when the dialog opens.
    std::filesystem::current_path(gone);  // where the dialog left the program
    const HWND world = WorldWindows;
    SetWindowText(world, (gone + "/A.WLD").c_str());
    std::filesystem::remove_all(sub() + "/gone");
    DialogScripts.push_back([this](HWND dialog) {
        // The search goes up from "gone/deeper" past "gone" to "sub", the first folder that still
        // exists.
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub());
        EXPECT_EQ(FileCurrentDirectory(), sub());
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_FILES), (Items{"d.wld"}));
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_DIRECTORIES), (Items{"[..]"}));
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "A.WLD");
        // One OK is enough, because the dialog has shown this folder from the start.
        DialogPress(dialog, IDOK);
        return 0;
    });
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
    DialogScripts.push_back([&gone](HWND dialog) {
        // The folder is entered through the dialog and not with current_path, because the fallback
        // works from the folder a dialog showed last.
        DialogDoubleClick(dialog, FILEBOX_DIRECTORIES, "[sub]");
        DialogDoubleClick(dialog, FILEBOX_DIRECTORIES, "[gone]");
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), gone);
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), "");
    std::filesystem::remove(gone);
    // Makes sure of the precondition: the system no longer reports a current directory, so the
    // dialog cannot learn the old folder from there.
    ASSERT_EQ(FileCurrentDirectory(), "");
    const HWND world = WorldWindows;
    // Made before the dialog opens so that its list offers it; the script removes it again once
    // the dialog has moved there.
    std::filesystem::create_directory(sub() + "/later");
    DialogScripts.push_back([this](HWND dialog) {
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub());
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "NEW0.WLD");
        DialogDoubleClick(dialog, FILEBOX_DIRECTORIES, "[later]");
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub() + "/later");
        std::filesystem::remove(sub() + "/later");
        DialogSetEdit(dialog, FILEBOX_EDIT, "NEW0.WLD");
        // The first OK finds the folder gone and only moves the dialog up to "sub", keeping the
        // name. The second one saves, now that the user has seen where the file will go.
        DialogPress(dialog, IDOK);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays, showing the new folder";
        EXPECT_EQ(DialogText(dialog, FILEBOX_DIRECTORY), sub());
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), "NEW0.WLD");
        DialogPress(dialog, IDOK);
        return 0;
    });
    EXPECT_EQ(SaveAsDialog(world, TRUE), 1);
    EXPECT_EQ(WindowTitle(world), sub() + "/NEW0.WLD");
    EXPECT_TRUE(BoxTexts().empty());
}

// A path that would not fit a window title is refused: cut short it would name another file.
TEST_F(FileDialogTest, PathsTooLongForATitleAreRefused)
{
    // The loop ends with at least kDocPathSize - 4 bytes. Adding "/x.wld" (6 bytes) gives at least
    // kDocPathSize + 2, so even the short name cannot fit together with its terminating null.
    std::string deep = temporaryDirectory;
    while (deep.size() < kDocPathSize - 4)
        deep += "/directory";
    std::filesystem::create_directories(deep);
    // The file really exists, so Open can refuse it only for the length of its path.
    Touch(deep + "/x.wld");
    std::filesystem::current_path(deep);
    DialogScripts.push_back([](HWND dialog) {
        // 6 characters and 3 satisfy the 8.3 rule, which leaves the length of the full path as the
        // only reason for the refusal.
        DialogSetEdit(dialog, FILEBOX_EDIT, "Longer.wld");
        DialogPress(dialog, IDOK);
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(SaveAsDialog(WorldWindows, TRUE), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{InvalidName}));
    Modals.clear();
    DialogScripts.push_back([](HWND dialog) {
        DialogSetEdit(dialog, FILEBOX_EDIT, "x.wld");
        DialogPress(dialog, IDOK);
        DialogPress(dialog, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(Open(TRUE), "");
    ASSERT_EQ(BoxTexts().size(), 1u);
    // The message still names the whole path, although it is too long for a title.
    EXPECT_EQ(BoxTexts()[0].rfind("Cannot open " + deep + "/x.wld.", 0), 0u);
}

}  // namespace
