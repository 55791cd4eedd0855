/*
 * Keeps a view's selection, either text within one sentence or a run of whole sentences, and turns
 * mouse messages into selections, caret moves and new sentences. A button press picks the kind and
 * sets the anchor, moves extend from that anchor, and the release ends the drag. The extending
 * functions record the covered spans, change the fields and then invert the difference, so the
 * overlay on the screen has to match the fields before each change. Whoever drops a selection
 * therefore inverts it first and resets the fields afterwards.
 */
#include "sentences/window/sentenceselect.h"

#include <algorithm>
#include <vector>

#include "sentences/window/sentenceedit.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentencemessages.h"
#include "sentences/window/sentencepaint.h"
#include "shell/app.h"
#include "shell/companionlinks.h"
#include "shell/docwindows.h"

namespace {

// The covered stretch of one screen row; x1 and x2 count only while on is set.
struct Span {
    bool on;
    int x1;
    int x2;
};

// The spans of the rows on the screen, to compare before and after a change.
std::vector<Span> VisibleSpans(const SentenceView* view)
{
    std::vector<Span> spans;
    // Runs one row past visibleLines, so that a partly shown row at the bottom is compared too.
    // Rows beyond the table are stored as off, which keeps row r of two lists the same screen row.
    for (int line = view->topLine; line <= view->topLine + view->visibleLines; ++line) {
        Span s{false, 0, 0};
        if (line < view->lineCount)
            s.on = SelectionSpan(view, line, &s.x1, &s.x2);
        spans.push_back(s);
    }
    return spans;
}

// Inverts, row by row, the pixels covered before or after but not both.
void InvertChanges(HWND hwnd, const SentenceView* view, const std::vector<Span>& before)
{
    // Row r of before is matched with topLine + r, so the view must not scroll between the two
    // snapshots.
    const std::vector<Span> after = VisibleSpans(view);
    for (size_t r = 0; r < before.size() && r < after.size(); ++r) {
        const Span& a = before[r];
        const Span& b = after[r];
        const int line = view->topLine + int(r);
        if (!a.on && !b.on)
            continue;
        // Covered on one side only: the whole span changes.
        if (a.on != b.on) {
            const Span& s = a.on ? a : b;
            InvertSpan(hwnd, view, s.x1, line, s.x2, line + 1);
            continue;
        }
        // Both on: the symmetric difference is the stretch between the two left ends and
        // the one between the two right ends.
        if (a.x1 != b.x1)
            InvertSpan(hwnd, view, std::min(a.x1, b.x1), line, std::max(a.x1, b.x1), line + 1);
        // From 40..90 to 60..120 the two calls invert 40..60 and 90..120 and leave the shared
        // 60..90 alone. Disjoint spans work as well: from 10..20 to 30..40 they invert 10..30 and
        // 20..40, and the gap 20..30, inverted twice, ends as it was.
        if (a.x2 != b.x2)
            InvertSpan(hwnd, view, std::min(a.x2, b.x2), line, std::max(a.x2, b.x2), line + 1);
    }
}

// Indexes the table directly, so the line must lie within it; callers rule out separators and
// lines beyond the ends first.
int SentenceOfLine(const SentenceView* view, int line) { return view->lines[line].sentence; }

void SelectionEnds(SentenceView* view, int firstLine, int startX, int lastLine, int endX)
{
    view->selFirstLine = firstLine;
    view->selStartX = startX;
    view->selLastLine = lastLine;
    view->selEndX = endX;
}

// Removes the selected characters and puts the caret where the selection began. The selection's
// lines and start are read out before SelectionReset sets them to -1.
void DeleteSelectedText(HWND hwnd, SentenceView* view)
{
    int x = 0;
    const int start = OffsetAtX(view, view->selFirstLine, view->selStartX, &x);
    const int end = OffsetAtX(view, view->selLastLine, view->selEndX, &x);
    const int firstLine = view->selFirstLine;
    const int lastLine = view->selLastLine;
    // DeleteTextRange takes the last offset inclusively: a selection from offset 2 up to 5 deletes
    // characters 2 to 4.
    DeleteTextRange(hwnd, view, start, end - 1, firstLine);
    view->caretOffset = unsigned(start);
    view->caretX = view->selStartX;
    view->caretLine = firstLine;
    view->currentSentence = SentenceOfLine(view, firstLine);
    SelectionReset(view);
    InvalidateLineFrom(hwnd, view, firstLine, view->caretX);
    InvalidateLines(hwnd, view, firstLine + 1, lastLine + 1);
    CaretMove(hwnd, view);
}

// Removes the selected sentences from the list and their lines from the table, then moves the
// caret to a sentence that is left. The list never becomes empty: when every sentence is selected,
// the first one stays and only loses its text.
void DeleteSelectedSentences(HWND hwnd, SentenceView* view)
{
    const int firstSentence = SentenceOfLine(view, view->sentSelFirst);
    const int lastSentence = SentenceOfLine(view, view->sentSelLast);
    const int count = SentenceListCount(view->list);
    if (firstSentence == 0 && lastSentence == count - 1) {
        const int length = ViewTextLength(view, 0);
        if (length > 0)
            DeleteTextRange(hwnd, view, 0, length - 1, 1);
        view->lines[1].length = 0;
        // From the highest index down, so that a removal does not shift the sentences still to be
        // removed.
        for (int i = lastSentence; i >= 1; --i)
            SentenceListRemove(view->list, i);
        DeleteDisplayLines(view, 2, view->lineCount - 3);
        view->currentSentence = 0;
        view->caretLine = 1;
    } else {
        for (int i = lastSentence; i >= firstSentence; --i)
            SentenceListRemove(view->list, i);
        const int first = view->sentSelFirst;
        DeleteDisplayLines(view, first, view->sentSelLast + 2 - first);
        // The lines that moved up still carry their old sentence numbers. After sentences 1 and 2
        // are gone, the former sentence 3 becomes 3 - (2 - 1 + 1) = 1.
        for (int i = first; i < view->lineCount; ++i)
            if (view->lines[i].kind != SeparatorLine)
                view->lines[i].sentence =
                    int16_t(view->lines[i].sentence - (lastSentence - firstSentence + 1));
        // The caret goes to the sentence that moved into the gap or, when the end of the list was
        // deleted, to the first line of what is now the last sentence.
        view->caretLine =
            first < view->lineCount - 1 ? first : SentenceFirstLineOf(view, view->lineCount - 2);
        view->currentSentence = SentenceOfLine(view, view->caretLine);
    }
    view->caretOffset = 0;
    view->caretX = SentenceClass->textLeft;
    SelectionReset(view);
    ScrollLines(hwnd, view, 0);  // the shorter table may end above the top line's range
    // The row is counted from topLine, which the scroll above may have changed, so this has to
    // follow it.
    InvalidateRowsFrom(hwnd, view, view->caretLine - view->topLine);
    LinesSetScrollRange(view, TRUE);
    CaretMove(hwnd, view);
    InspectorShowSentence(view->list, view->currentSentence);
}

}  // namespace

// The caret's hidden state is left alone too, so callers that hid the caret must show it
// themselves.
void SelectionReset(SentenceView* view)
{
    view->textSelected = 0;
    view->sentencesSelected = 0;
    view->selStartX = view->selEndX = -1;
    view->selFirstLine = view->selLastLine = -1;
    view->anchorX = view->anchorOffset = view->anchorLine = -1;
    view->sentSelFirst = view->sentSelLast = -1;
    view->sentAnchorFirst = view->sentAnchorLast = -1;
}

bool HasSelection(const SentenceView* view)
{
    return view->textSelected || view->sentencesSelected;
}

void CaretShow(HWND hwnd, SentenceView* view, bool shown)
{
    // Windows adds up HideCaret calls, and two hides would need two shows. A margin press hides
    // the caret in SentenceOnLButtonDown and again in SelectWholeSentence; the second call ends
    // here.
    if (view->caretHidden == !shown)
        return;
    view->caretHidden = shown ? 0 : 1;
    if (shown)
        ShowCaret(hwnd);
    else
        HideCaret(hwnd);
}

void ClearSelection(HWND hwnd, SentenceView* view)
{
    if (!HasSelection(view))
        return;
    CaretShow(hwnd, view, true);
    // InvertSelection needs the fields that SelectionReset wipes, so it comes first.
    InvertSelection(hwnd, view);
    SelectionReset(view);
    UpdateEditMenu(view);
}

// Opens an empty selection at the caret. Nothing has to be inverted, since both ends are the same
// point; ExtendTextSelection then moves one end while the anchor stays.
void StartTextSelection(HWND hwnd, SentenceView* view)
{
    view->textSelected = 1;
    view->anchorOffset = int(view->caretOffset);
    view->anchorLine = view->caretLine;
    view->anchorX = view->caretX;
    SelectionEnds(view, view->caretLine, view->caretX, view->caretLine, view->caretX);
    CaretShow(hwnd, view, false);
}

// Moves the free end of a text selection to a line and x. A text selection stays within the
// anchor's sentence: a target before that sentence selects back to its start, a target after it
// selects on to its end. The line may lie outside the table, as it does when the pointer is beyond
// the window.
void ExtendTextSelection(HWND hwnd, SentenceView* view, int line, int x)
{
    if (!view->textSelected || view->anchorLine < 0)
        return;
    const std::vector<Span> before = VisibleSpans(view);
    const int anchorSentence = SentenceOfLine(view, view->anchorLine);
    const int anchorFirst = SentenceFirstLineOf(view, view->anchorLine);
    const int anchorLast = SentenceLastLineOf(view, view->anchorLine);
    const bool onSeparator = IsSeparator(view, line);
    // The range tests stand first, so that SentenceOfLine is not reached with a line outside the
    // table. A line above the top line counts as before the anchor, whichever sentence it belongs
    // to.
    const bool beforeAnchor = line < view->topLine || line < 0 ||
                              (!onSeparator && SentenceOfLine(view, line) < anchorSentence) ||
                              (onSeparator && line < anchorFirst);
    const bool afterAnchor =
        !beforeAnchor && (line >= view->lineCount ||
                          (!onSeparator && SentenceOfLine(view, line) > anchorSentence) ||
                          (onSeparator && line > anchorLast));
    if (beforeAnchor) {
        SelectionEnds(view, anchorFirst, SentenceClass->textLeft, view->anchorLine, view->anchorX);
        view->caretOffset = 0;
        view->caretLine = anchorFirst;
        view->caretX = SentenceClass->textLeft;
    } else if (afterAnchor) {
        // The overlay reaches to the right edge, while the caret stands after the last character.
        SelectionEnds(view, view->anchorLine, view->anchorX, anchorLast, view->textRight);
        view->caretOffset = unsigned(ViewTextLength(view, anchorSentence));
        view->caretLine = anchorLast;
        view->caretX = XOfOffset(view, anchorLast, int(view->caretOffset));
    } else if (!onSeparator && SentenceOfLine(view, line) == anchorSentence) {
        int snapped = 0;
        const int offset = OffsetAtX(view, line, x, &snapped);
        view->caretLine = line;
        view->caretX = snapped;
        view->caretOffset = unsigned(offset);
        // The ends are stored in reading order, so the target becomes the start when it lies
        // before the anchor; x decides only on the anchor's own line.
        if (line < view->anchorLine || (line == view->anchorLine && snapped < view->anchorX))
            SelectionEnds(view, line, snapped, view->anchorLine, view->anchorX);
        else
            SelectionEnds(view, view->anchorLine, view->anchorX, line, snapped);
    } else {
        return;
    }
    view->caretY = (view->caretLine - view->topLine) * SentenceClass->lineHeight;
    CaretPlace(view);
    InvertChanges(hwnd, view, before);
}

// Selects every display line of the sentence that line belongs to. The same range becomes the
// anchor, from which ExtendSentenceSelection can grow up or down.
void SelectWholeSentence(HWND hwnd, SentenceView* view, int line)
{
    const std::vector<Span> before = VisibleSpans(view);
    view->sentencesSelected = 1;
    CaretShow(hwnd, view, false);
    view->sentSelFirst = view->sentAnchorFirst = SentenceFirstLineOf(view, line);
    view->sentSelLast = view->sentAnchorLast = SentenceLastLineOf(view, line);
    InvertChanges(hwnd, view, before);
}

// Selects everything from the anchor sentence to the one at line, in either direction. The anchor
// sentence stays selected whatever the target, so moving back towards it shrinks the run.
void ExtendSentenceSelection(HWND hwnd, SentenceView* view, int line)
{
    if (!view->sentencesSelected)
        return;
    if (view->sentAnchorFirst < 0) {  // after Select All: anchored at its first sentence
        view->sentAnchorFirst = view->sentSelFirst;
        view->sentAnchorLast = SentenceLastLineOf(view, view->sentSelFirst);
    }
    const std::vector<Span> before = VisibleSpans(view);
    line = std::max(line, 0);
    const int anchorSentence = SentenceOfLine(view, view->sentAnchorFirst);
    const bool onSeparator = IsSeparator(view, line);
    if (line >= view->lineCount) {
        view->sentSelFirst = view->sentAnchorFirst;
        // The last line is a separator, so the last sentence line is one before it.
        view->sentSelLast = view->lineCount - 2;
    } else if (!onSeparator && SentenceOfLine(view, line) == anchorSentence) {
        view->sentSelFirst = view->sentAnchorFirst;
        view->sentSelLast = view->sentAnchorLast;
    } else if ((!onSeparator && SentenceOfLine(view, line) > anchorSentence) ||
               (onSeparator && line > 0 && SentenceOfLine(view, line - 1) >= anchorSentence)) {
        // A separator below the anchor counts with the sentence above it: directly under the
        // anchor sentence it adds nothing, one sentence further down it adds that sentence.
        view->sentSelFirst = view->sentAnchorFirst;
        view->sentSelLast = SentenceLastLineOf(view, onSeparator ? line - 1 : line);
    } else if ((!onSeparator && SentenceOfLine(view, line) < anchorSentence) ||
               (onSeparator && line + 1 < view->lineCount &&
                SentenceOfLine(view, line + 1) <= anchorSentence)) {
        // Above the anchor a separator counts with the sentence below it, so the run takes in a
        // further sentence only when the pointer reaches one of its lines.
        view->sentSelLast = view->sentAnchorLast;
        view->sentSelFirst = SentenceFirstLineOf(view, onSeparator ? line + 1 : line);
    }
    InvertChanges(hwnd, view, before);
}

void SelectAllSentences(HWND hwnd, SentenceView* view)
{
    // The old overlay must be off before the snapshot below is taken. No anchor is set here;
    // ExtendSentenceSelection supplies one when it is needed.
    ClearSelection(hwnd, view);
    const std::vector<Span> before = VisibleSpans(view);
    view->sentencesSelected = 1;
    CaretShow(hwnd, view, false);
    view->sentSelFirst = 1;
    view->sentSelLast = view->lineCount - 2;
    InvertChanges(hwnd, view, before);
    UpdateEditMenu(view);
}

void DeleteSelection(HWND hwnd, SentenceView* view)
{
    if (!HasSelection(view))
        return;
    // The overlay is taken off while the fields and the line table still describe what is on the
    // screen.
    InvertSelection(hwnd, view);
    CaretShow(hwnd, view, true);
    if (view->textSelected)
        DeleteSelectedText(hwnd, view);
    else
        DeleteSelectedSentences(hwnd, view);
    UpdateEditMenu(view);
    DocSetModified(hwnd);
}

LRESULT SentenceOnLButtonDown(HWND hwnd, SentenceView* view, WPARAM keys, int x, int y)
{
    BracketFlashStop();
    // With the capture, moves and the release arrive even when the pointer leaves the window. It
    // is taken ahead of the early returns because SentenceOnLButtonUp releases it on every path.
    SetCapture(hwnd);
    bool middle = false;
    const int row = HitTestRow(view, y, &middle);
    if (y >= view->textBottom)
        return 0;
    const bool shift = (keys & MK_SHIFT) != 0;
    const int margin = SentenceClass->numberRight;
    // Shift extends a selection only of the kind that fits the place, text to the right of the
    // margin and sentences within it. Any other Shift press goes on below and starts afresh like a
    // plain one.
    if (shift && x > margin && !view->sentencesSelected) {
        view->dragging = 1;
        if (!view->textSelected)
            StartTextSelection(hwnd, view);
        ExtendTextSelection(hwnd, view, row, x);
        UpdateEditMenu(view);
        return 0;
    }
    if (shift && x <= margin && view->sentencesSelected) {
        view->dragging = 1;
        ExtendSentenceSelection(hwnd, view, row);
        UpdateEditMenu(view);
        return 0;
    }
    ClearSelection(hwnd, view);
    if (row < 0 || row >= view->lineCount)
        return 0;
    if (IsSeparator(view, row) && !middle)
        return 0;  // no sentence line and no place between two sentences
    view->dragging = 1;
    CaretShow(hwnd, view, false);
    if (!IsSeparator(view, row)) {
        if (x > margin) {
            MakeSentenceCurrent(view, SentenceOfLine(view, row));
            view->caretLine = row;
            SetCaretFromX(view, x);
            CaretMove(hwnd, view);
            view->textSelected = 1;
            // The anchor takes the caret's snapped x, not the pointer's. If the button comes up
            // without a move, SentenceOnLButtonUp turns this empty selection back into a plain
            // caret.
            view->anchorOffset = int(view->caretOffset);
            view->anchorLine = row;
            view->anchorX = view->caretX;
            SelectionEnds(view, row, view->caretX, row, view->caretX);
        } else {
            SelectWholeSentence(hwnd, view, row);
        }
        UpdateEditMenu(view);
        return 0;
    }
    // A press between two sentences only marks the separator; the sentence is inserted on release,
    // so moving away first cancels it.
    view->pendingSeparator = row;
    HighlightSeparator(hwnd, view, row, true);
    view->separatorLit = 1;
    return 0;
}

LRESULT SentenceOnMouseMove(HWND hwnd, SentenceView* view, WPARAM, int x, int y)
{
    bool middle = false;
    const int row = HitTestRow(view, y, &middle);
    // The press has fixed the kind of drag: without a pending separator, the drag extends a
    // selection.
    if (view->dragging && view->pendingSeparator < 0) {
        if (view->textSelected)
            ExtendTextSelection(hwnd, view, row, x);
        else if (view->sentencesSelected)
            ExtendSentenceSelection(hwnd, view, row);
    } else if (view->dragging) {
        // The highlight follows the pointer off the separator and back on, and shows whether a
        // release would insert.
        if (view->separatorLit && row != view->pendingSeparator) {
            HighlightSeparator(hwnd, view, view->pendingSeparator, false);
            view->separatorLit = 0;
        } else if (!view->separatorLit && row == view->pendingSeparator) {
            HighlightSeparator(hwnd, view, view->pendingSeparator, true);
            view->separatorLit = 1;
        }
    }
    const SentenceClassData* sentenceClass = SentenceClass;
    // During a drag the cursor keeps the shape it had at the press.
    if (view->dragging || (row >= 0 && row < view->lineCount && y < view->textBottom)) {
        if (!view->dragging) {
            if (IsSeparator(view, row) && middle)
                SetCursor(sentenceClass->newSentenceCursor);
            else
                SetCursor(x <= sentenceClass->numberRight ? sentenceClass->marginCursor
                                                          : sentenceClass->textCursor);
        }
    } else {
        SetCursor(sentenceClass->arrowCursor);
    }
    if (view->dragging) {
        // By where the pointer stands, not by the line under it: however far beyond an edge,
        // the drag goes on scrolling until the first or the last line shows.
        const int top = view->topLine;
        const int lineHeight = sentenceClass->lineHeight;
        const int screenRow = y >= 0 ? y / lineHeight : -1;
        if (screenRow >= view->visibleLines - 1)
            ScrollLines(hwnd, view, 1);
        else if (screenRow <= 0)
            ScrollLines(hwnd, view, -1);
        MSG waiting;
        // Posting the same move again keeps the scroll going while the pointer rests. It stops
        // once the top line no longer changes, and a waiting mouse message goes first, so a
        // release is not held up. The casts carry negative coordinates through the message.
        if (view->topLine != top &&
            !PeekMessage(&waiting, hwnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE))
            PostMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON,
                        MAKELPARAM(WORD(int16_t(x)), WORD(int16_t(y))));
    }
    return 0;
}

LRESULT SentenceOnLButtonUp(HWND hwnd, SentenceView* view, WPARAM, int, int y)
{
    ReleaseCapture();
    bool middle = false;
    const int row = HitTestRow(view, y, &middle);
    view->dragging = 0;
    // Inserts only if the release falls on the middle of the separator that was pressed.
    if (middle && view->pendingSeparator >= 0 && row == view->pendingSeparator) {
        HighlightSeparator(hwnd, view, row, false);
        view->separatorLit = 0;
        // The new sentence takes the place after the one above: on the separator between sentences
        // 0 and 1 it becomes sentence 1, on the top separator sentence 0.
        const int w = row == 0 ? 0 : SentenceOfLine(view, row - 1) + 1;
        // Cleared before the list changes or a message appears, so that no later mouse message
        // finds a separator still pending.
        view->pendingSeparator = -1;
        if (SentenceListAddAt(view->list, w) == nullptr) {
            SentenceTooManyMessage();
            if (DocDoomed(view))
                return 0;
            CaretShow(hwnd, view, true);
        } else {
            ShowNewSentence(hwnd, view, row, w);
            CaretShow(hwnd, view, true);
        }
    } else if (view->pendingSeparator >= 0) {
        if (view->separatorLit)
            HighlightSeparator(hwnd, view, view->pendingSeparator, false);
        view->separatorLit = 0;
        CaretShow(hwnd, view, true);
    } else if (view->textSelected && view->selFirstLine == view->selLastLine &&
               view->selStartX == view->selEndX) {
        // Both ends at one point mean a plain click, or a drag back to its start; it leaves just
        // the caret.
        MakeSentenceCurrent(view, SentenceOfLine(view, view->caretLine));
        SelectionReset(view);
        CaretShow(hwnd, view, true);
    }
    UpdateEditMenu(view);
    view->pendingSeparator = -1;
    return 0;
}
