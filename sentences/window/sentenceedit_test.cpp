#include "sentences/window/sentenceedit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/edithistory.h"
#include "resources/ids.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentenceselect.h"
#include "sentences/window/sentencewindowtesting.h"
#include "shell/app.h"
#include "shell/docwindows.h"

namespace {

constexpr const char* kTooLong = "A single sentence cannot exceed 1024 characters in length.";

// The base fixture records the message boxes in boxes, captions and boxFlags, which share an index
// and grow until a test clears them.
class SentenceTyping : public SentenceWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before a window is asked of it.
        SentenceWindowTest::SetUp();
        w = NewSentenceWindow();
    }
    SentenceView* V() { return View(w); }
    // The caret at the offset of the current sentence, by Home and Right keys.
    void CaretTo(int offset)
    {
        Key(VK_UP, TESTKIT_CTRL);  // nothing: Ctrl+Up is not a key of the window
        // Home goes to the start of a display line, not of the sentence, so the caret first climbs
        // to the sentence's first line.
        while (V()->caretLine > FirstLineOfSentence(V(), V()->currentSentence))
            Key(VK_UP);
        Key(VK_HOME);
        // Right crosses line breaks but stays put at the end of the text, so an offset beyond the
        // sentence's length would loop forever.
        while (int(V()->caretOffset) < offset)
            Key(VK_RIGHT);
    }
    void CaretToEnd()
    {
        // End stops at the end of a display line, so the caret first goes down to the sentence's
        // last one.
        while (V()->caretLine < SentenceLastLineOf(V(), V()->caretLine))
            Key(VK_DOWN);
        Key(VK_END);
    }
    HWND w = 0;
};

TEST_F(SentenceTyping, EnterBreaksTheLineAtTheCaret)
{
    Type("abcd");
    CaretTo(2);
    Key(VK_RETURN);
    EXPECT_EQ(Text(w, 0), "ab\ncd");
    EXPECT_EQ(V()->lineCount, 4);
    // The line feed belongs to the line it ends: a, b and the feed make 3, so the next line starts
    // at offset 3 with the c.
    EXPECT_EQ(V()->lines[1].length, 3);
    EXPECT_EQ(V()->lines[2].kind, ContinuationLine);
    EXPECT_EQ(V()->lines[2].start, 3);
    EXPECT_EQ(V()->lines[2].length, 2);
    EXPECT_EQ(V()->caretLine, 2);
    EXPECT_EQ(V()->caretOffset, 3u);
    EXPECT_EQ(V()->caretX, SentenceClass->textLeft);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceTyping, AShortSentenceWithALineFeedTakesTwoLines)
{
    // The text is far narrower than the window, so it is the line feed alone that forces the
    // second line.
    SetTexts(w, {"P\nQ"});
    EXPECT_EQ(V()->lineCount, 4);
    EXPECT_EQ(V()->lines[2].start, 2);
    EXPECT_LINES(w);
}

TEST_F(SentenceTyping, BackspaceAndDeleteAtTheStartsOfLines)
{
    // Both keys are held to the same results: Delete, like Backspace, removes the character before
    // the caret.
    for (UINT key : {UINT(VK_BACK), UINT(VK_DELETE)}) {
        SCOPED_TRACE(key == VK_BACK ? "Backspace" : "Delete");
        SetTexts(w, {"ab\ncd"});
        CaretTo(0);
        Key(key);  // the start of a sentence: nothing
        EXPECT_EQ(Text(w, 0), "ab\ncd");
        EXPECT_LINES(w);
        Key(VK_DOWN);
        Key(VK_HOME);
        ASSERT_EQ(V()->caretLine, 2);
        Key(key);  // after a line break: the line feed goes, the lines join
        EXPECT_EQ(Text(w, 0), "abcd");
        // The caret was at offset 3, behind the line feed, and steps back by the one character
        // removed, onto the joined line.
        EXPECT_EQ(V()->caretOffset, 2u);
        EXPECT_EQ(V()->caretLine, 1);
        EXPECT_LINES(w);
        Key(key);  // within a line: the character before the caret
        EXPECT_EQ(Text(w, 0), "acd");
        EXPECT_EQ(V()->caretX, XOfOffset(V(), 1, 1));
        EXPECT_LINES(w);
        ExpectScreenIsFreshPaint(w);
    }
}

TEST_F(SentenceTyping, BackspaceAtAWrappedLinesStartDeletesTheCharacterBeforeIt)
{
    struct Case {
        const char* name;
        const char* text;
        int width;
    } cases[] = {
        {"broken at a blank", "Cube(a) & Tet(b) & Small(c) & Large(d)", 200},
        {"broken inside a word", "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmm", 160},
    };
    for (const Case& c : cases) {
        for (UINT key : {UINT(VK_BACK), UINT(VK_DELETE)}) {
            SCOPED_TRACE(std::string(c.name) + (key == VK_BACK ? ", Backspace" : ", Delete"));
            TestKitSizeForClient(w, 0, 0, c.width, 300);
            TestKitRunUntilIdle();
            SetTexts(w, {c.text});
            ASSERT_GT(V()->lineCount, 3);
            CaretTo(0);
            Key(VK_DOWN);
            Key(VK_HOME);
            ASSERT_EQ(V()->lines[V()->caretLine].kind, ContinuationLine);
            const int at = int(V()->caretOffset);
            ASSERT_GT(at, 0);
            std::string expected = c.text;
            expected.erase(size_t(at - 1), 1);
            Key(key);
            EXPECT_EQ(Text(w, 0), expected);
            EXPECT_EQ(int(V()->caretOffset), at - 1);
            EXPECT_EQ(V()->caretX, XOfOffset(V(), V()->caretLine, at - 1));
            EXPECT_LINES(w);
            ExpectScreenIsFreshPaint(w);
        }
    }
}

// One split: the caret offset in text before Shift+Enter, and the two sentences expected after it.
// A line feed just before the caret ends up in neither of them.
struct SplitCase {
    const char* name;
    const char* text;
    int offset;
    const char* first;
    const char* second;
};

TEST_F(SentenceTyping, ShiftEnterSplitsTheSentenceAtTheCaret)
{
    const SplitCase cases[] = {
        {"before Tet", "Cube(a) & Tet(b)", 10, "Cube(a) & ", "Tet(b)"},
        {"after a line break", "P\nQ", 2, "P", "Q"},
        {"at the start", "Cube(a)", 0, "", "Cube(a)"},
        {"at the end", "Cube(a)", 7, "Cube(a)", ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the window back to one sentence, so that the count of 2 below comes from this
        // case's split.
        SetTexts(w, {c.text});
        CaretTo(c.offset);
        Key(VK_RETURN, TESTKIT_SHIFT);
        ASSERT_EQ(Count(w), 2);
        EXPECT_EQ(Text(w, 0), c.first);
        EXPECT_EQ(Text(w, 1), c.second);
        // The caret follows the text into the new sentence, also when that one is empty or has
        // taken the whole text.
        EXPECT_EQ(V()->currentSentence, 1);
        EXPECT_EQ(V()->caretOffset, 0u);
        EXPECT_EQ(V()->caretLine, FirstLineOfSentence(V(), 1));
        EXPECT_LINES(w);
        ExpectScreenIsFreshPaint(w);
    }
}

TEST_F(SentenceTyping, ASplitAfterALineBreakLeavesNoEmptyLineBehind)
{
    // The line feed goes with the split: the first part is rewrapped to the one line it
    // now needs, not left with the empty line that followed the break.
    SetTexts(w, {"P\nQ"});
    // Offset 2 is behind the line feed, at the Q.
    CaretTo(2);
    Key(VK_RETURN, TESTKIT_SHIFT);
    ASSERT_EQ(Text(w, 0), "P");
    const int first = FirstLineOfSentence(V(), 0);
    EXPECT_EQ(SentenceLastLineOf(V(), first), first);
    // Three separators and two text lines; an empty line left in the first sentence would make it
    // 6.
    EXPECT_EQ(V()->lineCount, 5);
    Key(VK_UP);  // from the second sentence straight onto the first one's only line
    EXPECT_EQ(V()->caretLine, first);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceTyping, SplittingAtTheEndKeepsTheFirstSentencesMark)
{
    AddWorld();
    SetTexts(w, {"Cube(a)"});
    CaretTo(7);
    // With a world present, Ctrl+Enter gives the sentence its true mark. An edit would drop that
    // mark, but a split at offset 7, the end of the text, takes no character from the first
    // sentence.
    Key(VK_RETURN, TESTKIT_CTRL);
    ASSERT_EQ(SentenceMark(SentenceListGet(SentenceWindowList(w), 0)), MarkTrue);
    Key(VK_RETURN, TESTKIT_SHIFT);
    EXPECT_EQ(SentenceMark(SentenceListGet(SentenceWindowList(w), 0)), MarkTrue);
    Type("x");
    EXPECT_EQ(Text(w, 1), "x");
    EXPECT_LINES(w);
}

TEST_F(SentenceTyping, TheCharacterThatWouldMake1024IsRefused)
{
    // 1020 characters and the three typed next make 1023, the last length accepted.
    const std::string text(1020, 'a');
    SetTexts(w, {text});
    CaretToEnd();
    Type("bcd");
    ASSERT_EQ(Text(w, 0).size(), 1023u);
    EXPECT_TRUE(boxes.empty());
    // Taken before the refused key, to show that a refusal changes neither the lines nor the
    // caret.
    const int lines = V()->lineCount;
    const unsigned caret = V()->caretOffset;
    Type("e");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kTooLong);
    EXPECT_EQ(captions[0], "Vornix");
    // Only the icon bits are compared here; the box for too many sentences is checked with its
    // complete flags.
    EXPECT_EQ(boxFlags[0] & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(Text(w, 0), text + "bcd");
    EXPECT_EQ(V()->lineCount, lines);
    EXPECT_EQ(V()->caretOffset, caret);
    EXPECT_LINES(w);
}

TEST_F(SentenceTyping, ASplitOfTheNinetyNinthIsRefused)
{
    SetTexts(w, std::vector<std::string>(99, "Cube(a)"));
    CaretTo(3);
    const int lines = V()->lineCount;
    Key(VK_RETURN, TESTKIT_SHIFT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kTooMany);
    EXPECT_EQ(captions[0], "Vornix");
    EXPECT_EQ(boxFlags[0], MB_ICONSTOP | MB_TASKMODAL);
    EXPECT_EQ(Count(w), 99);
    EXPECT_EQ(Text(w, 0), "Cube(a)");
    EXPECT_EQ(V()->lineCount, lines);
    EXPECT_EQ(V()->caretOffset, 3u);
    SendMessage(w, KEYBOARD_RETURN_KEY, 0, 0);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(Count(w), 99);
    EXPECT_LINES(w);
}

TEST_F(SentenceTyping, ASplitRefusedAtNinetyNineKeepsTheSelectedText)
{
    SetTexts(w, std::vector<std::string>(99, "Cube(a) & Tet(b)"));
    CaretTo(3);
    Key(VK_RIGHT, TESTKIT_SHIFT);
    Key(VK_RIGHT, TESTKIT_SHIFT);
    ASSERT_TRUE(V()->textSelected);
    for (const bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard ? "keyboard window" : "Shift+Enter");
        if (keyboard)
            SendMessage(w, KEYBOARD_RETURN_KEY, 0, 0);
        else
            Key(VK_RETURN, TESTKIT_SHIFT);
        EXPECT_EQ(boxes.back(), kTooMany);
        EXPECT_EQ(Count(w), 99);
        EXPECT_EQ(Text(w, 0), "Cube(a) & Tet(b)");
        EXPECT_LINES(w);
    }
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(SentenceTyping, WrappingFollowsTheWindowsWidth)
{
    const std::string text = "Cube(a) & Tet(b) & LeftOf(a, b) & Large(c) & Small(d) & ~Dodec(e)";
    SetTexts(w, {text});
    ASSERT_EQ(V()->lineCount, 3);
    // Goes down to a width of 1, where not even one character fits, and then back to a wide
    // window, where the sentence must return to its single line.
    for (int width : {260, 180, 120, 60, 30, 8, 1, 600}) {
        SCOPED_TRACE(width);
        TestKitSizeForClient(w, 0, 0, width, 300);
        TestKitRunUntilIdle();
        EXPECT_LINES(w);
        const SentenceView* view = V();
        // The text has no line feed and is the one sentence, so everything between the first and
        // the last line is a piece of it.
        for (int i = 1; i < view->lineCount - 1; ++i) {
            const DisplayLine l = view->lines[i];
            EXPECT_GE(l.length, 1) << "line " << i;
            // A line that was wrapped fits, a blank that ends it aside, unless it holds a
            // single character.
            const bool wrapped = view->lines[i + 1].kind == ContinuationLine;
            int end = l.start + l.length;
            if (end > l.start + 1 && text[size_t(end - 1)] == ' ')
                --end;
            // Adds up the widths afresh rather than trusting the window's own figures. The cast
            // keeps the table index from going negative for bytes above 0x7F where char is signed.
            int x = SentenceClass->textLeft;
            for (int k = l.start; k < end; ++k)
                x += SentenceClass->charWidth[uint8_t(text[size_t(k)])];
            if (wrapped && end - l.start > 1) {
                EXPECT_LT(x, view->textRight) << "line " << i;
            }
            // "LeftOf(a, b)" is never cut at its inner blank.
            const std::string piece = text.substr(size_t(l.start), size_t(l.length));
            if (width >= 180) {
                EXPECT_NE(piece.substr(piece.size() >= 3 ? piece.size() - 3 : 0), "(a,") << piece;
            }
        }
    }
    EXPECT_EQ(V()->lineCount, 3);
}

// The lines are a function of the texts and the width: what an edit leaves is what a
// resize would give, wherever the edit was.
TEST_F(SentenceTyping, TheLinesAfterAnEditAreThoseAResizeGives)
{
    const int* widths = SentenceClass->charWidth;
    auto width = [&](const char* t) {
        int x = 0;
        for (; *t; ++t)
            x += widths[uint8_t(*t)];
        return x;
    };
    // "aaaa bb" fits the first line, "aaaa bbb" does not.
    const int textRight = SentenceClass->textLeft + width("aaaa bbb");
    TestKitSizeForClient(w, 0, 0, textRight + SentenceClass->scrollBarWidth - 1, 300);
    TestKitRunUntilIdle();
    ASSERT_EQ(V()->textRight, textRight);
    SetTexts(w, {"aaaa bbbb"});
    ASSERT_EQ(V()->lineCount, 4);
    CaretToEnd();
    Key(VK_BACK);
    Key(VK_BACK);  // "bb" fits beside "aaaa " again
    EXPECT_EQ(Text(w, 0), "aaaa bb");
    EXPECT_EQ(V()->lineCount, 3);
    ExpectLinesAreAFreshLayout(w);
    ExpectScreenIsFreshPaint(w);
    Type("b");  // and "bbb" does not
    EXPECT_EQ(V()->lineCount, 4);
    ExpectLinesAreAFreshLayout(w);
    ExpectScreenIsFreshPaint(w);
    // Typed at the start of the lower line, a blank ends the upper one.
    SetTexts(w, {"aaaa bbbb"});
    CaretToEnd();
    Key(VK_HOME);
    Type(" ");
    ExpectLinesAreAFreshLayout(w);
    ExpectScreenIsFreshPaint(w);
    // Backspace there joins the two words: the upper line changes and is repainted.
    SetTexts(w, {"aaaa bbbb"});
    CaretToEnd();
    Key(VK_HOME);
    Key(VK_BACK);
    ASSERT_EQ(Text(w, 0), "aaaabbbb");
    ExpectLinesAreAFreshLayout(w);
    ExpectScreenIsFreshPaint(w);
    // A split leaves both sentences as a fresh layout has them.
    SetTexts(w, {"aaaa bbbb"});
    CaretTo(7);
    Key(VK_RETURN, TESTKIT_SHIFT);
    EXPECT_EQ(Text(w, 0), "aaaa bb");
    ExpectLinesAreAFreshLayout(w);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

// A key of a burst: a character to type, or a key with its modifiers.
struct BurstKey {
    char c;
    UINT key;
    UINT modifiers;
};

// Typing with now and then a line break, a split, a Backspace, a caret move, a selection
// typed over, a page scroll or an undo, and brackets whose match flashes; it ends on one.
std::vector<BurstKey> BurstKeys()
{
    const char signs[] = "abcxyz (a, b)&|~@?=# LeftOf(a, b) ";
    std::vector<BurstKey> keys;
    unsigned seed = 12345;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = (seed >> 16) % 200;
        if (r < 6)
            keys.push_back({0, VK_RETURN, 0});
        else if (r < 8)
            keys.push_back({0, VK_RETURN, TESTKIT_SHIFT});
        else if (r < 14)
            keys.push_back({0, VK_BACK, 0});
        else if (r < 17)
            keys.push_back({0, VK_LEFT, 0});
        else if (r < 19)
            keys.push_back({0, VK_UP, 0});
        else if (r < 21)
            keys.push_back({0, VK_LEFT, TESTKIT_SHIFT});
        else if (r < 22)
            keys.push_back({0, VK_PRIOR, 0});
        else if (r < 23)
            keys.push_back({0, VK_NEXT, 0});
        else if (r < 24)
            keys.push_back({0, 'Z', TESTKIT_CTRL});
        else
            keys.push_back({signs[(seed >> 8) % (sizeof signs - 1)], 0, 0});
    }
    for (char c : std::string("(a)"))
        keys.push_back({c, 0, 0});
    return keys;
}

void BurstKeyQueue(const BurstKey& k)
{
    if (k.c != 0) {
        const char one[] = {k.c, 0};
        TestKitType(one);
    } else {
        TestKitKeyClick(k.key, k.modifiers);
    }
}

WNDPROC burstProc = nullptr;
int burstPaints = 0;

LRESULT BurstCountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++burstPaints;
    return burstProc(hwnd, message, wParam, lParam);
}

// What a window shows and holds after the keys: texts, lines, caret, view, undo steps.
std::string BurstState(SentenceView* view, HWND hwnd)
{
    std::string out;
    for (int i = 0; i < SentenceListCount(view->list); ++i)
        out += std::string(ViewText(view, i)) + "\f";
    for (int i = 0; i < view->lineCount; ++i)
        out += std::to_string(view->lines[i].kind) + ":" + std::to_string(view->lines[i].start) +
               "+" + std::to_string(view->lines[i].length) + " ";
    POINT caret{};
    GetCaretPos(&caret);
    out += " caret " + std::to_string(view->currentSentence) + "/" +
           std::to_string(view->caretOffset) + " line " + std::to_string(view->caretLine) +
           " at " + std::to_string(caret.x) + "," + std::to_string(caret.y) + " top " +
           std::to_string(view->topLine) + " selected " + std::to_string(view->textSelected) +
           " undo steps " + std::to_string(EditHistoryUndoCount(view->history)) + " modified " +
           std::to_string(GetWindowWord(hwnd, DOC_MODIFIED));
    return out;
}

std::vector<COLORREF> ClientPixels(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            pixels.push_back(TestKitPixel(hwnd, x, y));
    return pixels;
}

// The desktop was asked to show every pixel that changed since `before` (watched with
// TestKitWatchShown), and shows the window's image as it is now (the caret hidden for the
// look).
void ExpectDesktopShowsTheImage(HWND hwnd, const std::vector<COLORREF>& before)
{
    HideCaret(hwnd);
    TestKitRunUntilIdle();
    RECT client;
    GetClientRect(hwnd, &client);
    int unshown = 0;
    int differing = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const COLORREF now = TestKitPixel(hwnd, x, y);
            unshown += now != before[size_t(y * client.right + x)] && !TestKitWasShown(x, y);
            differing += TestKitShownPixel(hwnd, x, y) != now;
        }
    EXPECT_EQ(unshown, 0);
    EXPECT_EQ(differing, 0);
    ShowCaret(hwnd);
}

// Keys queued faster than the window handles them are drawn together once the queue has
// run dry, scrolled lines included; the window then holds and shows what it does when each
// key is handled and drawn before the next comes, the desktop has been shown it, and its
// pixels are those of a fresh paint of a fresh layout, while the last bracket's match
// flashes and after.
TEST_F(SentenceTyping, AQueuedBurstEndsAsKeysTypedOneByOneAndDrawnAfresh)
{
    const std::vector<BurstKey> keys = BurstKeys();
    TestKitSizeForClient(w, 0, 0, 260, 200);
    TestKitRunUntilIdle();
    burstProc = reinterpret_cast<WNDPROC>(GetWindowLong(w, GWL_WNDPROC));
    SetWindowLong(w, GWL_WNDPROC, LONG(reinterpret_cast<intptr_t>(&BurstCountingProc)));
    burstPaints = 0;
    const std::vector<COLORREF> empty = ClientPixels(w);
    TestKitWatchShown(w);
    for (const BurstKey& k : keys)
        BurstKeyQueue(k);
    TestKitRunUntilIdle();
    const int burstPainted = burstPaints;
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(BracketFlashShownIn(w));
    ASSERT_GT(V()->topLine, 0);  // the burst scrolled
    const std::string burst = BurstState(V(), w);
    // Fewer steps than the history keeps, so that the one-by-one window must match each.
    EXPECT_LT(EditHistoryUndoCount(V()->history), kEditHistorySteps);
    EXPECT_GT(EditHistoryUndoCount(V()->history), 10u);
    EXPECT_LINES(w);
    ExpectLinesAreAFreshLayout(w);
    ExpectDesktopShowsTheImage(w, empty);
    ExpectScreenIsFreshPaint(w);
    TestKitRunFor(900);
    EXPECT_FALSE(Flash.active);
    ExpectScreenIsFreshPaint(w);
    SetWindowLong(w, GWL_WNDPROC, LONG(reinterpret_cast<intptr_t>(burstProc)));

    HWND one = NewSentenceWindow("NEW1.SEN", 260, 200, 20, 20);
    TestKitSizeForClient(one, 20, 20, 260, 200);
    TestKitRunUntilIdle();
    burstProc = reinterpret_cast<WNDPROC>(GetWindowLong(one, GWL_WNDPROC));
    SetWindowLong(one, GWL_WNDPROC, LONG(reinterpret_cast<intptr_t>(&BurstCountingProc)));
    burstPaints = 0;
    const std::vector<COLORREF> blank = ClientPixels(one);
    TestKitWatchShown(one);
    for (const BurstKey& k : keys) {
        BurstKeyQueue(k);
        TestKitRunUntilIdle();
    }
    ASSERT_TRUE(BracketFlashShownIn(one));
    EXPECT_EQ(BurstState(View(one), one), burst);
    ExpectDesktopShowsTheImage(one, blank);
    ExpectScreenIsFreshPaint(one);
    // The burst was drawn in far fewer paints than keys; one by one, each edit was drawn.
    EXPECT_LT(burstPainted * 4, int(keys.size()));
    EXPECT_GT(burstPaints, int(keys.size()) / 2);
    SetWindowLong(one, GWL_WNDPROC, LONG(reinterpret_cast<intptr_t>(burstProc)));
}

TEST_F(SentenceTyping, WideningAScrolledWindowKeepsTheTopLineInRange)
{
    TestKitSizeForClient(w, 0, 0, 160, 200);
    TestKitRunUntilIdle();
    SetTexts(w, std::vector<std::string>(12, "Cube(a) & Tet(b) & Small(c) & Large(d)"));
    // More pages than needed: the view must stand at its very end, so that losing lines puts the
    // old top line out of range.
    for (int k = 0; k < 20; ++k)
        Key(VK_NEXT);
    ASSERT_GT(V()->topLine, 0);
    ASSERT_EQ(V()->topLine, V()->lineCount - V()->visibleLines);
    TestKitSizeForClient(w, 0, 0, 600, 200);
    TestKitRunUntilIdle();
    const SentenceView* view = V();
    // On one line each, 12 sentences and their 13 separators take 25 lines.
    ASSERT_LT(view->lineCount, 40);  // every sentence on one line again
    EXPECT_EQ(view->topLine, std::max(0, view->lineCount - view->visibleLines));
    EXPECT_EQ(GetScrollPos(view->scrollBar, SB_CTL), view->topLine);
    // caretY counts from the top line, so it has to be worked out again when the top line is
    // pulled back, even if the caret keeps its line.
    EXPECT_EQ(view->caretY, (view->caretLine - view->topLine) * SentenceClass->lineHeight);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceTyping, TypingAtTheStartOfAWrappedSentenceRepaintsEveryShiftedLine)
{
    // Every line keeps its length while all its characters move on by one.
    TestKitSizeForClient(w, 0, 0,
                         SentenceClass->textLeft + 3 * SentenceClass->charWidth[uint8_t('m')] +
                             SentenceClass->scrollBarWidth,
                         300);
    TestKitRunUntilIdle();
    SetTexts(w, {"mmmmmmmmmmmm"});
    ASSERT_GT(V()->lineCount, 5);
    const int lines = V()->lineCount;
    Type("m");
    EXPECT_NE(V()->lineCount, lines);  // one more line at the end
    ExpectScreenIsFreshPaint(w);
    SetTexts(w, {"abababababab"});
    Type("c");
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceTyping, AnEditAtTheEndOfAScrolledListLeavesTheViewWhereItWas)
{
    std::vector<std::string> texts(20, "Tet(a)");
    // The last sentence starts with a line feed, so its first line is empty but for the break.
    texts.back() = "\nb";
    SetTexts(w, texts);
    for (int k = 0; k < 4; ++k)
        Key(VK_NEXT);
    ASSERT_EQ(V()->currentSentence, 19);
    const int top = V()->topLine;
    // The top line is at its maximum. If the list is one line shorter for a moment during the
    // edit, a top line clamped just then would end up one too small.
    ASSERT_EQ(top, V()->lineCount - V()->visibleLines);
    Key(VK_UP);
    Key(VK_HOME);
    Type("a");  // the first line merges with the next one and splits again
    EXPECT_EQ(V()->topLine, top);
    EXPECT_EQ(GetScrollPos(V()->scrollBar, SB_CTL), top);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceTyping, WrapBlanksSpareShortArgumentLists)
{
    // The blank at 9 is three characters after the "(" at 6, which marks it as part of a short
    // argument list.
    EXPECT_FALSE(IsWrapBlank("LeftOf(a, b)", 9));
    EXPECT_FALSE(IsWrapBlank("Cube(a) & b", 7));  // three after "(": the rule is that crude
    // The character three places before this blank is the a at 0, not a bracket, so the line may
    // break here.
    EXPECT_TRUE(IsWrapBlank("a & Cube(b)", 3));
    EXPECT_FALSE(IsWrapBlank("Cube(a)", 2));
    EXPECT_TRUE(IsWrapBlank("a b", 1));  // too near the start for the rule
}

TEST_F(SentenceTyping, AWordWithoutBlanksBreaksBeforeTheCharacterAtTheEdge)
{
    TestKitSizeForClient(w, 0, 0, 120, 300);
    TestKitRunUntilIdle();
    const std::string text(40, 'm');
    SetTexts(w, {text});
    const SentenceView* view = V();
    ASSERT_GT(view->lineCount, 3);
    const int right = view->textRight;
    const int m = SentenceClass->charWidth[uint8_t('m')];
    const int first = SentenceClass->textLeft + view->lines[1].length * m;
    // The line ends just before the character that reached the edge.
    EXPECT_LT(first, right);
    EXPECT_GE(first + m, right);
    EXPECT_LINES(w);
}

// A blank that reaches the edge stays at the end of its line without ink; the caret after
// it is still drawn left of the scroll bar, typed there or put there by End.
TEST_F(SentenceTyping, TheCaretAfterABlankAtTheEdgeStaysLeftOfTheScrollBar)
{
    TestKitSizeForClient(w, 0, 0, 160, 300);
    TestKitRunUntilIdle();
    const SentenceView* view = V();
    const int right = view->textRight;
    bool reached = false;
    for (int m = 1; m < 40 && !reached; ++m) {
        SCOPED_TRACE(m);
        const int x = SentenceClass->textLeft + m * SentenceClass->charWidth[uint8_t('e')];
        if (x >= right)
            break;
        reached = x + SentenceClass->charWidth[uint8_t(' ')] >= right;
        SetTexts(w, {std::string(size_t(m), 'e')});
        Key(VK_END);
        Type(" ");
        POINT caret{};
        GetCaretPos(&caret);
        EXPECT_LT(caret.x, right) << "typed";
        Type("ff");
        Key(VK_UP);
        Key(VK_END);
        GetCaretPos(&caret);
        EXPECT_LT(caret.x, right) << "End";
        EXPECT_LINES(w);
    }
    EXPECT_TRUE(reached) << "no blank reached the edge";
}

TEST_F(SentenceTyping, PageDownScrollsToTheEndWithTheLastSeparatorShown)
{
    SetTexts(w, std::vector<std::string>(30, "Tet(a)"));
    const SentenceView* view = V();
    int min = 0;
    int max = 0;
    GetScrollRange(view->scrollBar, SB_CTL, &min, &max);
    // The last scroll position puts the closing separator in the bottom row.
    EXPECT_EQ(max, view->lineCount - view->visibleLines);
    for (int k = 0; k < 10; ++k) {
        Key(VK_NEXT);
        EXPECT_LINES(w);
    }
    EXPECT_EQ(view->topLine, view->lineCount - view->visibleLines);
    EXPECT_EQ(GetScrollPos(view->scrollBar, SB_CTL), view->topLine);
    // The last line is the closing separator, so the last text line is the one before it.
    EXPECT_EQ(view->caretLine, view->lineCount - 2);
    EXPECT_EQ(view->currentSentence, 29);
    ExpectScreenIsFreshPaint(w);
    for (int k = 0; k < 10; ++k)
        Key(VK_PRIOR);
    EXPECT_EQ(view->topLine, 0);
    EXPECT_EQ(view->caretLine, 1);
    SetTexts(w, {"Tet(a)"});
    GetScrollRange(view->scrollBar, SB_CTL, &min, &max);
    // A list shorter than the window has nowhere to scroll to.
    EXPECT_EQ(max, 0);
}

TEST_F(SentenceTyping, PageKeysShowTheCaretWhenTheViewWasScrolledAwayFromIt)
{
    SetTexts(w, std::vector<std::string>(60, "Tet(a)"));
    for (const UINT key : {UINT(VK_NEXT), UINT(VK_PRIOR)}) {
        SCOPED_TRACE(key == VK_NEXT ? "Page Down" : "Page Up");
        // The caret on sentence 30, the view moved by the scroll bar far from it.
        SetTexts(w, std::vector<std::string>(60, "Tet(a)"));
        for (int k = 0; k < 3; ++k)
            Key(VK_NEXT);
        // The view goes to the end the key does not lead to: to the top for Page Down, with the
        // caret below it, and to the bottom for Page Up, with the caret above it.
        const int away = key == VK_NEXT ? 0 : V()->lineCount - V()->visibleLines;
        // The position travels in the low word of lParam, as in 16-bit Windows, not in wParam.
        SendMessage(w, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(WORD(away), 0));
        TestKitRunUntilIdle();
        ASSERT_EQ(V()->topLine, away);
        Key(key);
        const SentenceView* view = V();
        EXPECT_GT(view->caretLine, view->topLine);
        EXPECT_LT(view->caretLine, view->topLine + view->visibleLines);
        EXPECT_EQ(view->caretY, (view->caretLine - view->topLine) * SentenceClass->lineHeight);
        EXPECT_LINES(w);
        ExpectScreenIsFreshPaint(w);
    }
}

TEST_F(SentenceTyping, MovementKeysFollowTheLinesAndTheLineBreaks)
{
    SetTexts(w, {"ab\ncd", "efg"});
    struct Step {
        UINT key;
        int line;
        unsigned offset;
        int sentence;
    };
    const Step steps[] = {
        {VK_END, 1, 3, 0},  // the line feed that ends the line is included
        {VK_HOME, 1, 0, 0},
        {VK_RIGHT, 1, 1, 0},
        {VK_RIGHT, 1, 2, 0},
        {VK_RIGHT, 2, 3, 0},  // before the line feed: the start of the next line
        {VK_LEFT, 1, 2, 0},   // the start of a continuation line: the end of the one above
        {VK_LEFT, 1, 1, 0},
        {VK_DOWN, 2, 4, 0},
        {VK_DOWN, 4, 1, 1},  // over the separator into the next sentence
        {VK_END, 4, 3, 1},
        {VK_RIGHT, 4, 3, 1},  // the end of the text
        {VK_DOWN, 4, 3, 1},   // the last text line
        {VK_UP, 2, 5, 0},
        {VK_HOME, 2, 3, 0},
        {VK_UP, 1, 0, 0},
        {VK_LEFT, 1, 0, 0},  // offset 0
        {VK_UP, 1, 0, 0},    // the first text line
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << step.key << " to line " << step.line);
        Key(step.key);
        EXPECT_EQ(V()->caretLine, step.line);
        EXPECT_EQ(V()->caretOffset, step.offset);
        EXPECT_EQ(V()->currentSentence, step.sentence);
        EXPECT_EQ(V()->caretX, XOfOffset(V(), step.line, int(step.offset)));
        // The caret Windows shows must agree with the position kept in the view.
        POINT caret{};
        ASSERT_TRUE(GetCaretPos(&caret));
        EXPECT_EQ(caret.x, V()->caretX);
        EXPECT_EQ(caret.y, (step.line - V()->topLine) * SentenceClass->lineHeight);
    }
}

TEST_F(SentenceTyping, ScrollBarMovesTheLines)
{
    SetTexts(w, std::vector<std::string>(30, "Tet(a)"));
    SendMessage(w, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(V()->topLine, 1);
    SendMessage(w, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(V()->topLine, 1 + V()->visibleLines);
    SendMessage(w, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(5, 0));
    EXPECT_EQ(V()->topLine, 5);
    SendMessage(w, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(V()->topLine, 4);
    TestKitRunUntilIdle();
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceTyping, ATypedBracketFlashesItsMatchFor750Milliseconds)
{
    for (const char* closing : {")", "]"}) {
        SCOPED_TRACE(closing);
        SetTexts(w, {""});
        Type("(a");
        const int x = SentenceClass->textLeft + 1;
        const int y = RowMiddle(w, 1);
        const COLORREF plain = TestKitPixel(w, x, y);
        Type(closing);
        ASSERT_TRUE(Flash.active);
        EXPECT_EQ(Flash.x, SentenceClass->textLeft);
        EXPECT_EQ(Flash.width, SentenceClass->charWidth[uint8_t('(')]);
        EXPECT_EQ(TestKitPixel(w, x, y), plain ^ 0xFFFFFF);
        TestKitRunFor(900);
        EXPECT_FALSE(Flash.active);
        EXPECT_EQ(TestKitPixel(w, x, y), plain);
        ExpectScreenIsFreshPaint(w);
    }
}

TEST_F(SentenceTyping, AFlashIsRemovedWhenAnotherWindowIsTypedInto)
{
    Type("(a)");
    ASSERT_TRUE(Flash.active);
    // There is one flash for the whole program, so typing in the second window has to clean up the
    // cell in the first.
    HWND other = NewSentenceWindow("NEW1.SEN", 300, 200, 40, 40);
    SetFocus(other);
    Type("b");
    EXPECT_FALSE(Flash.active);
    // Checked on the first window, since that is where an inverted cell would be left.
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceTyping, AResizeDuringAFlashLeavesNoInvertedCellBehind)
{
    TestKitSizeForClient(w, 0, 0, 160, 300);
    TestKitRunUntilIdle();
    SetTexts(w, {"Cube(a) & Tet(b) & Small(c) & "});
    CaretToEnd();
    Type("(a)");
    ASSERT_TRUE(Flash.active);
    ASSERT_GT(Flash.line, 1);  // the bracket sits on a continuation line
    // Wider, the sentence takes one line and the flashed line is the separator below it.
    TestKitSizeForClient(w, 0, 0, 600, 300);
    TestKitRunUntilIdle();
    // Lets the flash's time run out after the new wrapping; putting the cell back at its old line
    // would now invert a separator.
    TestKitRunFor(900);
    EXPECT_FALSE(Flash.active);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceTyping, ABracketRefusedAtTheLengthLimitFlashesNothing)
{
    // The character before the caret is a bracket with a match: only a typed bracket flashes.
    SetTexts(w, {"(" + std::string(1021, 'a') + ")"});
    CaretToEnd();
    for (const bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard ? "keyboard window" : "typed");
        boxes.clear();
        if (keyboard) {
            SendMessage(w, KEYBOARD_CLOSE_BRACKET, 0, 0);
            TestKitRunUntilIdle();
        } else {
            Type(")");
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], kTooLong);
        EXPECT_FALSE(Flash.active);
        ExpectScreenIsFreshPaint(w);
    }
}

TEST_F(SentenceTyping, MatchBracketPairsAnyKindWithAnyKind)
{
    EXPECT_EQ(MatchBracket("(a]", 0), 2);
    EXPECT_EQ(MatchBracket("(a]", 2), 0);
    // The inner pair closes, but the bracket at 0 stays open to the end of the text.
    EXPECT_EQ(MatchBracket("((a)", 0), -1);
    EXPECT_EQ(MatchBracket("{(a)}", 4), 0);
    // There is no bracket at the offset, which gives -1 as a missing match does.
    EXPECT_EQ(MatchBracket("ab", 1), -1);
}

TEST_F(SentenceTyping, KeyboardButtonsInsertTheirTexts)
{
    struct KeyCase {
        UINT message;
        const char* text;
        unsigned caret;
    };
    const KeyCase cases[] = {
        {5504, "@", 1},
        {5501, "@ & ", 4},
        {5515, "@ & a ", 6},
        {5503, "@ & a ~", 7},
        {5538, "@ & a ~Between(, , )", 15},
        {5516, "@ & a ~Between(b, , )", 18},
        {5511, "@ & a ~Between(b, ,, )", 19},
        {5507, "@ & a ~Between(b, , )", 18},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.message);
        SendMessage(w, c.message, 0, 0);
        TestKitRunUntilIdle();
        EXPECT_EQ(Text(w, 0), c.text);
        EXPECT_EQ(V()->caretOffset, c.caret);
        EXPECT_LINES(w);
    }
    SendMessage(w, 5512, 0, 0);
    EXPECT_TRUE(Flash.active);
    SendMessage(w, KEYBOARD_RETURN_KEY, 0, 0);
    EXPECT_EQ(Count(w), 2);
    EXPECT_FALSE(Flash.active);
    EXPECT_LINES(w);
    for (UINT m = MSG_FIRST_KEYBOARD_BUTTON; m < KEYBOARD_RETURN_KEY; ++m)
        if (m != KEYBOARD_DELETE_KEY)
            SendMessage(w, m, 0, 0);
    TestKitRunUntilIdle();
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceTyping, ControlQTypesTheUnknownCharacterShownAsAQuestionMark)
{
    Key('Q', TESTKIT_CTRL);
    EXPECT_EQ(Text(w, 0), "\x1f");
    EXPECT_EQ(V()->caretX, SentenceClass->textLeft + SentenceClass->charWidth[31]);
    // With a width of 0 the caret check above would pass even though the character took up no
    // room.
    EXPECT_NE(SentenceClass->charWidth[31], 0);
}

TEST_F(SentenceTyping, ShortcutsForOtherWindowsAreHarmlessWithoutThem)
{
    // No inspector, game or world is open yet, so the keys have no receiver, and they must not end
    // up as letters in the text either.
    Type("a");
    for (UINT key : {UINT('G'), UINT('B'), UINT('H'), UINT('N')})
        Key(key, TESTKIT_CTRL);
    for (UINT key : {UINT('W'), UINT('S'), UINT('T')})
        Key(key, TESTKIT_CTRL | TESTKIT_SHIFT);
    EXPECT_EQ(Text(w, 0), "a");
    AddInspector();
    Key('G', TESTKIT_CTRL);
    Key('W', TESTKIT_CTRL | TESTKIT_SHIFT);
    Key('T', TESTKIT_CTRL | TESTKIT_SHIFT);
    // One key-down from Ctrl+G alone: the two Shift shortcuts arrive as claim messages of their
    // own.
    EXPECT_EQ(SentToInspector(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(SentToInspector(MSG_CYCLE_WFF_CLAIM).size(), 1u);
    EXPECT_EQ(SentToInspector(MSG_CYCLE_TRUE_CLAIM).size(), 1u);
    EXPECT_EQ(Text(w, 0), "a");
}

// Global because a window procedure is a plain function that cannot reach the fixture.
std::vector<std::pair<HWND, WPARAM>> keysReceived;

// Notes which window got which key and leaves everything else to Windows, so destroying a recorder
// frees no model.
LRESULT KeyRecorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN)
        keysReceived.push_back({hwnd, wParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(SentenceTyping, ControlKeysReachTheGameTheWorldAndTheVerifier)
{
    // Static, as a class name can be registered once per process and a repeated run of the test
    // would fail. The extra bytes are needed for the model stored below.
    static const bool registered =
        TestKitRegisterClass("TestKeyRecorder", KeyRecorder, 0, DOC_EXTRA_BYTES) != 0;
    ASSERT_TRUE(registered);
    keysReceived.clear();
    HWND world = AddWorld();
    // The world stand-in records nothing: put a recorder at the head of each list.
    HWND worldRecorder = CreateWindow("TestKeyRecorder", "W.WLD", WS_POPUP, 0, 0, 10, 10, 0, 0,
                                      INSTANCE_THIS, nullptr);
    HWND game = CreateWindow("TestKeyRecorder", "Game", WS_POPUP, 0, 0, 10, 10, 0, 0,
                             INSTANCE_THIS, nullptr);
    // The recorder shares the real world's model, so code that takes the model from the first
    // world window finds a proper one.
    SetWindowLong(worldRecorder, DOC_MODEL, GetWindowLong(world, DOC_MODEL));
    WindowListPush(worldRecorder, &WorldWindows);
    WindowListPush(game, &GameWindows);
    // Creating the other windows may have moved the focus, and the keys below must reach the
    // sentence window.
    SetFocus(w);
    TestKitRunUntilIdle();
    // The x is free, which gives the verdict expected from Ctrl+V below.
    Type("Cube(x)");
    for (UINT key : {UINT('B'), UINT('H'), UINT('N')})
        Key(key, TESTKIT_CTRL);
    const std::vector<std::pair<HWND, WPARAM>> expected = {
        {game, 'B'}, {worldRecorder, 'H'}, {worldRecorder, 'N'}};
    EXPECT_EQ(keysReceived, expected);
    EXPECT_EQ(Text(w, 0), "Cube(x)");
    // Ctrl+V verifies the current sentence of the head of SentenceWindows, claims kept.
    Sentence* sentence = SentenceListGet(SentenceWindowList(w), 0);
    SentenceSetClaims(sentence, 0x05);  // WFF? and Sentence? yes
    Key('V', TESTKIT_CTRL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Formula is not a sentence.\nFree variable: x.");
    EXPECT_EQ(SentenceMark(sentence), MarkNotSentence);
    EXPECT_EQ(SentenceClaims(sentence), 0x05);
    // Taken off the lists before they are destroyed, so that the lists do not keep handles of dead
    // windows.
    WindowListRemove(game, &GameWindows);
    WindowListRemove(worldRecorder, &WorldWindows);
    DestroyWindow(game);
    DestroyWindow(worldRecorder);
}

TEST_F(SentenceTyping, PastedTextBecomesWhatASentenceCanSpell)
{
    struct Case {
        const char* name;
        const char* desktop;  // UTF-8, as the clipboard gives it
        const char* sentence;
    };
    const Case cases[] = {
        {"line ends fold to line feeds", "a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"form feed, controls and DEL go, a tab is a blank",
         "a\fb\tc\x01\x7f"
         "d",
         "ab cd"},
        {"letters up to U+00FF keep one byte", "\xC3\xA9t\xC3\xA9", "\xe9t\xe9"},
        // A glyph must never arrive as "?", which spells there-exists.
        {"the logic signs become their spellings",
         "\xE2\x88\x80x \xE2\x88\x83y (\xC2\xAC"
         "A(x) \xE2\x88\xA7 B \xE2\x88\xA8 C "
         "\xE2\x86\x92 D \xE2\x86\x94 x \xE2\x89\xA0 y)",
         "@x ?y (~A(x) & B | C $ D % x # y)"},
        {"other characters are dropped",
         "a\xE2\x88\x88"
         "b\xF0\x9F\x98\x80"
         "c\xC2\x85",
         "abc"},
        {"a byte outside a sequence is dropped", "a\xC3(b\xFF", "a(b"},
        // The desktop's decoder rules: no overlong form or surrogate is a character.
        {"an overlong form is no letter",
         "a\xC1\x81"
         "b\xC0\xA8",
         "ab"},
        {"a surrogate is no character",
         "a\xED\xA0\x80"
         "b",
         "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SentencePasteText(c.desktop), c.sentence);
    }
}

TEST_F(SentenceTyping, CopiedTextPastesBackByteForByte)
{
    // Every byte paste keeps, but the not sign U+00AC, which pastes as its spelling "~".
    std::string all;
    // Leaves out DEL and 0x80 to 0x9F, control characters that paste drops, so 190 characters
    // remain, and the line feed is added after them.
    for (int c = 32; c < 256; ++c)
        if (c != 127 && (c < 0x80 || c >= 0xA0) && c != 0xAC)
            all += char(c);
    all += '\n';
    const std::string copied = SentenceClipboardText(all.c_str(), int(all.size()));
    EXPECT_EQ(SentencePasteText(copied.c_str()), all);
}

}  // namespace
