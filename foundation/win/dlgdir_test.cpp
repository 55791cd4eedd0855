// Directory lists on a temporary tree: patterns without regard to case, the directory list
// with "[..]", the current directory changed, the pattern left in the buffer, the path shown
// with its own letter case, and the chosen entry read back with "/" after a directory.
#include "foundation/win/control_testing.h"
#include "foundation/win/memory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Checks DlgDirMatch alone from a table, then drives DlgDirList and DlgDirSelect through a real
// dialog over a freshly made directory tree. The fixture builds the tree, enters it and creates
// the dialog; a test then lists into the dialog's list boxes and compares the entries, the static
// control, the buffer and the current directory with what it expects. The current directory
// belongs to the whole process and DlgDirList changes it, so a relative path depends on the
// listings made before it in the same test, and the fixture puts the old directory back at the
// end.
TEST(DlgDirMatchTest, PatternsMatchWholeNamesWithoutRegardToCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // "?" must take exactly one character, so "a?c" refuses "ac". The trailing space in "x.sen "
    // is part of the name, so "*.sen" refuses it.
    const Case cases[] = {
        {"*.wld", "a.wld", true},   {"*.wld", "B.WLD", true},
        {"*.wld", "c.Wld", true},   {"*.WLD", "d.wld", true},
        {"*.wld", "a.sen", false},  {"*.wld", "a.wld.bak", false},  // the whole name must match
        {"*.wld", "wld", false},    {"*.*", "README", true},  // every name, also one without a dot
        {"*", "x", true},           {"a?c", "abc", true},
        {"a?c", "ac", false},       {"NEW0.WLD", "new0.wld", true},
        {"*a*", "banana", true},    {"*.w?d", "x.WLD", true},
        {"*.sen", "x.sen ", false}, {"", "a", false},
    };
    for (const Case& c : cases) {
        // All rows share one EXPECT_EQ, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        EXPECT_EQ(DlgDirMatch(c.pattern, c.name), c.match);
    }
}

// Most tests list directories into 5878 and files into 5876, and read the current directory from
// 5877. LBS_STANDARD includes sorting, on which the tests that compare a whole ordered list rely.
const DialogItemTemplate items[] = {
    {EDIT_CLASS, 5875, "", WS_BORDER | WS_TABSTOP | WS_VISIBLE, 9, 18, 88, 12},
    {LISTBOX_CLASS, 5876, "", LBS_STANDARD | WS_TABSTOP | WS_VISIBLE, 11, 36, 87, 84},
    {STATIC_CLASS, 5877, "c:\\vornix", SS_LEFT | WS_VISIBLE, 105, 18, 77, 10},
    {LISTBOX_CLASS, 5878, "", LBS_STANDARD | WS_TABSTOP | WS_VISIBLE, 106, 36, 87, 84},
};
const DialogTemplate box{
    "Open World File", WS_POPUP | WS_CAPTION, 10, 10, 200, 128, 8, "Helv", items,
    std::size(items)};

BOOL QUIETPROC(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// DDL_EXCLUSIVE keeps plain files out, so a listing with these flags gives bracketed entries only,
// whatever the pattern is.
constexpr UINT DIRECTORIES = DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE;

class DlgDirTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // Must be read before the tree is entered below, as TearDown returns to it.
        saved = fs::current_path();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/VornixDirTest.XXXXXX";
        ASSERT_TRUE(mkdtemp(name));
        root = fs::path(name);
        // create_directory makes one level only, so "Worlds" has to come before "Worlds/Deeper
        // Down".
        for (const char* d : {"Worlds", "sentences", ".hidden", "Worlds/Deeper Down"})
            fs::create_directory(root / d);
        for (const char* f : {"a.wld", "B.WLD", "c.Wld", "d.sen", "notes.txt", ".secret.wld",
                              "[x].wld", "Worlds/inner.wld"})
            std::ofstream(root / f) << "x";
        fs::current_path(root);
        // Read back after entering, so that root is the path as the system reports it. If /tmp
        // were a symbolic link, the path built above would differ from the one the tests compare
        // with.
        root = fs::current_path();
        dialog = CreateDialogIndirectParam(INSTANCE_THIS, &box, TestKitFrame(), QUIETPROC, 0);
        ASSERT_TRUE(dialog);
    }
    void TearDown() override
    {
        // The process leaves the tree before it is deleted. With the error code, a failed removal
        // is not thrown and does not fail the test.
        fs::current_path(saved);
        std::error_code ec;
        fs::remove_all(root, ec);
        ControlTest::TearDown();
    }
    // Gives the entries in the box's own order; a test that cares only about the content passes
    // them through AsSet.
    std::vector<std::string> Entries(int id) const
    {
        std::vector<std::string> out;
        HWND list = GetDlgItem(dialog, id);
        const int n = int(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[256];
            SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
            out.push_back(text);
        }
        return out;
    }
    static std::set<std::string> AsSet(const std::vector<std::string>& v)
    {
        return std::set<std::string>(v.begin(), v.end());
    }
    std::string Shown() const
    {
        char text[512];
        GetDlgItemText(dialog, 5877, text, sizeof text);
        return text;
    }
    void Select(int id, const char* text) const
    {
        // WPARAM(-1) makes the search start at the top of the list, so the earlier selection does
        // not matter.
        SendDlgItemMessage(dialog, id, LB_SELECTSTRING, WPARAM(-1), LPARAM(text));
    }
    fs::path saved;
    fs::path root;
    HWND dialog = 0;
};

TEST_F(DlgDirTest, ListingDirectoriesThenFilesOfAPattern)
{
    char pattern[128] = "*.wld";
    ASSERT_TRUE(DlgDirList(dialog, pattern, 5878, 5877, DIRECTORIES));
    EXPECT_STREQ(pattern, "*.wld");
    // The order shows sorting without regard to case: by bytes, "W" (0x57) would come before "s"
    // (0x73) and "[Worlds]" would stand second.
    EXPECT_EQ(Entries(5878), (std::vector<std::string>{"[..]", "[sentences]", "[Worlds]"}));
    EXPECT_EQ(Shown(), root.string());
    ASSERT_TRUE(DlgDirList(dialog, pattern, 5876, 0, DDL_READWRITE));
    const std::vector<std::string> files = Entries(5876);
    EXPECT_EQ(AsSet(files), (std::set<std::string>{"a.wld", "B.WLD", "c.Wld", "[x].wld"}));
    // Compares neighbours instead of a fixed list, so the test does not depend on where lstrcmpi
    // puts "[x].wld" among the letters.
    for (size_t i = 1; i < files.size(); ++i)
        EXPECT_LE(lstrcmpi(files[i - 1].c_str(), files[i].c_str()), 0);
    EXPECT_EQ(fs::current_path(), root);
}

TEST_F(DlgDirTest, APathWithAPatternEntersTheDirectoryAndLeavesThePattern)
{
    char pattern[128] = "Worlds/*.WLD";
    ASSERT_TRUE(DlgDirList(dialog, pattern, 5878, 5877, DIRECTORIES));
    EXPECT_STREQ(pattern, "*.WLD");
    EXPECT_EQ(fs::current_path(), root / "Worlds");
    EXPECT_EQ(Shown(), (root / "Worlds").string());
    EXPECT_EQ(Entries(5878), (std::vector<std::string>{"[..]", "[Deeper Down]"}));
    ASSERT_TRUE(DlgDirList(dialog, pattern, 5876, 0, DDL_READWRITE));
    EXPECT_EQ(Entries(5876), std::vector<std::string>{"inner.wld"});

    // Relative to "Worlds", where the listings above left the process, so it leads back to root.
    char up[128] = "..";
    ASSERT_TRUE(DlgDirList(dialog, up, 5878, 5877, DIRECTORIES));
    EXPECT_EQ(fs::current_path(), root);
    EXPECT_STREQ(up, "*");
    char absolute[256];
    std::snprintf(absolute, sizeof absolute, "%s/Worlds/Deeper Down/", root.c_str());
    ASSERT_TRUE(DlgDirList(dialog, absolute, 5878, 5877, DIRECTORIES));
    EXPECT_EQ(fs::current_path(), root / "Worlds" / "Deeper Down");
    EXPECT_STREQ(absolute, "*");
}

TEST_F(DlgDirTest, AMissingDirectoryChangesNothing)
{
    // The list box and the static control get known contents first, so the checks below can tell
    // "left alone" from "filled with nothing".
    SendDlgItemMessage(dialog, 5878, LB_ADDSTRING, 0, LPARAM("kept"));
    SetDlgItemText(dialog, 5877, "before");
    char pattern[128] = "nowhere/*.wld";
    EXPECT_EQ(DlgDirList(dialog, pattern, 5878, 5877, DIRECTORIES), 0);
    EXPECT_STREQ(pattern, "nowhere/*.wld");
    EXPECT_EQ(fs::current_path(), root);
    EXPECT_EQ(Entries(5878), std::vector<std::string>{"kept"});
    EXPECT_EQ(Shown(), "before");
}

TEST_F(DlgDirTest, SelectingGivesDirectoriesWithASlashAndFilesAsTheyAre)
{
    char pattern[128] = "*.wld";
    DlgDirList(dialog, pattern, 5878, 5877, DIRECTORIES);
    DlgDirList(dialog, pattern, 5876, 0, DDL_READWRITE);
    struct Case {
        const char* name;
        int list;
        const char* entry;
        const char* chosen;
        BOOL directory;
    };
    const Case cases[] = {
        {"a directory", 5878, "[Worlds]", "Worlds/", TRUE},
        {"the one above", 5878, "[..]", "../", TRUE},
        {"a file", 5876, "B.WLD", "B.WLD", FALSE},
        {"a file whose name has brackets", 5876, "[x].wld", "[x].wld", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.list, c.entry);
        // The old text makes sure the answer was written by the call, also when the answer is an
        // empty text.
        char chosen[DLGDIR_SELECT_SIZE] = "junk";
        EXPECT_EQ(DlgDirSelect(dialog, chosen, c.list), c.directory);
        EXPECT_STREQ(chosen, c.chosen);
    }
    // "Worlds/" needs 8 bytes with its zero and the buffer has 4, so the answer is 0 although the
    // entry is a directory.
    char tiny[4] = "abc";
    Select(5878, "[Worlds]");
    EXPECT_FALSE(DlgDirSelectEx(dialog, tiny, sizeof tiny, 5878));
    EXPECT_STREQ(tiny, "");
    SendDlgItemMessage(dialog, 5876, LB_SETCURSEL, WPARAM(-1), 0);
    char none[DLGDIR_SELECT_SIZE] = "junk";
    EXPECT_FALSE(DlgDirSelect(dialog, none, 5876));
    EXPECT_STREQ(none, "");
}

// The file dialog's way through the tree: a chosen directory and the pattern, listed again.
TEST_F(DlgDirTest, AChosenDirectoryIsEnteredWithItsCaseKept)
{
    char pattern[128] = "*.wld";
    DlgDirList(dialog, pattern, 5878, 5877, DIRECTORIES);
    Select(5878, "[Worlds]");
    char path[DLGDIR_SELECT_SIZE];
    ASSERT_TRUE(DlgDirSelect(dialog, path, 5878));
    // The chosen directory already ends in "/", so the pattern can follow directly.
    std::strcat(path, "*.wld");
    EXPECT_STREQ(path, "Worlds/*.wld");
    ASSERT_TRUE(DlgDirList(dialog, path, 5878, 5877, DIRECTORIES));
    EXPECT_EQ(fs::current_path(), root / "Worlds");
    EXPECT_EQ(Shown(), (root / "Worlds").string());
    EXPECT_NE(Shown(), (root / "WORLDS").string());
}

TEST_F(DlgDirTest, HiddenNamesOnlyWhenAskedFor)
{
    char pattern[128] = "*.wld";
    DlgDirList(dialog, pattern, 5878, 0, DIRECTORIES);
    EXPECT_EQ(Entries(5878), (std::vector<std::string>{"[..]", "[sentences]", "[Worlds]"}));
    // Exclusive with hidden: the hidden files are a kind asked for, as the directories are.
    DlgDirList(dialog, pattern, 5878, 0, DIRECTORIES | DDL_HIDDEN);
    // ".secret.wld" appears while "a.wld" does not: DDL_EXCLUSIVE still shuts out the ordinary
    // files.
    EXPECT_EQ(AsSet(Entries(5878)), (std::set<std::string>{".secret.wld", "[..]", "[.hidden]",
                                                           "[sentences]", "[Worlds]"}));
    // Without DDL_EXCLUSIVE the flag adds the hidden file to the ordinary ones instead of
    // replacing them.
    DlgDirList(dialog, pattern, 5876, 0, DDL_HIDDEN);
    EXPECT_EQ(AsSet(Entries(5876)),
              (std::set<std::string>{".secret.wld", "a.wld", "B.WLD", "c.Wld", "[x].wld"}));
}

TEST_F(DlgDirTest, FilesAndDirectoriesTogetherWithoutExclusive)
{
    char pattern[128] = "*.sen";
    DlgDirList(dialog, pattern, 5876, 0, DDL_DIRECTORY);
    // The pattern filters files only: "[sentences]" and "[Worlds]" are listed though neither
    // matches "*.sen".
    EXPECT_EQ(AsSet(Entries(5876)),
              (std::set<std::string>{"d.sen", "[..]", "[sentences]", "[Worlds]"}));
}

TEST_F(DlgDirTest, TheTopHasNoDirectoryAbove)
{
    char pattern[128] = "/";
    ASSERT_TRUE(DlgDirList(dialog, pattern, 5878, 5877, DIRECTORIES));
    EXPECT_EQ(fs::current_path(), fs::path("/"));
    EXPECT_EQ(Shown(), "/");
    const std::vector<std::string> dirs = Entries(5878);
    EXPECT_EQ(std::count(dirs.begin(), dirs.end(), "[..]"), 0);
    // The fixture's own tree lies under /tmp, so this entry has to exist.
    EXPECT_EQ(std::count(dirs.begin(), dirs.end(), "[tmp]"), 1);
}

TEST_F(DlgDirTest, TheBufferNeverGrows)
{
    // There is room for the terminating zero only, so the "*" a directory would leave cannot be
    // written. The empty path still lists every file of the current directory that is not hidden.
    char empty[1] = "";
    ASSERT_TRUE(DlgDirList(dialog, empty, 5876, 0, DDL_READWRITE));
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(AsSet(Entries(5876)),
              (std::set<std::string>{"a.wld", "B.WLD", "c.Wld", "[x].wld", "d.sen", "notes.txt"}));
}

}  // namespace
