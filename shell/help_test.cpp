// The Help menu: each item opens its page on "HelpBox", with its texts verbatim from the
// help table, the signs from the alphabet's rows and the keys from the menu's rows.
#include "shell/help.h"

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
        "\xe2\x88\x80    type @    for all: @x P is true when P holds of every block",
        "\xe2\x88\xa7    type & or ^    and: true when both sides are true",
        "\xe2\x88\x83!    type ?!    there is exactly one: ?!x P is true when P holds of one "
        "block only",
        "=    type =    is: a = b is true when a and b name the same block",
        "Between    3    x lies on the straight line from y to z, between them",
        "Cube    1    x is a cube",
        "Adjoins    2    x and y stand on squares that share a side (not a corner)",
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
        EXPECT_TRUE(HasLine(page.lines, "F1    New World"));
        EXPECT_TRUE(HasLine(page.lines, "F12    Print Sentence"));
        EXPECT_TRUE(HasLine(page.lines, "Shift+F5    Verify All"));
        EXPECT_TRUE(HasLine(page.lines, "Ctrl+F2    Close All"));
        EXPECT_TRUE(HasLine(page.lines, "Alt+F1    2-D View"));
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

}  // namespace
