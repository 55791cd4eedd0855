// ExtTextOut: one string, each byte at the x of the caller's advances, drawn as one run of
// glyphs. The glyph of each byte is looked up once per realized font, so a line costs one
// painter call and no text shaping per character. Printers get text, character by character.
#include "foundation/win/gdiexttext.h"

#include "foundation/win/gdiinternal.h"

#include <QGlyphRun>
#include <QRawFont>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The glyph index of each byte in the font's own face; 0 where the byte shows nothing or
// its glyph comes from a fallback face (such a byte is drawn as text).
struct ByteGlyphs {
    QFont font;
    QRawFont raw;
    std::array<quint32, 256> index{};
};

const ByteGlyphs& ByteGlyphsOf(const RealizedFont& realized)
{
    static std::unordered_map<const RealizedFont*, std::unique_ptr<ByteGlyphs>> cache;
    std::unique_ptr<ByteGlyphs>& slot = cache[&realized];
    // A realized font freed and another made at the same address differs in its QFont.
    if (slot && slot->font == realized.font)
        return *slot;
    slot = std::make_unique<ByteGlyphs>();
    slot->font = realized.font;
    slot->raw = QRawFont::fromFont(realized.font);
    for (int code = 0; code < 256; ++code) {
        const QString& glyph = realized.byteLetters[size_t(code)];
        if (glyph.size() != 1 || !slot->raw.isValid() || !slot->raw.supportsCharacter(glyph[0]))
            continue;
        const QList<quint32> indexes = slot->raw.glyphIndexesForString(glyph);
        if (indexes.size() == 1)
            slot->index[size_t(code)] = indexes[0];
    }
    return *slot;
}

}  // namespace

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text,
                UINT count, const int* advances)
{
    Dc* dc = DcFind(hdc);
    if (!dc || (!text && count > 0) || ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !rect))
        return FALSE;
    const RealizedFont& font = FontRealize(DcCurrentFont(*dc), *dc);
    QRect box;
    if (rect)
        box = DcRectToDevice(*dc, rect->left, rect->top, rect->right, rect->bottom);
    if (options & ETO_OPAQUE)
        RasterFillRegion(*dc, QRegion(box), DcResolveColour(*dc, dc->state.bkColour));
    if (count == 0)
        return TRUE;
    int top = DcToDevice(*dc, x, y).y();
    const UINT align = dc->state.textAlign;
    if ((align & TA_BASELINE) == TA_BASELINE)
        top -= font.metrics.tmAscent;
    else if (align & TA_BOTTOM)
        top -= font.metrics.tmHeight;
    const int baseline = top + font.metrics.tmAscent;

    // On a printer the glyphs go out as text, so the document keeps its characters.
    static const ByteGlyphs none;
    const ByteGlyphs& glyphs = dc->painter ? none : ByteGlyphsOf(font);
    QList<quint32> indexes;
    QList<QPointF> positions;
    std::vector<std::pair<int, BYTE>> asText;  // device x and byte of the others
    int logicalX = x;
    for (UINT i = 0; i < count; ++i) {
        const BYTE code = BYTE(text[i]);
        const int deviceX = DcToDevice(*dc, logicalX, y).x();
        if (glyphs.index[code] != 0) {
            indexes.append(glyphs.index[code]);
            positions.append(QPointF(deviceX, baseline));
        } else if (!font.byteLetters[code].isEmpty()) {
            asText.push_back({deviceX, code});
        }
        logicalX += advances ? advances[i]
                             : DcToLogical(*dc, FontByteWidth(font, BYTE(code)), 0).x() -
                                   DcToLogical(*dc, 0, 0).x();
    }
    const QColor colour = QColor::fromRgb(DcResolveColour(*dc, dc->state.textColour));
    const DcState kept = dc->state;
    if (options & ETO_CLIPPED) {
        dc->state.clip = (kept.hasClip ? kept.clip : QRegion(DcDeviceBounds(*dc))) & box;
        dc->state.hasClip = true;
    }
    DcWithPainter(*dc, [&](QPainter& p) {
        p.setPen(colour);
        if (!indexes.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(glyphs.raw);
            run.setGlyphIndexes(indexes);
            run.setPositions(positions);
            p.drawGlyphRun(QPointF(0, 0), run);
        }
        if (!asText.empty()) {
            p.setFont(font.font);
            for (const auto& [deviceX, code] : asText)
                p.drawText(QPoint(deviceX, baseline), font.byteLetters[code]);
        }
    });
    dc->state.hasClip = kept.hasClip;
    dc->state.clip = kept.clip;
    return TRUE;
}
