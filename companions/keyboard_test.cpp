// The keyboard window: its layout, its buttons' faces and what a press sends, the keys it
// passes on, activation, the fixed size, the system menu and the Display menu toggle.
#include "companions/keyboard.h"
#include "companions/keyboardlayout.h"

#include "companions/inspector.h"
#include "companions/tooltesting.h"
#include "foundation/win/controls.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "world/world.h"
#include "world/window/worldselection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

using namespace tooltest;

// The place expected for one key number, in pixels of the window's inside.
struct PlaceCase {
    int number;
    int x, y, width, height;
};

// Places worked out by hand from the layout's formulas for two inside sizes.
TEST(KeyboardLayoutTest, PlacesFollowTheFormulas)
{
    // One inside size with the keys checked for it; keys left out of the list are not checked by
    // this test.
    struct LayoutCase {
        int iw, ih;
        std::vector<PlaceCase> places;
    };
    // The numbers can be followed by hand: at 200 wide the top keys are 26 wide with a gap of 2,
    // so the seventh of a row, 5514, starts at 3 + 6 * 28 = 171, and the double key 5507 is 2 * 26
    // + 2 = 54 wide.
    const LayoutCase cases[] = {
        // bh 27, y0 3; b1 26 at 3; b2 30 at 5; b3 63 at 3; return width 31.
        {200, 300, {{5501, 3, 3, 26, 27},     {5505, 115, 3, 26, 27},   {5507, 143, 3, 54, 27},
                    {5508, 3, 32, 26, 27},    {5514, 171, 32, 26, 27},  {5515, 5, 63, 30, 27},
                    {5520, 165, 63, 30, 27},  {5526, 165, 92, 30, 27},  {5527, 3, 123, 63, 27},
                    {5530, 68, 123, 63, 27},  {5533, 133, 137, 63, 27}, {5528, 3, 152, 63, 27},
                    {5534, 133, 166, 63, 27}, {5529, 3, 181, 63, 27},   {5536, 68, 212, 63, 27},
                    {5537, 3, 241, 63, 27},   {5538, 68, 241, 63, 27},  {5539, 133, 241, 63, 27},
                    {5540, 68, 270, 63, 27},  {5541, 162, 270, 31, 27}}},
        // Remainders everywhere: bh 18, y0 6; b1 19 at 3; b2 22 at 4; b3 47 at 3.
        {151,
         217,
         {{5501, 3, 6, 19, 18},
          {5507, 108, 6, 40, 18},
          {5514, 129, 26, 19, 18},
          {5515, 4, 48, 22, 18},
          {5520, 124, 48, 22, 18},
          {5526, 124, 68, 22, 18},
          {5533, 101, 100, 47, 18},
          {5534, 101, 120, 47, 18},
          {5540, 52, 192, 47, 18},
          {5541, 122, 192, 23, 18}}},
    };
    for (const LayoutCase& c : cases) {
        const auto layout = KeyboardLayout(c.iw, c.ih);
        for (const PlaceCase& want : c.places) {
            SCOPED_TRACE(testing::Message() << c.iw << " x " << c.ih << " key " << want.number);
            // Stays null when the layout has no such key; the ASSERT below then ends the test
            // before the pointer is read.
            const KeyPlace* got = nullptr;
            for (const KeyPlace& p : layout)
                if (p.number == want.number)
                    got = &p;
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->x, want.x);
            EXPECT_EQ(got->y, want.y);
            EXPECT_EQ(got->width, want.width);
            EXPECT_EQ(got->height, want.height);
        }
    }
}

TEST(KeyboardLayoutTest, ThirtyNineButtonsInsideWithoutOverlapAndNoExistsOneOrAdjoins)
{
    // The second size leaves remainders in the divisions, where rounding could push a key over the
    // edge or onto its neighbour.
    for (const auto& size : {std::pair{200, 300}, std::pair{151, 217}, std::pair{420, 512}}) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        const auto layout = KeyboardLayout(size.first, size.second);
        std::set<int> numbers;
        for (size_t i = 0; i < layout.size(); ++i) {
            const KeyPlace& a = layout[i];
            numbers.insert(a.number);
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.x + a.width, size.first) << a.number;
            EXPECT_LE(a.y + a.height, size.second) << a.number;
            for (size_t j = i + 1; j < layout.size(); ++j) {
                const KeyPlace& b = layout[j];
                // Two keys are apart when one ends at or before the start of the other on either
                // axis, so touching edges pass. At 200 by 300, key 5501 ends at y 30 and 5508
                // starts at 32, which is enough although they share their columns.
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                                   a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << a.number << " and " << b.number;
            }
        }
        // The numbers run from 5501 to 5541, which is 41, less the two unused ones checked next.
        // The set also shows up duplicates, which would make it smaller.
        EXPECT_EQ(numbers.size(), 39u);
        EXPECT_EQ(numbers.count(5506), 0u);
        EXPECT_EQ(numbers.count(5535), 0u);
        EXPECT_EQ(*numbers.begin(), 5501);
        EXPECT_EQ(*numbers.rbegin(), 5541);
    }
}

TEST(KeyboardLayoutTest, FacesOfTheSymbolKeysAreSymbolFontCharacters)
{
    const std::pair<int, unsigned char> symbols[] = {
        {5501, 217}, {5502, 218}, {5503, 216}, {5504, 34},  {5505, 36},  {5508, 174},
        {5509, 171}, {5510, '('}, {5512, ')'}, {5513, '='}, {5514, 185},
    };
    for (const auto& [number, glyph] : symbols) {
        SCOPED_TRACE(number);
        const KeyboardKey* key = KeyboardKeyFind(number);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->face, KeyFace::Symbol);
        // Compared as unsigned, since codes above 127 such as 217 would be negative where char is
        // signed.
        EXPECT_EQ(static_cast<unsigned char>(key->text[0]), glyph);
        EXPECT_EQ(key->text[1], '\0');
    }
    // The comma stands among the symbol numbers but is drawn in the text font.
    EXPECT_EQ(KeyboardKeyFind(5511)->face, KeyFace::Text);
    EXPECT_STREQ(KeyboardKeyFind(5511)->text, ",");
    EXPECT_STREQ(KeyboardKeyFind(5538)->text, "Between");
    EXPECT_EQ(KeyboardKeyFind(5507)->face, KeyFace::DeleteBitmap);
    EXPECT_EQ(KeyboardKeyFind(5541)->face, KeyFace::ReturnBitmap);
}

// Starts the program's windows for each test and empties the message log, so that a test counts
// only what it causes itself.
class KeyboardWindowTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        ASSERT_TRUE(Start(ToolKinds()));
        ASSERT_TRUE(IsWindow(KeyboardWnd));
        StandInLog.clear();
    }
    // Works because each button was created with its key number as control id.
    HWND Button(int number) { return GetDlgItem(KeyboardWnd, number); }
};

TEST_F(KeyboardWindowTest, PlacedAtTheRightOfTheUsableAreaWithItsButtonsLaidOut)
{
    // The expected values repeat the integer arithmetic of CreateKeyboardWindow, so the comparison
    // is exact and needs no tolerance for rounding.
    const int w = UsableWidth(), h = UsableHeight();
    EXPECT_EQ(KeyboardWidth, 28 * w / 100);
    EXPECT_EQ(KeyboardHeight, h / 2);
    const RECT place = shelltest::WindowPlace(KeyboardWnd);
    EXPECT_EQ(place.left, 2 * w / 3);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.right - place.left, KeyboardWidth);
    EXPECT_EQ(place.bottom - place.top, KeyboardHeight);
    EXPECT_EQ(shelltest::WindowTitle(KeyboardWnd), "Keyboard");
    EXPECT_TRUE(IsWindowVisible(KeyboardWnd));
    const LONG style = GetWindowLong(KeyboardWnd, GWL_STYLE);
    // Any of the three bits left over makes the result nonzero: the window must have neither size
    // boxes nor a sizing border.
    EXPECT_EQ(style & LONG(WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    // The buttons are laid out in the window's real inside: it lost its sizing border.
    RECT inside;
    GetClientRect(KeyboardWnd, &inside);
    for (const KeyPlace& p : KeyboardLayout(inside.right, inside.bottom)) {
        SCOPED_TRACE(p.number);
        const HWND button = Button(p.number);
        ASSERT_TRUE(IsWindow(button));
        EXPECT_TRUE(IsWindowVisible(button));
        // The low four bits of a button's style hold its type.
        EXPECT_EQ(GetWindowLong(button, GWL_STYLE) & 0x0F, LONG(BS_OWNERDRAW));
        RECT r;
        GetWindowRect(button, &r);
        // GetWindowRect answers in screen coordinates, while the layout counts from the corner of
        // the keyboard's inside.
        POINT at{r.left, r.top};
        ScreenToClient(KeyboardWnd, &at);
        EXPECT_EQ(at.x, p.x);
        EXPECT_EQ(at.y, p.y);
        EXPECT_EQ(r.right - r.left, p.width);
        EXPECT_EQ(r.bottom - r.top, p.height);
    }
}

TEST_F(KeyboardWindowTest, EveryButtonSendsItsNumberToTheCurrentSentenceWindow)
{
    for (const KeyboardKey& key : KeyboardKeys) {
        SCOPED_TRACE(key.number);
        // Emptied for each key, so the count of one below belongs to this press alone.
        StandInLog.clear();
        ClickKey(key.number);
        const auto got = StandInReceived(SentenceWindows, UINT(key.number));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].wParam, 0);
        EXPECT_EQ(got[0].lParam, 0);
        EXPECT_EQ(GetFocus(), KeyboardWnd) << "a press gives the keyboard the focus";
    }
}

TEST_F(KeyboardWindowTest, ThePressGoesToTheMostRecentlyActiveSentenceWindow)
{
    const HWND first = SentenceWindows;
    // The new window becomes the head of SentenceWindows, which is the one the keyboard sends to.
    Command(CMD_NEW_SENTENCE);
    const HWND second = SentenceWindows;
    ASSERT_NE(first, second);
    Activate(WorldWindows);  // the sentence window stays current while a world is active
    ClickKey(5538);
    EXPECT_EQ(StandInReceived(second, 5538).size(), 1u);
    EXPECT_TRUE(StandInReceived(first, 5538).empty());
}

TEST_F(KeyboardWindowTest, WithoutASentenceWindowPressesAndKeysDoNothing)
{
    // Destroyed through the MDI client, as MDI children must be; the assertion after it makes sure
    // that no other sentence window is left.
    SendMessage(MdiClientWnd, WM_MDIDESTROY, SentenceWindows, 0);
    Pump();
    ASSERT_FALSE(WindowListHasMembers(SentenceWindows));
    StandInLog.clear();
    // Both ways into a sentence window are tried, a press and typed keys, and neither may leave a
    // message in the log.
    ClickKey(5501);
    TestKitType("ab");
    Pump();
    EXPECT_TRUE(StandInLog.empty());
    EXPECT_TRUE(IsWindow(KeyboardWnd));
}

TEST_F(KeyboardWindowTest, KeysTypedIntoTheKeyboardReachTheSentenceWindow)
{
    // A press is used to bring the focus to the keyboard; the log is emptied afterwards so that
    // its message isn't counted.
    ClickKey(5515);
    ASSERT_EQ(GetFocus(), KeyboardWnd);
    StandInLog.clear();
    TestKitType("x");
    TestKitKeyClick(VK_LEFT);
    Pump();
    const auto downs = StandInReceived(SentenceWindows, WM_KEYDOWN);
    // One for the letter and one for the arrow. WM_KEYDOWN carries the key code 'X' although a
    // small x was typed; the character itself comes with WM_CHAR.
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].wParam, 'X');
    EXPECT_EQ(downs[1].wParam, VK_LEFT);
    const auto chars = StandInReceived(SentenceWindows, WM_CHAR);
    // The arrow key makes no character, so a single WM_CHAR is expected for two keys.
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, 'x');
}

TEST_F(KeyboardWindowTest, ControlKeysGoToTheirWindows)
{
    const HWND game = NewGameWindow();
    ASSERT_TRUE(IsWindow(game));
    ClickKey(5515);  // the keyboard has the focus again
    StandInLog.clear();
    // The modifier keys themselves go on to the sentence window like any other key.
    auto keyB = [](HWND window) {
        // Counts just the B presses, because the log also holds WM_KEYDOWN messages for Ctrl and
        // Shift.
        int count = 0;
        for (const Received& r : StandInReceived(window, WM_KEYDOWN))
            count += r.wParam == 'B';
        return count;
    };
    Key('B', TESTKIT_CTRL);
    EXPECT_EQ(keyB(game), 1) << "Ctrl+B steps back in the game";
    EXPECT_EQ(keyB(SentenceWindows), 0);
    // Without this the first B would still be in the log and spoil the counts for the second.
    StandInLog.clear();
    Key('B', TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(keyB(game), 0);
    EXPECT_EQ(keyB(SentenceWindows), 1) << "Shift+Ctrl+B is the sentence window's";
    // Ctrl+N reaches the world window, which adds a Tet.
    World* world = reinterpret_cast<World*>(GetWindowLong(WorldWindows, DOC_MODEL));
    // Compared with the count before, so the test doesn't depend on how many blocks the world
    // starts with.
    const int before = WorldBlockCount(world);
    Key('N', TESTKIT_CTRL);
    EXPECT_EQ(WorldBlockCount(world), before + 1);
    ClickKey(5515);  // the world window activated itself for the new block
    // Ctrl+Shift+W cycles the inspector's WFF? claim.
    Key('W', TESTKIT_CTRL | TESTKIT_SHIFT);
    // The row starts unclaimed, so one step of the cycle reaches Yes.
    EXPECT_EQ(IsDlgButtonChecked(InspectorWnd, INSPECTOR_WFF_YES), 1u);
    // Ctrl+G reaches the inspector, which verifies before it refuses the empty sentence.
    shelltest::Modals.clear();
    Key('G', TESTKIT_CTRL);
    // 5624 in the log shows that the sentence window was asked to verify before the single message
    // box appeared.
    EXPECT_EQ(StandInReceived(SentenceWindows, 5624).size(), 1u);
    ASSERT_EQ(shelltest::Modals.size(), 1u);
    EXPECT_EQ(shelltest::Modals[0].text,
              "Sentence must be verified as True or False before a game can begin.");
}

TEST_F(KeyboardWindowTest, ActivationShowsTheSentencePageAndDropsTheBlockSelection)
{
    HWND world = WorldWindows;
    Activate(world);
    Key('N', TESTKIT_CTRL);  // a Tet on the board
    // Ctrl+H is sent only if the new block isn't selected yet.
    if (!SelActive)
        Key('H', TESTKIT_CTRL);  // selected
    ASSERT_EQ(SelActive, 1);
    // Puts the inspector on the page that activation must leave; otherwise the check for the
    // Sentence page could pass without any change.
    SendMessage(InspectorWnd, WM_COMMAND, CMD_SHOW_BLOCK_PAGE, 0);
    ASSERT_EQ(BlockPageShown, 1);
    Activate(KeyboardWnd);
    EXPECT_EQ(BlockPageShown, 0);
    EXPECT_EQ(SelActive, 0);
    EXPECT_EQ(BlockSelected, 0) << "the world window told the inspector";
}

TEST_F(KeyboardWindowTest, TheSizeIsForcedBackWithoutMovingOrActivating)
{
    // Another child is made active first, so that the check below can tell whether forcing the
    // size back activates the keyboard.
    Activate(WorldWindows);
    const RECT before = shelltest::WindowPlace(KeyboardWnd);
    // One side is made larger and the other smaller, so both directions have to be corrected.
    MoveWindow(KeyboardWnd, before.left, before.top, KeyboardWidth + 30, KeyboardHeight - 20,
               TRUE);
    Pump();
    const RECT after = shelltest::WindowPlace(KeyboardWnd);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, KeyboardWidth);
    EXPECT_EQ(after.bottom - after.top, KeyboardHeight);
    EXPECT_EQ(ActiveChild(), WorldWindows);
    // Maximizing changes the size by another way and has to be undone as well.
    ShowWindow(KeyboardWnd, SW_SHOWMAXIMIZED);
    Pump();
    EXPECT_FALSE(IsZoomed(KeyboardWnd));
    const RECT restored = shelltest::WindowPlace(KeyboardWnd);
    EXPECT_EQ(restored.right - restored.left, KeyboardWidth);
    EXPECT_EQ(restored.bottom - restored.top, KeyboardHeight);
}

TEST_F(KeyboardWindowTest, SystemMenuMinimizeAndCloseHideAndMaximizeDoesNothing)
{
    Activate(WorldWindows);
    // The item stays enabled in the system menu; choosing it just leaves the window as it was.
    EXPECT_TRUE(TestKitSystemMenuItemEnabled(KeyboardWnd, SC_MAXIMIZE));
    ASSERT_TRUE(TestKitChooseSystemMenuItem(KeyboardWnd, SC_MAXIMIZE));
    Pump();
    EXPECT_TRUE(IsWindowVisible(KeyboardWnd));
    EXPECT_FALSE(IsZoomed(KeyboardWnd));
    EXPECT_EQ(shelltest::WindowPlace(KeyboardWnd).right - shelltest::WindowPlace(KeyboardWnd).left,
              KeyboardWidth);
    ASSERT_TRUE(TestKitChooseSystemMenuItem(KeyboardWnd, SC_MINIMIZE));
    Pump();
    EXPECT_FALSE(IsWindowVisible(KeyboardWnd));
    // Minimizing hides the window and doesn't turn it into an icon.
    EXPECT_FALSE(IsIconic(KeyboardWnd));
    // The menu text follows the state: hidden offers Show, visible offers Hide.
    EXPECT_EQ(MenuText(CMD_KEYBOARD_TOGGLE), "Show &Keyboard\tAlt+F6");
    Key(VK_F6, TESTKIT_ALT);
    EXPECT_TRUE(IsWindowVisible(KeyboardWnd));
    EXPECT_EQ(MenuText(CMD_KEYBOARD_TOGGLE), "Hide &Keyboard\tAlt+F6");
    ASSERT_TRUE(TestKitChooseSystemMenuItem(KeyboardWnd, SC_CLOSE));
    Pump();
    EXPECT_FALSE(IsWindowVisible(KeyboardWnd));
    // Close hides the window too; the handle must stay valid, as the window is shown again later.
    EXPECT_TRUE(IsWindow(KeyboardWnd));
    EXPECT_EQ(MenuText(CMD_KEYBOARD_TOGGLE), "Show &Keyboard\tAlt+F6");
}

TEST_F(KeyboardWindowTest, AltF6AfterStartUpHidesTheKeyboardThoughTheMenuSaysShow)
{
    EXPECT_TRUE(IsWindowVisible(KeyboardWnd));
    // The text at start-up has a blank before the tab, which the texts set by toggling lack, so
    // the two Show strings tell an untouched menu item from a toggled one.
    EXPECT_EQ(MenuText(CMD_KEYBOARD_TOGGLE), "Show &Keyboard \tAlt+F6");
    // Kept to prove that showing the window again leaves the active child as it was.
    const HWND active = ActiveChild();
    Key(VK_F6, TESTKIT_ALT);
    EXPECT_FALSE(IsWindowVisible(KeyboardWnd));
    EXPECT_EQ(MenuText(CMD_KEYBOARD_TOGGLE), "Show &Keyboard\tAlt+F6");
    Key(VK_F6, TESTKIT_ALT);
    EXPECT_TRUE(IsWindowVisible(KeyboardWnd));
    EXPECT_EQ(MenuText(CMD_KEYBOARD_TOGGLE), "Hide &Keyboard\tAlt+F6");
    EXPECT_EQ(ActiveChild(), active) << "shown without activation";
    // Chosen from the menu, the item does the same.
    ASSERT_TRUE(TestKitChooseMenuItem(FrameWnd, CMD_KEYBOARD_TOGGLE));
    Pump();
    EXPECT_FALSE(IsWindowVisible(KeyboardWnd));
}

TEST_F(KeyboardWindowTest, HidingTheActiveKeyboardActivatesTheNextChild)
{
    Activate(KeyboardWnd);
    ASSERT_EQ(ActiveChild(), KeyboardWnd);
    Key(VK_F6, TESTKIT_ALT);
    EXPECT_FALSE(IsWindowVisible(KeyboardWnd));
    // Hiding must hand activation to another child: neither the hidden keyboard nor no window at
    // all will do.
    EXPECT_NE(ActiveChild(), KeyboardWnd);
    EXPECT_NE(ActiveChild(), HWND(0));
    // Activating the hidden keyboard shows it.
    Activate(KeyboardWnd);
    EXPECT_TRUE(IsWindowVisible(KeyboardWnd));
    EXPECT_EQ(MenuText(CMD_KEYBOARD_TOGGLE), "Hide &Keyboard\tAlt+F6");
}

// The faces as drawn: white rounded faces with a black outline, glyphs in black, and the
// pressed look that inverts all but a 2-pixel rim.
// As the screen shows them, the buttons' outlines stand as far from the left edge of the
// inside as from the right, and as far from the top as from the bottom (one pixel apart at
// most, for an odd remainder).
TEST_F(KeyboardWindowTest, TheButtonsSitInTheMiddleOfTheInside)
{
    RECT inside;
    GetClientRect(KeyboardWnd, &inside);
    RECT between;
    GetWindowRect(Button(5538), &between);
    // A row and a column through the middle of Between cross keys near all four edges of the
    // inside.
    POINT middle{(between.left + between.right) / 2, (between.top + between.bottom) / 2};
    ScreenToClient(KeyboardWnd, &middle);
    auto outline = [](COLORREF c) { return c == RGB(0, 0, 0); };
    // -1 stands for no outline found; the ASSERTs below stop the test in that case.
    int left = -1, right = -1, top = -1, bottom = -1;
    // Keeps the first and the last black pixel of the row. With an inside 200 wide and keys from 3
    // to 195 the gaps are 3 and 200 - 1 - 195 = 4, one apart and so accepted.
    for (int x = 0; x < inside.right; ++x)
        if (outline(TestKitScreenPixel(KeyboardWnd, x, middle.y))) {
            left = left < 0 ? x : left;
            right = x;
        }
    for (int y = 0; y < inside.bottom; ++y)
        if (outline(TestKitScreenPixel(KeyboardWnd, middle.x, y))) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    EXPECT_LE(std::abs(left - (inside.right - 1 - right)), 1) << left << " " << right;
    EXPECT_LE(std::abs(top - (inside.bottom - 1 - bottom)), 1) << top << " " << bottom;
}

class KeyboardFaceTest : public KeyboardWindowTest {
protected:
    // Coordinates count from the button's own corner, not from the keyboard's.
    COLORREF At(int number, int x, int y) { return TestKitPixel(Button(number), x, y); }
    RECT Client(int number)
    {
        RECT r;
        GetClientRect(Button(number), &r);
        return r;
    }
};

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

TEST_F(KeyboardFaceTest, ATextFaceIsAGlyphInsideAnOutlinedFace)
{
    const RECT r = Client(5538);
    EXPECT_EQ(At(5538, r.right / 2, 0), BLACK) << "outline";
    EXPECT_EQ(At(5538, 0, r.bottom / 2), BLACK) << "outline";
    EXPECT_EQ(At(5538, 2, r.bottom / 2), WHITE) << "face";
    // Counted from 3 pixels in, so the black outline adds nothing and what is found must be the
    // text.
    int black = 0;
    for (int x = 3; x < r.right - 3; ++x)
        for (int y = 3; y < r.bottom - 3; ++y)
            black += At(5538, x, y) == BLACK;
    EXPECT_GT(black, 10) << "the word Between";
    // The glyph sits in the middle: the rows next to the outline are clear.
    for (int x = 3; x < r.right - 3; ++x)
        EXPECT_EQ(At(5538, x, 2), WHITE) << x;
}

// The face of a symbol key is its Symbol font character, centred, as DrawText puts it.
TEST_F(KeyboardFaceTest, ASymbolFaceIsItsSymbolFontCharacter)
{
    // Draws the same character into a bitmap of the button's size and compares it with the button
    // pixel by pixel.
    for (int number : {5501, 5504, 5509, 5514}) {
        SCOPED_TRACE(number);
        const RECT r = Client(number);
        HDC screen = GetDC(0);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP picture = CreateCompatibleBitmap(screen, r.right, r.bottom);
        const HGDIOBJ oldBitmap = SelectObject(memory, picture);
        FillRect(memory, &r, GetStockObject(WHITE_BRUSH));
        const HGDIOBJ oldFont = SelectObject(memory, SymbolFont);
        SetBkMode(memory, TRANSPARENT);
        RECT text = r;
        DrawText(memory, KeyboardKeyFind(number)->text, -1, &text,
                 DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        // A blank reference would agree with a blank button, so the ink is counted as well as the
        // differences.
        int ink = 0, wrong = 0;
        // The outer 2 pixels are left out because the reference has no outline.
        for (int y = 2; y < r.bottom - 2; ++y)
            for (int x = 2; x < r.right - 2; ++x) {
                // Anything not white counts as ink, so a difference in shade alone is not an
                // error.
                const bool want = GetPixel(memory, x, y) != WHITE;
                ink += want;
                wrong += want != (At(number, x, y) != WHITE);
            }
        // The old font and bitmap go back before the deletions, since a bitmap can't be deleted
        // while it is selected.
        SelectObject(memory, oldFont);
        SelectObject(memory, oldBitmap);
        DeleteObject(picture);
        DeleteDC(memory);
        ReleaseDC(0, screen);
        EXPECT_GT(ink, 5);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(KeyboardFaceTest, FocusChangesDrawNothing)
{
    const RECT r = Client(5513);
    // Holds the pixels row by row; the second pass must read them in the same order, as it walks
    // this list with a single index.
    std::vector<COLORREF> before;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            before.push_back(At(5513, x, y));
    // The focus goes to the button and back, so both gaining and losing it are covered.
    SetFocus(Button(5513));
    Pump();
    SetFocus(KeyboardWnd);
    Pump();
    size_t i = 0;
    int changed = 0;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            changed += At(5513, x, y) != before[i++];
    EXPECT_EQ(changed, 0);
}

TEST_F(KeyboardFaceTest, TheDeleteAndReturnBitmapsAreCopiedToTheMiddle)
{
    struct BitmapCase {
        int number;
        LPCSTR name;
        int width, height;
    };
    // The sizes are written out here so that they check the bitmap resources as well as the
    // constants the keyboard draws with.
    const BitmapCase cases[] = {{5507, KEYBOARD_DELETE, 10, 9}, {5541, KEYBOARD_RETURN, 12, 10}};
    for (const BitmapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = Client(c.number);
        // The same rounding as in KeyboardDrawBitmap; with another one the comparison would be a
        // pixel off on odd remainders.
        const int x0 = (r.right - c.width) / 2, y0 = (r.bottom - c.height) / 2;
        HBITMAP bitmap = LoadBitmap(AppInstance, c.name);
        BITMAP size{};
        GetObject(bitmap, sizeof size, &size);
        EXPECT_EQ(size.bmWidth, c.width);
        EXPECT_EQ(size.bmHeight, c.height);
        HDC screen = GetDC(0);
        HDC memory = CreateCompatibleDC(screen);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        int inked = 0, wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Reduced to black and white: pixels that aren't black must show as white on the
                // key.
                const COLORREF want = GetPixel(memory, x, y) == BLACK ? BLACK : WHITE;
                inked += want == BLACK;
                wrong += At(c.number, x0 + x, y0 + y) != want;
            }
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(0, screen);
        DeleteObject(bitmap);
        EXPECT_GT(inked, 0);
        EXPECT_EQ(wrong, 0);
        // The columns directly beside the bitmap must be plain face, which shows that no more than
        // its width was copied.
        for (int y = 2; y < r.bottom - 2; ++y) {
            EXPECT_EQ(At(c.number, x0 - 1, y), WHITE) << "nothing left of the bitmap";
            EXPECT_EQ(At(c.number, x0 + c.width, y), WHITE) << "nothing right of it";
        }
    }
}

TEST_F(KeyboardFaceTest, PressingInvertsAllButTheRimAndReleasingRestores)
{
    const RECT r = Client(5527);
    const HWND button = Button(5527);
    // The starting colours are asserted first, since the checks for black below prove an inversion
    // only if the pixels were white.
    ASSERT_EQ(At(5527, 3, 3), WHITE);
    ASSERT_EQ(At(5527, 1, r.bottom / 2), WHITE);
    // The button is held down here and released further on, so the pressed look can be read in
    // between.
    TestKitMousePress(button, 1, r.right / 2, r.bottom / 2);
    Pump();
    EXPECT_EQ(At(5527, 3, 3), BLACK) << "inverted";
    EXPECT_EQ(At(5527, 2, 2), BLACK) << "the inverted rectangle starts 2 pixels in";
    // The inversion covers 2 to right - 3 across, so pixel 1 and pixel right - 2 belong to the rim
    // and pixel 0 to the outline.
    EXPECT_EQ(At(5527, 1, r.bottom / 2), WHITE) << "the rim stays";
    EXPECT_EQ(At(5527, r.right - 2, r.bottom / 2), WHITE) << "the rim stays";
    EXPECT_EQ(At(5527, 0, r.bottom / 2), BLACK) << "the outline stays";
    TestKitMouseRelease(button, 1, r.right / 2, r.bottom / 2);
    Pump();
    EXPECT_EQ(At(5527, 3, 3), WHITE);
    // Press and release together make one click, and so send the key's number once.
    EXPECT_EQ(StandInReceived(SentenceWindows, 5527).size(), 1u);
}

}  // namespace
