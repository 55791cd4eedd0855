// The keyboard window with the real sentence window: every button, pressed with the mouse,
// types into the most recently active sentence window at the caret, with the spacing and
// caret jumps of the key expansion, in a few caret contexts; keys typed into the keyboard
// go on to it; and the inspector follows its current sentence across sentences and windows.
#include "companions/gamekind.h"
#include "companions/inspector.h"
#include "companions/inspectorkind.h"
#include "companions/keyboard.h"
#include "companions/keyboardlayout.h"
#include "companions/keyboardkind.h"
#include "companions/tooltesting.h"
#include "foundation/utf8.h"
#include "logic/alphabetsigns.h"
#include "logic/formulatext.h"
#include "resources/ids.h"
#include "sentences/window/sentenceedit.h"
#include "sentences/window/sentencekind.h"
#include "sentences/window/sentencepaint.h"
#include "sentences/window/sentenceview.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/keyboardbuttons.h"
#include "world/window/worldkind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tooltest;

class KeyboardTypingTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        ASSERT_TRUE(Start({SentenceWindowKind, WorldWindowKind, GameWindowKind, KeyboardWindowKind,
                           InspectorWindowKind}));
        ASSERT_TRUE(WindowListHasMembers(SentenceWindows));
        shelltest::Modals.clear();
    }

    // A new sentence window holding the context typed in, the caret `back` characters
    // before its end.
    HWND WindowWith(const std::string& context, int back)
    {
        Command(CMD_NEW_SENTENCE);
        const HWND w = SentenceWindows;
        TestKitType(context.c_str());
        for (int k = 0; k < back; ++k)
            TestKitKeyClick(VK_LEFT);
        Pump();
        return w;
    }
    void Discard(HWND w)
    {
        SetModified(w, false);
        SendMessage(MdiClientWnd, WM_MDIDESTROY, w, 0);
        Pump();
    }
    std::string Text(HWND w, int index = 0)
    {
        const Sentence* s = SentenceListGet(SentenceWindowList(w), index);
        return s && SentenceText(s) ? SentenceText(s) : "";
    }
    unsigned Caret(HWND w)
    {
        SentenceViewLock lock(w);
        return lock.get() ? lock.get()->caretOffset : ~0u;
    }
    int Current(HWND w)
    {
        SentenceViewLock lock(w);
        return lock.get() ? lock.get()->currentSentence : -1;
    }
};

struct PressCase {
    int button;
    const char* empty;      // the text after the press into an empty sentence ...
    unsigned emptyCaret;    // ... and the caret there
    const char* afterName;  // after "Tet(a", caret at the end
    unsigned afterNameCaret;
    const char* inBrackets;  // after "Tet()", caret between the brackets
    unsigned inBracketsCaret;
};

// What each of the 39 buttons types. Connectives take a blank before them after a name and
// keep their own trailing blank; predicates open their brackets and put the caret inside;
// a name or variable before ")" jumps over it; delete takes the character before the caret.
const PressCase PRESSES[] = {
    {5501, "& ", 2, "Tet(a & ", 8, "Tet(& )", 6},
    {5502, "| ", 2, "Tet(a | ", 8, "Tet(| )", 6},
    {5503, "~", 1, "Tet(a ~", 7, "Tet(~)", 5},
    {5504, "@", 1, "Tet(a@", 6, "Tet(@)", 5},
    {5505, "?", 1, "Tet(a?", 6, "Tet(?)", 5},
    {5507, "", 0, "Tet(", 4, "Tet)", 3},
    {5508, "$ ", 2, "Tet(a $ ", 8, "Tet($ )", 6},
    {5509, "% ", 2, "Tet(a % ", 8, "Tet(% )", 6},
    {5510, "(", 1, "Tet(a(", 6, "Tet(()", 5},
    {5511, ",", 1, "Tet(a,", 6, "Tet(,)", 5},
    {5512, ")", 1, "Tet(a)", 6, "Tet())", 5},
    {5513, "= ", 2, "Tet(a = ", 8, "Tet(= )", 6},
    {5514, "# ", 2, "Tet(a # ", 8, "Tet(# )", 6},
    {5515, "a ", 2, "Tet(aa ", 7, "Tet(a)", 6},
    {5516, "b ", 2, "Tet(ab ", 7, "Tet(b)", 6},
    {5517, "c ", 2, "Tet(ac ", 7, "Tet(c)", 6},
    {5518, "d ", 2, "Tet(ad ", 7, "Tet(d)", 6},
    {5519, "e ", 2, "Tet(ae ", 7, "Tet(e)", 6},
    {5520, "f ", 2, "Tet(af ", 7, "Tet(f)", 6},
    {5521, "u ", 2, "Tet(au ", 7, "Tet(u)", 6},
    {5522, "v ", 2, "Tet(av ", 7, "Tet(v)", 6},
    {5523, "w ", 2, "Tet(aw ", 7, "Tet(w)", 6},
    {5524, "x ", 2, "Tet(ax ", 7, "Tet(x)", 6},
    {5525, "y ", 2, "Tet(ay ", 7, "Tet(y)", 6},
    {5526, "z ", 2, "Tet(az ", 7, "Tet(z)", 6},
    {5527, "Tet()", 4, "Tet(a Tet()", 10, "Tet(Tet())", 8},
    {5528, "Cube()", 5, "Tet(a Cube()", 11, "Tet(Cube())", 9},
    {5529, "Dodec()", 6, "Tet(a Dodec()", 12, "Tet(Dodec())", 10},
    {5530, "Small()", 6, "Tet(a Small()", 12, "Tet(Small())", 10},
    {5531, "Medium()", 7, "Tet(a Medium()", 13, "Tet(Medium())", 11},
    {5532, "Large()", 6, "Tet(a Large()", 12, "Tet(Large())", 10},
    {5533, "Smaller(, )", 8, "Tet(a Smaller(, )", 14, "Tet(Smaller(, ))", 12},
    {5534, "Larger(, )", 7, "Tet(a Larger(, )", 13, "Tet(Larger(, ))", 11},
    {5536, "BackOf(, )", 7, "Tet(a BackOf(, )", 13, "Tet(BackOf(, ))", 11},
    {5537, "LeftOf(, )", 7, "Tet(a LeftOf(, )", 13, "Tet(LeftOf(, ))", 11},
    {5538, "Between(, , )", 8, "Tet(a Between(, , )", 14, "Tet(Between(, , ))", 12},
    {5539, "RightOf(, )", 8, "Tet(a RightOf(, )", 14, "Tet(RightOf(, ))", 12},
    {5540, "FrontOf(, )", 8, "Tet(a FrontOf(, )", 14, "Tet(FrontOf(, ))", 12},
};

TEST_F(KeyboardTypingTest, EveryButtonTypesItsTextAtTheCaret)
{
    static_assert(std::size(PRESSES) == KEYBOARD_BUTTON_COUNT - 1, "all but the return key");
    for (const PressCase& c : PRESSES) {
        SCOPED_TRACE(c.button);
        struct Context {
            const char* typed;
            int back;
            const char* text;
            unsigned caret;
        };
        const Context contexts[] = {{"", 0, c.empty, c.emptyCaret},
                                    {"Tet(a", 0, c.afterName, c.afterNameCaret},
                                    {"Tet()", 1, c.inBrackets, c.inBracketsCaret}};
        for (const Context& x : contexts) {
            SCOPED_TRACE(std::string("after \"") + x.typed + "\"");
            const HWND w = WindowWith(x.typed, x.back);
            ClickKey(c.button);
            EXPECT_EQ(Text(w), x.text);
            EXPECT_EQ(Caret(w), x.caret);
            EXPECT_EQ(GetFocus(), KeyboardWnd);
            Discard(w);
        }
    }
    EXPECT_TRUE(shelltest::Modals.empty());
}

TEST_F(KeyboardTypingTest, ThePredicateTemplateFillsInOrder)
{
    const HWND w = WindowWith("", 0);
    ClickKey(5538);  // Between(, , )
    ClickKey(5515);  // a: the caret jumps over ", "
    EXPECT_EQ(Text(w), "Between(a, , )");
    EXPECT_EQ(Caret(w), 11u);
    ClickKey(5516);
    EXPECT_EQ(Caret(w), 14u);
    ClickKey(5517);  // the last argument: the caret jumps over ")"
    EXPECT_EQ(Text(w), "Between(a, b, c)");
    EXPECT_EQ(Caret(w), 16u);
    ClickKey(5501);
    ClickKey(5503);
    ClickKey(5528);
    ClickKey(5524);
    EXPECT_EQ(Text(w), "Between(a, b, c) & ~Cube(x)");
    EXPECT_EQ(Caret(w), 27u);
}

TEST_F(KeyboardTypingTest, TheReturnKeySplitsTheSentence)
{
    const HWND w = WindowWith("Tet(a)Cube(b)", 7);
    ClickKey(5541);
    ASSERT_EQ(SentenceListCount(SentenceWindowList(w)), 2);
    EXPECT_EQ(Text(w, 0), "Tet(a)");
    EXPECT_EQ(Text(w, 1), "Cube(b)");
    EXPECT_EQ(Current(w), 1);
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_SENTENCE_LABEL), "Sentence 2");
}

TEST_F(KeyboardTypingTest, KeysTypedIntoTheKeyboardGoToTheSentenceWindow)
{
    const HWND w = WindowWith("", 0);
    ClickKey(5527);  // Tet(), the keyboard has the focus
    ASSERT_EQ(GetFocus(), KeyboardWnd);
    TestKitType("b");
    Pump();
    EXPECT_EQ(Text(w), "Tet(b)");
    EXPECT_EQ(Caret(w), 5u);
    TestKitKeyClick(VK_RIGHT);
    TestKitKeyClick(VK_BACK);
    Pump();
    EXPECT_EQ(Text(w), "Tet(b");
    EXPECT_EQ(GetFocus(), KeyboardWnd);
}

TEST_F(KeyboardTypingTest, ThePressGoesToTheMostRecentlyActiveSentenceWindow)
{
    const HWND first = WindowWith("", 0);
    const HWND second = WindowWith("", 0);
    Activate(first);
    Activate(WorldWindows);
    ClickKey(5504);
    EXPECT_EQ(Text(first), "@");
    EXPECT_EQ(Text(second), "");
}

TEST_F(KeyboardTypingTest, TheInspectorFollowsTheCaretAcrossSentencesAndWindows)
{
    const HWND w = WindowWith("Tet(a)", 0);
    for (int k = 0; k < 6; ++k) {
        TestKitKeyClick(VK_RETURN, TESTKIT_SHIFT);  // a new sentence after the current one
        TestKitType("Cube(b)");
    }
    Pump();
    ASSERT_EQ(SentenceListCount(SentenceWindowList(w)), 7);
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_SENTENCE_LABEL), "Sentence 7");
    TestKitKeyClick(VK_UP);
    Pump();
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_SENTENCE_LABEL), "Sentence 6");
    const HWND other = WindowWith("Tet(c)", 0);
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_SENTENCE_LABEL), "Sentence 1");
    Activate(w);
    EXPECT_EQ(ControlText(InspectorWnd, INSPECTOR_SENTENCE_LABEL), "Sentence 6");
    // Its claims come along: set on sentence 6 here, gone on the other window's sentence.
    ClickInspector(INSPECTOR_WFF_YES);
    EXPECT_EQ(SentenceClaims(SentenceListGet(SentenceWindowList(w), 5)) & 3, 1);
    Activate(other);
    EXPECT_EQ(Check(INSPECTOR_WFF_YES), 0u);
    Activate(w);
    EXPECT_EQ(Check(INSPECTOR_WFF_YES), 1u);
}

TEST_F(KeyboardTypingTest, ClaimsGoToTheHeadsCurrentSentenceAfterAnotherWindowCloses)
{
    const HWND w = WindowWith("Tet(a)", 0);
    for (int k = 0; k < 2; ++k) {
        TestKitKeyClick(VK_RETURN, TESTKIT_SHIFT);
        TestKitType("Cube(b)");
    }
    Pump();
    ASSERT_EQ(Current(w), 2);
    const HWND other = WindowWith("Tet(c)", 0);
    // The world window is active when the other sentence window goes, so no sentence
    // window is activated and w becomes the head without showing its sentence again.
    Activate(WorldWindows);
    Discard(other);
    ASSERT_EQ(SentenceWindows, w);
    Key('W', TESTKIT_CTRL | TESTKIT_SHIFT);  // WFF? Yes, from the world window
    const SentenceList* list = SentenceWindowList(w);
    EXPECT_EQ(StatusGet(SentenceClaims(SentenceListGet(list, 2)), StatusWff), TruthYes);
    EXPECT_EQ(SentenceClaims(SentenceListGet(list, 0)), kStatusUnknown);
}

TEST_F(KeyboardTypingTest, VerifyFromTheInspectorMarksTheSentence)
{
    // The world holds one Tet.
    Activate(WorldWindows);
    Key('N', TESTKIT_CTRL);
    const HWND w = WindowWith("?x Tet(x)", 0);
    ClickInspector(INSPECTOR_WFF_YES);
    ClickInspector(INSPECTOR_SENTENCE_YES);
    ClickInspector(INSPECTOR_TRUE_NO);
    ClickInspector(INSPECTOR_VERIFY);
    const Sentence* s = SentenceListGet(SentenceWindowList(w), 0);
    EXPECT_EQ(SentenceMark(s), MarkTrue);
    StatusWord claims = 0, match = 0;
    SentenceListInspectorStatus(SentenceWindowList(w), 0, &claims, &match);
    EXPECT_EQ(StatusGet(match, StatusWff), TruthYes);
    EXPECT_EQ(StatusGet(match, StatusSentence), TruthYes);
    EXPECT_EQ(StatusGet(match, StatusTrue), TruthNo) << "claimed false, the sentence is true";
    EXPECT_TRUE(shelltest::Modals.empty());
}

TEST_F(KeyboardTypingTest, GameStartsAGameWindowOnTheVerifiedSentence)
{
    Activate(WorldWindows);
    Key('N', TESTKIT_CTRL);
    const HWND w = WindowWith("?x Tet(x)", 0);
    ClickInspector(INSPECTOR_WFF_YES);
    ClickInspector(INSPECTOR_SENTENCE_YES);
    ClickInspector(INSPECTOR_TRUE_YES);
    ASSERT_TRUE(Enabled(INSPECTOR_GAME));
    ClickInspector(INSPECTOR_GAME);
    EXPECT_TRUE(shelltest::Modals.empty());
    ASSERT_TRUE(WindowListHasMembers(GameWindows));
    EXPECT_EQ(shelltest::WindowTitle(GameWindows), "GAME in NEW0.WLD");
    EXPECT_EQ(SentenceMark(SentenceListGet(SentenceWindowList(w), 0)), MarkTrue);
    EXPECT_EQ(DocWindowCount, 4);
    // Ctrl+B from the keyboard goes to that game window and breaks nothing.
    ClickKey(5504);
    Key('B', TESTKIT_CTRL);
    EXPECT_TRUE(IsWindow(GameWindows));
    EXPECT_EQ(Text(w), "?x Tet(x)@");
}

}  // namespace

namespace {

// The text a sentence draws for `text` against one glyph drawn in the Symbol font, in a
// memory picture: equal when the sentence shows the glyph.
std::vector<COLORREF> Drawn(HWND w, const char* text, int glyph)
{
    const SentenceClassData* c = SentenceClass;
    const int width = 3 * c->lineHeight, height = 2 * c->lineHeight;
    HDC screen = GetDC(w);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(memory, picture);
    const RECT all{0, 0, width, height};
    FillRect(memory, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    const int y = c->lineHeight / 2;
    if (glyph == 0) {
        DrawLineText(memory, text, 0, int(std::strlen(text)), 2, y, c->charWidth, TextFont,
                     SymbolFont, c->symbolShift);
    } else {
        SelectObject(memory, SymbolFont);
        const char shown = char(glyph);
        TextOut(memory, 2, y + c->symbolShift, &shown, 1);
    }
    std::vector<COLORREF> pixels;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            pixels.push_back(GetPixel(memory, px, py));
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(w, screen);
    return pixels;
}

}  // namespace

// Every row of the alphabet: the button keyed by its code in the id table types what its
// key inserts; a sign drawn in the Symbol font shows its glyph on the button and in the
// sentence, is measured as it (its typed variant too, which becomes the sign), and its
// Unicode sign pastes as its spelling. The signs without a button and the buttons that are
// no sign are named here, so a row added to either table cannot go unseen.
TEST_F(KeyboardTypingTest, EveryAlphabetRowHasItsButtonGlyphAndPastedSign)
{
    const std::set<int> numberWithoutButton = {CodeExistsUnique, CodeAdjoins};
    const std::set<int> typedOnly = {CodeTrue, CodeFalse};  // no number at all
    const std::map<unsigned, std::pair<KeyboardTypes, int>> noSign = {
        {5507, {KeyboardTypes::Delete, 0}},
        {5510, {KeyboardTypes::Char, '('}},
        {5511, {KeyboardTypes::Char, ','}},
        {5512, {KeyboardTypes::Char, ')'}},
        {5541, {KeyboardTypes::Return, 0}}};
    const HWND probe = WindowWith("", 0);
    int symbolWidths[256] = {};
    {
        HDC hdc = GetDC(probe);
        SelectObject(hdc, SymbolFont);
        GetCharWidth(hdc, 0, 255, symbolWidths);
        ReleaseDC(probe, hdc);
    }
    std::set<unsigned> signNumbers;
    for (const AlphabetSign& row : kAlphabetSigns) {
        SCOPED_TRACE(row.spelling);
        const KeyboardButton* button = KeyboardButtonForSign(row.code);
        if (typedOnly.count(row.code)) {
            EXPECT_EQ(button, nullptr);
        } else {
            ASSERT_NE(button, nullptr);
            signNumbers.insert(button->number);
            const HWND w = WindowWith("", 0);
            if (numberWithoutButton.count(row.code)) {
                EXPECT_EQ(KeyboardKeyFind(int(button->number)), nullptr);
                EXPECT_EQ(GetDlgItem(KeyboardWnd, int(button->number)), HWND(0));
                SendMessage(w, button->number, 0, 0);
            } else {
                ClickKey(int(button->number));
            }
            KeyExpansion* expansion = KeyExpansionCreate();
            int offset = 0;
            const std::string expected = ExpandKey(expansion, row.code, "\0\0", &offset);
            KeyExpansionFree(expansion);
            EXPECT_EQ(Text(w), expected);
            EXPECT_NE(expected.find(row.spelling), std::string::npos);
            Discard(w);
            if (const KeyboardKey* key = KeyboardKeyFind(int(button->number))) {
                const std::string face =
                    row.glyph ? std::string(1, char(row.glyph)) : std::string(row.spelling);
                EXPECT_EQ(key->text, face);
            }
        }
        const uint8_t c = uint8_t(row.spelling[0]);
        if (row.glyph == 0) {
            EXPECT_EQ(row.sign, 0u);
            EXPECT_EQ(row.variant, 0);
            if (row.spelling[1] == '\0') {
                EXPECT_EQ(SymbolGlyphOf(char(c)), 0);
            }
            continue;
        }
        EXPECT_EQ(SymbolGlyphOf(char(c)), row.glyph);
        EXPECT_EQ(SentenceClass->charWidth[c], symbolWidths[row.glyph]);
        const std::vector<COLORREF> shown = Drawn(probe, row.spelling, 0);
        EXPECT_EQ(shown, Drawn(probe, row.spelling, row.glyph));
        EXPECT_NE(std::count(shown.begin(), shown.end(), RGB(255, 255, 255)), long(shown.size()));
        EXPECT_EQ(SentencePasteText(Utf8Encode(row.sign).c_str()), row.spelling);
        if (row.variant != 0) {
            EXPECT_EQ(SentenceClass->charWidth[uint8_t(row.variant)], symbolWidths[row.glyph]);
            const HWND typed = WindowWith(std::string(1, row.variant), 0);
            EXPECT_EQ(Text(typed), row.spelling);
            Discard(typed);
        }
    }
    Discard(probe);
    for (const KeyboardButton& button : kKeyboardButtons) {
        SCOPED_TRACE(button.number);
        if (signNumbers.count(button.number))
            continue;
        const auto found = noSign.find(button.number);
        ASSERT_NE(found, noSign.end()) << "a number that types no sign must be listed";
        EXPECT_EQ(button.types, found->second.first);
        EXPECT_EQ(button.what, found->second.second);
    }
    EXPECT_EQ(signNumbers.size() + noSign.size(), std::size(kKeyboardButtons));
    EXPECT_EQ(std::size(kKeyboardButtons),
              size_t(KEYBOARD_LAST_BUTTON - KEYBOARD_FIRST_BUTTON + 1));
    EXPECT_TRUE(shelltest::Modals.empty());
}
