// Painting of a sentence window: the metrics of the two fonts, the rows of display lines
// with their marks, numbers and logic glyphs, the status strip, and the selection and
// bracket flash as an inverted overlay that every paint puts back.
#pragma once

#include "foundation/win/win.h"
#include "sentences/window/sentenceview.h"

// Fills the metric fields of SentenceClass from the window's fonts, once.
void ComputeSentenceMetrics(HWND hwnd);
void PaintSentenceWindow(HWND hwnd, SentenceView* view);

// Draws the characters of a display line from x = left at row top y, each at the x its
// table width gives (widths: the advance of each code), the logic characters as their
// Symbol glyphs with their cell's top moved down by symbolShift.
void DrawLineText(HDC hdc, const char* text, int start, int length, int left, int y,
                  const int* widths, HFONT textFont, HFONT symbolFont, int symbolShift);

void InvalidateMark(HWND hwnd, const SentenceView* view, int sentence);
void InvalidateAllMarks(HWND hwnd, const SentenceView* view);
void InvalidateStatusLine(HWND hwnd, const SentenceView* view);
// Repaints the rows from display row `fromRow` (may be negative) down to textBottom, or
// the part of one line from x to textRight.
void InvalidateRowsFrom(HWND hwnd, const SentenceView* view, int fromRow);
void InvalidateLineFrom(HWND hwnd, const SentenceView* view, int line, int x);
// Repaints the rows of lines from `from` to before `bound` (clipped to the text area).
void InvalidateLines(HWND hwnd, const SentenceView* view, int from, int bound);
// RewrapSentence of `line`, repainting the rows of the sentence's lines that changed above
// it; returns the bound for the caller's repaint from `line` down.
int RewrapRepaintingAbove(HWND hwnd, SentenceView* view, int line);
// Draws what an edit invalidated: at once, unless keys or clicks wait in the queue. Then
// the WM_PAINT that the queue hands out once it has run dry draws a whole burst of edits in
// one go, instead of one repaint per key; the texts, the lines and the caret are the same
// either way, and so is the picture when the last key has been handled.
void UpdateAfterEdit(HWND hwnd);

// Inverts x1 to x2 over lines line1 up to (not including) line2, inside the text area.
void InvertSpan(HWND hwnd, const SentenceView* view, int x1, int line1, int x2, int line2);
// The pixel range of the line that the selection covers; false for none.
bool SelectionSpan(const SentenceView* view, int line, int* x1, int* x2);
// Inverts every line's selection span once (to show or to remove the overlay).
void InvertSelection(HWND hwnd, const SentenceView* view);
void HighlightSeparator(HWND hwnd, const SentenceView* view, int line, bool on);

// The Edit menu's Cut, Copy, Delete, Add After, Add Before and Delete Sent items.
void UpdateEditMenu(const SentenceView* view);
