// Logical palettes. The screen is a true-colour device, so a palette only decides what
// palette-relative colours mean; realizing it changes no system colours.
#include "foundation/win/gdiinternal.h"

// Creates palettes as entries of the object table and selects them into a DC by handle. Selecting
// has an effect only later, when DcResolveColour looks up palette-relative colours through the
// handle in the DC state. Realizing and updating colours merely check that the DC exists.
HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 256)
        return 0;
    PaletteData data;
    data.entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return GdiObjectAdd(std::move(data));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    Dc* dc = DcFind(hdc);
    if (!dc || !GdiObjectGet<PaletteData>(palette))
        return 0;
    const HPALETTE previous = dc->state.palette;
    dc->state.palette = palette;
    return previous;
}

UINT RealizePalette(HDC hdc) { return DcFind(hdc) ? 0 : UINT(-1); }

int UpdateColors(HDC hdc) { return DcFind(hdc) ? TRUE : FALSE; }

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour)
{
    const PaletteData* data = GdiObjectGet<PaletteData>(palette);
    if (!data || data->entries.empty())
        return UINT(CLR_INVALID);
    UINT best = 0;
    long bestDistance = -1;
    for (UINT i = 0; i < data->entries.size(); ++i) {
        const PALETTEENTRY& e = data->entries[i];
        const long r = long(e.peRed) - GetRValue(colour);
        const long g = long(e.peGreen) - GetGValue(colour);
        const long b = long(e.peBlue) - GetBValue(colour);
        // Squared distance is enough for ranking. Against (10, 0, 0), black scores 100 and (128,
        // 0, 0) scores 13924, so black wins. On a tie the lower index stays, because the
        // comparison is strict.
        const long distance = r * r + g * g + b * b;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
