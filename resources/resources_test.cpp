// The menu, accelerators, pictures and dialog templates as the program loads them.
#include "resources/resources.h"

#include "foundation/win/controls.h"
#include "foundation/win/dialog.h"
#include "foundation/win/instance.h"
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"
#include "resources/ids.h"
#include "resources/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each test starts from a reset test kit with the resources registered. TearDown runs after a
// failed test as well, so no hook or kit state is carried into the next one.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can take it that
        // registration succeeded.
        ASSERT_TRUE(ResourcesRegister());
    }
    void TearDown() override
    {
        // The dialog tests install CheckDialogControls and do not remove it themselves, so the
        // hook is taken out here for whichever test ran.
        TestKitSetModalHook(nullptr);
        TestKitReset();
    }
};

// The flags decide how item is read: as a position in this menu with MF_BYPOSITION, or as a
// command number with MF_BYCOMMAND. A text longer than 79 characters would be cut to fit the
// buffer.
std::string MenuText(HMENU menu, UINT item, UINT flags)
{
    char text[80] = {};
    GetMenuString(menu, item, text, sizeof text, flags);
    return text;
}

// The row {{0, 4}, 1, ...} goes from the bar to pop-up 0, from there to its pop-up 4, and
// describes the item at position 1 of that menu.
struct ItemCase {
    std::vector<int> path;  // pop-up positions from the bar down to the item's menu
    int position;
    unsigned command;  // 0: a separator
    const char* text;
};

// Every item of "VornixMenu", by position, with its command and exact text.
const ItemCase MenuCases[] = {
    {{0, 0}, 0, CMD_NEW_WORLD, "&World    \tF1"},
    {{0, 0}, 1, CMD_NEW_SENTENCE, "&Sentence \tF2"},
    {{0, 1}, 0, CMD_OPEN_WORLD, "&World    \tF3"},
    {{0, 1}, 1, CMD_OPEN_SENTENCE, "&Sentence \tF4"},
    {{0, 2}, 0, CMD_SAVE_WORLD, "&World    \tF5"},
    {{0, 2}, 1, CMD_SAVE_SENTENCE, "&Sentence \tF6"},
    {{0, 3}, 0, CMD_SAVE_WORLD_AS, "&World    \tF7"},
    {{0, 3}, 1, CMD_SAVE_SENTENCE_AS, "&Sentence \tF8"},
    {{0, 4}, 0, CMD_PRINT_WORLD, "&World    \tF11"},
    {{0, 4}, 1, CMD_PRINT_SENTENCE, "&Sentence \tF12"},
    {{0}, 5, CMD_EXPORT_PICTURE, "Export &Picture..."},
    {{0}, 6, CMD_PRINT_PDF, "Print to P&DF File..."},
    {{0}, 7, CMD_CLOSE, "&Close        \tF9"},
    {{0}, 8, 0, ""},
    {{0}, 9, CMD_ABOUT, "A&bout Vornix..."},
    {{0}, 10, 0, ""},
    {{0}, 11, CMD_EXIT, "E&xit         \tF10"},
    {{1}, 0, CMD_UNDO, "&Undo       \tCtrl+Z"},
    {{1}, 1, CMD_REDO, "&Redo       \tCtrl+Y"},
    {{1}, 2, 0, ""},
    {{1}, 3, CMD_CUT, "Cu&t        \tShift+Del"},
    {{1}, 4, CMD_COPY, "&Copy       \tCtrl+Ins"},
    {{1}, 5, CMD_PASTE, "&Paste      \tShift+Ins"},
    {{1}, 6, CMD_DELETE, "&Delete"},
    {{1}, 7, 0, ""},
    {{1}, 8, CMD_SELECT_ALL, "&Select All \tShift+F1"},
    {{1}, 9, CMD_ADD_AFTER, "Add &After  \tShift+F2"},
    {{1}, 10, CMD_ADD_BEFORE, "Add &Before \tShift+F3"},
    {{1}, 11, CMD_DELETE_SENTENCE, "De&lete Sent\tShift+F4"},
    {{1}, 12, CMD_VERIFY_ALL, "&Verify All \tShift+F5"},
    {{2}, 0, CMD_VIEW_2D, "2-D &View      \tAlt+F1"},
    {{2}, 1, CMD_HIDE_LABELS, "&Hide Labels   \tAlt+F2"},
    {{2}, 2, CMD_ROTATE_LEFT, "Rotate &Left   \tAlt+F3"},
    {{2}, 3, CMD_ROTATE_RIGHT, "Rotate &Right  \tAlt+F5"},
    {{2}, 4, 0, ""},
    {{2}, 5, CMD_KEYBOARD_TOGGLE, "Show &Keyboard \tAlt+F6"},
    {{2}, 6, CMD_INSPECTOR_TOGGLE, "Show &Inspector\tAlt+F7"},
    {{3}, 0, CMD_ARRANGE_ICONS, "&Arrange Icons\tCtrl+F1"},
    {{3}, 1, CMD_CLOSE_ALL, "&Close All    \tCtrl+F2"},
    {{4}, 0, CMD_HELP_ALPHABET, "&Logic Alphabet"},
    {{4}, 1, CMD_HELP_KEYS, "&Keys"},
    {{4}, 2, CMD_HELP_ABOUT, "&About Vornix"},
};

// Checks the frame of the menu: titles, nesting and item counts. The items themselves are compared
// in the next test, which walks MenuCases.
TEST_F(ResourcesTest, MenuBarHasFivePopupsWithTheirTitles)
{
    const HMENU bar = LoadMenu(INSTANCE_THIS, VORNIX_MENU);
    ASSERT_NE(bar, 0);
    ASSERT_EQ(GetMenuItemCount(bar), 5);
    const char* titles[] = {"&File", "&Edit", "&Display", "&Windows", "&Help"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(MenuText(bar, i, MF_BYPOSITION), titles[i]);
        EXPECT_NE(GetSubMenu(bar, i), 0);
    }
    const HMENU file = GetSubMenu(bar, 0);
    // Twelve is the five nested pop-ups at positions 0 to 4 plus the items at 5 to 11 in
    // MenuCases, separators included.
    EXPECT_EQ(GetMenuItemCount(file), 12);
    const char* fileTitles[] = {"&New", "&Open...", "&Save", "Save &As...", "&Print..."};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(fileTitles[i]);
        EXPECT_EQ(MenuText(file, i, MF_BYPOSITION), fileTitles[i]);
        EXPECT_EQ(GetMenuItemCount(GetSubMenu(file, i)), 2);
    }
    // Each count is one more than the last position MenuCases has for that pop-up, for example 12
    // + 1 = 13 for the Edit menu. The walk over the table would not notice an extra item at the
    // end of a menu; these counts do.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 13);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 2)), 7);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 3)), 2);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 4)), 3);
    // The bar was never attached to a window, so the test must destroy it. DestroyMenu takes the
    // pop-ups with it, so the handles from GetSubMenu are not destroyed separately.
    DestroyMenu(bar);
}

// Reaches every row of MenuCases twice: by position along its path, and by command number from the
// bar. The first shows that the item is in its place, the second that its number leads to it.
TEST_F(ResourcesTest, EveryItemHasItsCommandAndTextAndStartsEnabledUnchecked)
{
    const HMENU bar = LoadMenu(INSTANCE_THIS, VORNIX_MENU);
    ASSERT_NE(bar, 0);
    for (const ItemCase& c : MenuCases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.text);
        HMENU menu = bar;
        for (int position : c.path)
            menu = GetSubMenu(menu, position);
        ASSERT_NE(menu, 0);
        const UINT state = GetMenuState(menu, c.position, MF_BYPOSITION);
        // A separator has no command or text to compare, so its check ends with the state bit.
        if (c.command == 0) {
            EXPECT_TRUE(state & MF_SEPARATOR);
            continue;
        }
        EXPECT_EQ(GetMenuItemID(menu, c.position), c.command);
        EXPECT_EQ(MenuText(menu, c.position, MF_BYPOSITION), c.text);
        // MF_ENABLED and MF_UNCHECKED are both zero, so an enabled, unchecked item is recognised
        // by the absence of these three bits.
        EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED | MF_CHECKED), 0u);
        // A lookup by command from the bar also searches the nested pop-ups, so this fails too if
        // an item with another text answers to the same number first.
        EXPECT_EQ(MenuText(bar, c.command, MF_BYCOMMAND), c.text);
    }
    DestroyMenu(bar);
}

// The shortcut as an item's text shows it after the tab.
std::string KeyText(const MenuKey& key)
{
    std::string text;
    // The modifiers are added in a fixed order, since the result is compared with the menu text
    // character by character. FCONTROL with 'Z' gives "Ctrl+Z".
    if (key.flags & FSHIFT)
        text += "Shift+";
    if (key.flags & FCONTROL)
        text += "Ctrl+";
    if (key.flags & FALT)
        text += "Alt+";
    // The function key codes are consecutive, so VK_F11 gives 11 - 1 + 1 = 11 and "F11". Letter
    // key codes equal their capital letters, which is why they can be appended as characters. A
    // key of no known group becomes "?", which is not in the list of described keys and so makes
    // that test fail.
    if (key.key >= VK_F1 && key.key <= VK_F12)
        text += "F" + std::to_string(key.key - VK_F1 + 1);
    else if (key.key == VK_DELETE)
        text += "Del";
    else if (key.key == VK_INSERT)
        text += "Ins";
    else if (key.key >= 'A' && key.key <= 'Z')
        text += char(key.key);
    else
        text += "?";
    return text;
}

std::string AfterTab(const char* text)
{
    // "&Undo       \tCtrl+Z" gives "Ctrl+Z". A null text and a text without a tab both give an
    // empty string, so they compare equal to each other.
    const char* tab = text ? std::strchr(text, '\t') : nullptr;
    return tab ? tab + 1 : "";
}

// An item shows a shortcut exactly when it has one, and shows the one it has.
TEST(MenuRows, EachKeyIsShownInItsItemsText)
{
    for (const MenuRow& row : MenuRows()) {
        if (row.command == 0)
            continue;
        SCOPED_TRACE(row.text);
        // Flags of 0 mean that the item has no shortcut. The value is free for this because a real
        // key must carry FVIRTKEY, which is not zero.
        if (row.key.flags == 0) {
            EXPECT_EQ(std::strchr(row.text, '\t'), nullptr);
            continue;
        }
        // FVIRTKEY makes the accelerator table read the key as a virtual key code and not as a
        // character. KeyText compares with VK_ codes, so its result would mean nothing without
        // this flag.
        EXPECT_EQ(row.key.flags & FVIRTKEY, FVIRTKEY);
        EXPECT_EQ(AfterTab(row.text), KeyText(row.key));
    }
}

// The keys the menu shows, each on one item only.
TEST(MenuRows, TheDescribedKeysAreEachOnOneItem)
{
    // The list follows the order of the menu rows, not that of the keys: F9 and F10 come after F12
    // because Close and Exit stand below the Print pop-up.
    const std::vector<std::string> described = {
        "F1",       "F2",       "F3",        "F4",       "F5",        "F6",
        "F7",       "F8",       "F11",       "F12",      "F9",        "F10",
        "Ctrl+Z",   "Ctrl+Y",   "Shift+Del", "Ctrl+Ins", "Shift+Ins", "Shift+F1",
        "Shift+F2", "Shift+F3", "Shift+F4",  "Shift+F5", "Alt+F1",    "Alt+F2",
        "Alt+F3",   "Alt+F5",   "Alt+F6",    "Alt+F7",   "Ctrl+F1",   "Ctrl+F2",
    };
    std::vector<std::string> shown;
    // Only the main key of a row is collected. The second key, alsoKey, does not appear in the
    // item's text and is tested by pressing it further down.
    for (const MenuRow& row : MenuRows())
        if (row.key.flags != 0)
            shown.push_back(KeyText(row.key));
    // Comparing whole vectors checks order, number and values at once. A key used on two rows
    // would make shown longer than the list and fail.
    EXPECT_EQ(shown, described);
}

// A toggled item keeps its shortcut; in the state the menu starts in it keeps its words as
// well, and only the blanks that line up the shortcuts in the menu go.
TEST(MenuRows, EachToggledTextMatchesItsItem)
{
    // For these four toggles the row must have the toggle's own command and words. For the others
    // only the shortcut has to agree.
    const MenuToggle startStates[] = {MenuToggle::View2D, MenuToggle::HideLabels,
                                      MenuToggle::ShowKeyboard, MenuToggle::ShowInspector};
    for (const MenuToggleRow& toggle : MenuToggleRows()) {
        SCOPED_TRACE(toggle.text);
        // Counts the rows that belong to the toggle. It must end at 1: at 0 the checks inside the
        // loop would never have run, and at 2 both numbers of the pair would be in the menu as
        // separate items.
        int found = 0;
        for (const MenuRow& row : MenuRows()) {
            if (row.command == 0 ||
                (row.command != toggle.command && row.command != toggle.partner))
                continue;
            ++found;
            EXPECT_EQ(AfterTab(toggle.text), AfterTab(row.text));
            const std::string text = row.text;
            const size_t tab = text.find('\t');
            // "Show &Keyboard \tAlt+F6" has its tab at 15 and its last nonblank before it at 13,
            // so the first 14 characters are kept and "\tAlt+F6" is added. A row that gets here
            // must have a tab, as substr throws when given npos.
            const std::string unpadded =
                text.substr(0, text.find_last_not_of(' ', tab - 1) + 1) + text.substr(tab);
            if (std::find(std::begin(startStates), std::end(startStates), toggle.toggle) !=
                std::end(startStates)) {
                EXPECT_EQ(row.command, toggle.command);
                EXPECT_EQ(unpadded, toggle.text);
            }
        }
        EXPECT_EQ(found, 1);
    }
}

// Each toggle gives the one item its number and text, whichever state it was in.
TEST_F(ResourcesTest, MenuSetToggleChangesTheItemOfItsPair)
{
    const HMENU bar = LoadMenu(INSTANCE_THIS, VORNIX_MENU);
    ASSERT_NE(bar, 0);
    // A toggle has to alter its item in place. The count is compared again after the loop to catch
    // an item that was added or lost.
    const int displayCount = GetMenuItemCount(GetSubMenu(bar, 2));
    for (const MenuToggleRow& toggle : MenuToggleRows()) {
        SCOPED_TRACE(toggle.text);
        // The toggles are applied one after another to the same bar, so each starts from the state
        // its predecessors left.
        MenuSetToggle(bar, toggle.toggle);
        EXPECT_EQ(MenuText(bar, toggle.command, MF_BYCOMMAND), toggle.text);
        // GetMenuState returns UINT(-1) for an item it cannot find, so the partner's number must
        // be gone. Where both states share one number the lookup would find the item itself, and
        // the check is left out.
        if (toggle.partner != toggle.command) {
            EXPECT_EQ(GetMenuState(bar, toggle.partner, MF_BYCOMMAND), UINT(-1));
        }
    }
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 2)), displayCount);
    MenuSetToggle(0, MenuToggle::View3D);  // no menu: nothing to do
    DestroyMenu(bar);
}

// A window procedure has no parameter for test data, so RecordingFrame records into this variable.
// The test empties it before each press.
std::vector<WPARAM> framesCommands;

// Records the commands that come from accelerators and swallows every WM_COMMAND, so that pressing
// a key has no effect beyond the record. Other messages get the default frame handling.
LRESULT RecordingFrame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The source of the command is read from the high word of lParam, as in 16-bit Windows, which
    // leaves the whole of wParam for the command number.
    if (message == WM_COMMAND && HIWORD(lParam) == COMMAND_FROM_ACCELERATOR)
        framesCommands.push_back(wParam);
    if (message == WM_COMMAND)
        return 0;
    return DefFrameProc(hwnd, TestKitMdiClient(), message, wParam, lParam);
}

// Turns accelerator flags into the modifiers the test kit holds down. FVIRTKEY is dropped, because
// it says how to read the key code and is not a key.
UINT ModifiersOf(BYTE flags)
{
    UINT modifiers = 0;
    if (flags & FSHIFT)
        modifiers |= TESTKIT_SHIFT;
    if (flags & FCONTROL)
        modifiers |= TESTKIT_CTRL;
    if (flags & FALT)
        modifiers |= TESTKIT_ALT;
    return modifiers;
}

// Every shortcut the menu shows, pressed through the loaded table, sends the number of the
// item that shows it, and that item is on the loaded menu.
TEST_F(ResourcesTest, EachShownKeySendsItsItemsCommand)
{
    const HWND frame = TestKitStartFrame(RecordingFrame);
    ASSERT_NE(frame, 0);
    const HACCEL table = LoadAccelerators(INSTANCE_THIS, VORNIX_MENU);
    ASSERT_NE(table, 0);
    const HMENU bar = LoadMenu(INSTANCE_THIS, VORNIX_MENU);
    TestKitSetAccelerators(table);
    SetFocus(frame);
    for (const MenuRow& row : MenuRows()) {
        if (row.key.flags == 0)
            continue;
        SCOPED_TRACE(row.text);
        EXPECT_EQ(MenuText(bar, row.command, MF_BYCOMMAND), row.text);
        framesCommands.clear();
        TestKitKeyClick(row.key.key, ModifiersOf(row.key.flags));
        TestKitRunUntilIdle();
        // The record was emptied just before the press, so a size of 1 means that this press sent
        // exactly one command. The assertion also guards the access to element 0.
        ASSERT_EQ(framesCommands.size(), 1u);
        EXPECT_EQ(framesCommands[0], row.command);
        // The second key (Alt+Backspace, Shift+Ctrl+Z) sends the same number.
        if (row.alsoKey.flags != 0) {
            framesCommands.clear();
            TestKitKeyClick(row.alsoKey.key, ModifiersOf(row.alsoKey.flags));
            TestKitRunUntilIdle();
            ASSERT_EQ(framesCommands.size(), 1u);
            EXPECT_EQ(framesCommands[0], row.command);
        }
    }
    DestroyMenu(bar);
    framesCommands.clear();
    TestKitKeyClick(VK_DELETE);  // Delete alone is no accelerator: the "&Delete" item has none
    // F4 without a modifier belongs to a menu item, so a command recorded here would show that the
    // table ignores Alt.
    TestKitKeyClick(VK_F4, TESTKIT_ALT);
    TestKitRunUntilIdle();
    EXPECT_TRUE(framesCommands.empty());
    TestKitSetAccelerators(0);
}

// The label is there for the trace: a name made by MAKEINTRESOURCE is a number in the form of a
// pointer and cannot be printed as a string.
struct IconCase {
    LPCSTR name;
    const char* label;
};

TEST_F(ResourcesTest, IconsAndCursorsLoad)
{
    const IconCase icons[] = {
        {MAKEINTRESOURCE(ICON_VORNIX), "5890"},
        {MAKEINTRESOURCE(ICON_WORLD), "5891"},
        {MAKEINTRESOURCE(ICON_SENTENCE), "5892"},
        {GAME_WND_ICON, "GameWndIcon"},
    };
    for (const IconCase& c : icons) {
        SCOPED_TRACE(c.label);
        EXPECT_NE(LoadIcon(INSTANCE_THIS, c.name), 0);
    }
    EXPECT_NE(LoadCursor(INSTANCE_THIS, RIGHT_ARROW_CURSOR), 0);
    EXPECT_NE(LoadCursor(INSTANCE_THIS, NEW_SENTENCE_CURSOR), 0);
    // Shows that a failed load does give 0. Without this, the checks above would also pass if
    // LoadIcon accepted any name.
    EXPECT_EQ(LoadIcon(INSTANCE_THIS, "NoSuchIcon"), 0);
}

struct BitmapCase {
    LPCSTR name;
    int width;
    int height;
};

TEST_F(ResourcesTest, BitmapsAreMonochromeOfTheirSizes)
{
    const BitmapCase bitmaps[] = {
        {SENT_WND_CHECK, 16, 16},
        {SENT_WND_X, 16, 16},
        {KEYBOARD_RETURN, 12, 10},
        {KEYBOARD_DELETE, 10, 9},
    };
    for (const BitmapCase& c : bitmaps) {
        SCOPED_TRACE(c.name);
        const HBITMAP bitmap = LoadBitmap(INSTANCE_THIS, c.name);
        ASSERT_NE(bitmap, 0);
        BITMAP info = {};
        ASSERT_NE(GetObject(bitmap, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        EXPECT_EQ(info.bmBitsPixel, 1);
        // LoadBitmap hands the bitmap over to its caller, unlike LoadIcon and LoadCursor, whose
        // handles are shared and not freed.
        DeleteObject(bitmap);
    }
}

// A null text means that the control's text is not compared, as for the list boxes.
struct ControlCase {
    int id;
    const char* className;
    const char* text;
};

// The hook's signature has no room for test data, so a test fills this list before DialogBox and
// reads dialogCaption and controlsChecked afterwards.
std::vector<ControlCase> expectedControls;
std::string dialogCaption;
// Shows that the hook really ran, since its checks would pass unnoticed if it were never called.
// It adds up over several dialogs until a test sets it back to 0.
int controlsChecked = 0;

// Stands in for the user of a modal dialog: it inspects the live window, then answers IDCANCEL,
// which DialogBox returns to the test.
int CheckDialogControls(int kind, HWND dialog, LPCSTR, LPCSTR, UINT)
{
    if (kind != TESTKIT_DIALOG)
        return 0;
    char text[64] = {};
    GetWindowText(dialog, text, sizeof text);
    dialogCaption = text;
    for (const ControlCase& c : expectedControls) {
        SCOPED_TRACE(c.id);
        const HWND control = GetDlgItem(dialog, c.id);
        // EXPECT is used here because gtest's ASSERT macros need a function that returns void.
        EXPECT_NE(control, 0);
        char name[32] = {};
        GetClassName(control, name, sizeof name);
        // Window class names are not case-sensitive in Windows, so neither is the comparison.
        EXPECT_STRCASEEQ(name, c.className);
        if (c.text) {
            GetWindowText(control, text, sizeof text);
            EXPECT_STREQ(text, c.text);
        }
        ++controlsChecked;
    }
    return IDCANCEL;
}

// Returning TRUE for WM_INITDIALOG lets the system set the initial focus. The procedure never
// calls EndDialog, so the dialog's result has to come from the hook.
BOOL PlainDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(ResourcesTest, FileBoxHasItsControls)
{
    expectedControls = {
        {5875, EDIT_CLASS, ""},
        {5876, LISTBOX_CLASS, nullptr},
        {5877, STATIC_CLASS, "c:\\vornix"},
        {5878, LISTBOX_CLASS, nullptr},
        {IDOK, BUTTON_CLASS, "&OK"},
        {IDCANCEL, BUTTON_CLASS, "&Cancel"},
    };
    controlsChecked = 0;
    TestKitSetModalHook(CheckDialogControls);
    EXPECT_EQ(DialogBox(INSTANCE_THIS, "FileBox", 0, PlainDialog), IDCANCEL);
    EXPECT_EQ(controlsChecked, 6);
    EXPECT_EQ(dialogCaption, "Save File As");
}

TEST_F(ResourcesTest, AboutBoxAndAbortDialogHaveTheirButtons)
{
    expectedControls = {{IDOK, BUTTON_CLASS, "OK"}};
    controlsChecked = 0;
    TestKitSetModalHook(CheckDialogControls);
    EXPECT_EQ(DialogBox(INSTANCE_THIS, "AboutBox", 0, PlainDialog), IDCANCEL);
    EXPECT_EQ(dialogCaption, "About");
    // The hook reads the list when the dialog opens, so it is replaced between the two DialogBox
    // calls.
    expectedControls = {{5800, STATIC_CLASS, "window"}, {IDCANCEL, BUTTON_CLASS, "Cancel"}};
    EXPECT_EQ(DialogBox(INSTANCE_THIS, "AbortDlg", 0, PlainDialog), IDCANCEL);
    EXPECT_EQ(dialogCaption, "Printing");
    // The counter was not reset between the dialogs: one control of the first plus two of the
    // second make 3.
    EXPECT_EQ(controlsChecked, 3);
}

}  // namespace
