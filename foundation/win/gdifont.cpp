// Logical fonts and their realization for a device: the face through fontconfig, the size
// from the cell or character height, the metrics and the whole-pixel width of every byte.
#include "foundation/win/gdiinternal.h"

#include "foundation/utf8.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace {

// Picks the family name to ask Qt for. The order of the tests matters: the symbol character set
// wins over any face name, a name wins over pitch and family, and "System" counts as no name. The
// result may point into log, so it is used only while log lives.
const char* DefaultFace(const LOGFONT& log)
{
    if (log.lfCharSet == SYMBOL_CHARSET)
        return "DejaVu Sans";  // has the logic, arrow and Greek glyphs of the Symbol set
    if (log.lfFaceName[0] && std::strcmp(log.lfFaceName, "System") != 0)
        return log.lfFaceName;
    // With 0x31 the family is 0x30 and the pitch 1, so either test alone already leads to the
    // fixed-pitch face.
    const int family = log.lfPitchAndFamily & 0xF0;
    if ((log.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN)
        return "Courier New";
    if (family == FF_ROMAN)
        return "Times New Roman";
    return "Arial";
}

QFont::StyleHint StyleHint(const LOGFONT& log)
{
    switch (log.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: return QFont::Serif;
    case FF_MODERN: return QFont::TypeWriter;
    case FF_SCRIPT: return QFont::Cursive;
    case FF_DECORATIVE: return QFont::Decorative;
    default: return QFont::SansSerif;
    }
}

QFont BaseFont(const LOGFONT& log)
{
    QFont font(QString::fromLatin1(DefaultFace(log)));
    // A style hint would override fontconfig's own substitutes for a named face.
    if (!log.lfFaceName[0])
        font.setStyleHint(StyleHint(log));
    // Weight 0 means no preference and becomes 400. The clamp keeps the rest in the range Qt takes
    // for a weight, so 1200 becomes 1000.
    font.setWeight(QFont::Weight(std::clamp(log.lfWeight == 0 ? 400 : log.lfWeight, 1, 1000)));
    font.setItalic(log.lfItalic != 0);
    font.setUnderline(log.lfUnderline != 0);
    font.setStrikeOut(log.lfStrikeOut != 0);
    // Kerning would move neighbouring characters together, and a run would no longer be as wide as
    // the sum of its characters.
    font.setKerning(false);
    return font;
}

// The cell (ascent plus descent) of `base` at an em size. Each probe loads a font engine of
// its own, so the cells found are kept per face and resolution: a face realized at several
// heights, or again for another handle, probes each em size once.
int CellHeight(const QFont& base, int em, const QPaintDevice* device)
{
    static std::map<std::pair<QString, int>, std::map<int, int>> probed;
    std::map<int, int>& cells = probed[{base.key(), device ? device->logicalDpiY() : 0}];
    const auto [at, fresh] = cells.try_emplace(em, 0);
    if (fresh) {
        QFont font = base;
        font.setPixelSize(em);
        const QFontMetrics metrics(font, device);
        at->second = metrics.ascent() + metrics.descent();
    }
    return at->second;
}

// The largest em size whose cell does not exceed `cell`. The first probe is at the em size
// of a typical face's cell; the next is scaled from what it gave, which is then the answer
// or next to it, and the walk from there settles it.
int EmForCell(const QFont& base, int cell, const QPaintDevice* device)
{
    const int guess = std::max(1, int(std::lround(cell * 0.86)));
    const int guessCell = std::max(1, CellHeight(base, guess, device));
    int em = std::max(1, int(std::lround(double(cell) * guess / guessCell)));
    while (em > 1 && CellHeight(base, em, device) > cell)
        --em;
    while (CellHeight(base, em + 1, device) <= cell)
        ++em;
    return em;
}

constexpr char16_t kReplacementMark = 0xFFFD;

// What a byte shows on its own: a Symbol glyph, an ASCII character, nothing for a control
// character, and the replacement mark for a byte of a text font that is no character alone.
QString ByteGlyph(const LOGFONT& log, BYTE code)
{
    if (log.lfCharSet == SYMBOL_CHARSET) {
        const char16_t c = SymbolCharToUnicode(code);
        return c ? QString(QChar(c)) : QString();
    }
    if (code < 0x20 || code == 0x7F)
        return QString();
    if (code > 0x7F)
        return QString(QChar(kReplacementMark));
    return QString(QChar(char16_t(code)));
}

// What a byte shows as one character of its own: its Latin-1 letter for a text font (none
// for the C1 controls), else what it shows alone.
QString ByteLetter(const LOGFONT& log, BYTE code)
{
    if (log.lfCharSet != SYMBOL_CHARSET && code >= 0x80)
        return code >= 0xA0 ? QString(QChar(char16_t(code))) : QString();
    return ByteGlyph(log, code);
}

const QPaintDevice* MetricsDevice(const Dc& dc)
{
    if (dc.painter)
        return dc.painter->device();
    return nullptr;
}

// A whole number of logical pixels, so what is measured in them is what is drawn.
int ScaledRound(double v, int scale) { return scale * int(std::lround(v / scale)); }

// The advance of one character's text. A plain character is measured without shaping a line
// of text around it, which each of a font's 256 characters would cost at every new font;
// marks and format characters (the soft hyphen) take the shaped width, as in a line.
qreal Advance(const QFontMetricsF& metrics, const QString& glyph)
{
    const bool plain = glyph.size() == 1 && !glyph[0].isSurrogate() && !glyph[0].isMark() &&
                       glyph[0].category() != QChar::Other_Format;
    return plain ? metrics.horizontalAdvance(glyph[0]) : metrics.horizontalAdvance(glyph);
}

std::unique_ptr<RealizedFont> FontBuild(const FontData& data, int height, int dpiY,
                                        const QPaintDevice* device, int scale = 1)
{
    const LOGFONT& log = data.log;
    auto realized = std::make_unique<RealizedFont>();
    QFont font = BaseFont(log);
    const int em = height < 0 ? -height : EmForCell(font, height, device);
    font.setPixelSize(std::max(1, em));
    realized->font = font;

    const QFontMetrics metrics(font, device);
    const QFontMetricsF exact(font, device);
    realized->symbol = log.lfCharSet == SYMBOL_CHARSET;
    realized->scale = scale;
    realized->exact.emplace(exact);
    int widest = 0;
    // Each glyph is measured once: a text font's 128 bytes above 0x7F all show the
    // replacement mark. Letters of their own are measured when first asked for.
    int replacementWidth = -1;
    for (int code = 0; code < 256; ++code) {
        realized->glyphs[code] = ByteGlyph(log, BYTE(code));
        const QString& glyph = realized->glyphs[code];
        const bool replacement = !realized->symbol && code > 0x7F;
        if (replacement && replacementWidth >= 0)
            realized->widths[code] = replacementWidth;
        else
            realized->widths[code] =
                glyph.isEmpty() ? 0 : ScaledRound(Advance(exact, glyph), scale);
        if (replacement)
            replacementWidth = realized->widths[code];
        widest = std::max(widest, realized->widths[code]);
        // Only a text font's bytes above 0x7F show another character a byte at a time.
        realized->byteLetters[code] = ByteLetter(log, BYTE(code));
        const QString& letter = realized->byteLetters[code];
        realized->byteWidths[code] = letter == glyph    ? realized->widths[code]
                                     : letter.isEmpty() ? 0
                                                        : -1;
    }
    TEXTMETRIC& tm = realized->metrics;
    tm.tmAscent = ScaledRound(metrics.ascent(), scale);
    tm.tmDescent = ScaledRound(metrics.descent(), scale);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, ScaledRound(tm.tmHeight - em, scale));
    tm.tmExternalLeading = std::max(0, ScaledRound(metrics.leading(), scale));
    tm.tmAveCharWidth = ScaledRound(metrics.averageCharWidth(), scale);
    tm.tmMaxCharWidth = widest;
    tm.tmWeight = font.weight();
    tm.tmItalic = log.lfItalic ? 1 : 0;
    tm.tmUnderlined = log.lfUnderline ? 1 : 0;
    tm.tmStruckOut = log.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    const bool fixed = QFontInfo(font).fixedPitch();
    tm.tmPitchAndFamily = BYTE((log.lfPitchAndFamily & 0xF0) | (fixed ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = log.lfCharSet;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = dpiY;
    tm.tmDigitizedAspectY = dpiY;
    return realized;
}

}  // namespace

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face)
{
    // Zeroed first, so a null face leaves an empty name and a name cut at 31 characters still ends
    // in a zero.
    LOGFONT log{};
    log.lfHeight = height;
    log.lfWidth = width;
    log.lfEscapement = escapement;
    log.lfOrientation = orientation;
    log.lfWeight = weight;
    log.lfItalic = italic;
    log.lfUnderline = underline;
    log.lfStrikeOut = strikeOut;
    log.lfCharSet = charSet;
    log.lfOutPrecision = outPrecision;
    log.lfClipPrecision = clipPrecision;
    log.lfQuality = quality;
    log.lfPitchAndFamily = pitchAndFamily;
    if (face)
        std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&log);
}

// Only stores the description. Nothing is measured until FontRealize knows the DC, because one
// handle can serve several devices.
HFONT CreateFontIndirect(const LOGFONT* log)
{
    if (!log)
        return 0;
    FontData data;
    data.log = *log;
    // A caller's array may be full without a terminator, and the face name is later read as a C
    // string.
    data.log.lfFaceName[LF_FACESIZE - 1] = 0;
    return GdiObjectAdd(std::move(data));
}

HFONT DcCurrentFont(const Dc& dc)
{
    if (GdiObjectGet<FontData>(dc.state.font))
        return dc.state.font;
    return GetStockObject(SYSTEM_FONT);
}

// Returns the font as realized for this DC, building it at the first request. The reference points
// into the font object's own cache, so it must not be kept beyond that object. A handle that is no
// font gets the system font.
const RealizedFont& FontRealize(HFONT handle, const Dc& dc)
{
    FontData* data = GdiObjectGet<FontData>(handle);
    if (!data)
        data = GdiObjectGet<FontData>(GetStockObject(SYSTEM_FONT));
    const int dpiY = DcDeviceDpiY(dc);
    int height = 0;
    // Stock heights are meant for 96 dots per inch and grow with the device: 16 becomes 33 at 200.
    // Other fonts follow the DC's mapping instead, and a height of 0 is treated like a cell of 16.
    if (data->stock)
        height = int(std::lround(data->log.lfHeight * dpiY / 96.0)) * dc.scale;
    else if (data->log.lfHeight == 0)
        height = int(std::lround(16 * dpiY / 96.0)) * dc.scale;
    else
        height = DcHeightToDevice(dc, data->log.lfHeight);
    // One logical font can be in use on screen and printer at once, so each resolution and height
    // has its own entry.
    auto& slot = data->realized[{dpiY * dc.scale, height}];
    if (!slot)
        slot = FontBuild(*data, height, dpiY, MetricsDevice(dc), dc.scale);
    return *slot;
}

// Without a device this copies the font FontRealize caches. With one it builds a new font at each
// call and caches nothing, and a nonzero height of a font that is not stock is taken directly as
// device pixels. An unknown handle gives Qt's default font.
QFont FontToQt(HFONT font, const QPaintDevice* device)
{
    const FontData* data = GdiObjectGet<FontData>(font);
    if (!data)
        return QFont();
    if (!device)
        return FontRealize(font, Dc{}).font;
    const int dpiY = device->logicalDpiY();
    int height = data->log.lfHeight;
    if (data->stock || height == 0)
        height = int(std::lround((height ? height : 16) * dpiY / 96.0));
    return FontBuild(*data, height, dpiY, device)->font;
}

// Splits text into characters, each with its byte offset, byte length, glyph and width. The pieces
// follow one another without gaps, so measuring and decoding agree on where characters begin. A
// count of 0 or less gives an empty list.
std::vector<TextChar> FontChars(const RealizedFont& font, const char* text, int count)
{
    std::vector<TextChar> chars;
    for (int at = 0; at < count;) {
        const BYTE first = BYTE(text[at]);
        // The remaining byte count goes along so that a sequence cut off by the end of the text is
        // not taken as whole. A length of 1 or less uses the byte tables, which hold the
        // replacement mark for such bytes.
        const int sequence =
            font.symbol || first < 0x80 ? 1 : Utf8SequenceLength(text + at, size_t(count - at));
        if (sequence <= 1) {
            chars.push_back({at, 1, font.glyphs[first], font.widths[first]});
            ++at;
            continue;
        }
        const char32_t code = Utf8Decode(text + at, sequence);
        const QString glyph = QString::fromUcs4(&code, 1);
        // Each code point is measured once per realized font and then found here. This fills the
        // cache even though the font is passed as const.
        auto known = font.codeWidths.find(code);
        if (known == font.codeWidths.end()) {
            const int width =
                font.exact ? ScaledRound(font.exact->horizontalAdvance(glyph), font.scale) : 0;
            known = font.codeWidths.emplace(code, width).first;
        }
        chars.push_back({at, sequence, glyph, known->second});
        at += sequence;
    }
    return chars;
}

int FontByteWidth(const RealizedFont& font, BYTE code)
{
    int& width = font.byteWidths[code];
    if (width < 0)
        width =
            font.exact ? ScaledRound(Advance(*font.exact, font.byteLetters[code]), font.scale) : 0;
    return width;
}

int FontRunWidth(const RealizedFont& font, const char* text, int count)
{
    int width = 0;
    for (const TextChar& c : FontChars(font, text, count))
        width += c.width;
    return width;
}

QString FontDecode(HFONT font, const char* text, int count)
{
    QString result;
    if (!text)
        return result;
    if (count < 0)
        count = int(std::strlen(text));
    // The glyphs do not depend on size or device, so a default DC is enough to decode.
    for (const TextChar& c : FontChars(FontRealize(font, Dc{}), text, count))
        result += c.glyph;
    return result;
}
