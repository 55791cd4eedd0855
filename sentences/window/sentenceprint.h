// Printing a sentence window's list on the default printer: every display line as the
// window wraps it, with the marks, numbers and logic glyphs, under a header of title,
// "Page %d of %d" and the date on every page; separators print as empty rows.
#pragma once

#include "foundation/win/win.h"
#include "sentences/window/sentenceview.h"

// The Print Sentence command; reports its own failures.
void PrintSentences(HWND hwnd, SentenceView* view);

// The rows of a printed list on the printer of dc: how many fit a page, the pages that
// lineCount display lines take, and where the rows start and how tall they are.
struct SentencePrintRows {
    int rowsPerPage;
    int pageTotal;
    int firstRowY;
    int lineHeight;
};
SentencePrintRows SentencePrintLayout(HDC dc, int lineCount);
