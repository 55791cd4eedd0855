// Bitmaps and block transfers: monochrome and colour bitmaps, memory DCs' surfaces,
// BitBlt and PatBlt with every ternary raster operation, and bitmaps from XPM pictures.
#include "foundation/win/gdiinternal.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kBlack = 0xFF000000u;

// Compares the four table bits where the source bit is 1 with the four where it is 0. SRCCOPY's
// table 0xCC gives 0x33 against 0x00, so the source matters; PATCOPY's 0xF0 gives 0x30 both times,
// so it does not.
bool RopUsesSource(int table) { return ((table >> 2) & 0x33) != (table & 0x33); }
// The same test on the two halves of the table: bits 4 to 7 have the pattern bit set, bits 0 to 3
// have it clear. 0xF0 compares 0xF with 0x0 and needs the brush, while 0xCC compares 0xC with 0xC
// and does not.
bool RopUsesPattern(int table) { return ((table >> 4) & 0x0F) != (table & 0x0F); }

// Bit k of the table is the result for pattern, source and destination bits with
// k = 4p + 2s + d.
QRgb RopApply(int table, QRgb p, QRgb s, QRgb d)
{
    QRgb result = 0;
    for (int k = 0; k < 8; ++k) {
        if (!(table & (1 << k)))
            continue;
        // Each k yields a mask of the bit positions whose p, s and d bits spell k, so a whole
        // pixel is worked out in eight steps. For table 0x66 the masks for k = 1, 2, 5 and 6 add
        // up to s ^ d.
        result |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    // The complements above also touch the top byte, so it is set to opaque again whatever the
    // operation made of it.
    return 0xFF000000u | (result & 0x00FFFFFFu);
}

// Stores the image as a new GDI object and returns its handle. Both callers pass RGB32 pixels even
// for monochrome bitmaps, so the mono flag alone tells the two kinds apart.
HBITMAP BitmapAdd(QImage image, bool mono)
{
    BitmapData data;
    data.image = std::move(image);
    data.mono = mono;
    return GdiObjectAdd(std::move(data));
}

// The common path of BitBlt and PatBlt. src may be null as long as the operation does not read a
// source. The steps are: find the target region, set up colours and pattern, then draw on a
// painter or combine pixel by pixel in the image.
bool BlockTransfer(HDC destDc, int x, int y, int width, int height, Dc* src, int xSrc, int ySrc,
                   DWORD rop)
{
    Dc* dest = DcFind(destDc);
    if (!dest)
        return false;
    // The truth table is in bits 16 to 23 of the operation code; the rest is ignored. SRCCOPY,
    // 0x00CC0020, gives 0xCC.
    const int table = int((rop >> 16) & 0xFF);
    const bool usesSource = RopUsesSource(table);
    if (usesSource && !src)
        return false;
    const QRect destRect = DcRectToDevice(*dest, x, y, x + width, y + height);
    const QRegion target = QRegion(destRect) & DcDrawableRegion(*dest);
    // A transfer that is clipped away completely succeeds, and does so before the source's image
    // is looked at.
    if (target.isEmpty())
        return true;

    QImage* srcImage = usesSource ? DcTargetImage(*src) : nullptr;
    if (usesSource && (!srcImage || !RasterImageReady(srcImage)))
        return false;
    QRect srcRect;
    QPoint srcShift;
    if (usesSource) {
        srcRect = DcRectToDevice(*src, xSrc, ySrc, xSrc + width, ySrc + height);
        // Device coordinates of a memory DC are already image pixels; for other DCs the origin has
        // to be added to reach the pixel in the image.
        srcShift = src->kind == DcKind::Memory ? QPoint() : src->origin;
    }
    const bool srcMono = usesSource && DcIsMonochrome(*src);
    const bool destMono = DcIsMonochrome(*dest);
    // Expanding monochrome to colour uses the destination's two colours, while reducing colour to
    // monochrome compares with the source's background. All three carry a full alpha byte so they
    // can be compared with pixels directly.
    const QRgb destText = 0xFF000000u | DcResolveColour(*dest, dest->state.textColour);
    const QRgb destGround = 0xFF000000u | DcResolveColour(*dest, dest->state.bkColour);
    const QRgb srcGround =
        usesSource ? 0xFF000000u | DcResolveColour(*src, src->state.bkColour) : 0;
    // A null or missing brush counts as black, so PATINVERT with a null brush leaves the
    // destination as it was.
    QRgb pattern = kBlack;
    if (RopUsesPattern(table)) {
        const BrushData* brush = GdiObjectGet<BrushData>(dest->state.brush);
        if (brush && !brush->null)
            pattern = 0xFF000000u | DcResolveColour(*dest, brush->colour);
    }

    // The source pixel for a destination pixel, converted between monochrome and colour:
    // black source bits take the text colour, white ones the background colour; colour
    // pixels equal to the source's background colour become white, all others black.
    auto sourceAt = [&](int dx, int dy) -> QRgb {
        // Scales the offset from destination to source, multiplying before dividing. With equal
        // sizes it is one to one; for a source 2 wide and a destination 4 wide, offsets 0, 1, 2, 3
        // read columns 0, 0, 1, 1. The max keeps the divisor from being zero.
        const int sx = srcRect.left() +
                       (dx - destRect.left()) * srcRect.width() / std::max(1, destRect.width());
        const int sy = srcRect.top() +
                       (dy - destRect.top()) * srcRect.height() / std::max(1, destRect.height());
        const QPoint at = QPoint(sx, sy) + srcShift;
        // Positions outside the source image read as black instead of touching memory beyond it.
        QRgb s = srcImage->rect().contains(at) ? srcImage->pixel(at) | 0xFF000000u : kBlack;
        if (srcMono && !destMono)
            s = (s & 0x00FFFFFFu) == 0 ? destText : destGround;
        else if (!srcMono && destMono)
            s = s == srcGround ? kWhite : kBlack;
        return s;
    };

    if (dest->painter) {
        // A printer takes the resulting picture; raster operations with its page are not
        // available there, so the source (or the pattern) is drawn as it is.
        QImage picture(destRect.size(), QImage::Format_RGB32);
        // The picture covers the whole rectangle, and DcWithPainter does the clipping. Operations
        // without a source are worked out against a white page, so DSTINVERT draws black.
        for (int yy = 0; yy < destRect.height(); ++yy)
            for (int xx = 0; xx < destRect.width(); ++xx)
                picture.setPixel(xx, yy,
                                 usesSource ? sourceAt(destRect.left() + xx, destRect.top() + yy)
                                            : RopApply(table, pattern, 0, kWhite));
        DcWithPainter(*dest, [&](QPainter& p) { p.drawImage(destRect.topLeft(), picture); });
        return true;
    }
    QImage* destImage = DcTargetImage(*dest);
    if (!RasterImageReady(destImage))
        return false;
    // Read the source from a copy when it is the same surface, so overlapping moves work.
    QImage snapshot;
    if (usesSource && srcImage == destImage) {
        snapshot = srcImage->copy();
        // sourceAt holds srcImage by reference, so from here on it reads the snapshot. The
        // snapshot must therefore live until the loops below have ended.
        srcImage = &snapshot;
    }
    const QPoint destShift = dest->kind == DcKind::Memory ? QPoint() : dest->origin;
    // The rectangles of a QRegion do not overlap, so each pixel is combined once; a second pass
    // would undo operations such as SRCINVERT. QRect's right and bottom are inclusive, hence the
    // <= in the loops.
    for (const QRect& r : target) {
        for (int dy = r.top(); dy <= r.bottom(); ++dy) {
            const int iy = dy + destShift.y();
            if (iy < 0 || iy >= destImage->height())
                continue;
            auto* line = reinterpret_cast<QRgb*>(destImage->scanLine(iy));
            for (int dx = r.left(); dx <= r.right(); ++dx) {
                const int ix = dx + destShift.x();
                if (ix < 0 || ix >= destImage->width())
                    continue;
                const QRgb s = usesSource ? sourceAt(dx, dy) : 0;
                QRgb result = RopApply(table, pattern, s, line[ix]);
                // A monochrome surface holds just black and white: a result that is not pure
                // white, a light grey for example, becomes black.
                if (destMono)
                    result = (result & 0x00FFFFFFu) == 0x00FFFFFFu ? kWhite : kBlack;
                line[ix] = result;
            }
        }
    }
    return true;
}

}  // namespace

// Returns 0 for sizes outside 1 to 0x7FFF or more than one plane. Without bits the bitmap starts
// black, and bits are read for depths 1 and 32.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF || planes != 1)
        return 0;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBlack);
    if (bitsPerPixel == 1) {
        // Rows of bits, most significant first, padded to whole 16-bit words; 1 is white.
        if (bits) {
            const auto* bytes = static_cast<const BYTE*>(bits);
            // Width 16 gives 2 bytes a row and width 17 gives 4. Within a row, x = 9 is found in
            // byte 1 under mask 0x40.
            const int stride = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (bytes[y * stride + x / 8] & (0x80 >> (x % 8)))
                        image.setPixel(x, y, kWhite);
        }
        return BitmapAdd(std::move(image), true);
    }
    if (bitsPerPixel == 32 && bits) {
        // The caller's rows follow each other without gaps. The offset is computed in size_t
        // because at the largest size it exceeds what an int can hold.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), static_cast<const BYTE*>(bits) + size_t(y) * width * 4,
                        size_t(width) * 4);
        // The caller's fourth byte is replaced by an opaque alpha, the form in which the other
        // functions here keep pixels.
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] |= 0xFF000000u;
        }
    }
    return BitmapAdd(std::move(image), false);
}

// The depth follows the bitmap selected in the DC. A fresh memory DC holds the one-bit default
// bitmap and so yields a monochrome bitmap; pass the screen's DC to get colour.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    const Dc* dc = DcFind(hdc);
    if (!dc)
        return 0;
    return CreateBitmap(width, height, 1, DcIsMonochrome(*dc) ? 1 : 32, nullptr);
}

// An unknown or zero src turns into a null pointer, which fails only if the operation reads a
// source. PATCOPY therefore works without one.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    return BlockTransfer(dest, x, y, width, height, DcFind(src), xSrc, ySrc, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    if (RopUsesSource(int((rop >> 16) & 0xFF)))
        return FALSE;
    return BlockTransfer(hdc, x, y, width, height, nullptr, 0, 0, rop);
}

// The pointer leads into the stored object, so it must not be used once the bitmap has been
// deleted.
QImage* BitmapImage(HBITMAP bitmap)
{
    BitmapData* data = GdiObjectGet<BitmapData>(bitmap);
    return data ? &data->image : nullptr;
}

bool BitmapIsMonochrome(HBITMAP bitmap)
{
    const BitmapData* data = GdiObjectGet<BitmapData>(bitmap);
    return data && data->mono;
}

// Makes an opaque bitmap by drawing the picture over white, which turns transparent pixels white.
// A null image gives 0.
HBITMAP BitmapFromImage(const QImage& source, bool monochrome)
{
    if (source.isNull())
        return 0;
    QImage image(source.size(), QImage::Format_RGB32);
    image.fill(kWhite);
    {
        // The inner scope ends the painter before the pixels are changed directly and the image is
        // moved away.
        QPainter painter(&image);
        painter.drawImage(0, 0, source);
    }
    if (monochrome) {
        // The cut is by weighted brightness: pure red has grey 87 and becomes black, yellow has
        // 215 and becomes white.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qGray(line[x]) >= 128 ? kWhite : kBlack;
        }
    }
    return BitmapAdd(std::move(image), monochrome);
}

HBITMAP BitmapFromXpm(const char* const* xpm)
{
    if (!xpm)
        return 0;
    const QImage picture(xpm);
    if (picture.isNull())
        return 0;
    // Stays true while each pixel is transparent, black or white; the first other colour ends both
    // loops. Transparent pixels qualify because BitmapFromImage makes them white.
    bool mono = true;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height() && mono; ++y)
        for (int x = 0; x < argb.width() && mono; ++x) {
            const QRgb p = argb.pixel(x, y);
            mono = qAlpha(p) == 0 || (p | 0xFF000000u) == kBlack || (p | 0xFF000000u) == kWhite;
        }
    return BitmapFromImage(argb, mono);
}

namespace {

// Names as strings; numbers (MAKEINTRESOURCE) as "#" and the number.
std::string ResourceKey(const char* name)
{
    std::string key;
    // Values below 0x10000 are numbers and must not be read as strings: 77 becomes "#77". A string
    // "#77" leads to the same key.
    if ((uintptr_t(name) >> 16) == 0) {
        key = '#';
        key += std::to_string(uintptr_t(name));
    } else {
        key = name;
    }
    return key;
}

std::map<std::string, QImage>& BitmapResources()
{
    static std::map<std::string, QImage> resources;
    return resources;
}

}  // namespace

// Converts the picture once through a temporary bitmap, so a picture that cannot be read is
// refused here and not at loading. Registering a name again replaces its picture.
BOOL RegisterBitmapResource(const char* name, const char* const* xpm)
{
    if (!name || !xpm)
        return FALSE;
    const HBITMAP probe = BitmapFromXpm(xpm);
    if (!probe)
        return FALSE;
    QImage* image = BitmapImage(probe);
    // The image and the mono flag are taken before DeleteObject, as both belong to the probe.
    QImage picture = *image;
    const bool mono = BitmapIsMonochrome(probe);
    DeleteObject(probe);
    // Remember whether the picture is monochrome in the key's image: its format says so.
    BitmapResources()[ResourceKey(name)] =
        mono ? picture.convertToFormat(QImage::Format_Mono) : picture;
    return TRUE;
}

// Each call builds a new bitmap from the registered picture, which the caller has to delete.
// Unknown names give 0.
HBITMAP LoadBitmap(HINSTANCE, const char* name)
{
    if (!name)
        return 0;
    const auto found = BitmapResources().find(ResourceKey(name));
    if (found == BitmapResources().end())
        return 0;
    const bool mono = found->second.format() == QImage::Format_Mono;
    return BitmapFromImage(found->second, mono);
}
