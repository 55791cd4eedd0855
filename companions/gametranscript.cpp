/*
 * Keeps a game's transcript as a list of steps with their texts and a flat list of lines that
 * point into those texts, and wraps, scrolls, paints and hit-tests it. Line kinds are 'a' for a
 * separator, 'b' and 'c' for the start and continuation of a prompt, 'd' and 'e' for a formula,
 * 'f' and 'g' for the verdict. The last step is the current one; earlier steps are settled and
 * show one formula with its commitment. A move runs settle, add and wrap; going back runs drop,
 * reopen and wrap. The document's counts mirror both lists, so changes to them end in Sync.
 */
#include "companions/gametranscript.h"

#include <algorithm>

#include "companions/gamedoc.h"
#include "logic/alphabetsigns.h"
#include "shell/app.h"

namespace {

constexpr int kTextMargin = 2;      // prompts and the verdict
constexpr int kFormulaMargin = 18;  // formulas, after their number or bullet
constexpr int kWrapSlack = 3;       // a line stops this short of the commitment column

// Step -1 belongs to no step, so loops that follow one step stop here.
TranscriptLine Separator() { return TranscriptLine{-1, 'a', 0, 0, 0}; }

// Positions and counts are narrowed to 16 bits, so a text must stay below 32768 characters.
TranscriptLine LineOf(int step, char kind, int formula, size_t first, size_t count)
{
    return TranscriptLine{int16_t(step), kind, int16_t(formula), int16_t(first), int16_t(count)};
}

// Must follow a change to either list, because deleting, hit-testing and painting use these counts
// and not the sizes of the vectors.
void Sync(GameDocument* doc)
{
    doc->lineCount = int16_t(doc->transcript->lines.size());
    doc->stepCount = int16_t(doc->transcript->steps.size());
}

// With 30 lines and 12 visible the top line can go up to 18; a transcript that fits gives 0.
int MaxTopLine(const GameDocument* doc) { return std::max(0, doc->lineCount - doc->visibleLines); }

void SetRange(const GameDocument* doc, BOOL redraw)
{
    if (doc->scrollBar != 0)
        SetScrollRange(doc->scrollBar, SB_CTL, 0, MaxTopLine(doc), redraw);
}

// The text a line shows, the kind of its continuation lines and its left margin.
struct LineSource {
    // Points into the transcript's steps, so it stays good while lines are inserted or deleted but
    // not when the steps or their formulas change.
    const std::string* text;
    char continuation;
    int margin;
};

LineSource SourceOf(const GameDocument* doc, const TranscriptLine& line)
{
    const Transcript* t = doc->transcript;
    switch (line.kind) {
    case 'b':
    case 'c': return {&t->steps[line.step].prompt, 'c', kTextMargin};
    case 'd':
    case 'e': return {&t->steps[line.step].formulas[line.formula], 'e', kFormulaMargin};
    // Separators would end up here too, so callers deal with them beforehand.
    default: return {&t->verdict, 'g', kTextMargin};
    }
}

bool IsHead(char kind) { return kind == 'b' || kind == 'd' || kind == 'f'; }

// Where a line whose character at `overflow` reaches the commitment column ends: after a
// blank found searching down from that character (not one three characters after "(" or
// two before ")"), so nothing drawn crosses the column, else before the overflowing
// character; and never before first + 1, so every line takes a character.
int BreakEnd(const std::string& text, int first, int overflow)
{
    const int length = int(text.size());
    // In "Tet(a) & Cube(b)" with first 0 and overflow 12, the search meets the blank at 8 and
    // returns 9, so the next line starts with "Cube(b)". The blank itself stays on the upper line.
    for (int k = std::min(overflow, length - 1); k > first; --k) {
        if (text[k] != ' ')
            continue;
        // In "(ab c" the blank at 3 is passed over because of the "(" at 0, and in "pqx y)" the
        // blank at 3 because of the ")" at 5.
        const bool guarded = k >= 3 && k + 2 <= length &&
                             (text[k - 3] == '(' || (k + 2 < length && text[k + 2] == ')'));
        if (!guarded)
            return k + 1;
    }
    // With first and overflow both 10 this gives 11. Without the + 1 the line would be empty and
    // TranscriptWrap would add lines without end.
    return std::max(overflow, first + 1);
}

void SetStep(TranscriptStep* step, const std::string& prompt,
             const std::vector<std::string>& formulas)
{
    step->prompt = prompt;
    step->formulas = formulas;
}

// The lines of a current step, before the final separator: prompt and formulas.
void AppendCurrentStepLines(GameDocument* doc, int step, bool over)
{
    // The lines cover their whole texts and are cut only by TranscriptWrap. The list must end with
    // the previous step's separator when this is called.
    auto& lines = doc->transcript->lines;
    const TranscriptStep& s = doc->transcript->steps[step];
    lines.push_back(LineOf(step, 'b', 0, 0, s.prompt.size()));
    for (size_t j = 0; j < s.formulas.size(); ++j)
        lines.push_back(LineOf(step, 'd', int(j), 0, s.formulas[j].size()));
    if (over)
        lines.push_back(LineOf(step, 'f', 0, 0, doc->transcript->verdict.size()));
    lines.push_back(Separator());
}

// Takes the final separator along, so the caller either appends a new one or lets the separator
// before position become the last line.
void DeleteFrom(HWND hwnd, GameDocument* doc, int position)
{
    TranscriptDelete(hwnd, doc, position, doc->lineCount - position);
}

void DrawCentred(HDC hdc, const char* text, int left, int top, int right, int bottom)
{
    RECT band{left, top, right, bottom};
    DrawText(hdc, text, -1, &band, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
}

void PaintFormulaChars(HDC hdc, const std::string& text, const TranscriptLine& line, int y)
{
    // Characters are drawn singly because the font can change from one to the next. The advance
    // comes from the same width table TranscriptWrap adds up, so the drawn line ends where it was
    // measured to end.
    int x = kFormulaMargin;
    for (int i = line.first; i < line.first + line.count && i < int(text.size()); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int glyph = SymbolGlyphOf(char(c));
        char shown = char(c);
        if (glyph != 0) {
            SelectObject(hdc, SymbolFont);
            shown = char(glyph);
        } else {
            SelectObject(hdc, TextFont);
            if (c == 31)
                shown = '?';
        }
        TextOut(hdc, x, y, &shown, 1);
        x += GameMetrics.charWidth[c];
    }
    // Lines painted after this one expect the text font.
    SelectObject(hdc, TextFont);
}

void PaintFormulaHead(HDC hdc, const GameDocument* doc, const TranscriptLine& line, int y)
{
    const int lineHeight = GameMetrics.lineHeight;
    // A single formula gets a bullet, since there is nothing to tell apart by number. Settled
    // steps always come this way.
    if (doc->transcript->steps[line.step].formulas.size() == 1) {
        const int centre = y + lineHeight / 2;
        SelectObject(hdc, GetStockObject(BLACK_BRUSH));
        Ellipse(hdc, 11, centre - 2, 15, centre + 2);
        return;
    }
    const int number = line.formula + 1;
    // Formula 0 gives " 1." and formula 11 gives "12.". The array has no terminating null, so
    // TextOut is told the count.
    const char digits[3] = {number / 10 ? char('0' + number / 10 % 10) : ' ',
                            char('0' + number % 10), '.'};
    // With right alignment the x given is the right edge, so the full stop ends where the formula
    // begins.
    const UINT align = SetTextAlign(hdc, TA_RIGHT);
    TextOut(hdc, kFormulaMargin, y, digits, 3);
    SetTextAlign(hdc, align);
}

void PaintSeparator(HDC hdc, const GameDocument* doc, int line, int y, const RECT& update)
{
    const int lineHeight = GameMetrics.lineHeight;
    MoveTo(hdc, update.left, y + lineHeight / 2);
    LineTo(hdc, update.right, y + lineHeight / 2);
    if (line < 1)
        return;
    const TranscriptLine& previous = doc->transcript->lines[line - 1];
    // Only settled steps have a commitment to show; the last step is still open.
    if (previous.step < 0 || previous.step >= doc->stepCount - 1)
        return;
    const int left = doc->textRight;
    const int right = doc->clientWidth - GameMetrics.scrollWidth;
    // The two words stand on the two rows above the separator, which is why a settled step needs
    // at least two lines. Each is tested by itself, so that a half-scrolled step does not write on
    // the picture.
    if (y - 2 * lineHeight >= doc->viewHeight)
        DrawCentred(hdc, "Commitment", left, y - 2 * lineHeight, right, y - lineHeight);
    if (y - lineHeight >= doc->viewHeight) {
        const bool held = doc->transcript->steps[previous.step].commitment != 0;
        DrawCentred(hdc, held ? "True" : "False", left, y - lineHeight, right, y);
    }
}

}  // namespace

int TranscriptLineY(const GameDocument* doc, int line)
{
    return (line - doc->topLine) * GameMetrics.lineHeight + doc->viewHeight;
}

void TranscriptStart(HWND hwnd, GameDocument* doc, const std::string& prompt,
                     const std::string& formula)
{
    // The document owns the transcript, so the pointer must be null or valid on entry. The new
    // lines are not wrapped yet.
    delete doc->transcript;
    doc->transcript = new Transcript;
    Transcript* t = doc->transcript;
    t->steps.push_back(TranscriptStep{0, prompt, {formula}});
    t->lines.push_back(Separator());
    t->lines.push_back(LineOf(0, 'b', 0, 0, prompt.size()));
    t->lines.push_back(LineOf(0, 'd', 0, 0, formula.size()));
    t->lines.push_back(Separator());
    doc->topLine = 0;
    Sync(doc);
    (void)hwnd;
    SetRange(doc, FALSE);
}

void TranscriptFree(GameDocument* doc)
{
    delete doc->transcript;
    doc->transcript = nullptr;
    doc->lineCount = 0;
    doc->stepCount = 0;
}

// Searches from the end, where the steps in play are, and starts one before the last line so that
// line + 1 exists. A step without lines gives 0, the opening separator.
int TranscriptFirstLine(const GameDocument* doc, int step)
{
    const auto& lines = doc->transcript->lines;
    for (int line = int(lines.size()) - 2; line >= 0; --line)
        if (lines[line].kind == 'a' && lines[line + 1].step == step)
            return line + 1;
    return 0;
}

void TranscriptInsert(HWND, GameDocument* doc, int position, int count)
{
    auto& lines = doc->transcript->lines;
    // The new lines are separators only as placeholders; TranscriptWrap overwrites them at once.
    lines.insert(lines.begin() + position, size_t(count), Separator());
    Sync(doc);
    SetRange(doc, FALSE);
}

void TranscriptDelete(HWND, GameDocument* doc, int position, int count)
{
    if (count <= 0)
        return;
    auto& lines = doc->transcript->lines;
    lines.erase(lines.begin() + position, lines.begin() + position + count);
    Sync(doc);
    SetRange(doc, FALSE);
}

void TranscriptWrap(HWND hwnd, GameDocument* doc, int from)
{
    auto& lines = doc->transcript->lines;
    const int limit = doc->textRight - kWrapSlack;
    // The size is read afresh each time because the body adds and removes lines. The final
    // separator is never wrapped.
    for (int at = std::max(from, 0); at < int(lines.size()) - 1; ++at) {
        if (lines[at].kind == 'a')
            continue;
        const LineSource source = SourceOf(doc, lines[at]);
        const std::string& text = *source.text;
        const int total = int(text.size());
        // A head first takes back its whole text and loses its old continuations, so wrapping
        // again at another width starts clean.
        if (IsHead(lines[at].kind)) {
            int end = at + 1;
            while (end < int(lines.size()) - 1 && lines[end].kind == source.continuation)
                ++end;
            TranscriptDelete(hwnd, doc, at + 1, end - at - 1);
            lines[at].count = int16_t(total - lines[at].first);
        }
        const int first = lines[at].first;
        // With margin 18, limit 100 and characters 8 wide, ten characters reach 98 and the
        // eleventh 106, so overflow is first + 10.
        int sum = source.margin;
        int overflow = -1;
        for (int i = first; i < total; ++i) {
            sum += GameMetrics.charWidth[static_cast<unsigned char>(text[i])];
            if (sum >= limit) {
                overflow = i;
                break;
            }
        }
        // A break that leaves nothing for the next line keeps the rest here.
        const int end =
            overflow < 0 ? total : std::min(BreakEnd(text, first, overflow), total);
        if (end >= total) {
            lines[at].count = int16_t(total - first);
            // A settled formula that fits on one line gets an empty second one, because
            // PaintSeparator writes two rows above the separator.
            if (lines[at].kind == 'd' && lines[at].step < doc->stepCount - 1) {
                const TranscriptLine head = lines[at];
                TranscriptInsert(hwnd, doc, at + 1, 1);
                lines[at + 1] = LineOf(head.step, 'e', head.formula, size_t(total), 0);
                ++at;  // the empty line needs no wrapping
            }
            continue;
        }
        // Copied, not referenced, since the insertion below can move the vector's storage.
        const TranscriptLine head = lines[at];
        lines[at].count = int16_t(end - first);
        TranscriptInsert(hwnd, doc, at + 1, 1);
        // The new line holds all the rest; the next turn of the loop measures it and cuts it again
        // if needed.
        lines[at + 1] =
            LineOf(head.step, source.continuation, head.formula, size_t(end), size_t(total - end));
    }
}

void TranscriptLayout(HWND hwnd, GameDocument* doc)
{
    TranscriptWrap(hwnd, doc, 1);
    doc->transcript->lines.back().kind = 'a';
    // Only whole lines count: 250 pixels at 16 each give 15. MaxTopLine depends on this value, so
    // the range and the top line are adjusted afterwards.
    doc->visibleLines =
        int16_t(std::max(0, (doc->clientHeight - doc->viewHeight) / GameMetrics.lineHeight));
    SetRange(doc, TRUE);
    if (doc->topLine > MaxTopLine(doc))
        doc->topLine = int16_t(MaxTopLine(doc));
    if (doc->scrollBar != 0)
        SetScrollPos(doc->scrollBar, SB_CTL, doc->topLine, TRUE);
}

void TranscriptSettleStep(HWND hwnd, GameDocument* doc, int step, int commitment,
                          const std::string& text)
{
    Transcript* t = doc->transcript;
    // Adding the next step first makes this one settled, since it is no longer the last. Its
    // prompt stays stored but no line shows it any more.
    t->steps.push_back(TranscriptStep{});
    t->steps[step].commitment = int16_t(commitment);
    t->steps[step].formulas = {text};
    Sync(doc);
    const int first = TranscriptFirstLine(doc, step);
    DeleteFrom(hwnd, doc, first);
    t->lines.push_back(LineOf(step, 'd', 0, 0, text.size()));
    // The empty line leaves room for the commitment until TranscriptWrap lays the formula out
    // again.
    t->lines.push_back(LineOf(step, 'e', 0, 0, 0));
    t->lines.push_back(Separator());
    Sync(doc);
    SetRange(doc, FALSE);
}

// Fills the empty step that TranscriptSettleStep added, so it must run after it.
void TranscriptAddStep(HWND, GameDocument* doc, const std::string& prompt,
                       const std::vector<std::string>& formulas, bool over)
{
    const int step = doc->stepCount - 1;
    SetStep(&doc->transcript->steps[step], prompt, formulas);
    AppendCurrentStepLines(doc, step, over);
    Sync(doc);
    SetRange(doc, FALSE);
}

void TranscriptDropStep(HWND hwnd, GameDocument* doc, int step)
{
    DeleteFrom(hwnd, doc, TranscriptFirstLine(doc, step));
    // The first step is never removed, so there is always a current one.
    if (doc->transcript->steps.size() > 1)
        doc->transcript->steps.pop_back();
    Sync(doc);
    SetRange(doc, FALSE);
}

void TranscriptReopenStep(HWND hwnd, GameDocument* doc, int step, const std::string& prompt,
                          const std::vector<std::string>& formulas)
{
    // The old commitment is left in place: it is not painted for the last step, and settling the
    // step again overwrites it.
    SetStep(&doc->transcript->steps[step], prompt, formulas);
    DeleteFrom(hwnd, doc, TranscriptFirstLine(doc, step));
    AppendCurrentStepLines(doc, step, false);
    Sync(doc);
    SetRange(doc, FALSE);
}

void TranscriptScroll(HWND hwnd, GameDocument* doc, int lines)
{
    const int top = std::clamp(doc->topLine + lines, 0, MaxTopLine(doc));
    // At either end nothing moves, so nothing is repainted.
    if (top == doc->topLine)
        return;
    const int moved = top - doc->topLine;
    // Set before UpdateWindow, because painting works out the lines from it.
    doc->topLine = int16_t(top);
    if (doc->scrollBar != 0)
        SetScrollPos(doc->scrollBar, SB_CTL, top, TRUE);
    RECT area{0, doc->viewHeight, doc->clientWidth - GameMetrics.scrollWidth, doc->clientHeight};
    // Moving down 2 lines of 16 pixels shifts the picture of the text by -32. The area serves as
    // clip too, so the block picture and the scroll bar stay put; the uncovered strip is then
    // painted by UpdateWindow.
    ScrollWindow(hwnd, 0, -moved * GameMetrics.lineHeight, &area, &area);
    UpdateWindow(hwnd);
}

void TranscriptMakeVisible(HWND hwnd, GameDocument* doc, int line)
{
    // A settled step of several formulas, or a step taken back, can leave fewer lines
    // than the top line had room for: scroll back within range first.
    if (doc->topLine > MaxTopLine(doc))
        TranscriptScroll(hwnd, doc, MaxTopLine(doc) - doc->topLine);
    if (line <= doc->topLine)
        TranscriptScroll(hwnd, doc, line - 1 - doc->topLine);
    else if (line > doc->topLine + doc->visibleLines - 2)
        TranscriptScroll(hwnd, doc, line - doc->visibleLines + 2 - doc->topLine);
}

void TranscriptPaint(HDC hdc, const GameDocument* doc, const RECT& update)
{
    if (doc->transcript == nullptr || GameMetrics.lineHeight <= 0)
        return;
    const auto& lines = doc->transcript->lines;
    const int lineHeight = GameMetrics.lineHeight;
    const int lastLine = doc->lineCount - 1;
    int first = update.top < doc->viewHeight
                    ? doc->topLine
                    : (update.top - doc->viewHeight) / lineHeight + doc->topLine;
    int last = (update.bottom - doc->viewHeight) / lineHeight + doc->topLine;
    first = std::min(first, lastLine);
    last = std::min(last, lastLine);
    // A separator just below the update writes its commitment up to two rows higher, so it must be
    // painted as well or those words would be missing.
    for (int next = std::max(last + 1, 0); next <= last + 2 && next <= lastLine; ++next)
        if (lines[next].kind == 'a') {
            last = std::min(last + 2, lastLine);
            break;
        }
    DcStateSaver saved(hdc);
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, TextFont);
    for (int line = std::max(first, 0); line <= last; ++line) {
        const TranscriptLine& l = lines[line];
        const int y = TranscriptLineY(doc, line);
        switch (l.kind) {
        case 'a': PaintSeparator(hdc, doc, line, y, update); break;
        case 'b':
        case 'c':
        case 'f':
        case 'g': {
            const std::string& text = *SourceOf(doc, l).text;
            // Never reads past the end of the text, even if a line's count is larger than what is
            // left.
            const int count = std::clamp(int(text.size()) - l.first, 0, int(l.count));
            TextOut(hdc, kTextMargin, y, text.data() + l.first, count);
            break;
        }
        case 'd':
            PaintFormulaHead(hdc, doc, l, y);
            PaintFormulaChars(hdc, *SourceOf(doc, l).text, l, y);
            break;
        case 'e': PaintFormulaChars(hdc, *SourceOf(doc, l).text, l, y); break;
        default: break;
        }
    }
    // The rule runs from the middle of the first separator to the middle of the last. Ten lines of
    // 16 pixels from topLine 0 give 8 to 152 below viewHeight; once scrolled, it starts at the top
    // edge.
    const int ruleTop = doc->topLine > 0 ? doc->viewHeight : doc->viewHeight + lineHeight / 2;
    const int ruleBottom =
        int((doc->lineCount - doc->topLine - 0.5) * lineHeight) + doc->viewHeight;
    MoveTo(hdc, doc->textRight, ruleTop);
    LineTo(hdc, doc->textRight, ruleBottom);
    // Inverts the same band as TranscriptInvert, so a repaint brings back the highlight that was
    // drawn directly.
    if (doc->formulaChosen) {
        RECT band{0, TranscriptLineY(doc, doc->chosenFirstLine), doc->textRight,
                  TranscriptLineY(doc, doc->chosenLastLine + 1)};
        band.top = std::max(band.top, int(doc->viewHeight));
        if (band.top < band.bottom)
            InvertRect(hdc, &band);
    }
}

TranscriptHit TranscriptFormulaAt(const GameDocument* doc, int y)
{
    // A point on the picture hits nothing. A point below the text counts as the last line, a
    // separator, and so finds nothing either.
    if (y < doc->viewHeight || doc->transcript == nullptr)
        return TranscriptHit{false, 0, 0, 0};
    return TranscriptFormulaAtLine(
        doc, std::min((y - doc->viewHeight) / GameMetrics.lineHeight + doc->topLine,
                      doc->lineCount - 1));
}

TranscriptHit TranscriptFormulaAtLine(const GameDocument* doc, int line)
{
    const TranscriptHit none{false, 0, 0, 0};
    if (doc->transcript == nullptr || line < 0 || line >= doc->lineCount)
        return none;
    const auto& lines = doc->transcript->lines;
    const TranscriptLine& l = lines[line];
    if ((l.kind != 'd' && l.kind != 'e') || l.step != doc->stepCount - 1)
        return none;
    int head = line;
    while (head > 0 && lines[head].kind == 'e')
        --head;
    int tail = line;
    while (tail + 1 < doc->lineCount && lines[tail + 1].kind == 'e')
        ++tail;
    return TranscriptHit{true, lines[head].formula, head, tail};
}

// Inverting the same lines a second time restores them, which is how ChooseFormula removes a
// highlight.
void TranscriptInvert(HWND hwnd, const GameDocument* doc, int first, int last)
{
    RECT band{0, TranscriptLineY(doc, first), doc->textRight, TranscriptLineY(doc, last + 1)};
    // Lines scrolled above the transcript must not invert the picture.
    band.top = std::max(band.top, int(doc->viewHeight));
    if (band.top >= band.bottom)
        return;
    HDC hdc = GetDC(hwnd);
    InvertRect(hdc, &band);
    ReleaseDC(hwnd, hdc);
}
