/*
 * Prints a view's display lines page by page, keeping the line breaks of the window instead of
 * wrapping for the paper. PrintMeasure creates the printer fonts and works out the columns and
 * rows; PrintSentences then walks the lines, placing each by its row on the page and starting a
 * new page with a header when the rows run out. SentencePrintLayout runs the same measuring
 * without printing. Text goes through the window's own DrawLineText, given printer widths.
 */
#include "sentences/window/sentenceprint.h"

#include <algorithm>
#include <cstdio>

#include "logic/alphabetsigns.h"
#include "sentences/window/sentencepaint.h"
#include "shell/children.h"
#include "shell/printjob.h"

namespace {

// Measurements in the units of one printer DC, plus two fonts that the caller of PrintMeasure owns
// and must delete.
struct PrintMeasures {
    HFONT textFont;
    HFONT symbolFont;
    int lineHeight;
    int textLeft;
    int numberRight;
    int firstRowY;
    int rowsPerPage;
    int pageTotal;
    int symbolShift;
    int widths[256];
};

int Width(HDC dc, const char* text) { return LOWORD(GetTextExtent(dc, text, lstrlen(text))); }

void PrintMeasure(HDC dc, int lineCount, PrintMeasures* m)
{
    // A fifth of an inch whatever the resolution: 60 units at 300 dots per inch.
    const int height = GetDeviceCaps(dc, LOGPIXELSY) / 5;
    m->textFont =
        CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helvetica");
    m->symbolFont =
        CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_DECORATIVE, "Symbol");
    TEXTMETRIC tm{};
    // The header uses the device's default font, so its height is taken separately before the text
    // font is selected.
    SelectObject(dc, GetStockObject(DEVICE_DEFAULT_FONT));
    GetTextMetrics(dc, &tm);
    const int headerHeight = tm.tmHeight + tm.tmExternalLeading;
    SelectObject(dc, m->textFont);
    GetTextMetrics(dc, &tm);
    m->lineHeight = tm.tmHeight + tm.tmExternalLeading;
    const int ascent = tm.tmAscent;
    m->textLeft = Width(dc, "T  99. ");
    m->numberRight = Width(dc, "T  99.");
    GetCharWidth(dc, 0, 255, m->widths);
    // The same table as on screen: the question mark's width for unknown characters, then Symbol
    // widths over the logic codes. The order matters, as GetCharWidth writes all 256 entries.
    m->widths[uint8_t(kUnknownChar)] = Width(dc, "?");
    SelectObject(dc, m->symbolFont);
    GetTextMetrics(dc, &tm);
    m->symbolShift = ascent - tm.tmAscent;
    int glyphs[256];
    GetCharWidth(dc, 0, 255, glyphs);
    for (int code = 0; code < 256; ++code)
        if (const uint8_t glyph = SymbolWidthGlyphOf(char(code)))
            m->widths[code] = glyphs[glyph];
    SelectObject(dc, m->textFont);
    // Three text lines of space are added to the header's height before the first row.
    m->firstRowY = 3 * m->lineHeight + headerHeight;
    // At least one row, which keeps the division below valid on a very short page. With 3000 units
    // of height, firstRowY 230 and lineHeight 60, a page holds 46 rows; 100 lines then round up to
    // 3 pages.
    m->rowsPerPage = std::max(1, (GetDeviceCaps(dc, VERTRES) - m->firstRowY) / m->lineHeight);
    m->pageTotal = (lineCount + m->rowsPerPage - 1) / m->rowsPerPage;
}

void PrintHeader(HDC dc, HWND hwnd, int page, int total)
{
    // Leaves the default font selected, so whatever prints next must choose its own font, as
    // PrintLine does.
    SelectObject(dc, GetStockObject(DEVICE_DEFAULT_FONT));
    const int width = GetDeviceCaps(dc, HORZRES);
    char title[kDocPathSize];
    const int titleLength = GetWindowText(hwnd, title, sizeof title);
    TextOut(dc, 0, 0, title, titleLength);
    char text[64];
    wsprintf(text, "Page %d of %d", page, total);
    // Centred by halves: on a width of 2400, a text 300 wide starts at 1050. The date is set flush
    // with the right edge in the same way.
    TextOut(dc, width / 2 - Width(dc, text) / 2, 0, text, lstrlen(text));
    char date[16];
    PrintJobDate(date);
    TextOut(dc, width - Width(dc, date), 0, date, lstrlen(date));
}

void PrintLine(HDC dc, const SentenceView* view, const PrintMeasures& m, int k, int y)
{
    const DisplayLine l = view->lines[k];
    // Nothing is drawn for a separator, but the caller still counts its row, which leaves a blank
    // line between sentences.
    if (l.kind == SeparatorLine)
        return;
    SelectObject(dc, m.textFont);
    if (l.kind == FirstLine) {
        const Sentence* s = SentenceListGet(view->list, l.sentence);
        const int mark = s ? SentenceMark(s) : MarkNone;
        const char* markText = mark == MarkFalse         ? "F"
                               : mark == MarkTrue        ? "T"
                               : mark == MarkNotSentence ? "*"
                                                         : nullptr;
        if (markText != nullptr)
            TextOut(dc, 4, y, markText, 1);
        const int number = l.sentence + 1;
        // Same layout as in the window, a blank for a missing tens digit and the stop ending at
        // numberRight, but measured with printer widths.
        const char digits[3] = {number >= 10 ? char('0' + number / 10 % 10) : ' ',
                                char('0' + number % 10), '.'};
        const int width =
            m.widths[uint8_t(digits[0])] + m.widths[uint8_t(digits[1])] + m.widths[uint8_t('.')];
        TextOut(dc, m.numberRight - width, y, digits, 3);
    }
    DrawLineText(dc, ViewText(view, l.sentence), l.start, l.length, m.textLeft, y, m.widths,
                 m.textFont, m.symbolFont, m.symbolShift);
}

}  // namespace

void PrintSentences(HWND hwnd, SentenceView* view)
{
    // A zero DC means no job was started, so there is nothing to end or delete.
    HDC dc = PrintJobBegin(hwnd);
    if (dc == 0)
        return;
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SetBkMode(dc, TRANSPARENT);
    PrintMeasures m{};
    PrintMeasure(dc, view->lineCount, &m);
    int page = 1;
    PrintHeader(dc, hwnd, page, m.pageTotal);
    int result = 0;
    int j = 0;
    // k runs through the view's lines while j is the row on the current page; DocDoomed is asked
    // again before each line and can end the loop early.
    for (int k = 0; k < view->lineCount && !DocDoomed(view); ++k) {
        PrintLine(dc, view, m, k, m.firstRowY + j * m.lineHeight);
        ++j;
        // The page is ejected only if another line follows, so 92 lines at 46 rows give two pages
        // and no blank third one.
        if (j == m.rowsPerPage && k + 1 < view->lineCount) {
            // A negative result is an error from the driver; it ends the loop and is passed on to
            // PrintJobEnd.
            result = Escape(dc, NEWFRAME, 0, nullptr, nullptr);
            if (result < 0 || UserAbort)
                break;
            j = 0;
            PrintHeader(dc, hwnd, ++page, m.pageTotal);
        }
    }
    // The job is ended before the fonts go, because the last printed line may have left the text
    // font selected in dc.
    PrintJobEnd(hwnd, dc, result);
    DeleteObject(m.textFont);
    DeleteObject(m.symbolFont);
}

SentencePrintRows SentencePrintLayout(HDC dc, int lineCount)
{
    PrintMeasures m{};
    PrintMeasure(dc, lineCount, &m);
    // PrintMeasure leaves its text font selected; a stock font takes its place so that both fonts
    // can be deleted while the caller keeps the DC.
    SelectObject(dc, GetStockObject(DEVICE_DEFAULT_FONT));
    DeleteObject(m.textFont);
    DeleteObject(m.symbolFont);
    return SentencePrintRows{m.rowsPerPage, m.pageTotal, m.firstRowY, m.lineHeight};
}
