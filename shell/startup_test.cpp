// Start-up: its decisions, its order, the windows it opens, its refusals, and the loop.
#include "shell/startup.h"

#include "resources/ids.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/frame.h"
#include "shell/shelltesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace shelltest;

struct VersionCase {
    int major;
    int minor;
    short preWin95;
};

// Covers both sides of the limit: 3.94 counts as older, 3.95 does not, and 4.0 is ruled out by its
// major number although its minor is below 95.
TEST(StartupDecisionTest, VersionsBefore395UseHelvetica)
{
    const VersionCase cases[] = {
        {3, 10, 1}, {3, 94, 1}, {3, 95, 0}, {4, 0, 0}, {3, 0, 1},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        // Packs the numbers as GetVersion does, so 3.10 becomes 0x0A03.
        EXPECT_EQ(StartupIsPreWin95(DWORD(c.major | (c.minor << 8))), c.preWin95);
    }
}

struct PaletteCase {
    int rasterCaps;
    int sizePalette;
    int numColors;
    short palette;
    const char* why;
};

// The first row is decided by the palette size alone, as 20 colours would not be enough. The
// second fails on its 16 entries and passes on the colour count. In the last, 256 entries are
// ignored because RC_PALETTE is missing.
TEST(StartupDecisionTest, PaletteDevice)
{
    const PaletteCase cases[] = {
        {RC_PALETTE, 256, 20, 1, "a palette of 256"},
        {RC_PALETTE, 16, -1, 1, "16 palette entries but too many colours to count"},
        {RC_PALETTE, 16, 16, 0, "a small palette and few colours"},
        {0, 0, -1, 1, "a true-colour screen"},
        {0, 0, 256, 1, "256 colours"},
        {0, 0, 16, 0, "16 colours"},
        {0, 256, 16, 0, "a palette size without the palette capability"},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(StartupIsPaletteDevice(c.rasterCaps, c.sizePalette, c.numColors), c.palette);
    }
}

TEST(StartupDecisionTest, FontHeightByUsableHeight)
{
    // The limits are exclusive: 700 and 500 still belong to the smaller size, and one more pixel
    // moves up.
    const int cases[][2] = {{1000, 17}, {701, 17}, {700, -13}, {501, -13}, {500, -11}, {300, -11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(StartupFontHeight(c[0]), c[1]);
    }
}

// SW_SHOWMINIMIZED is the telling row: a plain request to start minimised still gives a maximised
// frame.
TEST(StartupDecisionTest, OnlyMinimisedWithoutActivationKeepsTheFrameSmall)
{
    const int cases[][2] = {
        {SW_SHOWMINNOACTIVE, SW_SHOWMINNOACTIVE},
        {SW_SHOWNORMAL, SW_SHOWMAXIMIZED},
        {SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED},
        {SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(StartupFrameShow(c[0]), c[1]);
    }
}

class StartupTest : public ShellTest {};

TEST_F(StartupTest, RegistersAndOpensInOrderAroundTheAboutBox)
{
    ASSERT_TRUE(Start());
    // Registration follows the order of the kinds, opening follows openOrder. The comparison is
    // exact, so an extra or repeated event fails too. The About box is not in this list; it is
    // recorded in Modals.
    const std::vector<std::string> expected = {
        "register MDI Sentence Class", "register MDI World Class",     "register MDI Game Class",
        "register MDI Keyboard Class", "register MDI Inspector Class", "open MDI Inspector Class",
        "open MDI Keyboard Class",     "open MDI World Class",         "open MDI Sentence Class",
    };
    EXPECT_EQ(Events, expected);
    ASSERT_FALSE(Modals.empty());
    EXPECT_EQ(Modals[0].kind, TESTKIT_DIALOG);
    EXPECT_EQ(Modals[0].text, "About");
    // Exactly one modal loop means no error box was shown besides the About box.
    EXPECT_EQ(Modals.size(), 1u);
    EXPECT_EQ(WindowTitle(WorldWindows), "NEW0.WLD");
    EXPECT_EQ(WindowTitle(SentenceWindows), "NEW0.SEN");
    // The world and the sentence are counted; the keyboard and inspector, also open, are not.
    EXPECT_EQ(DocWindowCount, 2);
    EXPECT_TRUE(IsWindow(KeyboardWnd));
    EXPECT_TRUE(IsWindow(InspectorWnd));
    // The game class is registered, but no window of it opens at start-up.
    EXPECT_EQ(GameWindows, 0);
}

TEST_F(StartupTest, TheFrameIsMaximisedWithItsMenuAndClient)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(IsWindow(FrameWnd));
    EXPECT_EQ(WindowTitle(FrameWnd), "Vornix");
    char name[64] = {};
    GetClassName(FrameWnd, name, sizeof name);
    EXPECT_STREQ(name, "MDI Vornix 4.1 Frame Class");
    EXPECT_TRUE(IsZoomed(FrameWnd));
    EXPECT_TRUE(IsWindowVisible(FrameWnd));
    EXPECT_EQ(GetMenu(FrameWnd), MainMenu);
    EXPECT_EQ(GetSubMenu(MainMenu, 3), WindowsMenu);
    EXPECT_TRUE(IsChild(FrameWnd, MdiClientWnd));
    EXPECT_EQ(GetDlgCtrlID(MdiClientWnd), 1);
    // Document windows are children of the MDI client, not of the frame itself.
    EXPECT_EQ(GetParent(WorldWindows), MdiClientWnd);
    EXPECT_EQ(AppInstance, INSTANCE_THIS);
}

// SW_SHOWMINNOACTIVE is the one value StartupFrameShow passes through unchanged.
TEST_F(StartupTest, MinimisedWithoutActivationStaysMinimised)
{
    ASSERT_TRUE(Start(TestKinds(), SW_SHOWMINNOACTIVE));
    EXPECT_TRUE(IsIconic(FrameWnd));
}

TEST_F(StartupTest, UsableAreaAndFontsFromTheScreen)
{
    ASSERT_TRUE(Start());
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(UsableArea.left, 0);
    EXPECT_EQ(UsableArea.top, caption + GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(UsableArea.right, GetSystemMetrics(SM_CXFULLSCREEN));
    EXPECT_EQ(UsableArea.bottom, caption + GetSystemMetrics(SM_CYFULLSCREEN));
    EXPECT_EQ(PreWin95, 0);       // the layer reports 3.95
    EXPECT_EQ(PaletteDevice, 1);  // a true-colour screen

    LOGFONT text = {};
    ASSERT_NE(GetObject(TextFont, sizeof text, &text), 0);
    // The height depends on the screen the test runs on, so it is computed by the same rule
    // instead of written as a number.
    EXPECT_EQ(text.lfHeight, StartupFontHeight(UsableHeight()));
    EXPECT_EQ(text.lfWeight, FW_NORMAL);
    EXPECT_EQ(text.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(text.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    EXPECT_STREQ(text.lfFaceName, "Arial");
    LOGFONT symbol = {};
    ASSERT_NE(GetObject(SymbolFont, sizeof symbol, &symbol), 0);
    EXPECT_EQ(symbol.lfHeight, text.lfHeight);
    EXPECT_EQ(symbol.lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(symbol.lfPitchAndFamily, VARIABLE_PITCH | FF_DECORATIVE);
    EXPECT_STREQ(symbol.lfFaceName, "Symbol");
    EXPECT_EQ(SystemFont, GetStockObject(SYSTEM_FONT));
}

TEST_F(StartupTest, AFailedRegistrationAbortsBeforeAnyWindow)
{
    EXPECT_FALSE(Start(TestKinds(GAME_CLASS)));
    // The game class records its attempt before failing, and the keyboard and inspector classes
    // after it are not tried.
    const std::vector<std::string> expected = {
        "register MDI Sentence Class", "register MDI World Class", "register MDI Game Class"};
    EXPECT_EQ(Events, expected);
    // One modal, the error box, shows that start-up ended before the About box.
    ASSERT_EQ(Modals.size(), 1u);
    EXPECT_EQ(Modals[0].text, "Error initializing program--aborting.");
    EXPECT_EQ(Modals[0].caption, "Vornix");
    // MB_OK is 0, so this also checks that the box has no icon.
    EXPECT_EQ(Modals[0].flags & (MB_TYPEMASK | MB_ICONMASK), MB_OK);
    EXPECT_EQ(FrameWnd, 0);
    // The About box never ran, so no dialog used up a script; the queue is emptied to leave
    // nothing behind.
    DialogScripts.clear();
}

// The inspector opens first and the keyboard second, so a failing keyboard means the world, third
// in order, is not attempted.
TEST_F(StartupTest, AStartWindowThatFailsStopsStartUp)
{
    EXPECT_FALSE(Start(TestKinds(nullptr, KEYBOARD_CLASS)));
    EXPECT_TRUE(EventsContain("open MDI Keyboard Class"));
    EXPECT_FALSE(EventsContain("open MDI World Class"));
}

TEST_F(StartupTest, OnlyTheKindsThatExistAreRegisteredAndOpened)
{
    std::vector<WindowKind> some = TestKinds();
    some.erase(some.begin() + 2, some.end());  // sentence and world only
    ASSERT_TRUE(Start(some));
    // The world is registered second but opens first, so openOrder holds with kinds missing as
    // well.
    const std::vector<std::string> expected = {"register MDI Sentence Class",
                                               "register MDI World Class", "open MDI World Class",
                                               "open MDI Sentence Class"};
    EXPECT_EQ(Events, expected);
    EXPECT_EQ(KeyboardWnd, 0);
}

TEST_F(StartupTest, TheStartUpAboutBoxEndsOnItsTimer)
{
    // StartupInit takes a span, which owns nothing, so the kinds are kept in the fixture and not
    // in a temporary. It is called directly because Start would answer the About box itself.
    kinds = TestKinds();
    DialogScripts.push_back([](HWND dialog) {
        // KillTimer succeeds only for a timer that exists, which is what proves it was running;
        // the next line sets it again.
        EXPECT_TRUE(KillTimer(dialog, 1)) << "timer 1 runs while the box is up";
        SetTimer(dialog, 1, 2000, nullptr);
        // Delivers the tick at once, so the test does not wait the 2000 ms.
        SendMessage(dialog, WM_TIMER, 1, 0);
        // With 0 the hook leaves the dialog to its own loop, so it is the box's timer handling
        // that must end it.
        return 0;
    });
    ASSERT_TRUE(StartupInit(INSTANCE_THIS, 0, SW_SHOWNORMAL, kinds, &accelerators));
    EXPECT_TRUE(IsWindow(FrameWnd));
}

// A running copy: the frame of the first is found and comes forward, restored if minimised.
TEST_F(StartupTest, ASecondCopyBringsTheFirstForwardAndEnds)
{
    ASSERT_TRUE(Start());
    ShowWindow(FrameWnd, SW_SHOWMINIMIZED);
    ASSERT_TRUE(IsIconic(FrameWnd));
    // Drops the first copy's About box, so the last check speaks only of the second copy.
    Modals.clear();
    // A nonzero previous instance takes the hand-over path, and the 0 comes from StartupRun
    // without entering the loop.
    EXPECT_EQ(StartupRun(INSTANCE_THIS, INSTANCE_PREVIOUS, SW_SHOWNORMAL, kinds), 0);
    EXPECT_FALSE(IsIconic(FrameWnd));
    EXPECT_TRUE(Modals.empty());
}

// No first copy was started, so FindWindow finds no frame and the message box is the only sign to
// the user.
TEST_F(StartupTest, ASecondCopyThatFindsNoFrameSaysTheApplicationIsActive)
{
    kinds = TestKinds();
    EXPECT_EQ(StartupRun(INSTANCE_THIS, INSTANCE_PREVIOUS, SW_SHOWNORMAL, kinds), 0);
    ASSERT_EQ(Modals.size(), 1u);
    EXPECT_EQ(Modals[0].text, "Application is active");
    EXPECT_EQ(Modals[0].caption, "Vornix");
    EXPECT_EQ(Modals[0].flags & MB_MODEMASK, MB_SYSTEMMODAL);
    EXPECT_EQ(Modals[0].flags & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_TRUE(Events.empty()) << "nothing registered";
    EXPECT_EQ(FrameWnd, 0);
}

// The whole run: the loop ends when Exit has closed the frame, after the clean-ups.
TEST_F(StartupTest, TheLoopEndsWithTheFrame)
{
    std::vector<WindowKind> exiting = TestKinds();
    // The sentence opens last, so the other start-up windows already exist when Exit is queued. It
    // is posted, not sent, so that the frame closes in the loop and not in the middle of start-up.
    exiting[0].open = [](HINSTANCE instance, RECT usable) {
        PostMessage(FrameWnd, WM_COMMAND, CMD_EXIT, 0);
        return WindowKindOpenSentence(instance, usable);
    };
    // A nonzero answer ends the About box without running it.
    DialogScripts.push_back([](HWND) { return 1; });
    EXPECT_EQ(StartupRun(INSTANCE_THIS, 0, SW_SHOWNORMAL, exiting), 0);
    EXPECT_FALSE(IsWindow(FrameWnd));
    // Gives the position of the first match, or Events.size() when the event is missing.
    const auto at = [](const std::string& event) {
        return std::find(Events.begin(), Events.end(), event) - Events.begin();
    };
    EXPECT_LT(at("destroy NEW0.WLD"), at("destroy Keyboard"));
    EXPECT_LT(at("destroy Keyboard"), at("destroy Inspector"));
    EXPECT_LT(at("destroy Inspector"), at("cleanup MDI Sentence Class"));
    EXPECT_LT(at("cleanup MDI Sentence Class"), at("cleanup MDI Game Class"));
    // Rules out a missing event: this one is present, and as each earlier position is strictly
    // smaller, all the others are too.
    EXPECT_LT(at("cleanup MDI Game Class"), std::ptrdiff_t(Events.size()));
    LOGFONT font;
    // GetObject returns 0 for a handle that no longer names an object.
    EXPECT_EQ(GetObject(TextFont, sizeof font, &font), 0) << "the fonts are deleted";
}

}  // namespace
