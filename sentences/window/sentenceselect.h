// Text and sentence selections of a sentence window, shown as an inverted overlay, and the
// window's mouse: placing the caret, dragging, the number margin, the cursor shapes,
// scrolling while dragging, and inserting a sentence by a click between two sentences.
// Every change of a selection inverts exactly the pixels whose coverage changes.
#pragma once

#include "foundation/win/win.h"
#include "sentences/window/sentenceview.h"

// Every selection field -1 and both flags 0 (no pixels touched).
void SelectionReset(SentenceView* view);
bool HasSelection(const SentenceView* view);
// Shows or hides the caret, counting on the view's own flag so the two stay paired.
void CaretShow(HWND hwnd, SentenceView* view, bool shown);

void ClearSelection(HWND hwnd, SentenceView* view);
void StartTextSelection(HWND hwnd, SentenceView* view);
void ExtendTextSelection(HWND hwnd, SentenceView* view, int line, int x);
void SelectWholeSentence(HWND hwnd, SentenceView* view, int line);
void ExtendSentenceSelection(HWND hwnd, SentenceView* view, int line);
// Select All: every sentence.
void SelectAllSentences(HWND hwnd, SentenceView* view);
void DeleteSelection(HWND hwnd, SentenceView* view);

LRESULT SentenceOnLButtonDown(HWND hwnd, SentenceView* view, WPARAM keys, int x, int y);
LRESULT SentenceOnMouseMove(HWND hwnd, SentenceView* view, WPARAM keys, int x, int y);
LRESULT SentenceOnLButtonUp(HWND hwnd, SentenceView* view, WPARAM keys, int x, int y);
