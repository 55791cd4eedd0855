// Names in any language: folders and files named with letters beyond ASCII, chosen from the
// dialog's lists or typed, keep their bytes from the list to the title, the Windows menu and
// the saved path; a name that is no UTF-8 still opens and saves under its own bytes.
#include "shell/filedlg.h"

#include "foundation/win/menu.h"
#include "foundation/win/testkit.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/openfile.h"
#include "shell/shelltesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace shelltest;

const std::string Uebung =
    "\xC3\xBC"
    "bung";                                                                         // u-umlaut
const std::string Synolo = "\xCE\xA3\xCF\x8D\xCE\xBD\xCE\xBF\xCE\xBB\xCE\xBF.wld";  // Greek
const std::string NoUtf8 = "caf\xE9.wld";                                           // Latin-1
const std::string Replaced = "caf\xEF\xBF\xBD.wld";                                 // as shown

void Touch(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
}

class FileNamesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        std::filesystem::create_directory(At(Uebung));
        Touch(At(Uebung + "/welt.wld"));
        Touch(At(NoUtf8));
        Modals.clear();
    }
    std::string At(const std::string& name) { return temporaryDirectory + "/" + name; }
    // The texts of the Windows menu's document items.
    std::vector<std::string> WindowItems()
    {
        std::vector<std::string> items;
        for (int i = 0; i < GetMenuItemCount(WindowsMenu); ++i) {
            char text[kDocPathSize + 8] = {};
            GetMenuString(WindowsMenu, UINT(i), text, sizeof text, MF_BYPOSITION);
            items.emplace_back(text);
        }
        return items;
    }
    bool MenuShows(const std::string& title)
    {
        for (const std::string& item : WindowItems())
            if (item.size() >= title.size() &&
                item.compare(item.size() - title.size(), title.size(), title) == 0)
                return true;
        return false;
    }
    // The frame's title as the desktop shows it, with the window maximised.
    std::string ShownTitle(HWND window)
    {
        SendMessage(MdiClientWnd, WM_MDIMAXIMIZE, window, 0);
        Pump();
        char shown[256] = {};
        TestKitShownTitle(FrameWnd, shown, sizeof shown);
        SendMessage(MdiClientWnd, WM_MDIRESTORE, window, 0);
        Pump();
        return shown;
    }
    // A script that types `text` into the file name box as a keyboard would, then OK.
    static std::function<int(HWND)> TypeAndOk(const std::string& text)
    {
        return [text](HWND dialog) {
            SetFocus(GetDlgItem(dialog, FILEBOX_EDIT));
            TestKitKeyClick('A', TESTKIT_CTRL);
            TestKitType(text.c_str());
            PostMessage(dialog, WM_COMMAND, IDOK, 0);
            return 0;
        };
    }
};

TEST_F(FileNamesTest, AFolderAndAFileInAnyLanguageOpenSaveAndOpenAgainByteForByte)
{
    // Through the lists: into the folder, then the file.
    DialogScripts.push_back([](HWND dialog) {
        EXPECT_EQ(DialogListItems(dialog, FILEBOX_DIRECTORIES),
                  (std::vector<std::string>{"[..]", "[" + Uebung + "]"}));
        DialogDoubleClick(dialog, FILEBOX_DIRECTORIES, ("[" + Uebung + "]").c_str());
        DialogDoubleClick(dialog, FILEBOX_FILES, "welt.wld");
        return 0;
    });
    OpenWorldFile();
    Pump();
    const std::string welt = At(Uebung + "/welt.wld");
    ASSERT_EQ(Reads.size(), 1u);
    EXPECT_EQ(Reads[0].second, welt);
    const HWND world = WorldWindows;
    EXPECT_EQ(WindowTitle(world), welt);
    EXPECT_TRUE(MenuShows(welt));
    EXPECT_EQ(ShownTitle(world), "Vornix - [" + welt + "]") << "shown as the same UTF-8";

    // Save As by typing a Greek name: the saver writes to the title's bytes.
    DialogScripts.push_back(TypeAndOk(Synolo));
    ASSERT_TRUE(SaveAsDialog(world, TRUE));
    Pump();
    const std::string saved = At(Uebung + "/" + Synolo);
    EXPECT_EQ(WindowTitle(world), saved);
    EXPECT_TRUE(MenuShows(saved));
    // The kind's saver, as the window's Save does once it has a name.
    Saves.clear();
    const WindowKind* kind = WindowKindFind(WORLD_CLASS);
    ASSERT_TRUE(kind && kind->files.save && kind->files.save(world));
    ASSERT_EQ(Saves.size(), 1u);
    EXPECT_EQ(Saves[0].second, saved);
    Touch(saved);  // what the world's saver leaves on disk

    // Closed and opened again by typing the folder and the file.
    SendMessage(MdiClientWnd, WM_MDIDESTROY, world, 0);
    std::filesystem::current_path(temporaryDirectory);
    DialogScripts.push_back(TypeAndOk(Uebung + "/" + Synolo));
    OpenWorldFile();
    Pump();
    ASSERT_EQ(Reads.size(), 2u);
    EXPECT_EQ(Reads[1].second, saved);
    EXPECT_EQ(WindowTitle(WorldWindows), saved);
}

TEST_F(FileNamesTest, ANameThatIsNoUtf8OpensAndSavesUnderItsOwnBytes)
{
    DialogScripts.push_back([](HWND dialog) {
        DialogDoubleClick(dialog, FILEBOX_FILES, NoUtf8.c_str());
        return 0;
    });
    OpenWorldFile();
    Pump();
    const HWND world = WorldWindows;
    EXPECT_EQ(WindowTitle(world), At(NoUtf8));
    EXPECT_TRUE(MenuShows(At(NoUtf8)));
    const std::string shown = ShownTitle(world);
    EXPECT_NE(shown.find(Replaced), std::string::npos) << shown;
    // Save As proposes the name as it is; the file exists, so the user says Yes.
    DialogScripts.push_back([](HWND dialog) {
        EXPECT_EQ(DialogText(dialog, FILEBOX_EDIT), NoUtf8);
        DialogPress(dialog, IDOK);
        return 0;
    });
    BoxAnswers.push_back(IDYES);
    ASSERT_TRUE(SaveAsDialog(world, TRUE));
    EXPECT_EQ(WindowTitle(world), At(NoUtf8));
    ASSERT_FALSE(Modals.empty());
    EXPECT_EQ(Modals.back().text, At(NoUtf8) + "\nalready exists.\n\nReplace existing file?");
}

}  // namespace
