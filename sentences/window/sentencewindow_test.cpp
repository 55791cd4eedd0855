/*
 * Tests the sentence window through real windows: its first state, the conversion of typed signs,
 * the pixels it paints, its end after the class clean-up, and focus and caret. The fixtures derive
 * from SentenceWindowTest, whose helpers open windows, set texts and send keys. The picture tests
 * read the screen back with TestKitPixel and take most positions from SentenceClass, so they
 * follow the fonts in use. Those metrics come with the first window, so a test has to open one
 * before it reads them.
 */
#include "sentences/window/sentencewindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "sentences/registries.h"
#include "sentences/window/sentencelines.h"
#include "logic/alphabetsigns.h"
#include "sentences/window/sentencepaint.h"
#include "sentences/window/sentencewindowtesting.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "world/window/worlddraw.h"

namespace {

class SentenceWindowBasics : public SentenceWindowTest {};

// Checks what SentenceOnCreate leaves behind, in the view, in the extra bytes and in the global
// list and count.
TEST_F(SentenceWindowBasics, ANewWindowShowsOneEmptySentenceBetweenSeparators)
{
    AddWorld("NEW0.WLD");
    HWND w = NewSentenceWindow();
    ASSERT_NE(w, 0);
    const SentenceView* view = View(w);
    EXPECT_EQ(view->lineCount, 3);
    EXPECT_EQ(view->lines[0].kind, SeparatorLine);
    EXPECT_EQ(view->lines[1].kind, FirstLine);
    EXPECT_EQ(view->lines[2].kind, SeparatorLine);
    // Pins the room in a new line table: 7 entries, of which 3 are in use.
    EXPECT_EQ(view->lineCapacity, 7);
    EXPECT_EQ(Count(w), 1);
    EXPECT_EQ(SentenceWindows, w);
    EXPECT_EQ(GetWindowWord(w, DOC_UNTITLED), 1);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);
    EXPECT_EQ(DocWindowCount, 1);
    EXPECT_EQ(GetFocus(), w);
    EXPECT_LINES(w);
}

// The typed variants become the stored signs: > turns into $, ^ into &, + into | and : into %.
TEST_F(SentenceWindowBasics, TypingConvertsTheInputVariants)
{
    HWND w = NewSentenceWindow();
    Type("@x (Cube(x) > Large(x)) ^ a + b : c");
    EXPECT_EQ(Text(w, 0), "@x (Cube(x) $ Large(x)) & a | b % c");
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
    // Each variant is replaced by exactly one character, so the offset equals the 35 characters
    // typed.
    EXPECT_EQ(View(w)->caretOffset, 35u);
    EXPECT_LINES(w);
}

}  // namespace

namespace {

// The rightmost pixel that is not the window's ground in columns [from, to) of a row.
int RightmostInk(HWND w, int from, int to, int top, int bottom,
                 COLORREF ground = GetSysColor(COLOR_WINDOW))
{
    // Stays -1 when the area holds only the ground colour or is empty; the check for a blank tens
    // place relies on this.
    int right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = from; x < to; ++x)
            if (TestKitPixel(w, x, y) != ground)
                right = std::max(right, x);
    return right;
}

// Looks for an exact match, so a pixel of a similar shade does not count.
bool HasColour(HWND w, COLORREF colour, int from, int to, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        for (int x = from; x < to; ++x)
            if (TestKitPixel(w, x, y) == colour)
                return true;
    return false;
}

class SentenceWindowPicture : public SentenceWindowTest {
protected:
    int RowTop(HWND w, int line) { return (line - View(w)->topLine) * SentenceClass->lineHeight; }
    int RowBottom(HWND w, int line) { return RowTop(w, line) + SentenceClass->lineHeight; }
};

TEST_F(SentenceWindowPicture, TheFullStopsOfNineAndTenLineUp)
{
    HWND w = NewSentenceWindow("NEW0.SEN", 600, 600);
    // Ten empty sentences give one number of one digit and one of two; the window is 600 high to
    // show both rows.
    SetTexts(w, {"", "", "", "", "", "", "", "", "", ""});
    // Sentence indexes start at 0, so index 8 carries the number 9.
    const int nine = FirstLineOfSentence(View(w), 8);
    const int ten = FirstLineOfSentence(View(w), 9);
    // The numbers stand between the marks and the text, so ink in these columns belongs to a
    // number.
    const int from = SentenceClass->markRight;
    const int to = SentenceClass->textLeft;
    const int stopNine = RightmostInk(w, from, to, RowTop(w, nine), RowBottom(w, nine));
    const int stopTen = RightmostInk(w, from, to, RowTop(w, ten), RowBottom(w, ten));
    EXPECT_GT(stopNine, from);
    EXPECT_EQ(stopNine, stopTen);
    // The full stop is the rightmost ink of a number and has to end before numberRight.
    EXPECT_LT(stopTen, SentenceClass->numberRight);
    // The tens place of 9 is a blank: nothing is drawn left of the units digit's column.
    const int units = SentenceClass->numberRight - SentenceClass->charWidth[uint8_t('.')] -
                      SentenceClass->charWidth[uint8_t('9')];
    // If numberRight is 60, the full stop 4 wide and a digit 8 wide, the units digit starts at 48.
    // Left of that, 9 has no ink and 10 has its first digit.
    EXPECT_EQ(RightmostInk(w, from, units, RowTop(w, nine), RowBottom(w, nine)), -1);
    EXPECT_GT(RightmostInk(w, from, units, RowTop(w, ten), RowBottom(w, ten)), from);
}

TEST_F(SentenceWindowPicture, NoCharacterIsDrawnUnderTheScrollBarAfterARewrap)
{
    // A blank that fits, then a character that reaches half under the scroll bar: the line
    // breaks at the blank, before the edge, in a wide and in a narrow window.
    struct Case {
        char crossing;
        int width;  // about the client width
    } cases[] = {{'W', 1280}, {')', 200}};
    HWND w = NewSentenceWindow();  // the class's metrics come with its first window
    const int* widths = SentenceClass->charWidth;
    // A child window shows only inside its frame: the frame holds the widest case whole.
    MoveWindow(FrameWnd, 0, 0, 1400, 500, TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crossing);
        // At least 1, so that a narrow character still begins before the edge.
        const int half = std::max(1, widths[uint8_t(c.crossing)] / 2);
        const int room = c.width - SentenceClass->scrollBarWidth - SentenceClass->textLeft;
        // Fills the line so that only half of the crossing character fits. With a width of 200, a
        // scroll bar of 17, textLeft 60, e 8 wide, a blank of 4 and ) 5 wide, room is 123 and half
        // is 2, so n is 117 / 8 = 14. The character then starts at 176 and textRight is 178.
        const int n = (room - half - widths[uint8_t(' ')]) / widths[uint8_t('e')];
        const std::string text = std::string(size_t(n), 'e') + " " + c.crossing + " eee";
        const int crossingX =
            SentenceClass->textLeft + n * widths[uint8_t('e')] + widths[uint8_t(' ')];
        const int textRight = crossingX + half;
        // Reverses the sum in SentenceOnSize, where textRight is the client width less the scroll
        // bar plus 1: 178 needs a client width of 194.
        TestKitSizeForClient(w, 0, 0, textRight + SentenceClass->scrollBarWidth - 1, 300);
        TestKitRunUntilIdle();
        ASSERT_EQ(View(w)->textRight, textRight);
        SetTexts(w, {text});
        // SentenceOnSize leaves the lines alone while minimized and rewraps them on the restore,
        // so the lines checked below come from a rewrap.
        ShowWindow(w, SW_MINIMIZE);
        TestKitRunUntilIdle();
        ShowWindow(w, SW_RESTORE);
        TestKitRunUntilIdle();
        const SentenceView* view = View(w);
        // Checked again, because the numbers above hold only if the restore brings back the same
        // width.
        ASSERT_EQ(view->textRight, textRight);
        // Shows that the text did wrap; without a second line the checks below would prove little.
        ASSERT_EQ(view->lines[2].kind, ContinuationLine);
        EXPECT_EQ(view->lines[1].length, n + 1);  // the blank ends the first line
        // Leaves out the separators at both ends of the table.
        for (int line = 1; line < view->lineCount - 1; ++line) {
            SCOPED_TRACE(line);
            const DisplayLine l = view->lines[line];
            // start and length count characters within the sentence, so their sum gives the x
            // where the line's text ends.
            EXPECT_LE(XOfOffset(view, line, l.start + l.length), textRight);
            // The scroll bar shows from textRight - 1 on: the window's own pixels end there.
            // No line holds the crossing character where the first line ends.
            EXPECT_LT(RightmostInk(w, SentenceClass->textLeft, textRight - 1, RowTop(w, line),
                                   RowBottom(w, line)),
                      crossingX);
        }
        EXPECT_LINES(w);
    }
}

TEST_F(SentenceWindowPicture, TrueIsGreenAndFalseIsRed)
{
    AddWorld();
    HWND w = NewSentenceWindow();
    // The three sentences give three kinds of mark: true, false and, for the free variable x in
    // the last, neither.
    SetTexts(w, {"Cube(a)", "Tet(a)", "Cube(x)"});
    Command(w, CMD_VERIFY_ALL);
    // Without the program's palette, and with it (the world window's face colours).
    for (const bool palette : {false, true}) {
        SCOPED_TRACE(palette ? "palette" : "no palette");
        if (palette) {
            ASSERT_TRUE(CreateFaceColours());
            ASSERT_NE(WorldPalette(), HPALETTE(0));
            // The window first takes up the palette itself, then hears of a change made by another
            // window, here the frame. The marks must keep their colours through both.
            SendMessage(w, WM_QUERYNEWPALETTE, 0, 0);
            SendMessage(w, WM_PALETTECHANGED, WPARAM(FrameWnd), 0);
            InvalidateRect(w, nullptr, TRUE);
            UpdateWindow(w);
        }
        const int right = SentenceClass->markRight;
        const int t = FirstLineOfSentence(View(w), 0);
        const int f = FirstLineOfSentence(View(w), 1);
        const int star = FirstLineOfSentence(View(w), 2);
        EXPECT_TRUE(HasColour(w, RGB(63, 191, 95), 0, right, RowTop(w, t), RowBottom(w, t)));
        // Red must be absent as well as green present, or a mark drawn in both colours would pass.
        EXPECT_FALSE(HasColour(w, RGB(223, 63, 95), 0, right, RowTop(w, t), RowBottom(w, t)));
        EXPECT_TRUE(HasColour(w, RGB(223, 63, 95), 0, right, RowTop(w, f), RowBottom(w, f)));
        // The third mark has to leave some ink, but none of it in the green of a true sentence.
        EXPECT_GT(RightmostInk(w, 0, right, RowTop(w, star), RowBottom(w, star)), 0);
        EXPECT_FALSE(
            HasColour(w, RGB(63, 191, 95), 0, right, RowTop(w, star), RowBottom(w, star)));
    }
    // The face colours are shared by the whole program; they are deleted so that a later test
    // starts without the palette.
    DeleteFaceColours();
}

// Compares the class's width for ~ with the width of its glyph in the symbol font, then checks
// that the caret moves by that width and that the ink stays inside the cell.
TEST_F(SentenceWindowPicture, ALogicGlyphIsDrawnInItsCellAndTheCaretStepsOverIt)
{
    HWND w = NewSentenceWindow();
    Type("~a");
    const int left = SentenceClass->textLeft;
    const int notWidth = SentenceClass->charWidth[uint8_t('~')];
    HDC hdc = GetDC(w);
    SelectObject(hdc, SymbolFont);
    int glyph = 0;
    GetCharWidth(hdc, 0xD8, 0xD8, &glyph);
    SelectObject(hdc, TextFont);
    int tilde = 0;
    GetCharWidth(hdc, '~', '~', &tilde);
    ReleaseDC(w, hdc);
    // The cell must be as wide as the symbol glyph that is drawn, or the caret would drift from
    // the text after each sign.
    EXPECT_EQ(notWidth, glyph);
    Key(VK_HOME);
    EXPECT_EQ(View(w)->caretX, left);
    Key(VK_RIGHT);
    EXPECT_EQ(View(w)->caretX, left + glyph);
    EXPECT_EQ(View(w)->caretOffset, 1u);
    // The glyph's ink lies in its cell and inside the row: no top cut off, nothing above.
    const COLORREF ground = GetSysColor(COLOR_WINDOW);
    // The limits start inside out, so the first ink pixel sets all four; bottom stays -1 if none
    // is found.
    int top = 1 << 20;
    int bottom = -1;
    int inkLeft = 1 << 20;
    int inkRight = -1;
    // From below the rule above the row to above the rule below it.
    const int above = RowTop(w, 0) + SentenceClass->lineHeight / 2 + 1;
    // With lines of 16 and nothing scrolled, row 1 covers y 16 to 31 and the search covers 9 to
    // 39. The margin of about half a row on each side shows ink that spills over, yet misses the
    // separator rules.
    const int below = RowBottom(w, 1) + SentenceClass->lineHeight / 2;
    for (int y = above; y < below; ++y)
        for (int x = left; x < left + glyph; ++x)
            if (TestKitPixel(w, x, y) != ground) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    ASSERT_GE(bottom, 0) << "no glyph drawn";
    EXPECT_GE(top, RowTop(w, 1));
    EXPECT_LT(bottom, RowBottom(w, 1));
    EXPECT_GT(inkRight, inkLeft);
    ExpectScreenIsFreshPaint(w);
}

// Draws the same text twice in one place, first with DrawLineText and then character by character
// as a reference, and compares the pixels.
TEST_F(SentenceWindowPicture, ALineDrawnInTwoRunsLooksAsOneCallPerCharacterDrawsIt)
{
    HWND w = NewSentenceWindow("NEW0.SEN", 600, 200);
    // Mixes letters, logic signs and code 31, which both ways of drawing have to show as a
    // question mark.
    const char text[] = "@x (Cube(x) $ ~Tet(x)) & a # b | \x1f ?y % c";
    // Leaves out the terminating zero that sizeof counts.
    const int length = int(sizeof text - 1);
    const SentenceClassData* c = SentenceClass;
    const int y = 2 * c->lineHeight;
    const int right = View(w)->textRight;
    // Covers one row above and one below the text as well, so ink outside the row is compared too.
    // With lines of 16, y is 32 and the copy runs from 16 to 63.
    auto snapshot = [&] {
        std::vector<COLORREF> pixels;
        for (int py = y - c->lineHeight; py < y + 2 * c->lineHeight; ++py)
            for (int px = 0; px < right; ++px)
                pixels.push_back(TestKitPixel(w, px, py));
        return pixels;
    };
    HDC hdc = GetDC(w);
    // Without a transparent background each character would paint over ink that its neighbour
    // leaves in its cell, and the two drawings could differ for that reason alone.
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    const RECT area{0, y - c->lineHeight, right, y + 2 * c->lineHeight};
    const HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
    FillRect(hdc, &area, white);
    DrawLineText(hdc, text, 0, length, c->textLeft, y, c->charWidth, TextFont, SymbolFont,
                 c->symbolShift);
    const std::vector<COLORREF> runs = snapshot();
    // Wipes the first drawing; otherwise its ink would still be there and could hide a character
    // missing from the second.
    FillRect(hdc, &area, white);
    int x = c->textLeft;
    for (int k = 0; k < length; ++k) {
        const char ch = text[k];
        // A glyph code of 0 means the character is no logic sign and is drawn in the text font.
        if (const uint8_t glyph = SymbolGlyphOf(ch)) {
            SelectObject(hdc, SymbolFont);
            const char g = char(glyph);
            TextOut(hdc, x, y + c->symbolShift, &g, 1);
        } else {
            SelectObject(hdc, TextFont);
            const char shown = ch == kUnknownChar ? '?' : ch;
            TextOut(hdc, x, y, &shown, 1);
        }
        // Steps by the class's width table, the one passed to DrawLineText, so both drawings put
        // each character at the same x.
        x += c->charWidth[uint8_t(ch)];
    }
    const std::vector<COLORREF> each = snapshot();
    ReleaseDC(w, hdc);
    EXPECT_TRUE(runs == each);
    // Two blank pictures would be equal as well, so at least one pixel must differ from white.
    EXPECT_NE(std::count(runs.begin(), runs.end(), RGB(255, 255, 255)), long(runs.size()));
}

// Rebuilds the expected width of each of the 256 codes from the two fonts and compares it with the
// class's table.
TEST_F(SentenceWindowPicture, TheWidthTableHoldsTheTextFontTheSymbolGlyphsAndCode31)
{
    HWND w = NewSentenceWindow();
    HDC hdc = GetDC(w);
    int text[256];
    int symbol[256];
    SelectObject(hdc, TextFont);
    GetCharWidth(hdc, 0, 255, text);
    SelectObject(hdc, SymbolFont);
    GetCharWidth(hdc, 0, 255, symbol);
    ReleaseDC(w, hdc);
    // The typed variants share the glyph of the sign they become: ^ has that of &, and > that of
    // $.
    const struct {
        char c;
        int glyph;
    } logic[] = {{'&', 0xD9}, {'^', 0xD9}, {'|', 0xDA}, {'+', 0xDA}, {'~', 0xD8}, {'$', 0xAE},
                 {'>', 0xAE}, {'%', 0xAB}, {':', 0xAB}, {'#', 0xB9}, {'@', 0x22}, {'?', 0x24}};
    const int* widths = SentenceClass->charWidth;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // Code 31 is shown as a question mark of the text font and takes its width from there,
        // whereas ? itself is a logic sign and takes the width of its symbol glyph.
        int expected = code == 31 ? text[uint8_t('?')] : text[code];
        for (const auto& l : logic)
            if (uint8_t(l.c) == code)
                expected = symbol[l.glyph];
        EXPECT_EQ(widths[code], expected);
    }
}

TEST_F(SentenceWindowPicture, TheStatusStripNamesTheWorldOrNone)
{
    HWND w = NewSentenceWindow();
    const SentenceView* view = View(w);
    // The strip lies below textBottom, which SentenceOnSize sets 9 pixels more than the status
    // height above the bottom edge.
    const int top = view->textBottom + 1;
    const int bottom = view->clientHeight;
    // "<Currently No World>" is wider than "NEW0.WLD": ink far right of the title start.
    const int x = SentenceClass->statusTextX;
    // The strip's ground is this grey and not the window colour, so RightmostInk needs it to tell
    // ink from ground.
    const COLORREF grey = RGB(192, 192, 192);
    const int noWorld = RightmostInk(w, x, view->textRight, top + 2, bottom - 1, grey);
    // The world arrives while the window is already open, so the strip has to be repainted with
    // the new name.
    AddWorld("NEW0.WLD");
    const int world = RightmostInk(w, x, view->textRight, top + 2, bottom - 1, grey);
    EXPECT_GT(noWorld, world);
    EXPECT_GT(world, x);
    // A black rule runs at textBottom and the grey begins within two pixels of it; the search
    // above starts below both.
    EXPECT_EQ(TestKitPixel(w, 1, view->textBottom), RGB(0, 0, 0));
    EXPECT_EQ(TestKitPixel(w, 1, view->textBottom + 2), RGB(192, 192, 192));
}

TEST_F(SentenceWindowPicture, MarksAndSeparatorsRepaintAsTheyWere)
{
    AddWorld();
    HWND w = NewSentenceWindow();
    SetTexts(w, {"Cube(a) & ~Tet(b)", "@x ?y LeftOf(x, y) $ a # b", "Cube(x)"});
    Command(w, CMD_VERIFY_ALL);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceWindowBasics, AWindowDestroyedAfterTheClassCleanUpOnlyFreesItsMemory)
{
    // The frame runs the class clean-up in its WM_DESTROY, before its children go.
    HWND w = NewSentenceWindow();
    Type("Cube(a)");
    ASSERT_EQ(DocWindowCount, 1);
    // Leaves SentenceClass null while the window still exists, as happens when the frame goes
    // before its children.
    SentenceClassCleanup();
    ASSERT_EQ(SentenceClass, nullptr);
    // Both messages must turn off to DefMDIChildProc at the top of the window procedure; painting
    // or layout would read through the null pointer.
    SendMessage(w, WM_PAINT, 0, 0);  // nothing drawn, nothing read from the class data
    SendMessage(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    // WM_DESTROY is let through even now: SentenceOnDestroy lowers the count and destroys the
    // block.
    DestroyWindow(w);
    TestKitRunUntilIdle();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(DocWindowCount, 0);
    // No list is left open, so the window's own list went with its block.
    EXPECT_EQ(DynArrayCount(openSentenceLists), 0);
    // The next test finds the class data again.
    RegisterSentenceClass(INSTANCE_THIS);
    ASSERT_NE(SentenceClass, nullptr);
}

class SentenceWindowFocus : public SentenceWindowTest {};

TEST_F(SentenceWindowFocus, ActivationInsideCreationFindsEverythingStored)
{
    // The world and the inspector have to exist before the window, or the activation would find
    // nothing to link to or to notify.
    AddWorld("NEW0.WLD");
    AddInspector();
    HWND w = NewSentenceWindow();
    // The activation ran inside WM_CREATE: it listed the window, linked the list to the
    // world and asked the inspector for its sentence page.
    EXPECT_EQ(SentenceWindows, w);
    EXPECT_EQ(SentenceListLinkedWorld(SentenceWindowList(w)), WorldOf(WorldWindows));
    EXPECT_FALSE(SentToInspector(WM_COMMAND, CMD_SHOW_SENTENCE_PAGE).empty());
    EXPECT_EQ(GetFocus(), w);
    POINT caret{};
    EXPECT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, SentenceClass->textLeft);
    EXPECT_EQ(caret.y, SentenceClass->lineHeight);
}

// Follows the rule in SentenceOnKillFocus: the caret goes only when the window gaining the focus
// is of the sentence class.
TEST_F(SentenceWindowFocus, TheCaretStaysForAToolWindowAndGoesForAnotherSentenceWindow)
{
    HWND first = NewSentenceWindow("NEW0.SEN");
    // Moves the caret away from textLeft, so that the last position check can tell the two
    // windows' carets apart.
    Type("ab");
    POINT before{};
    ASSERT_TRUE(GetCaretPos(&before));
    AddInspector();
    SetFocus(inspector);
    TestKitRunUntilIdle();
    POINT during{};
    EXPECT_TRUE(GetCaretPos(&during));
    EXPECT_EQ(during.x, before.x);
    // Opening a second window moves the focus inside its creation: the first window gives up its
    // caret and the second creates its own.
    HWND second = NewSentenceWindow("NEW1.SEN", 400, 200, 30, 30);
    ASSERT_NE(second, first);
    EXPECT_EQ(GetFocus(), second);
    POINT now{};
    ASSERT_TRUE(GetCaretPos(&now));
    EXPECT_EQ(now.x, SentenceClass->textLeft);  // the second window's own caret
    EXPECT_EQ(SentenceWindows, second);
}

}  // namespace
