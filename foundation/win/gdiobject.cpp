// The one table of drawing objects, pens and brushes, the stock objects, and selecting and
// deleting objects.
#include "foundation/win/gdiinternal.h"

#include <cstring>
#include <deque>

namespace {

// Owns the drawing objects and hands out table indexes as their handles, with 0 meaning none.
// GdiObjectAdd stores an object, GdiObjectFind lends a pointer to it, and GdiObjectRemove frees
// the slot. The stock objects live in the same table, created together at the first request and
// marked so that DeleteObject leaves them alone. A DC holds only handles, which is why
// SelectObject swaps numbers and DeleteObject first asks whether a DC still uses the object.
// DcResolveColour turns a colour value into a pixel colour through the DC's palette.
struct ObjectTable {
    std::vector<std::unique_ptr<GdiObject>> entries{1};  // slot 0 is never used
    std::deque<HGDIOBJ> freeSlots;  // reused oldest first, so a stale handle stays dead long
};

ObjectTable& Objects()
{
    static ObjectTable table;
    return table;
}

LOGFONT StockLogFont(int height, int weight, BYTE pitchAndFamily, const char* face)
{
    LOGFONT log{};
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfCharSet = ANSI_CHARSET;
    log.lfPitchAndFamily = pitchAndFamily;
    // The zeroed structure and the copy limit of LF_FACESIZE - 1 together guarantee a terminating
    // null, even for a face name that is cut short.
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return log;
}

HGDIOBJ StockFont(const LOGFONT& log)
{
    FontData font;
    font.log = log;
    font.stock = true;
    return GdiObjectAdd(std::move(font), true);
}

struct StockObjects {
    // Indexed directly by the stock object constants. An index that gets no object below stays 0,
    // and GetStockObject then returns 0 for it.
    std::array<HGDIOBJ, 17> handles{};
    HBITMAP defaultBitmap = 0;

    // Runs inside the initialization of the static in Stock(), so nothing called from here may
    // reach Stock() or GetStockObject: entering that initialization again is undefined behaviour.
    StockObjects()
    {
        auto brush = [](int grey) {
            return GdiObjectAdd(BrushData{false, RGB(grey, grey, grey)}, true);
        };
        handles[WHITE_BRUSH] = brush(255);
        handles[LTGRAY_BRUSH] = brush(192);
        handles[GRAY_BRUSH] = brush(128);
        handles[DKGRAY_BRUSH] = brush(64);
        handles[BLACK_BRUSH] = brush(0);
        handles[NULL_BRUSH] = GdiObjectAdd(BrushData{true, 0}, true);
        handles[WHITE_PEN] = GdiObjectAdd(PenData{PS_SOLID, 0, RGB(255, 255, 255)}, true);
        handles[BLACK_PEN] = GdiObjectAdd(PenData{PS_SOLID, 0, RGB(0, 0, 0)}, true);
        handles[NULL_PEN] = GdiObjectAdd(PenData{PS_NULL, 0, 0}, true);
        const BYTE fixed = FIXED_PITCH | FF_MODERN;
        handles[OEM_FIXED_FONT] = StockFont(StockLogFont(16, FW_NORMAL, fixed, "Courier New"));
        handles[ANSI_FIXED_FONT] = StockFont(StockLogFont(16, FW_NORMAL, fixed, "Courier New"));
        handles[SYSTEM_FIXED_FONT] = StockFont(StockLogFont(16, FW_NORMAL, fixed, "Courier New"));
        const BYTE swiss = VARIABLE_PITCH | FF_SWISS;
        handles[ANSI_VAR_FONT] = StockFont(StockLogFont(13, FW_NORMAL, swiss, "Arial"));
        // The system font is a bold sans-serif of 16 pixels at 96 dots per inch; the
        // device's default font is the same face, which prints at the same physical size.
        handles[SYSTEM_FONT] = StockFont(StockLogFont(16, FW_BOLD, swiss, "Arial"));
        handles[DEVICE_DEFAULT_FONT] = StockFont(StockLogFont(16, FW_NORMAL, swiss, "Arial"));
        PaletteData palette;
        palette.entries = GdiDefaultPaletteEntries();
        handles[DEFAULT_PALETTE] = GdiObjectAdd(std::move(palette), true);
        // The bitmap is a single black pixel, held as 32-bit data like a colour image; only the
        // mono flag makes GetObject report one bit per pixel.
        BitmapData bitmap;
        bitmap.image = QImage(1, 1, QImage::Format_RGB32);
        bitmap.image.fill(0xFF000000u);
        bitmap.mono = true;
        defaultBitmap = GdiObjectAdd(std::move(bitmap), true);
    }
};

StockObjects& Stock()
{
    static StockObjects stock;
    return stock;
}

}  // namespace

// Takes ownership of the data and returns its handle, or 0 when the table is full and no slot is
// free; the new object is then destroyed on return.
HGDIOBJ GdiObjectAdd(GdiObjectData data, bool stock)
{
    ObjectTable& table = Objects();
    auto object = std::make_unique<GdiObject>(GdiObject{std::move(data), stock});
    // The table grows before any slot is reused, which delays reuse as long as possible. The limit
    // keeps the highest handle at 0xFFFE, so handles fit in 16 bits.
    if (table.entries.size() < 0xFFFF) {
        table.entries.push_back(std::move(object));
        return HGDIOBJ(table.entries.size() - 1);
    }
    if (table.freeSlots.empty())
        return 0;
    HGDIOBJ handle = table.freeSlots.front();
    table.freeSlots.pop_front();
    table.entries[handle] = std::move(object);
    return handle;
}

// The pointer is borrowed. It survives later additions, because the table moves only the owning
// pointers and not the objects, but it dangles once the handle is removed. A freed slot gives
// null.
GdiObject* GdiObjectFind(HGDIOBJ handle)
{
    ObjectTable& table = Objects();
    if (handle == 0 || handle >= table.entries.size())
        return nullptr;
    return table.entries[handle].get();
}

// Removes unconditionally: the stock and in-use checks are in DeleteObject. An empty slot is
// ignored, so a handle cannot enter the free list twice and be given to two objects.
void GdiObjectRemove(HGDIOBJ handle)
{
    ObjectTable& table = Objects();
    if (handle == 0 || handle >= table.entries.size() || !table.entries[handle])
        return;
    table.entries[handle].reset();
    table.freeSlots.push_back(handle);
}

HBITMAP GdiDefaultBitmap() { return Stock().defaultBitmap; }

const std::vector<PALETTEENTRY>& GdiDefaultPaletteEntries()
{
    // The twenty static colours of a palette device.
    static const std::vector<PALETTEENTRY> entries = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
        {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
        {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
        {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
        {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    };
    return entries;
}

HGDIOBJ GetStockObject(int object)
{
    if (object < 0 || object >= int(Stock().handles.size()))
        return 0;
    return Stock().handles[object];
}

HPEN CreatePen(int style, int width, COLORREF colour)
{
    // The accepted styles are the consecutive values from PS_SOLID to PS_INSIDEFRAME. A negative
    // width is stored as 0.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return 0;
    return GdiObjectAdd(PenData{style, width < 0 ? 0 : width, colour});
}

HBRUSH CreateSolidBrush(COLORREF colour) { return GdiObjectAdd(BrushData{false, colour}); }

// The type of the object decides which slot of the DC it enters. For pens, brushes, fonts and
// bitmaps the result is the handle that was there before, which the caller needs to restore the
// DC.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle)
{
    Dc* dc = DcFind(hdc);
    GdiObject* object = GdiObjectFind(handle);
    if (!dc || !object)
        return 0;
    DcState& s = dc->state;
    auto swap = [](HGDIOBJ& slot, HGDIOBJ value) {
        HGDIOBJ previous = slot;
        slot = value;
        return previous;
    };
    if (std::holds_alternative<PenData>(object->data))
        return swap(s.pen, handle);
    if (std::holds_alternative<BrushData>(object->data))
        return swap(s.brush, handle);
    if (std::holds_alternative<FontData>(object->data))
        return swap(s.font, handle);
    // A region becomes the clip region, and the result is what SelectClipRgn returns, not a
    // previous handle.
    if (std::holds_alternative<QRegion>(object->data))
        return HGDIOBJ(SelectClipRgn(hdc, handle));
    if (auto* bitmap = std::get_if<BitmapData>(&object->data)) {
        // Only a memory DC holds a bitmap, and a bitmap is in one memory DC at a time.
        if (dc->kind != DcKind::Memory)
            return 0;
        (void)bitmap;
        // The stock bitmap is exempt, so many memory DCs can hold it at once. Selecting a bitmap
        // again into the DC that already holds it is also allowed.
        if (!object->stock) {
            const HDC holder = DcHoldingBitmap(handle);
            if (holder && holder != hdc)
                return 0;
        }
        return swap(s.bitmap, handle);
    }
    return 0;  // palettes go through SelectPalette
}

BOOL DeleteObject(HGDIOBJ handle)
{
    GdiObject* object = GdiObjectFind(handle);
    if (!object)
        return FALSE;
    // Deleting a stock object reports success but does nothing, so callers need not know where a
    // handle came from.
    if (object->stock)
        return TRUE;
    // Deleting an object that a DC still uses would leave the DC drawing with nothing.
    if (DcObjectInUse(handle))
        return FALSE;
    GdiObjectRemove(handle);
    return TRUE;
}

int GetObject(HGDIOBJ handle, int size, void* out)
{
    GdiObject* object = GdiObjectFind(handle);
    if (!object)
        return 0;
    // With no buffer the result is the size needed. A buffer that is too small gets nothing and
    // the result is 0; there are no partial copies.
    auto give = [&](const auto& value) {
        const int needed = int(sizeof(value));
        if (!out)
            return needed;
        if (size < needed)
            return 0;
        std::memcpy(out, &value, sizeof(value));
        return needed;
    };
    if (auto* pen = std::get_if<PenData>(&object->data))
        return give(LOGPEN{UINT(pen->style), POINT{pen->width, 0}, pen->colour});
    if (auto* brush = std::get_if<BrushData>(&object->data))
        return give(LOGBRUSH{brush->null ? BS_NULL : BS_SOLID, brush->colour, 0});
    if (auto* font = std::get_if<FontData>(&object->data))
        return give(font->log);
    if (auto* bitmap = std::get_if<BitmapData>(&object->data)) {
        BITMAP info{};
        info.bmWidth = bitmap->image.width();
        info.bmHeight = bitmap->image.height();
        info.bmPlanes = 1;
        info.bmBitsPixel = bitmap->mono ? 1 : 32;
        // Monochrome rows are padded to whole 16-bit words: a width of 17 gives (17 + 15) / 16 = 2
        // words, or 4 bytes. Colour rows take 4 bytes a pixel, here 68.
        info.bmWidthBytes = bitmap->mono ? ((info.bmWidth + 15) / 16) * 2 : info.bmWidth * 4;
        return give(info);
    }
    if (auto* palette = std::get_if<PaletteData>(&object->data)) {
        const WORD count = WORD(palette->entries.size());
        return give(count);
    }
    return 0;
}

// The top byte of the colour selects its meaning: 0x01 makes the low 16 bits a palette index, 0x02
// asks for the nearest palette entry, and other values are read as plain red, green and blue. With
// the default entries 0x01000001 gives entry 1, (128, 0, 0).
QRgb DcResolveColour(const Dc& dc, COLORREF colour)
{
    const std::vector<PALETTEENTRY>* entries = &GdiDefaultPaletteEntries();
    bool ownPalette = false;
    if (auto* palette = GdiObjectGet<PaletteData>(dc.state.palette); palette) {
        entries = &palette->entries;
        ownPalette = dc.state.palette != GetStockObject(DEFAULT_PALETTE);
    }
    const DWORD tag = colour >> 24;
    if (tag == 0x01) {
        const size_t index = colour & 0xFFFF;
        // An index past the end falls back to entry 0.
        const PALETTEENTRY& e = index < entries->size() ? (*entries)[index] : (*entries)[0];
        return qRgb(e.peRed, e.peGreen, e.peBlue);
    }
    // The test for entries has to come first, since GetNearestPaletteIndex returns CLR_INVALID for
    // an empty palette and that would be used as an index.
    if (tag == 0x02 && ownPalette && !entries->empty()) {
        // The nearest entry of the program's palette; without one a true-colour screen
        // shows the colour itself.
        const PALETTEENTRY& e = (*entries)[GetNearestPaletteIndex(dc.state.palette, colour)];
        return qRgb(e.peRed, e.peGreen, e.peBlue);
    }
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}
