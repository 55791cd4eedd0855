/*
 * Drives a sentence window with keys, mouse and commands and checks which characters or sentences
 * end up selected. Most tests also compare the screen with a fresh paint, which shows up an
 * overlay that was inverted once too often or too little. The helpers run the message queue until
 * it is idle, so that posted moves have taken effect before a check. The random sequences repeat
 * the checks after every step over a mixture of input.
 */
#include "sentences/window/sentenceselect.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "resources/ids.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencewindowtesting.h"
#include "shell/app.h"

namespace {

class SentenceSelection : public SentenceWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the window is created on top of it.
        SentenceWindowTest::SetUp();
        w = NewSentenceWindow("NEW0.SEN", 420, 300);
    }
    SentenceView* V() { return View(w); }
    // The selected characters of a text selection.
    std::string Selected()
    {
        const SentenceView* view = V();
        if (!view->textSelected)
            return "<none>";
        int x = 0;
        const int start = OffsetAtX(view, view->selFirstLine, view->selStartX, &x);
        const int end = OffsetAtX(view, view->selLastLine, view->selEndX, &x);
        return Text(w, view->lines[view->selFirstLine].sentence)
            .substr(size_t(start), size_t(end - start));
    }
    void Press(POINT p, UINT keys = 0)
    {
        TestKitMousePress(w, 1, p.x, p.y, keys);
        TestKitRunUntilIdle();
    }
    void MoveTo(POINT p)
    {
        // Near an edge the window posts further moves to itself, so running until idle carries a
        // drag scroll through to its end.
        TestKitMouseMove(w, p.x, p.y, MK_LBUTTON);
        TestKitRunUntilIdle();
    }
    void Release(POINT p)
    {
        TestKitMouseRelease(w, 1, p.x, p.y);
        TestKitRunUntilIdle();
    }
    void Drag(POINT from, POINT to)
    {
        Press(from);
        // The stop halfway makes the selection change in two steps, so the second one has to
        // invert a difference and not a whole span.
        MoveTo(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        MoveTo(to);
        Release(to);
    }
    // A seeded run of Shift keys, drags, clicks, scrolling and typing, every step checked.
    void RandomSequence(unsigned seed, int steps, bool withCommands = false);
    // Two pixels inside numberRight, where a press still counts as in the margin.
    POINT Margin(int line) { return POINT{SentenceClass->numberRight - 2, RowMiddle(w, line)}; }
    // The x is arbitrary: a plain press on a separator looks only at the row.
    POINT SeparatorMiddle(int line) { return POINT{200, RowMiddle(w, line)}; }
    int First(int sentence) { return FirstLineOfSentence(V(), sentence); }
    HWND w = 0;
};

TEST_F(SentenceSelection, ShiftArrowsExtendATextSelection)
{
    SetTexts(w, {"Cube(a) & Tet(b)", "Small(c)"});
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    struct Step {
        UINT key;
        const char* selected;
    };
    // The anchor stands at offset 3, before the "e". Left from "e" shrinks the selection to
    // nothing and then grows it on the other side. Down and Up leave the sentence, so they select
    // from the anchor to its end and to its start.
    const Step steps[] = {
        {VK_RIGHT, "e"}, {VK_RIGHT, "e("},           {VK_LEFT, "e"}, {VK_LEFT, ""}, {VK_LEFT, "b"},
        {VK_LEFT, "ub"}, {VK_DOWN, "e(a) & Tet(b)"}, {VK_UP, "Cub"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.selected);
        Key(s.key, TESTKIT_SHIFT);
        EXPECT_EQ(Selected(), s.selected);
        EXPECT_FALSE(V()->sentencesSelected);
        EXPECT_EQ(V()->dragging, 0);
        EXPECT_LINES(w);
        ExpectScreenIsFreshPaint(w);
    }
    // Without Shift the movement clears the selection and its overlay.
    Key(VK_LEFT);  // a plain movement drops it
    EXPECT_EQ(Selected(), "<none>");
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceSelection, ShiftHomeAndShiftEndSelectToTheDisplayLinesEnds)
{
    // Narrow enough that the text wraps, since Home and End go by display lines and not by
    // sentences.
    TestKitSizeForClient(w, 0, 0, 200, 300);
    TestKitRunUntilIdle();
    const std::string text = "Cube(a) & Tet(b) & Small(c) & Large(d)";
    SetTexts(w, {text});
    ASSERT_GE(V()->lineCount, 4);  // two display lines at least
    Key(VK_DOWN);  // the second display line
    const DisplayLine line = V()->lines[2];
    ASSERT_EQ(line.kind, ContinuationLine);
    Key(VK_HOME);
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_END, TESTKIT_SHIFT);
    // The anchor is two characters into the line, so End selects the length less 2 and Home the 2
    // characters before the anchor.
    EXPECT_EQ(Selected(), text.substr(size_t(line.start) + 2, size_t(line.length) - 2));
    Key(VK_HOME, TESTKIT_SHIFT);  // the same anchor: now to the line's start
    EXPECT_EQ(Selected(), text.substr(size_t(line.start), 2));
    EXPECT_EQ(V()->caretLine, 2);
    ExpectScreenIsFreshPaint(w);
    Key(VK_RIGHT);
    EXPECT_FALSE(V()->textSelected);
}

TEST_F(SentenceSelection, ShiftLeftAtTheStartSelectsTheWholeSentenceAndShiftUpDownGrowIt)
{
    SetTexts(w, {"A", "B", "C", "D"});
    Key(VK_DOWN);
    Key(VK_DOWN);  // sentence 3, offset 0
    ASSERT_EQ(V()->currentSentence, 2);
    // A text selection cannot leave its sentence, so at offset 0 Shift+Left selects the sentence
    // as a whole.
    Key(VK_LEFT, TESTKIT_SHIFT);
    ASSERT_TRUE(V()->sentencesSelected);
    EXPECT_EQ(V()->sentSelFirst, First(2));
    EXPECT_EQ(V()->sentSelLast, First(2));
    Key(VK_DOWN, TESTKIT_SHIFT);
    EXPECT_EQ(V()->sentSelLast, First(3));
    Key(VK_DOWN, TESTKIT_SHIFT);  // nothing below the last
    EXPECT_EQ(V()->sentSelLast, First(3));
    // The end away from the anchor sentence moves: here the run shrinks to the anchor, and only
    // the next presses take in sentences above it.
    Key(VK_UP, TESTKIT_SHIFT);  // reaching down: gives up its lowest
    EXPECT_EQ(V()->sentSelLast, First(2));
    Key(VK_UP, TESTKIT_SHIFT);
    Key(VK_UP, TESTKIT_SHIFT);
    EXPECT_EQ(V()->sentSelFirst, First(0));
    EXPECT_EQ(V()->sentSelLast, First(2));
    Key(VK_UP, TESTKIT_SHIFT);  // nothing at the top
    EXPECT_EQ(V()->sentSelFirst, First(0));
    // Sideways keys have no meaning for whole sentences and must leave the run as it is.
    Key(VK_LEFT, TESTKIT_SHIFT);  // with a sentence selection: nothing
    Key(VK_RIGHT, TESTKIT_SHIFT);
    EXPECT_EQ(V()->sentSelFirst, First(0));
    ExpectScreenIsFreshPaint(w);
    EXPECT_LINES(w);
}

TEST_F(SentenceSelection, DraggingIntoTheNextSentenceStopsAtTheFirstOnesEnd)
{
    SetTexts(w, {"Cube(a) & Tet(b)", "Small(c)"});
    // Offset 5 is the "a" after the bracket, so the drag selects from there to the end of the
    // first sentence and nothing of the second.
    Drag(PointAt(w, 1, 5), PointAt(w, First(1), 3));
    EXPECT_EQ(Selected(), "a) & Tet(b)");
    ExpectScreenIsFreshPaint(w);
    Drag(PointAt(w, 1, 5), POINT{30, RowMiddle(w, 0) - 3});  // upwards out of it
    EXPECT_EQ(Selected(), "Cube(");
    Press(PointAt(w, 1, 10));
    // This point lies in the margin's x range, yet the drag goes on as a text selection, because
    // the press has settled the kind.
    MoveTo(POINT{5, 1});
    EXPECT_EQ(Selected(), "Cube(a) & ");
    // The pointer crosses the anchor at offset 10 in one move: the stretch above has to be taken
    // off and characters 10 and 11 put on.
    MoveTo(PointAt(w, 1, 12));  // back below the anchor: the upper part goes
    EXPECT_EQ(Selected(), "Te");
    Release(PointAt(w, 1, 12));
    EXPECT_EQ(Selected(), "Te");
    EXPECT_EQ(V()->dragging, 0);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceSelection, APlainClickPlacesTheCaretAndLeavesNoSelection)
{
    SetTexts(w, {"Cube(a)", "Small(c)"});
    // One pixel right of the boundary still snaps back to offset 2.
    TestKitMouseClick(w, 1, PointAt(w, First(1), 2).x + 1, RowMiddle(w, First(1)));
    TestKitRunUntilIdle();
    EXPECT_EQ(V()->currentSentence, 1);
    EXPECT_EQ(V()->caretOffset, 2u);
    EXPECT_FALSE(HasSelection(V()));
    // The press hid the caret, so the release must have shown it again.
    EXPECT_EQ(V()->caretHidden, 0);
}

TEST_F(SentenceSelection, TheMarginSelectsWholeSentences)
{
    TestKitSizeForClient(w, 0, 0, 200, 300);
    TestKitRunUntilIdle();
    SetTexts(w, {"Cube(a) & Tet(b) & Small(c) & Large(d) & Dodec(e) & Medium(f)", "B", "C"});
    const int last0 = SentenceLastLineOf(V(), 1);
    ASSERT_GE(last0, 3);
    TestKitMouseClick(w, 1, Margin(2).x, Margin(2).y);
    TestKitRunUntilIdle();
    ASSERT_TRUE(V()->sentencesSelected);
    EXPECT_EQ(V()->sentSelFirst, 1);
    EXPECT_EQ(V()->sentSelLast, last0);
    ExpectScreenIsFreshPaint(w);
    Press(Margin(1));
    MoveTo(Margin(First(2)));
    Release(Margin(First(2)));
    EXPECT_EQ(V()->sentSelFirst, 1);
    EXPECT_EQ(V()->sentSelLast, First(2));
    // The anchor is still sentence 0 from the drag, so a Shift press beside sentence 1 cuts the
    // run back from three sentences to two.
    TestKitMousePress(w, 1, Margin(First(1)).x, Margin(First(1)).y, MK_SHIFT);
    TestKitMouseRelease(w, 1, Margin(First(1)).x, Margin(First(1)).y, MK_SHIFT);
    TestKitRunUntilIdle();
    EXPECT_EQ(V()->sentSelLast, First(1));
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceSelection, ASeparatorsMiddleInsertsASentenceThere)
{
    SetTexts(w, {"A", "B"});
    const int between = First(1) - 1;
    Press(SeparatorMiddle(between));
    EXPECT_EQ(V()->pendingSeparator, between);
    EXPECT_EQ(V()->separatorLit, 1);
    Release(SeparatorMiddle(between));
    ASSERT_EQ(Count(w), 3);
    EXPECT_EQ(Text(w, 0), "A");
    EXPECT_EQ(Text(w, 1), "");
    EXPECT_EQ(Text(w, 2), "B");
    EXPECT_EQ(V()->currentSentence, 1);
    // The new sentence takes the line after the pressed separator and gets a separator of its own
    // below.
    EXPECT_EQ(V()->caretLine, between + 1);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
    // On the top separator there is no sentence above to count from, and the new one becomes
    // sentence 0.
    Press(SeparatorMiddle(0));  // above sentence 1
    Release(SeparatorMiddle(0));
    EXPECT_EQ(Count(w), 4);
    EXPECT_EQ(Text(w, 1), "A");
    EXPECT_EQ(V()->currentSentence, 0);
    EXPECT_LINES(w);
}

TEST_F(SentenceSelection, MovingOffTheSeparatorBeforeReleasingInsertsNothing)
{
    SetTexts(w, {"A", "B"});
    const int between = First(1) - 1;
    Press(SeparatorMiddle(between));
    // The highlight goes out while the pointer is elsewhere and comes back on return, but the drag
    // stays bound to the same separator.
    MoveTo(PointAt(w, First(1), 1));
    EXPECT_EQ(V()->separatorLit, 0);
    MoveTo(SeparatorMiddle(between));
    EXPECT_EQ(V()->separatorLit, 1);
    MoveTo(PointAt(w, 1, 1));
    // Released away from the separator, so the list stays as it was and only the pending state is
    // cleared.
    Release(PointAt(w, 1, 1));
    EXPECT_EQ(Count(w), 2);
    EXPECT_EQ(V()->pendingSeparator, -1);
    EXPECT_EQ(V()->caretHidden, 0);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceSelection, TheNinetyNinthCannotGetANeighbourByTheMouse)
{
    // With 99 sentences the list takes no more, so the insertion fails after the separator has
    // been highlighted.
    SetTexts(w, std::vector<std::string>(99, "A"));
    const int lines = V()->lineCount;
    Press(SeparatorMiddle(2));
    Release(SeparatorMiddle(2));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kTooMany);
    EXPECT_EQ(captions[0], "Vornix");
    EXPECT_EQ(Count(w), 99);
    // The line table must not grow when the list refuses the sentence.
    EXPECT_EQ(V()->lineCount, lines);
    EXPECT_EQ(V()->caretHidden, 0);
}

TEST_F(SentenceSelection, HitTestingGivesSeparatorQuartersToTheNeighbours)
{
    SetTexts(w, {"A", "B"});
    const int h = SentenceClass->lineHeight;
    const int sep = First(1) - 1;
    bool middle = false;
    EXPECT_EQ(HitTestRow(V(), sep * h + 1, &middle), sep - 1);
    EXPECT_FALSE(middle);
    EXPECT_EQ(HitTestRow(V(), sep * h + h / 2, &middle), sep);
    EXPECT_TRUE(middle);
    EXPECT_EQ(HitTestRow(V(), sep * h + h - 1, &middle), sep + 1);
    EXPECT_FALSE(middle);
}

TEST_F(SentenceSelection, DraggingBelowTheWindowScrollsToTheLastLine)
{
    SetTexts(w, std::vector<std::string>(30, "Tet(a)"));
    Press(PointAt(w, 1, 1));
    const int below = V()->textBottom - 2;
    // One move is enough: the window goes on posting it to itself until the top line stops
    // changing.
    TestKitMouseMove(w, 100, below, MK_LBUTTON);
    TestKitRunUntilIdle();
    // 30 one-line sentences make 61 lines with their separators; with 10 of them visible the top
    // line would end at 51.
    EXPECT_EQ(V()->topLine, V()->lineCount - V()->visibleLines);
    Release(POINT{100, below});
    EXPECT_EQ(V()->dragging, 0);
    ExpectScreenIsFreshPaint(w);
}

// However far beyond the text area the pointer stands, the drag scrolls to the very end:
// the last separator below, the first one above.
TEST_F(SentenceSelection, DraggingFarBeyondTheEdgesScrollsToBothEnds)
{
    for (const int beyond : {2, 40, 400}) {
        SCOPED_TRACE(beyond);
        // Set anew for each distance, so that each round starts with a list of 199 lines.
        SetTexts(w, std::vector<std::string>(99, "Tet(a)"));
        Press(PointAt(w, 1, 1));
        const int below = V()->textBottom + beyond;
        TestKitMouseMove(w, 100, below, MK_LBUTTON);
        TestKitRunUntilIdle();
        EXPECT_EQ(V()->topLine, V()->lineCount - V()->visibleLines);
        // A negative y must survive being packed into the posted message; read as a large positive
        // number it would scroll down instead of up.
        TestKitMouseMove(w, 100, -beyond, MK_LBUTTON);
        TestKitRunUntilIdle();
        EXPECT_EQ(V()->topLine, 0);
        Release(POINT{100, -beyond});
        ExpectScreenIsFreshPaint(w);
    }
}

TEST_F(SentenceSelection, ReleasingTheButtonStopsTheDragScroll)
{
    SetTexts(w, std::vector<std::string>(30, "Tet(a)"));
    Press(PointAt(w, 1, 1));
    const int below = V()->textBottom - 2;
    // The move and the release are given without running the queue between them, so the move
    // scrolls a single line and the release ends the drag before a second one.
    TestKitMouseMove(w, 100, below, MK_LBUTTON);
    TestKitMouseRelease(w, 1, 100, below);
    TestKitRunUntilIdle();
    // Extra time in which a move left over from the drag would show itself.
    TestKitRunFor(50);
    EXPECT_EQ(V()->topLine, 1);
    EXPECT_EQ(V()->dragging, 0);
    // With the button up, a move over the bottom row must not scroll.
    TestKitMouseMove(w, 100, below, 0);
    TestKitRunUntilIdle();
    EXPECT_EQ(V()->topLine, 1);
}

TEST_F(SentenceSelection, DeletingSentencesTwoAndThreeRenumbersTheRest)
{
    SetTexts(w, {"A", "B", "C", "D", "E"});
    Press(Margin(First(1)));
    MoveTo(Margin(First(2)));
    Release(Margin(First(2)));
    Command(w, CMD_DELETE);
    ASSERT_EQ(Count(w), 3);
    EXPECT_EQ(Text(w, 1), "D");
    EXPECT_EQ(Text(w, 2), "E");
    // The caret lands on "D", which took the place and the number of the first deleted sentence.
    EXPECT_EQ(V()->currentSentence, 1);
    EXPECT_EQ(V()->caretLine, First(1));
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceSelection, SelectAllAndDeleteLeavesOneEmptySentenceWithItsClaims)
{
    SetTexts(w, {"A", "B", "C"});
    // Claims on the first sentence show whether it was emptied in place or removed and replaced.
    SentenceSetClaims(SentenceListGet(SentenceWindowList(w), 0), 0x11);
    Command(w, CMD_SELECT_ALL);
    EXPECT_EQ(V()->sentSelFirst, 1);
    EXPECT_EQ(V()->sentSelLast, V()->lineCount - 2);
    ExpectScreenIsFreshPaint(w);
    Command(w, CMD_DELETE);
    ASSERT_EQ(Count(w), 1);
    EXPECT_EQ(Text(w, 0), "");
    EXPECT_EQ(SentenceClaims(SentenceListGet(SentenceWindowList(w), 0)), 0x11);
    // The top separator, one empty sentence line and the last separator.
    EXPECT_EQ(V()->lineCount, 3);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

// The screen is a fresh paint of the selection after any mixture of Shift keys, drags,
// clicks and typing: every change inverted exactly the pixels whose coverage changed, and
// the line table kept its invariants and was a fresh layout of the texts at every step.
TEST_F(SentenceSelection, LongRandomSequencesKeepTheOverlayEqualToAFreshPaint)
{
    // Fixed seeds make a failure repeatable; the seed and the step appear in its trace.
    for (const unsigned seed : {12345u, 2u, 7u})
        RandomSequence(seed, 700);
}

// The same with the Edit commands among the steps: Cut, Copy and Paste of text and of
// sentences, Delete, Select All, Add After, Add Before and Delete Sent.
TEST_F(SentenceSelection, RandomEditCommandsKeepTheLinesAndTheScreen)
{
    for (const unsigned seed : {99u, 5u})
        RandomSequence(seed, 600, true);
}

// Makes random moves on a small window and checks the line table, the layout and the screen after
// each of them. Numbers below 10 mean the same with and without commands, though the draws differ,
// since the range of the first one does.
void SentenceSelection::RandomSequence(unsigned seed, int steps, bool withCommands)
{
    SCOPED_TRACE(seed);
    // Small enough that sentences wrap and the list has to scroll.
    TestKitSizeForClient(w, 0, 0, 300, 260);
    TestKitRunUntilIdle();
    SetTexts(w, {"Cube(a) & Tet(b) & LeftOf(a, b)", "~Small(c)", "@x ?y (x # y)\nBetween(a, b, c)",
                 "Large(d) $ Medium(e)", "F", "Adjoins(a, b) % BackOf(c, d) | FrontOf(e, f)", "G",
                 "H"});
    // The output of mt19937 is fixed by the standard, and the plain remainder in pick, unlike the
    // library's distributions, gives the same steps on every platform.
    std::mt19937 random(seed);
    const SentenceView* view = V();
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    int withText = 0;
    int withSentences = 0;
    const bool failedBefore = HasFailure();
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE(step);
        const int what = pick(withCommands ? 12 : 11);
        // The ranges reach past the text area on each side, x from -10 to textRight + 9 and y from
        // -15 to textBottom + 14, so presses and releases also fall outside it.
        const int x = pick(view->textRight + 20) - 10;
        const int y = pick(view->textBottom + 30) - 15;
        switch (what) {
        // The four arrow keys have consecutive codes from VK_LEFT on.
        case 0: Key(VK_LEFT + UINT(pick(4)), TESTKIT_SHIFT); break;
        case 1: Key(VK_LEFT + UINT(pick(4))); break;
        case 2:
            TestKitMouseClick(w, 1, x, y);
            TestKitRunUntilIdle();
            break;
        case 3:
            TestKitMousePress(w, 1, x, y, pick(2) ? MK_SHIFT : 0);
            TestKitRunUntilIdle();
            // One to four moves, some above or below the text area, where they set off a drag
            // scroll.
            for (int k = pick(4); k >= 0; --k) {
                TestKitMouseMove(w, pick(view->textRight), pick(view->textBottom + 40) - 20,
                                 MK_LBUTTON);
                TestKitRunUntilIdle();
            }
            TestKitMouseRelease(w, 1, x, y);
            TestKitRunUntilIdle();
            break;
        // Below numberRight, so the click selects a whole sentence or, on the middle of a
        // separator, inserts one.
        case 4: TestKitMouseClick(w, 1, pick(SentenceClass->numberRight), y); break;
        case 5: Key(pick(2) ? VK_PRIOR : VK_NEXT); break;
        // Codes 0 to 3 are a line up, a line down, a page up and a page down.
        case 6: SendMessage(w, WM_VSCROLL, WPARAM(pick(4)), 0); break;
        case 7: {
            // One character of the six, made into a string for Type; brackets are among them.
            const char typed[2] = {"a(]& x"[pick(6)], '\0'};
            Type(typed);
            break;
        }
        case 8: Key(VK_RETURN, pick(4) == 0 ? TESTKIT_SHIFT : 0); break;
        case 9: Key(pick(2) ? VK_BACK : VK_DELETE); break;
        case 10:
            if (withCommands) {
                static const WPARAM commands[] = {
                    CMD_CUT,        CMD_COPY,      CMD_PASTE,      CMD_DELETE,
                    CMD_SELECT_ALL, CMD_ADD_AFTER, CMD_ADD_BEFORE, CMD_DELETE_SENTENCE};
                Command(w, commands[pick(8)]);
                break;
            }
            // Without commands 10 joins the default; with them only 11 gets there.
            [[fallthrough]];
        default: Key(VK_HOME + UINT(pick(2)), pick(2) ? TESTKIT_SHIFT : 0); break;
        }
        TestKitRunUntilIdle();
        ASSERT_EQ(LinesCheck(view), "");
        ExpectLinesAreAFreshLayout(w);
        // The two kinds of selection exclude each other, whatever came before.
        ASSERT_FALSE(view->textSelected && view->sentencesSelected);
        // The flags are 0 or 1, so the sums count the steps that ended with a selection of each
        // kind.
        withText += view->textSelected;
        withSentences += view->sentencesSelected;
        ExpectScreenIsFreshPaint(w);
        // Stops at the first failing step, since later ones would only repeat the damage.
        // HasFailure covers the whole test, so a failure from an earlier seed does not cut this
        // run short.
        if (HasFailure() && !failedBefore)
            break;
    }
    // The sequence did reach both kinds of selection, again and again.
    EXPECT_GT(withText, 5);
    // Without these counts a run that hardly ever selected anything would pass unnoticed.
    EXPECT_GT(withSentences, 5);
}

}  // namespace
