// One-line edits: typing and the notifications around it, the text limit, the keys that
// move and select, sideways scrolling that keeps the caret in view, the clipboard keys, and
// focus.
#include "foundation/win/control_testing.h"

namespace {

// Drives one edit control per scenario through simulated keys, mouse and messages, then compares
// its text, its selection and the WM_COMMAND codes its parent recorded. The helpers run the
// message queue until idle before they return, so what a test reads next is the settled state.
class EditTest : public ControlTest {
protected:
    HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, int width = 120)
    {
        HWND e = Make(EDIT_CLASS, "", WS_BORDER | style, 10, 10, width, 22, 5875);
        // Focus is given and the queue drained before the notices are cleared. Otherwise the
        // EN_SETFOCUS of the setup would head the exact code lists that the tests compare.
        SetFocus(e);
        TestKitRunUntilIdle();
        Notices().clear();
        return e;
    }
    // Copies at most 255 bytes and a terminator, so a longer text would come back cut; the texts
    // used here are far shorter.
    static std::string Text(HWND e)
    {
        char buffer[256];
        GetWindowText(e, buffer, sizeof buffer);
        return buffer;
    }
    // Idles once after the whole batch of clicks, so the caller sees only the result of the last
    // one.
    static void Keys(UINT vk, UINT modifiers = 0, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            TestKitKeyClick(vk, modifiers);
        TestKitRunUntilIdle();
    }
    // EM_GETSEL packs the start in the low word and the end in the high word: 2 to 5 arrives as
    // 0x00050002. The offsets count bytes, and equal values mean a bare caret.
    static std::pair<int, int> Selection(HWND e)
    {
        const LRESULT s = SendMessage(e, EM_GETSEL, 0, 0);
        return {LOWORD(s), HIWORD(s)};
    }
};

TEST_F(EditTest, TypingChangesTheTextAndSaysSoForEachCharacter)
{
    HWND e = MakeEdit();
    TestKitType("Ab1");
    TestKitRunUntilIdle();
    EXPECT_EQ(Text(e), "Ab1");
    EXPECT_EQ(GetWindowTextLength(e), 3);
    // Three letters give three pairs, each EN_UPDATE before EN_CHANGE. The whole list is compared,
    // so an extra or misplaced notification fails too.
    std::vector<WORD> expected;
    for (int i = 0; i < 3; ++i) {
        expected.push_back(EN_UPDATE);
        expected.push_back(EN_CHANGE);
    }
    EXPECT_EQ(CodesOf(WM_COMMAND, e), expected);
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, SetTextNotifiesAsTypingDoesAndClearsTheModifiedFlag)
{
    HWND e = MakeEdit();
    TestKitType("x");
    TestKitRunUntilIdle();
    // The typed "x" has set the modified flag, which gives the later check something to see
    // cleared. Its notices are dropped so that only those of SetWindowText remain.
    Notices().clear();
    SetWindowText(e, "WORLDS/*.wld");
    EXPECT_EQ(Text(e), "WORLDS/*.wld");
    EXPECT_EQ(CodesOf(WM_COMMAND, e), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, TheLimitRefusesWhatDoesNotFit)
{
    struct Case {
        const char* name;
        WPARAM limit;
        const char* typed;
        const char* kept;
        bool refused;
    };
    const Case cases[] = {
        {"under the limit", 5, "abc", "abc", false},
        {"up to the limit", 5, "abcde", "abcde", false},
        {"beyond the limit", 5, "abcdefg", "abcde", true},
        {"a limit of one", 1, "ab", "a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new edit, because the limit, the text and the recorded notices would
        // carry over.
        HWND e = MakeEdit();
        SendMessage(e, EM_LIMITTEXT, c.limit, 0);
        TestKitType(c.typed);
        TestKitRunUntilIdle();
        EXPECT_EQ(Text(e), c.kept);
        const std::vector<WORD> codes = CodesOf(WM_COMMAND, e);
        // Only the presence of EN_MAXTEXT counts: "abcdefg" with a limit of 5 loses two letters,
        // but the number of refusals is left open.
        const bool refused = std::count(codes.begin(), codes.end(), EN_MAXTEXT) > 0;
        EXPECT_EQ(refused, c.refused);
        DestroyWindow(e);
    }
}

// The limit is for the user: the program may set a longer text.
TEST_F(EditTest, SetTextIsNotLimited)
{
    HWND e = MakeEdit();
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    SetWindowText(e, "longer than three");
    EXPECT_EQ(Text(e), "longer than three");
}

TEST_F(EditTest, KeysMoveSelectAndDelete)
{
    struct Step {
        const char* name;
        UINT vk;
        UINT modifiers;
        int times;
        const char* text;
        int selStart;
        int selEnd;
    };
    // The steps form one chain, each starting from the text and caret the previous one left, so
    // inserting or reordering a step changes all that follow. Selecting 2 to 5 and deleting "llo"
    // leaves "he world" with the caret at 2; Backspace then takes the "e". In the last step two
    // Backspaces from 2 remove the space and the "h", and the third finds nothing before the
    // caret.
    const Step steps[] = {
        {"Home", VK_HOME, 0, 1, "hello world", 0, 0},
        {"Right twice", VK_RIGHT, 0, 2, "hello world", 2, 2},
        {"Shift+Right thrice selects", VK_RIGHT, TESTKIT_SHIFT, 3, "hello world", 2, 5},
        {"Delete takes the selection", VK_DELETE, 0, 1, "he world", 2, 2},
        {"Backspace the character before", VK_BACK, 0, 1, "h world", 1, 1},
        {"Shift+End selects to the end", VK_END, TESTKIT_SHIFT, 1, "h world", 1, 7},
        {"Left drops the selection at its start", VK_LEFT, 0, 1, "h world", 1, 1},
        {"Ctrl+Right goes past the word", VK_RIGHT, TESTKIT_CTRL, 1, "h world", 2, 2},
        {"End", VK_END, 0, 1, "h world", 7, 7},
        {"Delete at the end does nothing", VK_DELETE, 0, 1, "h world", 7, 7},
        {"Ctrl+Left to the word's start", VK_LEFT, TESTKIT_CTRL, 1, "h world", 2, 2},
        {"Backspace at the start of the text", VK_BACK, 0, 3, "world", 0, 0},
    };
    HWND e = MakeEdit();
    SetWindowText(e, "hello world");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Keys(s.vk, s.modifiers, s.times);
        EXPECT_EQ(Text(e), s.text);
        EXPECT_EQ(Selection(e), std::make_pair(s.selStart, s.selEnd));
    }
}

TEST_F(EditTest, TypingReplacesTheSelection)
{
    HWND e = MakeEdit();
    SetWindowText(e, "NEW0.WLD");
    // Start and end travel together in lParam, start in the low word, so this selects "NEW0",
    // bytes 0 to 4.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 4));
    EXPECT_EQ(Selection(e), std::make_pair(0, 4));
    TestKitType("a");
    TestKitRunUntilIdle();
    EXPECT_EQ(Text(e), "a.WLD");
    // An end beyond the text is cut to its length: 0xFFFF becomes 5 for "a.WLD".
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    EXPECT_EQ(Selection(e), std::make_pair(0, 5));
    SendMessage(e, EM_REPLACESEL, 0, LPARAM("b.SEN"));
    EXPECT_EQ(Text(e), "b.SEN");
}

// A text longer than the box scrolls so that the caret stays inside it.
TEST_F(EditTest, TheCaretStaysInViewWhileTheTextScrolls)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL, 60);
    RECT client;
    GetClientRect(e, &client);
    TestKitType("abcdefghijklmnopqrstuvwxyz0123456789");
    TestKitRunUntilIdle();
    EXPECT_EQ(Text(e), "abcdefghijklmnopqrstuvwxyz0123456789");
    POINT caret{};
    GetCaretPos(&caret);
    // The caret position is in client coordinates, and the right edge is exclusive, so a caret
    // exactly on it would already be out of sight.
    EXPECT_GE(caret.x, client.left);
    EXPECT_LT(caret.x, client.right);
    const std::vector<WORD> codes = CodesOf(WM_COMMAND, e);
    EXPECT_GT(std::count(codes.begin(), codes.end(), EN_HSCROLL), 0);
    Keys(VK_HOME);
    GetCaretPos(&caret);
    EXPECT_GE(caret.x, client.left);
    // Home must also scroll the text back: the caret has to stand near the left edge, not merely
    // somewhere inside the box.
    EXPECT_LT(caret.x, 10);
}

// Without sideways scrolling the text must fit the box.
TEST_F(EditTest, WithoutScrollingTheTextStopsAtTheEdge)
{
    HWND e = MakeEdit(ES_LEFT, 40);
    TestKitType("abcdefghijklmnopqrstuvwxyz");
    TestKitRunUntilIdle();
    const std::string kept = Text(e);
    // How many letters fit depends on the font, so only bounds are checked: at least one, but not
    // all 26.
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), 26u);
    // What is kept must be an unbroken start of the alphabet; a narrow letter may not slip in
    // after a wider one was refused.
    EXPECT_EQ(kept, std::string("abcdefghijklmnopqrstuvwxyz").substr(0, kept.size()));
    const std::vector<WORD> codes = CodesOf(WM_COMMAND, e);
    EXPECT_GT(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 0);
}

TEST_F(EditTest, FocusNotifiesAndCarriesTheCaret)
{
    // MakeEdit is not used because it would focus the edit, and here the click itself has to bring
    // the focus.
    HWND e = Make(EDIT_CLASS, "text", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 120, 22, 5875);
    HWND other = Make(BUTTON_CLASS, "b", BS_PUSHBUTTON, 10, 50, 50, 22, 1);
    SetFocus(other);
    Notices().clear();
    TestKitMouseClick(e, 1, 1, 10);
    TestKitRunUntilIdle();
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(CodesOf(WM_COMMAND, e), std::vector<WORD>{EN_SETFOCUS});
    EXPECT_EQ(Selection(e), std::make_pair(0, 0));
    SetFocus(other);
    // The notices were not cleared in between, so the list still begins with the EN_SETFOCUS of
    // the click.
    EXPECT_EQ(CodesOf(WM_COMMAND, e), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
}

TEST_F(EditTest, ClickingPlacesTheCaretAndDraggingSelects)
{
    HWND e = MakeEdit();
    SetWindowText(e, "abcdefgh");
    RECT client;
    GetClientRect(e, &client);
    // Lies to the right of the eight letters, so a click here puts the caret after the last one,
    // at 8.
    const int right = client.right - 3;
    TestKitMouseClick(e, 1, right, 10);
    TestKitRunUntilIdle();
    EXPECT_EQ(Selection(e), std::make_pair(8, 8));
    // The press fixes the anchor at 0, and the move with the button held extends the selection
    // from there to 8. The release must leave that selection standing.
    TestKitMousePress(e, 1, 1, 10);
    TestKitRunUntilIdle();
    EXPECT_EQ(Selection(e), std::make_pair(0, 0));
    TestKitMouseMove(e, right, 10, MK_LBUTTON);
    TestKitRunUntilIdle();
    TestKitMouseRelease(e, 1, right, 10);
    TestKitRunUntilIdle();
    EXPECT_EQ(Selection(e), std::make_pair(0, 8));
}

TEST_F(EditTest, ClipboardKeysCopyCutAndPaste)
{
    HWND e = MakeEdit();
    SetWindowText(e, "one two");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 3));
    Keys('C', TESTKIT_CTRL);
    Keys(VK_END);
    Keys('V', TESTKIT_CTRL);
    EXPECT_EQ(Text(e), "one twoone");
    // Bytes 4 to 7 are "two". Cutting them from "one twoone" leaves "one one" and replaces the
    // "one" on the clipboard, which is why the later paste at the start gives "twoone one".
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(4, 7));
    Keys(VK_DELETE, TESTKIT_SHIFT);
    EXPECT_EQ(Text(e), "one one");
    Keys(VK_HOME);
    Keys(VK_INSERT, TESTKIT_SHIFT);
    EXPECT_EQ(Text(e), "twoone one");
}

TEST_F(EditTest, CtrlASelectsEverythingSoTypingReplacesIt)
{
    HWND e = MakeEdit();
    SetWindowText(e, "old/name.wld");
    // A bare caret in the middle makes sure that the full selection can only come from Ctrl+A.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(4, 4));
    Keys('A', TESTKIT_CTRL);
    EXPECT_EQ(Selection(e), std::make_pair(0, 12));
    EXPECT_EQ(Text(e), "old/name.wld") << "the control character types nothing";
    TestKitType("new.wld");
    TestKitRunUntilIdle();
    EXPECT_EQ(Text(e), "new.wld");
    Keys('A', TESTKIT_CTRL);
    Keys(VK_BACK);
    EXPECT_EQ(Text(e), "");
    // A plain "a" is still a letter.
    TestKitType("a");
    TestKitRunUntilIdle();
    EXPECT_EQ(Text(e), "a");
}

// A path of the file system is typed as UTF-8: each letter goes in as its bytes, and the
// caret, deleting, the byte limit and reading the text back never cut a letter in two.
TEST_F(EditTest, LettersBeyondAsciiAreTypedAndEditedWhole)
{
    HWND e = MakeEdit();
    // The literal is split because "b" is a hexadecimal digit: written in one piece, the escape
    // before it would swallow it.
    TestKitType(
        "\xC3\xBC"
        "bung/\xCE\xA3\xCF\x8D\xCE\xBD\xCE\xBF\xCE\xBB\xCE\xBF.wld");
    TestKitRunUntilIdle();
    EXPECT_EQ(Text(e),
              "\xC3\xBC"
              "bung/\xCE\xA3\xCF\x8D\xCE\xBD\xCE\xBF\xCE\xBB\xCE\xBF.wld");
    Keys(VK_HOME);
    Keys(VK_RIGHT);
    EXPECT_EQ(Selection(e), std::make_pair(2, 2)) << "past the two bytes of the first letter";
    Keys(VK_RIGHT, TESTKIT_SHIFT);
    EXPECT_EQ(Selection(e), std::make_pair(2, 3));
    Keys(VK_END);
    // Four steps pass over ".wld", so Backspace meets the last Greek letter and must remove both
    // of its bytes.
    Keys(VK_LEFT, 0, 4);
    Keys(VK_BACK);
    EXPECT_EQ(Text(e),
              "\xC3\xBC"
              "bung/\xCE\xA3\xCF\x8D\xCE\xBD\xCE\xBF\xCE\xBB.wld");
    Keys(VK_HOME);
    Keys(VK_DELETE);
    // Had Delete removed only one byte of the first letter, the text would start with the stray
    // second byte instead of "b".
    EXPECT_EQ(Text(e).substr(0, 4), "bung");

    // Five bytes hold two of these letters, not two and a half.
    SetWindowText(e, "");
    SendMessage(e, EM_LIMITTEXT, 5, 0);
    TestKitType("\xC3\xBC\xC3\xBC\xC3\xBC");
    TestKitRunUntilIdle();
    EXPECT_EQ(Text(e), "\xC3\xBC\xC3\xBC");
    // Three bytes and a terminator fit, but the third byte would be half of the second letter, so
    // only 2 bytes are copied.
    char three[4];
    EXPECT_EQ(GetWindowText(e, three, sizeof three), 2);
    EXPECT_STREQ(three, "\xC3\xBC");
}

// A byte outside a sequence (a name that is no UTF-8) stays as it is and is one character.
TEST_F(EditTest, BytesThatAreNoUtf8AreKeptAndStepOneByOne)
{
    HWND e = MakeEdit();
    // 0xE9 would open a three-byte UTF-8 sequence, but the "." after it cannot continue one, so
    // the byte stands alone.
    SetWindowText(e, "caf\xE9.wld");
    EXPECT_EQ(Text(e), "caf\xE9.wld");
    Keys(VK_END);
    Keys(VK_LEFT, 0, 4);
    Keys(VK_BACK);
    EXPECT_EQ(Text(e), "caf.wld");
}

TEST_F(EditTest, ReadOnlyEditsKeepTheirText)
{
    HWND e = MakeEdit(ES_AUTOHSCROLL | ES_READONLY);
    // The style stops the user's keys, not the program: this call still sets the text.
    SetWindowText(e, "fixed");
    TestKitType("x");
    Keys(VK_BACK);
    Keys(VK_DELETE);
    EXPECT_EQ(Text(e), "fixed");
}

TEST_F(EditTest, CaseStylesConvertWhatIsTyped)
{
    HWND upper = MakeEdit(ES_AUTOHSCROLL | ES_UPPERCASE);
    TestKitType("abc.wld");
    TestKitRunUntilIdle();
    EXPECT_EQ(Text(upper), "ABC.WLD");
    // Creating the second edit moves the focus to it, so the next typing no longer reaches the
    // first.
    HWND lower = MakeEdit(ES_AUTOHSCROLL | ES_LOWERCASE);
    TestKitType("ABC");
    TestKitRunUntilIdle();
    EXPECT_EQ(Text(lower), "abc");
}

}  // namespace
