// Menus from resource tables, changing items by command, grey items, and accelerators that
// reach the table before the window sees the key.
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include <iterator>
#include <string>
#include <vector>

namespace {

// The levels are nested by order alone. After File come New and its two items, where 5810 ends
// that inner level; Close, the separator and Exit then continue File's level. Display carries
// MF_END because it is the last item of the bar, although its own items still follow it.
const MenuTemplateItem menuTable[] = {
    {MF_POPUP, 0, "&File"},
    {MF_POPUP, 0, "&New"},
    {MF_STRING, 5811, "&World    \tF1"},
    {MF_STRING | MF_END, 5810, "&Sentence \tF2"},
    {MF_STRING, 5820, "&Close        \tF9"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, 5821, "E&xit         \tF10"},
    {MF_POPUP, 0, "&Edit"},
    {MF_STRING, 5830, "Cu&t        \tShift+Del"},
    {MF_STRING | MF_END, 5832, "&Paste      \tShift+Ins"},
    {MF_POPUP | MF_END, 0, "&Display"},
    {MF_STRING, 5850, "2-D &View      \tAlt+F1"},
    {MF_STRING | MF_END, 5840, "&Arrange Icons\tCtrl+F1"},
};

// F1 appears three times and is told apart by its modifiers alone: plain gives 5811, with Alt
// 5850, with Ctrl 5840.
const ACCEL accelTable[] = {
    {FVIRTKEY, WORD(VK_F1), 5811},
    {FVIRTKEY, WORD(VK_F10), 5821},
    {FVIRTKEY | FSHIFT, WORD(VK_DELETE), 5830},
    {FVIRTKEY | FSHIFT, WORD(VK_INSERT), 5832},
    {FVIRTKEY | FALT, WORD(VK_F1), 5850},
    {FVIRTKEY | FCONTROL, WORD(VK_F1), 5840},
};

// The window procedures below are plain functions, so what they see is kept in these shared
// variables. SetUp resets them, and tests clear them again between steps.
std::vector<std::pair<WPARAM, LPARAM>> commands;
std::vector<std::pair<UINT, WPARAM>> keys;
std::vector<HMENU> popupsInitialised;
bool enablePasteOnInit = false;

// The frame's procedure: it notes commands and opening pop-ups, then passes every message on, so
// the default handling still takes place.
LRESULT MENUFRAMEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        commands.push_back({wParam, lParam});
    if (message == WM_INITMENUPOPUP) {
        popupsInitialised.push_back(HMENU(wParam));
        // This runs inside TranslateAccelerator's call to MenuInitPopupOf, before the item's state
        // is read, so a Paste item that was grey when the key was pressed can still be chosen by
        // that key.
        if (enablePasteOnInit)
            EnableMenuItem(GetMenu(hwnd), 5832, MF_BYCOMMAND | MF_ENABLED);
    }
    return DefFrameProc(hwnd, TestKitMdiClient(), message, wParam, lParam);
}

// Notes the key messages that get as far as the child window. A key used up by the accelerator
// table must not show up here.
LRESULT KEYCHILDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST)
        keys.push_back({message, wParam});
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// Each test starts with a frame that owns the menu bar, the accelerator table in the message loop,
// and one MDI child to receive keys.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        commands.clear();
        keys.clear();
        popupsInitialised.clear();
        enablePasteOnInit = false;
        // Both tables must be registered before LoadMenu and LoadAccelerators look them up. The
        // menu and the accelerators can share a name because each kind is registered and loaded
        // through its own functions.
        RegisterMenuResource("VornixMenu", menuTable, std::size(menuTable));
        RegisterAcceleratorResource("VornixMenu", accelTable, std::size(accelTable));
        TestKitRegisterClass("Keys", KEYCHILDPROC, 0, 0, GetStockObject(WHITE_BRUSH));
        frame = TestKitStartFrame(MENUFRAMEPROC);
        menu = LoadMenu(1, "VornixMenu");
        ASSERT_TRUE(menu);
        SetMenu(frame, menu);
        TestKitSetAccelerators(LoadAccelerators(1, "VornixMenu"));
        child = TestKitCreateChild("Keys", "NEW0.SEN", 0, 0, 300, 200);
        TestKitRunUntilIdle();
        // Drops whatever the start-up messages recorded, so that the tests can count from zero.
        keys.clear();
        commands.clear();
    }
    void TearDown() override { TestKitReset(); }
    HWND frame = 0, child = 0;
    HMENU menu = 0;
};

// Reads an item's text through a fixed buffer of 64 characters, which is ample for the texts in
// the table.
std::string Text(HMENU menu, UINT item, UINT flags)
{
    char buffer[64];
    GetMenuString(menu, item, buffer, sizeof buffer, flags);
    return buffer;
}

TEST_F(MenuTest, TablesBuildBarsPopupsSeparatorsAndShortcutText)
{
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(GetMenuItemID(file, 0), UINT(-1)) << "a pop-up";
    EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(Text(menu, 5810, MF_BYCOMMAND), "&Sentence \tF2");
    EXPECT_EQ(Text(menu, 1, MF_BYPOSITION), "&Edit");
    // Asking twice must give the same handle, not a new one for each call.
    EXPECT_EQ(GetSubMenu(file, 0), GetSubMenu(GetSubMenu(menu, 0), 0));
}

TEST_F(MenuTest, ModifyMenuByCommandReplacesTheItemInPlace)
{
    // The pop-up is fetched by position first, so the item can be checked in its place after its
    // command has changed.
    HMENU display = GetSubMenu(menu, 2);
    ASSERT_TRUE(ModifyMenu(menu, 5850, MF_BYCOMMAND | MF_STRING, 5851, "3-D &View\tAlt+F1"));
    EXPECT_EQ(GetMenuItemID(display, 0), 5851u) << "same position";
    EXPECT_EQ(Text(display, 0, MF_BYPOSITION), "3-D &View\tAlt+F1");
    EXPECT_EQ(GetMenuState(menu, 5850, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(GetMenuItemCount(display), 2);
    // The new command is what choosing the item sends.
    ASSERT_TRUE(TestKitChooseMenuItem(frame, 5851));
    TestKitRunUntilIdle();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, 5851);
    EXPECT_EQ(commands[0].second, 0) << "a menu command carries lParam 0";
}

TEST_F(MenuTest, GreyItemsCannotBeChosenByMouseOrKey)
{
    EXPECT_EQ(EnableMenuItem(menu, 5830, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    // The return value is the state before the call, so the first call reports enabled and only
    // this second one reports grey.
    EXPECT_EQ(EnableMenuItem(menu, 5830, MF_BYCOMMAND | MF_GRAYED), MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, 5830, MF_BYCOMMAND) & MF_GRAYED);
    TestKitChooseMenuItem(frame, 5830);
    TestKitKeyClick(VK_DELETE, TESTKIT_SHIFT);
    TestKitRunUntilIdle();
    EXPECT_TRUE(commands.empty());
    // Only Delete is looked for, since the Shift key pressed with it is not in the table and may
    // reach the child.
    for (auto& k : keys)
        EXPECT_FALSE(k.first == WM_KEYDOWN && k.second == VK_DELETE) << "the key was used up";
    EnableMenuItem(menu, 5830, MF_BYCOMMAND | MF_ENABLED);
    TestKitKeyClick(VK_DELETE, TESTKIT_SHIFT);
    TestKitRunUntilIdle();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, 5830);
}

// As when its menu is opened, the window hears of the pop-up an accelerator's item is in
// before the item's state is read, so it can decide that state from things as they are.
TEST_F(MenuTest, AnAcceleratorFirstLetsTheWindowPrepareItsItemsPopup)
{
    // With Paste grey and the frame not enabling it, the key must still announce the Edit pop-up
    // once but send no command.
    EnableMenuItem(menu, 5832, MF_BYCOMMAND | MF_GRAYED);
    TestKitKeyClick(VK_INSERT, TESTKIT_SHIFT);
    TestKitRunUntilIdle();
    EXPECT_TRUE(commands.empty());
    ASSERT_EQ(popupsInitialised.size(), 1u);
    EXPECT_EQ(popupsInitialised[0], GetSubMenu(menu, 1));  // Edit
    enablePasteOnInit = true;
    TestKitKeyClick(VK_INSERT, TESTKIT_SHIFT);
    TestKitRunUntilIdle();
    // The count is one because the first key press, made while the item stayed grey, added
    // nothing.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].first, 5832);
}

TEST_F(MenuTest, AcceleratorKeysReachTheTableBeforeTheWindow)
{
    // Shift+Delete is missing here because the grey item test already presses it with its item
    // enabled.
    struct Case {
        const char* name;
        UINT vk;
        UINT mods;
        WPARAM command;
    } cases[] = {
        {"F1", VK_F1, 0, 5811},
        {"F10", VK_F10, 0, 5821},
        {"Shift+Insert", VK_INSERT, TESTKIT_SHIFT, 5832},
        {"Alt+F1", VK_F1, TESTKIT_ALT, 5850},
        {"Ctrl+F1", VK_F1, TESTKIT_CTRL, 5840},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        keys.clear();
        TestKitKeyClick(c.vk, c.mods);
        TestKitRunUntilIdle();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].first, c.command);
        EXPECT_EQ(commands[0].second, MAKELPARAM(0, 1)) << "from an accelerator";
        // Both messages are checked because F10 and keys pressed with Alt arrive as system keys,
        // not as WM_KEYDOWN.
        for (auto& k : keys)
            EXPECT_FALSE((k.first == WM_KEYDOWN || k.first == WM_SYSKEYDOWN) && k.second == c.vk);
        // F10 sends the Exit command, which the frame's procedure only notes and passes on, so the
        // frame must still be there for the next case.
        EXPECT_TRUE(IsWindow(frame));
    }
    // Keys not in the table, and table keys with other modifiers, go to the window.
    commands.clear();
    keys.clear();
    // F1 has entries for no modifier, Alt and Ctrl, but none for Shift, so TranslateAccelerator
    // returns 0 and the key travels on.
    TestKitKeyClick(VK_F1, TESTKIT_SHIFT);
    TestKitKeyClick('Q');
    TestKitRunUntilIdle();
    EXPECT_TRUE(commands.empty());
    // Shift's own key-down is left out of the list, which leaves F1 and Q in the order they were
    // pressed.
    std::vector<WPARAM> downs;
    for (auto& k : keys)
        if (k.first == WM_KEYDOWN && k.second != VK_SHIFT)
            downs.push_back(k.second);
    EXPECT_EQ(downs, (std::vector<WPARAM>{VK_F1, 'Q'}));
}

TEST_F(MenuTest, AltAloneReachesTheWindowAsASystemKey)
{
    // VK_MENU is the Alt key itself. No entry names it, so it passes the table and must be the
    // first key the child sees.
    TestKitKeyClick(VK_MENU);
    TestKitRunUntilIdle();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys[0].first, WM_SYSKEYDOWN);
    EXPECT_EQ(keys[0].second, VK_MENU);
    EXPECT_TRUE(commands.empty());
}

TEST_F(MenuTest, AltAndAMnemonicOpenTheMenuThroughTheDefaultProcedure)
{
    // Alt+E is not in the accelerator table either, so the key reaches the child, whose procedure
    // hands it to DefMDIChildProc.
    TestKitKeyClick('E', TESTKIT_ALT);
    TestKitRunUntilIdle();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(popup);
    // The title keeps its '&', which marks E as the mnemonic that was pressed.
    EXPECT_EQ(popup->title(), QStringLiteral("&Edit"));
    // Closes the pop-up so that it does not stay open after the test. Opening and closing it
    // without a choice must send no command.
    popup->close();
    TestKitRunUntilIdle();
    EXPECT_TRUE(commands.empty());
}

}  // namespace
