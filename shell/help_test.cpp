// The Help menu: each item opens its page on "HelpBox", with its texts verbatim from the
// help table, the signs from the alphabet's rows and the keys from the menu's rows.
#include "shell/help.h"

#include "foundation/win/controls.h"
#include "foundation/win/gdifont.h"
#include "logic/alphabetsigns.h"
#include "resources/ids.h"
#include "resources/menu.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/helptexts.h"
#include "shell/shelltesting.h"
#include "shell/windowkinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace shelltest;
using Lines = std::vector<std::string>;

bool HasLine(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool AnyLineHas(const Lines& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(HelpPageTest, TheAlphabetPageShowsEverySignWithItsGlyphTypingAndMeaning)
{
    const HelpPageText page = HelpPageTextOf(HelpPage::Alphabet, "");
    EXPECT_EQ(page.caption, "Logic Alphabet");
    EXPECT_EQ(page.lines[0], kHelpTexts.alphabetIntro);
    // A sign drawn in the Symbol font shows as the Unicode sign of its row.
    const std::string expected[] = {
        "\xe2\x88\x80\ttype @\tfor all: @x P is true when P holds of every block",
        "\xe2\x88\xa7\ttype & or ^\tand: true when both sides are true",
        "\xe2\x88\x83!\ttype ?!\tthere is exactly one: ?!x P is true when P holds of one "
        "block only",
        "=\ttype =\tis: a = b is true when a and b name the same block",
        "Between\t3\tx lies on the straight line from y to z, between them",
        "Cube\t1\tx is a cube",
        "Adjoins\t2\tx and y stand on squares that share a side (not a corner)",
        std::string(kHelpTexts.namesLine) + "  a b c d e f",
        std::string(kHelpTexts.variablesLine) + "  u v w x y z",
    };
    for (const std::string& line : expected)
        EXPECT_TRUE(HasLine(page.lines, line)) << line;
    // Every row of the alphabet is on the page, and every meaning of the table.
    for (const AlphabetSign& sign : kAlphabetSigns) {
        SCOPED_TRACE(sign.spelling);
        EXPECT_TRUE(AnyLineHas(page.lines, sign.spelling));
    }
    for (const HelpSignMeaning& meaning : HelpSignMeanings()) {
        SCOPED_TRACE(meaning.meaning);
        EXPECT_TRUE(AnyLineHas(page.lines, meaning.meaning));
    }
}

TEST(HelpPageTest, TheKeysPageIsThatOfTheWindowKindThenTheMenusKeys)
{
    for (const HelpKindKeys& kind : HelpKindKeyRows()) {
        const std::string windowClass = kind.windowClass ? kind.windowClass : "Some Class";
        SCOPED_TRACE(windowClass);
        const HelpPageText page = HelpPageTextOf(HelpPage::Keys, windowClass);
        EXPECT_EQ(page.caption, std::string("Keys: ") + kind.title);
        ASSERT_GT(page.lines.size(), kind.lines.size() + 2);
        for (size_t i = 0; i < kind.lines.size(); ++i)
            EXPECT_EQ(page.lines[i], kind.lines[i]);
        EXPECT_EQ(page.lines[kind.lines.size()], "");
        EXPECT_EQ(page.lines[kind.lines.size() + 1], kHelpTexts.menuKeysHeading);
        EXPECT_TRUE(HasLine(page.lines, "F1\tNew World"));
        EXPECT_TRUE(HasLine(page.lines, "F12\tPrint Sentence"));
        EXPECT_TRUE(HasLine(page.lines, "Shift+F5\tVerify All"));
        EXPECT_TRUE(HasLine(page.lines, "Ctrl+F2\tClose All"));
        EXPECT_TRUE(HasLine(page.lines, "Alt+F1\t2-D View"));
        // Undo and Redo with both of their keys each.
        EXPECT_TRUE(HasLine(page.lines, "Ctrl+Z, Alt+Backspace\tUndo"));
        EXPECT_TRUE(HasLine(page.lines, "Ctrl+Y, Shift+Ctrl+Z\tRedo"));
    }
    // Every menu item with a key is listed once.
    const HelpPageText page = HelpPageTextOf(HelpPage::Keys, WORLD_CLASS);
    size_t keyed = 0;
    for (const MenuRow& row : MenuRows())
        keyed += row.key.flags != 0;
    const auto heading =
        std::find(page.lines.begin(), page.lines.end(), std::string(kHelpTexts.menuKeysHeading));
    EXPECT_EQ(size_t(page.lines.end() - heading - 1), keyed);
}

class HelpMenuTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(Start());
        Modals.clear();
    }
    // The page the command opens, as its dialog shows it.
    HelpPageText Shown(UINT command)
    {
        HelpPageText shown;
        DialogScripts.push_back([&shown](HWND dialog) {
            shown.caption = WindowTitle(dialog);
            shown.lines = DialogListItems(dialog, HELPBOX_LINES);
            DialogPress(dialog, IDOK);
            return 0;
        });
        Command(command);
        return shown;
    }
};

TEST_F(HelpMenuTest, TheHelpMenuIsTheFifthAfterWindows)
{
    ASSERT_EQ(GetMenuItemCount(MainMenu), 5);
    char text[32] = {};
    GetMenuString(MainMenu, 3, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Windows");
    EXPECT_EQ(GetSubMenu(MainMenu, 3), WindowsMenu);
    GetMenuString(MainMenu, 4, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Help");
}

TEST_F(HelpMenuTest, EachItemOpensItsPage)
{
    const HelpPageText alphabet = Shown(CMD_HELP_ALPHABET);
    const HelpPageText expected = HelpPageTextOf(HelpPage::Alphabet, "");
    EXPECT_EQ(alphabet.caption, expected.caption);
    // The list shows each line; empty lines stay as spacing.
    EXPECT_EQ(alphabet.lines, expected.lines);

    Activate(WorldWindows);
    const HelpPageText world = Shown(CMD_HELP_KEYS);
    EXPECT_EQ(world.caption, "Keys: the world window");
    EXPECT_EQ(world.lines, HelpPageTextOf(HelpPage::Keys, WORLD_CLASS).lines);
    Activate(SentenceWindows);
    EXPECT_EQ(Shown(CMD_HELP_KEYS).caption, "Keys: the sentence window");

    // "&About Vornix" is the About box.
    DialogScripts.push_back([](HWND dialog) {
        EXPECT_EQ(WindowTitle(dialog), "About");
        DialogPress(dialog, IDOK);
        return 0;
    });
    HMENU help = GetSubMenu(MainMenu, 4);
    ASSERT_EQ(GetMenuItemID(help, 2), CMD_HELP_ABOUT);
    Command(CMD_HELP_ABOUT);
    ASSERT_EQ(Modals.size(), 4u);
    EXPECT_TRUE(IsWindowEnabled(FrameWnd));
}

// Where the row's columns start: the x of each run of the text's pixels that follows a gap
// of at least `gap` pixels of the list's background (the first column's start first).
std::vector<int> ColumnStarts(HWND list, int index, int gap)
{
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
    const COLORREF background = GetSysColor(COLOR_WINDOW);
    std::vector<int> starts;
    int blank = gap;
    for (int x = r.left; x < r.right; ++x) {
        bool ink = false;
        for (int y = r.top; y < r.bottom && !ink; ++y)
            ink = TestKitPixel(list, x, y) != background;
        if (ink && blank >= gap)
            starts.push_back(x);
        blank = ink ? 0 : blank + 1;
    }
    return starts;
}

// The page's rows from `first` that have columns: each column starts at one x on every row
// (the blanks inside a column are narrower than two blanks; the gaps between columns wider),
// give or take the 2 pixels by which glyphs start their ink differently ("1" and "2").
void ExpectColumnsLineUp(HWND dialog, size_t first, size_t count, const char* shot)
{
    HWND list = GetDlgItem(dialog, HELPBOX_LINES);
    HDC dc = GetDC(list);
    SelectObject(dc, HFONT(SendMessage(list, WM_GETFONT, 0, 0)));
    const int gap = LOWORD(GetTextExtent(dc, "  ", 2)) + 1;
    ReleaseDC(list, dc);
    SetFocus(GetDlgItem(dialog, IDOK));  // no focus frame on the list's rows
    SendMessage(list, LB_SETTOPINDEX, WPARAM(first), 0);
    UpdateWindow(list);
    if (const char* dir = std::getenv("HELP_SHOT_DIR"))
        TestKitSaveScreenshot(dialog, (std::string(dir) + "/" + shot).c_str());
    const std::vector<std::string> lines = DialogListItems(dialog, HELPBOX_LINES);
    std::vector<int> columns;
    for (size_t i = first; i < first + count; ++i) {
        SCOPED_TRACE(lines[i]);
        const auto tabs = size_t(std::count(lines[i].begin(), lines[i].end(), '\t'));
        ASSERT_GT(tabs, 0u);
        const std::vector<int> starts = ColumnStarts(list, int(i), gap);
        ASSERT_GE(starts.size(), tabs + 1);
        if (columns.empty())
            columns.assign(starts.begin() + 1, starts.begin() + 1 + std::ptrdiff_t(tabs));
        for (size_t c = 0; c < tabs && c < columns.size(); ++c)
            EXPECT_NEAR(starts[c + 1], columns[c], 2) << "column " << c + 2;
    }
}

// The Alphabet page's signs (glyph, typing, meaning) and predicates (name, argument count,
// meaning), and the Keys page's menu keys (key, command), in columns.
TEST_F(HelpMenuTest, ThePagesColumnsLineUp)
{
    DialogScripts.push_back([](HWND dialog) {
        ExpectColumnsLineUp(dialog, 3, 10, "alphabet-signs.png");
        const std::vector<std::string> lines = DialogListItems(dialog, HELPBOX_LINES);
        const auto heading = std::find(lines.begin(), lines.end(), kHelpTexts.predicatesHeading);
        EXPECT_NE(heading, lines.end());
        if (heading != lines.end())
            ExpectColumnsLineUp(dialog, size_t(heading - lines.begin()) + 1, 10,
                                "alphabet-predicates.png");
        DialogPress(dialog, IDOK);
        return 0;
    });
    Command(CMD_HELP_ALPHABET);
    Activate(WorldWindows);
    DialogScripts.push_back([](HWND dialog) {
        const std::vector<std::string> lines = DialogListItems(dialog, HELPBOX_LINES);
        const auto heading = std::find(lines.begin(), lines.end(), kHelpTexts.menuKeysHeading);
        EXPECT_NE(heading, lines.end());
        if (heading != lines.end())
            ExpectColumnsLineUp(dialog, size_t(heading - lines.begin()) + 1, 12, "keys.png");
        DialogPress(dialog, IDOK);
        return 0;
    });
    Command(CMD_HELP_KEYS);
}

}  // namespace
