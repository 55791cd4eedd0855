/*
 * Keeps the table of display lines that maps the sentences' texts to rows, and derives caret
 * places, hit tests and scrolling from it. The rows begin and end with a separator, and between
 * two separators stand one sentence's first line and its continuation lines. An entry holds
 * offsets into the text, not the text, so after an edit RewrapSentence must lay the sentence out
 * again before offsets are turned into lines. Rows go in and out through functions that also keep
 * the capacity and the scroll range in step.
 */
#include "sentences/window/sentencelines.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Rounds up to whole blocks and gives at least one: if kLineBlock were 10, 0 and 10 would give 10,
// and 11 would give 20.
int CapacityFor(int count)
{
    return std::max(kLineBlock, (count + kLineBlock - 1) / kLineBlock * kLineBlock);
}

// Copies lineCount entries at most, so a caller raises lineCount after growing and lowers it
// before shrinking. The table may move, also when it shrinks, so pointers into it do not outlive
// the call.
void LinesResize(SentenceView* view, int count)
{
    const int capacity = CapacityFor(count);
    if (capacity == view->lineCapacity)
        return;
    auto* lines = new DisplayLine[size_t(capacity)]{};
    if (view->lines != nullptr)
        std::memcpy(lines, view->lines,
                    sizeof(DisplayLine) * size_t(std::min(view->lineCount, capacity)));
    delete[] view->lines;
    view->lines = lines;
    view->lineCapacity = capacity;
}

// Without the cast a character above 127 could give a negative index.
int CharWidth(char c) { return SentenceClass->charWidth[uint8_t(c)]; }

// Rounds down for a negative a as well, with b positive: -1 by 16 gives -1 where plain division
// gives 0, so a point above the window falls in the row above.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Whether the blank at s of a text of `length` characters may end a wrapped line.
bool WrapBlankAt(const char* text, int length, int s)
{
    if (text[s] != ' ')
        return false;
    // Keeps a short piece with its parenthesis. In "P & (a = b)" the blank at 8 has ")" at 10 and
    // may not end a line, while the one at 6 may. At s + 2 == length the terminator is read.
    if (s >= 3 && s + 2 <= length && (text[s - 3] == '(' || text[s + 2] == ')'))
        return false;
    return true;
}

}  // namespace

// Frees no earlier table, so it is for a view that has none yet.
void LinesCreate(SentenceView* view)
{
    view->lines = nullptr;
    view->lineCapacity = 0;
    view->lineCount = 0;
    LinesResize(view, 0);
}

// The highest position shows the last full window: 30 lines with 12 visible give 18, and a table
// that fits gives 0.
void LinesSetScrollRange(SentenceView* view, BOOL redraw)
{
    // topLine stays: the table may shrink and grow again inside one edit (a split deletes
    // and inserts lines), and the pixels on the screen follow topLine, never the range.
    // While keys or clicks wait, the bar is drawn with the window once the queue runs dry.
    const int top = std::max(0, view->lineCount - view->visibleLines);
    redraw = redraw && !GetInputState();
    if (view->scrollBar != 0) {
        SetScrollRange(view->scrollBar, SB_CTL, 0, top, redraw);
        SetScrollPos(view->scrollBar, SB_CTL, view->topLine, redraw);
    }
}

// Opens a gap whose entries hold leftover data until the caller fills them. Sentence numbers
// further down stay as they are; InsertSentenceLines raises them itself.
void InsertDisplayLines(SentenceView* view, int at, int n)
{
    if (n <= 0)
        return;
    LinesResize(view, view->lineCount + n);
    std::memmove(&view->lines[at + n], &view->lines[at],
                 sizeof(DisplayLine) * size_t(view->lineCount - at));
    view->lineCount += n;
    LinesSetScrollRange(view, TRUE);
}

void DeleteDisplayLines(SentenceView* view, int at, int n)
{
    if (n <= 0)
        return;
    std::memmove(&view->lines[at], &view->lines[at + n],
                 sizeof(DisplayLine) * size_t(view->lineCount - at - n));
    // Lowered after the move and before the resize, which would otherwise copy by the old count.
    view->lineCount -= n;
    LinesResize(view, view->lineCount);
    LinesSetScrollRange(view, TRUE);
}

// Each new sentence brings the separator above it, so `at` is the row of an existing separator. At
// row 2 with first 1 and n 1, row 3 becomes sentence 1, and the old sentence 1 becomes 2.
void InsertSentenceLines(SentenceView* view, int at, int first, int n)
{
    InsertDisplayLines(view, at, 2 * n);
    for (int k = 0; k < n; ++k) {
        view->lines[at + 2 * k] = DisplayLine{SeparatorLine, 0, 0, 0};
        view->lines[at + 2 * k + 1] = DisplayLine{FirstLine, 0, 0, int16_t(first + k)};
    }
    for (int i = at + 2 * n; i < view->lineCount; ++i)
        if (view->lines[i].kind != SeparatorLine)
            view->lines[i].sentence = int16_t(view->lines[i].sentence + n);
}

// Gives each sentence one unwrapped line, in row 1 + 2 * i, so three sentences make seven rows.
// The sentences still have to be wrapped afterwards.
void LinesFromList(SentenceView* view)
{
    const int count = SentenceListCount(view->list);
    LinesResize(view, 1 + 2 * count);
    view->lineCount = 1 + 2 * count;
    view->lines[0] = DisplayLine{SeparatorLine, 0, 0, 0};
    for (int i = 0; i < count; ++i) {
        view->lines[1 + 2 * i] =
            DisplayLine{FirstLine, 0, int16_t(ViewTextLength(view, i)), int16_t(i)};
        view->lines[2 + 2 * i] = DisplayLine{SeparatorLine, 0, 0, 0};
    }
    LinesSetScrollRange(view, TRUE);
}

// The spans cover the text without gaps, and an empty text gives one span of length 0. With
// characters 10 wide, a left edge of 0 and right at 55, "abc def" stops at k = 5, goes back to the
// blank at 3 and gives {0, 4} and {4, 3}.
std::vector<LineSpan> SentenceLayout(const char* text, int length, int right)
{
    std::vector<LineSpan> spans;
    int start = 0;
    for (;;) {
        // k: the first character that does not end left of the edge, or a line feed.
        int x = SentenceClass->textLeft;
        int k = start;
        while (k < length && text[k] != '\n' && x + CharWidth(text[k]) < right) {
            x += CharWidth(text[k]);
            ++k;
        }
        if (k >= length) {
            spans.push_back({start, length - start});
            return spans;
        }
        // A line feed ends its line, also the text's last character: an empty line follows.
        int next = k + 1;
        if (text[k] != '\n') {
            // After the last wrap blank before the edge (a blank reaching it has no ink),
            // else before the character that reaches it.
            next = -1;
            for (int s = k; s > start; --s)
                if (WrapBlankAt(text, length, s)) {
                    next = s + 1;
                    break;
                }
            if (next < 0)
                next = k;
            // Every line keeps at least one character, so wrapping ends in any width.
            next = std::max(next, start + 1);
            // A last blank that reaches the edge stays on its line; without this an empty line
            // would follow, as after a line feed.
            if (next >= length) {
                spans.push_back({start, length - start});
                return spans;
            }
        }
        spans.push_back({start, next - start});
        start = next;
    }
}

bool IsWrapBlank(const char* text, int s) { return WrapBlankAt(text, int(std::strlen(text)), s); }

// Returns the row after the last one to repaint below b, or 0 if none changed there. When the
// table grows from 9 to 10 rows or shrinks from 10 to 9 the answer is 10, so a row that fell empty
// is repainted too. firstChanged gets -1 when the layout is the same.
int RewrapSentence(SentenceView* view, int b, int* firstChanged)
{
    if (firstChanged)
        *firstChanged = -1;
    if (b <= 0 || b >= view->lineCount || view->lines[b].kind == SeparatorLine)
        return 0;
    const int oldCount = view->lineCount;
    // The whole sentence is laid out again from its first line, so its lines depend only on
    // its text and the width, whatever line was edited. The table changes only where the
    // new lines differ from the old, which also tells which rows must be repainted.
    const int first = SentenceFirstLineOf(view, b);
    const int before = SentenceLastLineOf(view, first) - first + 1;
    const int16_t sentence = view->lines[first].sentence;
    const std::vector<LineSpan> spans =
        SentenceLayout(ViewText(view, sentence), ViewTextLength(view, sentence), view->textRight);
    const int after = int(spans.size());
    int changed = -1;
    bool changedBelow = false;
    for (int i = 0; i < std::max(after, before); ++i) {
        const bool same = i < after && i < before &&
                          view->lines[first + i].start == spans[size_t(i)].start &&
                          view->lines[first + i].length == spans[size_t(i)].length;
        if (!same) {
            if (changed < 0)
                changed = first + i;
            changedBelow = changedBelow || first + i > b;
        }
    }
    if (firstChanged)
        *firstChanged = changed;
    if (changed < 0)
        return 0;
    if (after > before)
        InsertDisplayLines(view, first + before, after - before);
    else if (after < before)
        DeleteDisplayLines(view, first + after, before - after);
    for (int i = 0; i < after; ++i)
        view->lines[first + i] = DisplayLine{uint8_t(i == 0 ? FirstLine : ContinuationLine),
                                             int16_t(spans[size_t(i)].start),
                                             int16_t(spans[size_t(i)].length), sentence};
    if (view->lineCount > oldCount)
        return view->lineCount;
    if (view->lineCount < oldCount)
        return oldCount;
    return changedBelow ? first + after : 0;
}

int XOfOffset(const SentenceView* view, int line, int offset)
{
    const char* text = ViewText(view, view->lines[line].sentence);
    int x = SentenceClass->textLeft;
    for (int k = view->lines[line].start; k < offset && text[k] != '\0'; ++k)
        x += CharWidth(text[k]);
    return x;
}

void CaretPlace(const SentenceView* view)
{
    // A blank that ends a wrapped line may reach past the edge; the caret is then drawn inside it,
    // while caretX keeps its value.
    SetCaretPos(std::min(view->caretX, view->textRight - 1), view->caretY);
}

int OffsetAtX(const SentenceView* view, int line, int x, int* snappedX)
{
    const DisplayLine l = view->lines[line];
    if (l.kind == SeparatorLine) {
        *snappedX = 0;
        return 0;
    }
    const int left = SentenceClass->textLeft;
    if (l.length == 0 || x < left) {
        *snappedX = left;
        return l.start;
    }
    const char* text = ViewText(view, l.sentence);
    int e = left;
    int k = l.start;
    int last = 0;
    bool passed = false;
    while (k < l.start + l.length && text[k] != '\n' && x >= e) {
        last = CharWidth(text[k]);
        e += last;
        ++k;
        passed = true;
    }
    // The nearer side of the last character passed wins. With a left edge of 0 and characters 10
    // wide, x = 23 passes three and is below 25, so it gives the place after two, at 20; x = 26
    // gives 30.
    if (passed && x < e - last / 2) {
        *snappedX = e - last;
        return k - 1;
    }
    *snappedX = e;
    return k;
}

void SetCaretFromX(SentenceView* view, int x)
{
    int snapped = 0;
    view->caretOffset = unsigned(OffsetAtX(view, view->caretLine, x, &snapped));
    view->caretX = snapped;
}

// q is the quarter of the row that y falls in. With height 16 and topLine 5, y = 35 is row 7,
// quarter 0: on a separator that means the line above, row 6. y = 47 is quarter 3 and gives row 8.
// The result can lie outside the table, so callers must check it.
int HitTestRow(const SentenceView* view, int y, bool* middle)
{
    const int height = SentenceClass->lineHeight;
    int row = FloorDiv(y, height) + view->topLine;
    const int q = ((y - FloorDiv(y, height) * height) * 4) / height;
    *middle = q == 1 || q == 2 || (row == view->topLine && q == 0) ||
              (row == view->lineCount - 1 && q == 3);
    if (!*middle && row >= 0 && row < view->lineCount && view->lines[row].kind == SeparatorLine) {
        if (q == 0 && row > 0)
            --row;
        else if (q == 3 && row + 1 < view->lineCount)
            ++row;
    }
    return row;
}

// Rows outside the table count as separators, so callers may ask about line - 1 or line + 1
// unchecked.
bool IsSeparator(const SentenceView* view, int line)
{
    return line < 0 || line >= view->lineCount || view->lines[line].kind == SeparatorLine;
}

int SentenceFirstLineOf(const SentenceView* view, int line)
{
    while (line > 0 && view->lines[line].kind == ContinuationLine)
        --line;
    return line;
}

int SentenceLastLineOf(const SentenceView* view, int line)
{
    while (line + 1 < view->lineCount && view->lines[line + 1].kind == ContinuationLine)
        ++line;
    return line;
}

// A number past the last sentence gives the last text row, which may be a continuation line.
int FirstLineOfSentence(const SentenceView* view, int sentence)
{
    for (int i = 1; i < view->lineCount; ++i)
        if (view->lines[i].kind == FirstLine && view->lines[i].sentence >= sentence)
            return i;
    return view->lineCount - 2;
}

// An offset where two lines meet belongs to the lower one: with starts 0 and 5, offset 5 gives the
// second line.
int LineOfOffset(const SentenceView* view, int sentence, unsigned offset)
{
    int line = FirstLineOfSentence(view, sentence);
    while (line + 1 < view->lineCount && view->lines[line + 1].kind == ContinuationLine &&
           unsigned(view->lines[line + 1].start) <= offset)
        ++line;
    return line;
}

void ScrollLines(HWND hwnd, SentenceView* view, int n)
{
    const int top =
        std::clamp(view->topLine + n, 0, std::max(0, view->lineCount - view->visibleLines));
    if (top == view->topLine)
        return;
    const int delta = top - view->topLine;
    const int height = SentenceClass->lineHeight;
    view->topLine = top;
    // The caret moves with its text: three lines down at height 16 take 48 from caretY.
    view->caretY -= delta * height;
    RECT area{0, 0, view->textRight, view->textBottom};
    if (GetInputState()) {
        // More keys or clicks wait: the rows are drawn anew once the queue has run dry,
        // instead of moving the pixels now for each line a burst of typing scrolls.
        if (view->scrollBar != 0)
            SetScrollPos(view->scrollBar, SB_CTL, top, FALSE);
        InvalidateRect(hwnd, &area, TRUE);
        CaretPlace(view);
        return;
    }
    // Windows counts HideCaret calls, so this path must reach the ShowCaret below.
    HideCaret(hwnd);
    if (view->scrollBar != 0)
        SetScrollPos(view->scrollBar, SB_CTL, top, TRUE);
    ScrollWindow(hwnd, 0, -delta * height, &area, &area);
    CaretPlace(view);
    ShowCaret(hwnd);
    UpdateWindow(hwnd);
}

void MakeLineVisible(HWND hwnd, SentenceView* view, int line)
{
    if (line <= view->topLine)
        ScrollLines(hwnd, view, line - view->topLine - 1);
    else if (line > view->topLine + view->visibleLines - 2)
        ScrollLines(hwnd, view, line - view->topLine - view->visibleLines + 2);
}

std::string LinesCheck(const SentenceView* view)
{
    const int count = view->lineCount;
    if (count < 3)
        return "fewer than three lines";
    if (view->lineCapacity != CapacityFor(count))
        return "capacity " + std::to_string(view->lineCapacity) + " for " + std::to_string(count) +
               " lines";
    if (view->lines[0].kind != SeparatorLine)
        return "line 0 is not a separator";
    if (view->lines[count - 1].kind != SeparatorLine)
        return "the last line is not a separator";
    int sentence = -1;
    int expectedStart = 0;
    for (int i = 1; i < count; ++i) {
        const DisplayLine& l = view->lines[i];
        const std::string at = " at line " + std::to_string(i);
        if (l.kind == SeparatorLine) {
            if (view->lines[i - 1].kind == SeparatorLine)
                return "two separators" + at;
            // The lines must end where the text ends: for "ab", a feed and "cd", lines {0, 3} and
            // {3, 2} bring expectedStart to 3 and then 5, the text's length.
            if (expectedStart != ViewTextLength(view, sentence))
                return "lines do not cover sentence " + std::to_string(sentence) + at;
            continue;
        }
        if (l.kind == FirstLine) {
            if (view->lines[i - 1].kind != SeparatorLine)
                return "first line not after a separator" + at;
            ++sentence;
            if (l.sentence != sentence || l.start != 0)
                return "first line of sentence " + std::to_string(sentence) + " wrong" + at;
        } else if (l.kind != ContinuationLine || view->lines[i - 1].kind == SeparatorLine ||
                   l.sentence != sentence || l.start != expectedStart) {
            return "continuation line wrong" + at;
        }
        if (l.length < 0)
            return "negative length" + at;
        expectedStart = l.start + l.length;
    }
    if (sentence + 1 != SentenceListCount(view->list))
        return "the lines show " + std::to_string(sentence + 1) + " sentences of " +
               std::to_string(SentenceListCount(view->list));
    return "";
}
