// The display lines of a sentence window and their geometry: opening and deleting entries,
// the lines of new sentences, word wrapping, the mapping between text offsets, pixel x and
// rows, and scrolling. Lines are always reached by index (sentenceview.h says why).
#pragma once

#include <string>
#include <vector>

#include "foundation/win/win.h"
#include "sentences/window/sentenceview.h"

// The storage of a new view's lines: room for 7 entries, none used.
void LinesCreate(SentenceView* view);
// Opens n entries at `at` (contents for the caller to fill) or removes n entries at `at`;
// the storage follows in blocks of 7 and the scroll range follows the count.
void InsertDisplayLines(SentenceView* view, int at, int n);
void DeleteDisplayLines(SentenceView* view, int at, int n);
// 2n entries at `at`: separator, FirstLine of sentence first, separator, FirstLine of
// first + 1, ...; later lines' sentence numbers go up by n.
void InsertSentenceLines(SentenceView* view, int at, int first, int n);
// The table for the list as it is, one unwrapped FirstLine per sentence.
void LinesFromList(SentenceView* view);
// The scroll bar's range from the line count; topLine is left as it is.
void LinesSetScrollRange(SentenceView* view, BOOL redraw);

// One display line of a sentence's text: its first character and how many it holds.
struct LineSpan {
    int start;
    int length;
};
// The lines a text of `length` characters takes when laid out afresh with the text area's
// right edge at `right`: at least one, covering the text without gap.
std::vector<LineSpan> SentenceLayout(const char* text, int length, int right);

// Lays out the sentence of line b again from its first line, so that its lines are those
// a fresh layout of its text at this width gives. Returns the repaint bound from b down
// (0: nothing further): the new line count when lines were added, the old one when lines
// went, the line after the sentence when any of its lines after b now starts or ends
// elsewhere. firstChanged, when given, gets the first of the sentence's lines that starts
// or ends elsewhere now (it may lie above b), or -1.
int RewrapSentence(SentenceView* view, int b, int* firstChanged = nullptr);
// Whether the blank at s may end a wrapped line: not inside a short argument list.
bool IsWrapBlank(const char* text, int s);

int XOfOffset(const SentenceView* view, int line, int offset);
// Shows the caret at caretX, caretY, but never right of the text area: after a blank that
// reaches the edge (it stays on its line without ink) the caret stands at the edge, not
// under the scroll bar.
void CaretPlace(const SentenceView* view);
// The caret position nearest x on the line: its offset, and *snappedX its pixel x.
int OffsetAtX(const SentenceView* view, int line, int x, int* snappedX);
void SetCaretFromX(SentenceView* view, int x);
// The display line under y (it may lie outside the table) and whether y is on its middle.
int HitTestRow(const SentenceView* view, int y, bool* middle);

// The first and last display lines of the sentence that holds line; of sentence i.
int SentenceFirstLineOf(const SentenceView* view, int line);
int SentenceLastLineOf(const SentenceView* view, int line);
int FirstLineOfSentence(const SentenceView* view, int sentence);
// The last line of the sentence at or after line `from` whose start is not beyond offset.
int LineOfOffset(const SentenceView* view, int sentence, unsigned offset);
bool IsSeparator(const SentenceView* view, int line);

// Scrolls by n lines (clamped), moving the pixels and repainting the uncovered rows; while
// keys or clicks wait in the queue, the text area is only invalidated, to be drawn once.
void ScrollLines(HWND hwnd, SentenceView* view, int n);
// Scrolls the least that shows the line and its neighbours.
void MakeLineVisible(HWND hwnd, SentenceView* view, int line);

// Empty when the table keeps every invariant; otherwise what is wrong (for the tests).
std::string LinesCheck(const SentenceView* view);
