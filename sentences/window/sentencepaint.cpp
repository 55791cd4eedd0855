/*
 * Measures the window's fonts once into the shared SentenceClass data, then draws and invalidates
 * display rows from those metrics. A paint turns the damaged rectangle into rows, adds topLine to
 * get line indexes, draws rules, marks, numbers and text, and inverts the selection and bracket
 * flash on top. The invalidating functions do the reverse, turning lines into pixel rectangles
 * that a later paint redraws. Outside a paint the overlay is inverted directly on the window, so
 * the selection fields in the view must agree with what is on screen. ComputeSentenceMetrics has
 * to run before the rest, since lineHeight is a divisor.
 */
#include "sentences/window/sentencepaint.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "sentences/window/sentenceedit.h"
#include "logic/alphabetsigns.h"
#include "sentences/window/sentencelines.h"
#include "shell/children.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "world/window/worlddraw.h"

namespace {

// Drawn in the status strip and also measured for statusTextX, so the world's title starts exactly
// where this text ends.
constexpr const char* kVerifyingIn = "   Verifying in ";
constexpr const char* kNoWorld = "<Currently No World>";
// The marks' colours: entries 3 and 9 of the program's palette, green and red.
constexpr WORD kTrueEntry = 3;
constexpr WORD kFalseEntry = 9;

// The palette entry when the program has its palette, else the entry's own colour.
COLORREF PaletteMarkColour(WORD entry)
{
    // PALETTEINDEX counts in the palette selected into the DC, so the caller must have selected
    // WorldPalette first, as PaintSentenceWindow does.
    return WorldPalette() != 0 ? PALETTEINDEX(entry) : FaceColourEntry(entry);
}

int TextWidth(HDC hdc, const char* text)
{
    // GetTextExtent packs the width into the low word and the height into the high word.
    return LOWORD(GetTextExtent(hdc, text, lstrlen(text)));
}

int RowTop(const SentenceView* view, int line)
{
    return (line - view->topLine) * SentenceClass->lineHeight;
}

void PaintMarkAndNumber(HDC hdc, const SentenceView* view, int line, int y)
{
    // The number comes from the line's sentence index, which counts from 0. A sentence that the
    // list does not return gets its number but no mark.
    const int sentence = view->lines[line].sentence;
    const Sentence* s = SentenceListGet(view->list, sentence);
    const int mark = s ? SentenceMark(s) : MarkNone;
    const char* markText = mark == MarkNotSentence ? "*"
                           : mark == MarkTrue      ? "T"
                           : mark == MarkFalse     ? "F"
                                                   : nullptr;
    if (markText != nullptr) {
        // The colour is changed for the letter alone and then put back, so the number and the text
        // after it keep the window's text colour. An asterisk has no colour of its own.
        const COLORREF kept = GetTextColor(hdc);
        if (PaletteDevice && mark == MarkTrue)
            SetTextColor(hdc, PaletteMarkColour(kTrueEntry));
        if (PaletteDevice && mark == MarkFalse)
            SetTextColor(hdc, PaletteMarkColour(kFalseEntry));
        TextOut(hdc, 4, y, markText, 1);
        SetTextColor(hdc, kept);
    }
    const int number = sentence + 1;
    // Exactly three characters, with a blank in place of a missing tens digit: index 6 gives " 7."
    // and index 41 gives "42.".
    const char digits[3] = {number >= 10 ? char('0' + number / 10 % 10) : ' ',
                            char('0' + number % 10), '.'};
    const int* w = SentenceClass->charWidth;
    // Summing the table widths gives the x that makes the full stop end at numberRight, so
    // one-digit and two-digit numbers line up on the right.
    const int width = w[uint8_t(digits[0])] + w[uint8_t(digits[1])] + w[uint8_t(digits[2])];
    TextOut(hdc, SentenceClass->numberRight - width, y, digits, 3);
}

void PaintStatus(HDC hdc, const SentenceView* view)
{
    // Changes the font, pen, brush and text colour of the DC without restoring them, which is why
    // the paint calls it after its last row.
    SelectObject(hdc, SystemFont);
    SelectObject(hdc, SentenceClass->lightPen);
    SelectObject(hdc, SentenceClass->lightBrush);
    // The fill begins one pixel below textBottom, leaving that pixel row for the black rule drawn
    // next.
    Rectangle(hdc, 0, view->textBottom + 1, view->clientWidth, view->clientHeight);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    MoveTo(hdc, 0, view->textBottom);
    LineTo(hdc, view->clientWidth, view->textBottom);
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, 0, view->statusY, kVerifyingIn, lstrlen(kVerifyingIn));
    char title[kDocPathSize];
    if (WindowListHasMembers(WorldWindows))
        GetWindowText(WorldWindows, title, sizeof title);
    else
        lstrcpy(title, kNoWorld);
    TextOut(hdc, SentenceClass->statusTextX, view->statusY, title, lstrlen(title));
}

void InvertRow(HDC hdc, const SentenceView* view, const RECT& paint, int line, int x1, int x2)
{
    // Keeps the inversion inside the paint rectangle and the text area. RECT's right and bottom
    // are exclusive, so the rule at textBottom is not inverted.
    const int top = RowTop(view, line);
    RECT r{std::max(x1, int(paint.left)), std::max(top, int(paint.top)),
           std::min({x2, int(paint.right), view->textRight}),
           std::min({top + SentenceClass->lineHeight, int(paint.bottom), view->textBottom})};
    if (r.left < r.right && r.top < r.bottom)
        InvertRect(hdc, &r);
}

}  // namespace

void ComputeSentenceMetrics(HWND hwnd)
{
    SentenceClassData* c = SentenceClass;
    if (c->metricsReady)
        return;
    // Set before measuring, so later windows reuse the first window's metrics and a change of
    // fonts afterwards is not picked up.
    c->metricsReady = 1;
    HDC hdc = GetDC(hwnd);
    TEXTMETRIC tm{};
    SelectObject(hdc, SystemFont);
    GetTextMetrics(hdc, &tm);
    c->statusHeight = tm.tmHeight + tm.tmExternalLeading;
    c->statusTextX = TextWidth(hdc, kVerifyingIn);

    SelectObject(hdc, TextFont);
    GetTextMetrics(hdc, &tm);
    c->lineHeight = tm.tmHeight + tm.tmExternalLeading;
    const int textAscent = tm.tmAscent;
    // These widths are the columns of a row: a mark, a two-digit number with its stop, and a blank
    // before the text. markRight also bounds the strip that the mark repaints use.
    c->textLeft = TextWidth(hdc, "T  99. ");
    c->numberRight = TextWidth(hdc, "T  99.");
    c->markRight = TextWidth(hdc, "T ");
    GetCharWidth(hdc, 0, 255, c->charWidth);
    // The unknown character is drawn as a question mark, so it must advance by that width; this
    // has to follow GetCharWidth, which fills the whole table.
    c->charWidth[uint8_t(kUnknownChar)] = TextWidth(hdc, "?");

    SelectObject(hdc, SymbolFont);
    GetTextMetrics(hdc, &tm);
    // One baseline for both fonts: the Symbol cell moves by the difference of the ascents.
    c->symbolShift = textAscent - tm.tmAscent;
    // Codes shown as logic glyphs get the Symbol font's width in place of the text font's; a zero
    // glyph leaves the entry alone. Wrapping and caret positions match the drawing only if they
    // use this same table.
    int glyphWidths[256];
    GetCharWidth(hdc, 0, 255, glyphWidths);
    for (int code = 0; code < 256; ++code)
        if (const uint8_t glyph = SymbolWidthGlyphOf(char(code)))
            c->charWidth[code] = glyphWidths[glyph];
    ReleaseDC(hwnd, hdc);
}

void DrawLineText(HDC hdc, const char* text, int start, int length, int left, int y,
                  const int* widths, HFONT textFont, HFONT symbolFont, int symbolShift)
{
    // Two calls a line: the text font's characters with blanks where a logic glyph goes,
    // then the logic glyphs with blanks between them, every character at the x its table
    // width gives (a blank draws nothing, whatever its advance).
    std::string plain;
    // Both strings and the advances grow by one entry per character, so one index serves all
    // three. For a letter, a logic character and a letter with widths 7, 9 and 7, plain is "a b",
    // firstGlyph and lastGlyph are 1, and glyphX is left + 7.
    std::string glyphs;
    std::vector<int> advances;
    int firstGlyph = -1;
    int lastGlyph = -1;
    int glyphX = left;
    int x = left;
    // A line feed or the terminating zero ends the line even when length reaches further, so
    // neither is drawn.
    for (int k = start; k < start + length && text[k] != '\0' && text[k] != '\n'; ++k) {
        const char c = text[k];
        const uint8_t glyph = SymbolGlyphOf(c);
        const int i = k - start;
        if (glyph != 0) {
            if (firstGlyph < 0) {
                firstGlyph = i;
                glyphX = x;
            }
            lastGlyph = i;
        }
        plain += glyph != 0 ? ' ' : c == kUnknownChar ? '?' : c;
        glyphs += glyph != 0 ? char(glyph) : ' ';
        advances.push_back(widths[uint8_t(c)]);
        x += widths[uint8_t(c)];
    }
    if (plain.empty())
        return;
    SelectObject(hdc, textFont);
    ExtTextOut(hdc, left, y, 0, nullptr, plain.data(), UINT(plain.size()), advances.data());
    if (firstGlyph < 0)
        return;
    // Only the stretch from the first to the last glyph is sent, starting at glyphX; blanks
    // between them carry the widths of the text characters they stand for.
    SelectObject(hdc, symbolFont);
    ExtTextOut(hdc, glyphX, y + symbolShift, 0, nullptr, glyphs.data() + firstGlyph,
               UINT(lastGlyph - firstGlyph + 1), advances.data() + firstGlyph);
    // Leaves the text font selected, since the caller may go on to draw a number or other text
    // with it.
    SelectObject(hdc, textFont);
}

void PaintSentenceWindow(HWND hwnd, SentenceView* view)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // The palette must be selected and realized before any mark is drawn, because the mark colours
    // may be palette indexes.
    if (PaletteDevice && WorldPalette() != 0) {
        SelectPalette(hdc, WorldPalette(), FALSE);
        RealizePalette(hdc);
    }
    const SentenceClassData* c = SentenceClass;
    const int height = c->lineHeight;
    SelectObject(hdc, TextFont);
    SelectObject(hdc, c->darkPen);
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    // Transparent text: a glyph cell of the other font, taller or lower, leaves no band.
    SetBkMode(hdc, TRANSPARENT);
    const RECT paint = ps.rcPaint;
    const int first = std::max(0, int(paint.top) / height);
    // The rectangle's bottom is exclusive, hence the minus one: with height 16, a bottom of 32
    // ends at row 1, not row 2. The limit by lineCount keeps the line index inside the table when
    // the text ends above the damaged area.
    int last = (int(paint.bottom) - 1) / height;
    last = std::min({last, first + view->visibleLines + 1, view->lineCount - 1 - view->topLine});
    for (int r = first; r <= last; ++r) {
        const int line = view->topLine + r;
        const int y = r * height;
        const DisplayLine l = view->lines[line];
        if (l.kind == SeparatorLine) {
            const int ruleY = (2 * r + 1) * height / 2;
            MoveTo(hdc, paint.left, ruleY);
            LineTo(hdc, paint.right, ruleY);
            // The rule has just been redrawn, so a lit separator needs its second stroke put back;
            // HighlightSeparator draws that through a DC of its own.
            if (view->pendingSeparator == line && view->separatorLit)
                HighlightSeparator(hwnd, view, line, true);
            continue;
        }
        if (l.kind == FirstLine) {
            SelectObject(hdc, TextFont);
            PaintMarkAndNumber(hdc, view, line, y);
        }
        DrawLineText(hdc, ViewText(view, l.sentence), l.start, l.length, c->textLeft, y,
                     c->charWidth, TextFont, SymbolFont, c->symbolShift);
        // The overlay comes after the text because it inverts finished pixels. Where the flash
        // lies within a selection, the second inversion turns those pixels back to their plain
        // look.
        int x1 = 0;
        int x2 = 0;
        if (SelectionSpan(view, line, &x1, &x2))
            InvertRow(hdc, view, paint, line, x1, x2);
        if (BracketFlashShownIn(hwnd) && Flash.line == line)
            InvertRow(hdc, view, paint, line, Flash.x, Flash.x + Flash.width);
    }
    if (paint.bottom > view->textBottom)
        PaintStatus(hdc, view);
    EndPaint(hwnd, &ps);
}

void InvalidateMark(HWND hwnd, const SentenceView* view, int sentence)
{
    const int line = FirstLineOfSentence(view, sentence);
    // The row at topLine + visibleLines still counts as on screen, because it may show in part
    // above textBottom.
    if (line < view->topLine || line > view->topLine + view->visibleLines)
        return;
    const int top = RowTop(view, line);
    RECT r{0, top, SentenceClass->markRight,
           std::min(top + SentenceClass->lineHeight, view->textBottom)};
    // Erasing is needed because marks are drawn transparently; without it a new letter would land
    // on top of the old one.
    InvalidateRect(hwnd, &r, TRUE);
}

void InvalidateAllMarks(HWND hwnd, const SentenceView* view)
{
    RECT r{0, 0, SentenceClass->markRight, view->textBottom};
    InvalidateRect(hwnd, &r, TRUE);
    UpdateWindow(hwnd);
}

void InvalidateStatusLine(HWND hwnd, const SentenceView* view)
{
    // Starts at statusTextX because the words before the title never change. No erase is asked
    // for, since PaintStatus fills the strip itself.
    RECT r{SentenceClass->statusTextX, view->statusY, view->textRight,
           view->statusY + SentenceClass->statusHeight};
    InvalidateRect(hwnd, &r, FALSE);
    UpdateWindow(hwnd);
}

void InvalidateRowsFrom(HWND hwnd, const SentenceView* view, int fromRow)
{
    // fromRow counts from the top of the window, not from the start of the table; negative rows
    // are clipped to 0.
    RECT r{0, std::max(0, fromRow) * SentenceClass->lineHeight, view->textRight, view->textBottom};
    if (r.top < r.bottom)
        InvalidateRect(hwnd, &r, TRUE);
}

void InvalidateLineFrom(HWND hwnd, const SentenceView* view, int line, int x)
{
    const int top = RowTop(view, line);
    RECT r{x, std::max(0, top), view->textRight,
           std::min(top + SentenceClass->lineHeight, view->textBottom)};
    if (r.top < r.bottom && r.left < r.right)
        InvalidateRect(hwnd, &r, TRUE);
}

void InvalidateLines(HWND hwnd, const SentenceView* view, int from, int bound)
{
    // Also covers the bound of 0 that RewrapSentence returns when nothing further moved.
    if (bound <= from)
        return;
    RECT r{0, std::max(0, RowTop(view, from)), view->textRight,
           std::min(RowTop(view, bound), view->textBottom)};
    if (r.top < r.bottom)
        InvalidateRect(hwnd, &r, TRUE);
}

int RewrapRepaintingAbove(HWND hwnd, SentenceView* view, int line)
{
    int changed = -1;
    const int bound = RewrapSentence(view, line, &changed);
    if (changed >= 0 && changed < line)
        InvalidateLines(hwnd, view, changed, line + 1);
    return bound;
}

void UpdateAfterEdit(HWND hwnd)
{
    // UpdateWindow paints at once, and does nothing if no part of the window is invalid.
    if (!GetInputState())
        UpdateWindow(hwnd);
}

void InvertSpan(HWND hwnd, const SentenceView* view, int x1, int line1, int x2, int line2)
{
    // Inverting the same span twice restores it, so a caller must pair its calls with matching
    // changes to the selection fields, or the next paint will show something else.
    RECT r{std::max(0, x1), std::max(0, RowTop(view, line1)), std::min(x2, view->textRight),
           std::min(RowTop(view, line2), view->textBottom)};
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    HDC hdc = GetDC(hwnd);
    InvertRect(hdc, &r);
    ReleaseDC(hwnd, hdc);
}

bool SelectionSpan(const SentenceView* view, int line, int* x1, int* x2)
{
    if (IsSeparator(view, line) || line < view->topLine ||
        line > view->topLine + view->visibleLines)
        return false;
    // Selected sentences win over selected text and are inverted from x 0, mark and number
    // included.
    if (view->sentencesSelected) {
        if (line < view->sentSelFirst || line > view->sentSelLast)
            return false;
        *x1 = 0;
        *x2 = view->textRight;
        return true;
    }
    if (!view->textSelected)
        return false;
    const int left = SentenceClass->textLeft;
    if (line == view->selFirstLine && line == view->selLastLine) {
        *x1 = view->selStartX;
        *x2 = view->selEndX;
    } else if (line == view->selFirstLine && view->selLastLine > line) {
        *x1 = view->selStartX;
        *x2 = view->textRight;
    } else if (line > view->selFirstLine && line < view->selLastLine) {
        *x1 = left;
        *x2 = view->textRight;
    } else if (line == view->selLastLine && view->selFirstLine < line) {
        *x1 = left;
        *x2 = view->selEndX;
    } else {
        return false;
    }
    // An empty range counts as no selection, for instance when the selection ends at the very
    // start of its last line. The outputs may have been written even so; go by the return value.
    return *x1 < *x2;
}

void InvertSelection(HWND hwnd, const SentenceView* view)
{
    // To change a selection, call this with the old fields to remove the overlay, then again with
    // the new ones. The lineCount test keeps short tables from being read past their end.
    for (int line = view->topLine;
         line <= view->topLine + view->visibleLines && line < view->lineCount; ++line) {
        int x1 = 0;
        int x2 = 0;
        if (SelectionSpan(view, line, &x1, &x2))
            InvertSpan(hwnd, view, x1, line, x2, line + 1);
    }
}

void HighlightSeparator(HWND hwnd, const SentenceView* view, int line, bool on)
{
    // One pixel above the rule that the paint draws: at height 16 the first row has its rule at y
    // 8 and this stroke at 7. Lighting a separator thus thickens it, and erasing in the window
    // colour leaves the rule itself intact.
    const int y =
        SentenceClass->lineHeight / 2 + SentenceClass->lineHeight * (line - view->topLine) - 1;
    if (y < 0 || y >= view->textBottom)
        return;
    HDC hdc = GetDC(hwnd);
    HPEN erase = on ? 0 : CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOW));
    SelectObject(hdc, on ? SentenceClass->darkPen : erase);
    MoveTo(hdc, 0, y);
    LineTo(hdc, view->textRight, y);
    // The erasing pen must be out of the DC before it is deleted, so a stock pen replaces it
    // first.
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    ReleaseDC(hwnd, hdc);
    if (erase != 0)
        DeleteObject(erase);
}

void UpdateEditMenu(const SentenceView* view)
{
    if (MainMenu == 0)
        return;
    const UINT grey = MF_BYCOMMAND | MF_DISABLED | MF_GRAYED;
    const UINT on = MF_BYCOMMAND | MF_ENABLED;
    const bool anySelection = view->textSelected || view->sentencesSelected;
    for (UINT id : {CMD_CUT, CMD_COPY, CMD_DELETE})
        EnableMenuItem(MainMenu, id, anySelection ? on : grey);
    // Adding or deleting a single sentence is greyed while whole sentences are selected; a text
    // selection leaves these items enabled.
    for (UINT id : {CMD_ADD_AFTER, CMD_ADD_BEFORE, CMD_DELETE_SENTENCE})
        EnableMenuItem(MainMenu, id, view->sentencesSelected ? grey : on);
}
