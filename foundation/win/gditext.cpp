// Text output and measurement: TextOut with alignment and background, extents and metrics
// in logical units, and DrawText's lines, alignment, prefixes and clipping.
#include "foundation/win/gdiinternal.h"

#include <QFontInfo>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The result is truncated: in MM_TEXT at scale 2, 7 device pixels give 3. In the other modes the
// width is the difference of two mapped points, so the window and viewport origins cancel out, and
// abs keeps it positive when the x axis is reversed.
int LogicalWidth(const Dc& dc, int device)
{
    if (dc.state.mapMode == MM_TEXT)
        return device / dc.scale;
    return std::abs(DcToLogical(dc, device, 0).x() - DcToLogical(dc, 0, 0).x());
}

// In mapping modes whose y axis points up, a lower device point has a smaller logical y; abs is
// what makes the height positive there.
int LogicalHeight(const Dc& dc, int device)
{
    if (dc.state.mapMode == MM_TEXT)
        return device / dc.scale;
    return std::abs(DcToLogical(dc, 0, device).y() - DcToLogical(dc, 0, 0).y());
}

// The width is in device pixels; whatever is handed back to the program must first go through
// LogicalWidth.
int RunWidth(const RealizedFont& font, const char* text, int count)
{
    return FontRunWidth(font, text, count);
}

// Draws bytes from the cell's top left corner (device pixels), one glyph per character at
// its whole-pixel position; underlines the character starting at byte `underline` (or none
// when -1).
void DcDrawRun(Dc& dc, const RealizedFont& font, QPoint topLeft, const char* text, int count,
               int underline = -1)
{
    const std::vector<TextChar> chars = FontChars(font, text, count);
    int width = 0;
    for (const TextChar& c : chars)
        width += c.width;
    // The background goes down before the glyphs, or it would cover them. Its box is the sum of
    // the character widths by tmHeight, the same cell that is measured.
    if (dc.state.bkMode == OPAQUE)
        RasterFillRegion(dc, QRegion(topLeft.x(), topLeft.y(), width, font.metrics.tmHeight),
                         DcResolveColour(dc, dc.state.bkColour));
    const QColor colour = QColor::fromRgb(DcResolveColour(dc, dc.state.textColour));
    DcWithPainter(dc, [&](QPainter& p) {
        p.setFont(font.font);
        p.setPen(colour);
        int x = topLeft.x();
        const int baseline = topLeft.y() + font.metrics.tmAscent;
        for (const TextChar& c : chars) {
            // A character without a glyph draws nothing but still moves x, so the characters after
            // it stay where the measurement put them.
            if (!c.glyph.isEmpty())
                p.drawText(QPoint(x, baseline), c.glyph);
            x += c.width;
        }
    });
    int x = topLeft.x();
    for (const TextChar& c : chars) {
        // c.at is the character's byte offset in the run, so the default of -1 matches none. The
        // mark is one device pixel high and lies one row below the baseline row.
        if (c.at == underline) {
            RasterFillRegion(dc, QRegion(x, topLeft.y() + font.metrics.tmAscent + 1, c.width, 1),
                             DcResolveColour(dc, dc.state.textColour));
            break;
        }
        x += c.width;
    }
}

// A negative count means the text ends at its zero byte.
int TextCount(const char* text, int count)
{
    if (!text)
        return 0;
    return count < 0 ? int(std::strlen(text)) : count;
}

// One line ready to draw: bytes has its prefix marks removed, underline is an offset into those
// bytes and not into the source text, and width is in device pixels, filled in by LayoutLines.
struct TextLine {
    std::string bytes;
    int underline = -1;
    int width = 0;
};

// Removes "&" prefixes: "&&" stays one "&", another "&" marks the next byte for underlining.
TextLine StripPrefixes(const std::string& text, bool prefixes)
{
    // "a&&b&c" becomes "a&bc" with underline 3. When several characters are marked, the last one
    // wins.
    TextLine line;
    for (size_t i = 0; i < text.size(); ++i) {
        // An "&" at the very end has nothing to mark and is kept as an ordinary character.
        if (prefixes && text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&')
                line.underline = int(line.bytes.size());
        }
        line.bytes += text[i];
    }
    return line;
}

// Replaces a tab with blanks up to the next multiple of eight average character widths. With stops
// every 40 pixels and blanks of 3, a tab at x = 12 adds 10 blanks and ends at 42, the first
// position not short of 40; a tab at exactly 40 goes on towards 80.
std::string ExpandTabs(const std::string& text, const RealizedFont& font)
{
    std::string out;
    // The lower bounds of 1 matter: a zero stop would divide by zero below, and a zero blank would
    // keep the fill loop from ending.
    const int stop = std::max(1, 8 * font.metrics.tmAveCharWidth);
    const int blank = std::max(1, font.widths[' ']);
    int x = 0;
    for (const TextChar& c : FontChars(font, text.data(), int(text.size()))) {
        if (text[size_t(c.at)] == '\t') {
            const int target = (x / stop + 1) * stop;
            while (x < target) {
                out += ' ';
                x += blank;
            }
            continue;
        }
        out.append(text, size_t(c.at), size_t(c.bytes));
        x += c.width;
    }
    return out;
}

// Breaks one paragraph at blanks so each line, as drawn without its prefix marks, fits
// `width` (a word longer than the width stands alone on its line).
std::vector<std::string> WordBreak(const std::string& text, const RealizedFont& font, int width,
                                   bool prefixes)
{
    // Greedy filling: words join the current line until the next one would make it too wide. The
    // marks are stripped just for measuring; the stored lines keep them, because LayoutLines
    // strips them later to find the underline.
    std::vector<std::string> lines;
    std::string current;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(i, end - i);
        const std::string candidate = current.empty() ? word : current + " " + word;
        const std::string drawn = StripPrefixes(candidate, prefixes).bytes;
        // The test for an empty line lets a word that is too wide by itself start a line, instead
        // of pushing an empty line before it. The blank at a break is dropped.
        if (!current.empty() && RunWidth(font, drawn.data(), int(drawn.size())) > width) {
            lines.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        i = end + 1;
    }
    // Runs for empty text too, so an empty paragraph still yields one line and takes up its
    // height.
    lines.push_back(current);
    return lines;
}

// The order of steps matters: tabs are expanded, the text is split at newlines, paragraphs are
// wrapped, and prefixes are stripped last, so that underline offsets refer to the final line. The
// width is in device pixels.
std::vector<TextLine> LayoutLines(const std::string& text, UINT format, const RealizedFont& font,
                                  int width)
{
    const bool prefixes = !(format & DT_NOPREFIX);
    std::string source = format & DT_EXPANDTABS ? ExpandTabs(text, font) : text;
    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(source);
    } else {
        size_t start = 0;
        while (true) {
            size_t end = source.find('\n', start);
            std::string part = source.substr(start, end == std::string::npos ? end : end - start);
            // Lets "\r\n" end a line just as "\n" does.
            if (!part.empty() && part.back() == '\r')
                part.pop_back();
            paragraphs.push_back(part);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    std::vector<TextLine> lines;
    for (const std::string& paragraph : paragraphs) {
        std::vector<std::string> pieces = {paragraph};
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            pieces = WordBreak(paragraph, font, width, prefixes);
        for (const std::string& piece : pieces) {
            TextLine line = StripPrefixes(piece, prefixes);
            line.width = RunWidth(font, line.bytes.data(), int(line.bytes.size()));
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count)
{
    Dc* dc = DcFind(hdc);
    if (!dc || !text || count < 0)
        return FALSE;
    const RealizedFont& font = FontRealize(DcCurrentFont(*dc), *dc);
    const UINT align = dc->state.textAlign;
    const bool updateCp = align & TA_UPDATECP;
    QPoint at = updateCp ? DcToDevice(*dc, dc->state.position.x, dc->state.position.y)
                         : DcToDevice(*dc, x, y);
    const int width = RunWidth(font, text, count);
    QPoint topLeft = at;
    // TA_CENTER contains the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so the combined
    // values are compared whole and tested first; a plain bit test would confuse them.
    if ((align & TA_CENTER) == TA_CENTER)
        topLeft.rx() -= width / 2;
    else if (align & TA_RIGHT)
        topLeft.rx() -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        topLeft.ry() -= font.metrics.tmAscent;
    else if (align & TA_BOTTOM)
        topLeft.ry() -= font.metrics.tmHeight;
    DcDrawRun(*dc, font, topLeft, text, count);
    // The current position moves to the far end of the text: from 100, a run 30 wide leaves it at
    // 130, or at 70 when right-aligned. Centred text leaves it alone.
    if (updateCp && (align & TA_CENTER) != TA_CENTER) {
        const int advance = LogicalWidth(*dc, width);
        dc->state.position.x += (align & TA_RIGHT) ? -advance : advance;
    }
    return TRUE;
}

// Null text is accepted with a count of zero; the height is still that of the font.
BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, SIZE* size)
{
    Dc* dc = DcFind(hdc);
    if (!dc || !size || count < 0 || (!text && count > 0))
        return FALSE;
    const RealizedFont& font = FontRealize(DcCurrentFont(*dc), *dc);
    size->cx = LogicalWidth(*dc, RunWidth(font, text, count));
    size->cy = LogicalHeight(*dc, font.metrics.tmHeight);
    return TRUE;
}

// Packs the width in the low word and the height in the high word: 40 by 16 gives 0x00100028.
// Either value is cut to 16 bits, so long runs need GetTextExtentPoint.
DWORD GetTextExtent(HDC hdc, const char* text, int count)
{
    SIZE size{0, 0};
    if (!GetTextExtentPoint(hdc, text, count, &size))
        return 0;
    return DWORD(WORD(size.cx)) | (DWORD(WORD(size.cy)) << 16);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics)
{
    Dc* dc = DcFind(hdc);
    if (!dc || !metrics)
        return FALSE;
    const RealizedFont& font = FontRealize(DcCurrentFont(*dc), *dc);
    *metrics = font.metrics;
    // The realized font's metrics are in device pixels. The conversion works on the caller's copy,
    // so the font's own values, which drawing uses, stay as they are.
    if (dc->state.mapMode != MM_TEXT || dc->scale != 1) {
        TEXTMETRIC& m = *metrics;
        for (int* v :
             {&m.tmHeight, &m.tmAscent, &m.tmDescent, &m.tmInternalLeading, &m.tmExternalLeading})
            *v = LogicalHeight(*dc, *v);
        for (int* v : {&m.tmAveCharWidth, &m.tmMaxCharWidth, &m.tmOverhang})
            *v = LogicalWidth(*dc, *v);
    }
    return TRUE;
}

// The range includes both ends, so widths must have room for last - first + 1 values.
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths)
{
    Dc* dc = DcFind(hdc);
    if (!dc || !widths || first > last || last > 255)
        return FALSE;
    const RealizedFont& font = FontRealize(DcCurrentFont(*dc), *dc);
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = LogicalWidth(*dc, FontByteWidth(font, BYTE(c)));
    return TRUE;
}

int GetTextFace(HDC hdc, int size, char* face)
{
    Dc* dc = DcFind(hdc);
    if (!dc || !face || size <= 0)
        return 0;
    const RealizedFont& font = FontRealize(DcCurrentFont(*dc), *dc);
    // QFontInfo names the family actually in use, which may differ from the one requested.
    const QByteArray name = QFontInfo(font.font).family().toLatin1();
    // One byte is reserved for the terminator, which the result doesn't count: "Arial" with a size
    // of 5 gives "Aria" and returns 4.
    const int n = std::min(int(name.size()), size - 1);
    std::memcpy(face, name.constData(), size_t(n));
    face[n] = 0;
    return n;
}

int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format)
{
    Dc* dc = DcFind(hdc);
    if (!dc || !rect || !text)
        return 0;
    const RealizedFont& font = FontRealize(DcCurrentFont(*dc), *dc);
    const QRect box = DcRectToDevice(*dc, rect->left, rect->top, rect->right, rect->bottom);
    const std::string bytes(text, size_t(TextCount(text, count)));
    const std::vector<TextLine> lines = LayoutLines(bytes, format, font, box.width());
    const int lineHeight =
        font.metrics.tmHeight + (format & DT_EXTERNALLEADING ? font.metrics.tmExternalLeading : 0);
    const int total = lineHeight * int(lines.size());
    // Measures without drawing. Lines were already wrapped to the incoming rectangle, so with
    // DT_WORDBREAK the caller must set its width beforehand.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, line.width);
        rect->right = rect->left + LogicalWidth(*dc, widest);
        rect->bottom = rect->top + LogicalHeight(*dc, total);
        return LogicalHeight(*dc, total);
    }
    int top = box.top();
    // Vertical alignment applies to single lines alone. A 16-pixel line centred in a box 30 high
    // at top 10 starts at 17; in a box 10 high it starts 3 pixels above the box, and the clip cuts
    // it off.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = box.top() + (box.height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = box.top() + box.height() - lineHeight;
    }
    const DcState kept = dc->state;
    if (!(format & DT_NOCLIP)) {
        // Intersecting with the existing clip keeps the text inside what the program had already
        // allowed; without one, the device bounds stand in for it. Both the clip and the box are
        // in device pixels.
        dc->state.clip = (kept.hasClip ? kept.clip : QRegion(DcDeviceBounds(*dc))) & box;
        dc->state.hasClip = true;
    }
    for (const TextLine& line : lines) {
        int left = box.left();
        // Alignment uses the line's own width, so a 40-pixel line centred in a 100-pixel box
        // starts 30 pixels in. A line wider than the box sticks out equally on both sides.
        if (format & DT_CENTER)
            left = box.left() + (box.width() - line.width) / 2;
        else if (format & DT_RIGHT)
            left = box.left() + box.width() - line.width;
        DcDrawRun(*dc, font, QPoint(left, top), line.bytes.data(), int(line.bytes.size()),
                  line.underline);
        top += lineHeight;
    }
    // The narrowed clip must not outlast the call, or later drawing on this DC would be confined
    // to the box.
    dc->state.hasClip = kept.hasClip;
    dc->state.clip = kept.clip;
    return LogicalHeight(*dc, total);
}
