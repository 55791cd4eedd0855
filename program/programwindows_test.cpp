// The program's own window kinds through the shell's ways of opening files: what the frame
// and the MDI client do with the real world and sentence windows.
#include "program/programtesting.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/openfile.h"
#include "shell/pdftesting.h"
#include "shell/shelltesting.h"
#include "shell/windowkinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using namespace shelltest;

class ProgramWindowsTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        namespace fs = std::filesystem;
        fs::copy_file(fs::path(VORNIX_SOURCE_DIR) / "sentences/testdata/good/blocks.sen",
                      At("b.sen"));
        fs::copy_file(fs::path(VORNIX_SOURCE_DIR) / "world/testdata/good" / WorldSample(),
                      At("a.wld"));
    }
    static std::string WorldSample()
    {
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(VORNIX_SOURCE_DIR) / "world/testdata/good"))
            if (entry.path().extension() == ".wld")
                return entry.path().filename().string();
        return std::string();
    }
    std::string At(const char* name) { return temporaryDirectory + "/" + name; }
};

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

LRESULT HandOver(const std::string& path)
{
    const std::string data = OpenFilesEncode({path});
    const COPYDATASTRUCT copy = {kOpenFilesData, DWORD(data.size()), data.data()};
    return SendMessage(FrameWnd, WM_COPYDATA, 0, LPARAM(&copy));
}

// With the current window maximised, the window opened next is maximised in its place and
// the one before is restored behind it, whichever kind each is and however it was opened.
class MaximisedTest : public ProgramWindowsTest {
protected:
    void OpenAfterMaximisedWorld(const std::function<void()>& open, const char* title)
    {
        ASSERT_TRUE(Start(VornixWindowKinds));
        const HWND world = WorldWindows;
        Activate(world);
        SendMessage(MdiClientWnd, WM_MDIMAXIMIZE, WPARAM(world), 0);
        Pump();
        ASSERT_TRUE(IsZoomed(world));
        open();
        Pump();
        const HWND active = ActiveChild();
        ASSERT_NE(active, world);
        const std::string shown = WindowTitle(active);
        EXPECT_EQ(shown.substr(shown.rfind('/') + 1), title);
        EXPECT_TRUE(IsZoomed(active));
        EXPECT_FALSE(IsWindow(world) && IsZoomed(world));
    }
    // The Open command's key, the path typed into its dialog.
    void OpenWithDialog(UINT key, const std::string& path)
    {
        DialogScripts.push_back([path](HWND dialog) {
            DialogSetEdit(dialog, FILEBOX_EDIT, path.c_str());
            DialogPress(dialog, IDOK);
            return 0;
        });
        Key(key);
    }
};

TEST_F(MaximisedTest, ASentenceFileHandedOver)
{
    OpenAfterMaximisedWorld([this] { HandOver(At("b.sen")); }, "b.sen");
}

TEST_F(MaximisedTest, AWorldHandedOverInPlaceOfTheMaximisedOne)
{
    OpenAfterMaximisedWorld([this] { HandOver(At("a.wld")); }, "a.wld");
}

TEST_F(MaximisedTest, NewSentences)
{
    OpenAfterMaximisedWorld([this] { Key(VK_F2); }, "NEW1.SEN");
}

TEST_F(MaximisedTest, NewWorld)
{
    OpenAfterMaximisedWorld([this] { Key(VK_F1); }, "NEW1.WLD");
}

TEST_F(MaximisedTest, ASentenceFileOpenedWithF4)
{
    OpenAfterMaximisedWorld([this] { OpenWithDialog(VK_F4, At("b.sen")); }, "b.sen");
}

TEST_F(MaximisedTest, AWorldOpenedWithF3InPlaceOfTheMaximisedOne)
{
    OpenAfterMaximisedWorld([this] { OpenWithDialog(VK_F3, At("a.wld")); }, "a.wld");
}

// A name of 40 bytes with blanks and a letter outside English, typed without an ending: the
// kind's ending is added, the real window saves under it, and the file opens again as saved.
// (A world is written last block first, so two rounds of opening and saving give back the
// same bytes.)
TEST_F(ProgramWindowsTest, ALongNameWithBlanksAndAUtf8LetterIsSavedAndOpensAgain)
{
    const std::string name =
        "homework week 3 - \xc3\x9c"
        "bung with the blocks";
    ASSERT_EQ(name.size(), 40u);
    struct Case {
        const char* file;
        UINT saveAs;
        const char* ending;
        HWND* windows;
    };
    const Case cases[] = {{"a.wld", CMD_SAVE_WORLD_AS, ".wld", &WorldWindows},
                          {"b.sen", CMD_SAVE_SENTENCE_AS, ".sen", &SentenceWindows}};
    ASSERT_TRUE(Start(VornixWindowKinds));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto saveAs = [&](const std::string& typed) {
            DialogScripts.push_back([typed](HWND dialog) {
                DialogSetEdit(dialog, FILEBOX_EDIT, typed.c_str());
                DialogPress(dialog, IDOK);
                return 0;
            });
            Command(c.saveAs);
            Pump();
        };
        OpenDocumentFiles({At(c.file)});
        Pump();
        ASSERT_EQ(WindowTitle(*c.windows), At(c.file));
        saveAs(name);
        const std::string saved = temporaryDirectory + "/" + name + c.ending;
        EXPECT_EQ(WindowTitle(*c.windows), saved);
        ASSERT_TRUE(std::filesystem::is_regular_file(saved));
        auto reopenAndSave = [&](const std::string& path, const std::string& typed) {
            SendMessage(MdiClientWnd, WM_MDIDESTROY, WPARAM(*c.windows), 0);
            Pump();
            OpenDocumentFiles({path});
            Pump();
            EXPECT_EQ(WindowTitle(*c.windows), path) << "opened by its name";
            saveAs(typed);
            return temporaryDirectory + "/" + typed + c.ending;
        };
        const std::string copy = reopenAndSave(saved, "copy");
        const std::string again = reopenAndSave(copy, "again");
        EXPECT_EQ(FileBytes(again), FileBytes(saved));
        EXPECT_FALSE(FileBytes(saved).empty());
    }
    std::vector<std::string> boxes;
    for (const ModalSeen& m : Modals)
        if (m.kind == TESTKIT_MESSAGEBOX)
            boxes.push_back(m.text);
    EXPECT_EQ(boxes, std::vector<std::string>{});
}

// With no printer, Export Picture writes the world window's picture (SVG, or PNG for a name
// ending so) and Print to PDF File prints the active world or sentence window into a PDF
// file, page for page as a printer would get it, each through the Save As dialog; F12
// itself still only says it cannot print.
TEST_F(ProgramWindowsTest, ExportPictureAndPrintToPdfFileWorkWithoutAPrinter)
{
    std::string list = "4.0 \r\nWNDS\r\nSent\r\n90\r\n";
    for (int i = 0; i < 90; ++i)
        list += "Cube(a) & Tet(b)\f";
    std::ofstream(At("long.sen"), std::ios::binary) << list;
    ProfileSetSystemPrinterLookup([] { return std::string(); });
    WriteProfileString("windows", "device", nullptr);
    ASSERT_TRUE(Start(VornixWindowKinds));
    OpenDocumentFiles({At("a.wld"), At("long.sen")});
    Pump();
    auto typeName = [](const std::string& typed) {
        DialogScripts.push_back([typed](HWND dialog) {
            DialogSetEdit(dialog, FILEBOX_EDIT, typed.c_str());
            DialogPress(dialog, IDOK);
            return 0;
        });
    };
    Modals.clear();

    Activate(WorldWindows);
    typeName("picture");
    Command(CMD_EXPORT_PICTURE);
    Pump();
    ASSERT_EQ(Modals.size(), 1u);
    EXPECT_EQ(Modals[0].text, "Export Picture") << "the dialog's caption";
    EXPECT_NE(FileBytes(At("picture.svg")).find("<svg"), std::string::npos);
    typeName("picture.png");
    Command(CMD_EXPORT_PICTURE);
    Pump();
    EXPECT_EQ(FileBytes(At("picture.png")).compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);

    typeName("world");
    Command(CMD_PRINT_PDF);
    Pump();
    EXPECT_EQ(PdfPages(At("world.pdf")), 1);

    Activate(SentenceWindows);
    Modals.clear();
    Key(VK_F12);
    Pump();
    ASSERT_EQ(Modals.size(), 1u);
    EXPECT_EQ(Modals[0].text, "Cannot print window");
    Modals.clear();
    typeName("answers");
    Command(CMD_PRINT_PDF);
    Pump();
    ASSERT_EQ(Modals.size(), 1u);
    EXPECT_EQ(Modals[0].text, "Print to PDF File");
    const int pages = PdfPages(At("answers.pdf"));
    EXPECT_GE(pages, 2);
    // The same list printed on a printer that writes PDF: as many pages, the same text.
    // The sentence window has the keys again after the job: F12 reaches it.
    EXPECT_EQ(GetFocus(), SentenceWindows);
    PdfPrinterUse(At("printer.pdf"));
    Key(VK_F12);
    Pump();
    EXPECT_EQ(PdfPages(At("printer.pdf")), pages);
    EXPECT_EQ(PdfText(At("printer.pdf")), PdfText(At("answers.pdf")));
    PdfPrinterRelease();
}

}  // namespace
