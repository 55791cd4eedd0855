/*
 * Paints a WorldPicture into an array of RGB pixels and packs that array as a PNG, with its own
 * line, polygon, letter and deflate code. WorldPictureRaster replays the grid and then the shapes
 * on a Canvas, where later pixels replace earlier ones. WorldPicturePng turns the raster into rows
 * of bytes, has ZlibDeflate compress them through a BitWriter, and wraps the results in
 * checksummed chunks. WorldPictureSavePng hands the finished bytes to the document save.
 */
#include "world/worldraster.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "world/worldpicture.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// Packs a colour as 0xRRGGBB, the layout that WorldPicturePng takes apart again: 127, 127, 255
// becomes 0x7F7FFF.
uint32_t Rgb(const FaceColour& c)
{
    return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

// The letters of a label, 5 pixels wide and 9 high, a row a byte (bit 4 the leftmost).
struct Glyph {
    char c;
    // How far the pen moves to the next letter, which includes the gap after this one.
    int advance;
    uint8_t rows[9];
};
constexpr Glyph kGlyphs[] = {
    {'a', 7, {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x13, 0x0D, 0x00}},
    {'b', 7, {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x19, 0x16, 0x00}},
    {'c', 7, {0x00, 0x00, 0x0E, 0x11, 0x10, 0x10, 0x11, 0x0E, 0x00}},
    {'d', 7, {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x13, 0x0D, 0x00}},
    {'e', 7, {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x11, 0x0E, 0x00}},
    {'f', 5, {0x06, 0x08, 0x1C, 0x08, 0x08, 0x08, 0x08, 0x08, 0x00}},
    {',', 4, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x08, 0x10}},
    {' ', 4, {0}},
};
constexpr int kGlyphHeight = 9;

// Returns null for a character without a glyph; Label skips such characters both when measuring
// and when drawing.
const Glyph* GlyphOf(char c)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.c == c)
            return &glyph;
    return nullptr;
}

// A pixel surface for one area of the window. Callers pass window coordinates, and Put alone
// shifts them to the raster's origin and drops what falls outside, so the drawing methods need no
// clipping of their own.
class Canvas {
public:
    Canvas(const ViewRect& area)
        : left_(area.left),
          top_(area.top), raster_{area.right - area.left, area.bottom - area.top, {}}
    {
        raster_.pixels.assign(size_t(raster_.width) * size_t(raster_.height), kBlack);
    }

    // x and y in the window's pixels.
    void Put(int x, int y, uint32_t colour)
    {
        // With the area starting at x 78, window x 78 is column 0, and x 77 becomes -1 and is
        // dropped.
        x -= left_;
        y -= top_;
        if (x >= 0 && y >= 0 && x < raster_.width && y < raster_.height)
            raster_.pixels[size_t(y) * size_t(raster_.width) + size_t(x)] = colour;
    }

    // One pixel wide, from `from` up to but not including `to`.
    void Line(ViewPoint from, ViewPoint to, uint32_t colour)
    {
        // Bresenham's method: error weighs the distance gone in x against that in y, with dy held
        // negative. From (0,0) to (4,2) it paints (0,0), (1,1), (2,1) and (3,2). Equal ends paint
        // nothing.
        int x = from.x, y = from.y;
        const int dx = std::abs(to.x - x), dy = -std::abs(to.y - y);
        const int sx = x < to.x ? 1 : -1, sy = y < to.y ? 1 : -1;
        int error = dx + dy;
        while (x != to.x || y != to.y) {
            Put(x, y, colour);
            // Taken once, before either step changes error, because both tests must judge the same
            // position.
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += sx;
            }
            if (twice <= dx) {
                error += dx;
                y += sy;
            }
        }
    }

    // The pixels whose centres lie inside the polygon (even-odd), each row's runs from the
    // crossings of the edges with the row's middle.
    template <typename Visit>
    static void Scan(const PixelPolygon& polygon, Visit visit)
    {
        int top = INT16_MAX, bottom = INT16_MIN;
        for (int v = 0; v < polygon.count; ++v) {
            top = std::min<int>(top, polygon.corners[v].y);
            bottom = std::max<int>(bottom, polygon.corners[v].y);
        }
        // Corners have whole coordinates and the middle of a row lies at a half, so no corner ever
        // falls on it and a closed polygon gives an even number of crossings.
        for (int y = top; y < bottom; ++y) {
            const double middle = y + 0.5;
            double crossings[kFaceMaxCorners];
            int count = 0;
            for (int v = 0; v < polygon.count; ++v) {
                const ViewPoint& a = polygon.corners[v];
                const ViewPoint& b = polygon.corners[(v + 1) % polygon.count];
                // Both ends on the same side means no crossing. This also skips level edges, so
                // the division below never has a zero divisor.
                if ((a.y <= middle) == (b.y <= middle))
                    continue;
                crossings[count++] = a.x + (middle - a.y) * (b.x - a.x) / double(b.y - a.y);
            }
            // The edges come in corner order, not from left to right, and the pairing below needs
            // sorted crossings.
            for (int k = 1; k < count; ++k)  // at most five: in place
                for (int j = k; j > 0 && crossings[j - 1] > crossings[j]; --j)
                    std::swap(crossings[j - 1], crossings[j]);
            // A pixel belongs to the run if its centre is at or right of the first crossing and
            // left of the second. Crossings at 0 and 4 give pixels 0 to 3, and a neighbour sharing
            // the edge at 4 starts with pixel 4, so there is neither gap nor overlap.
            for (int k = 0; k + 1 < count; k += 2)
                for (int x = int(std::ceil(crossings[k] - 0.5));
                     x < int(std::ceil(crossings[k + 1] - 0.5)); ++x)
                    visit(x, y);
        }
    }

    void Fill(const PixelPolygon& polygon, uint32_t colour)
    {
        Scan(polygon, [&](int x, int y) { Put(x, y, colour); });
    }

    // Filled, then the pixels next to its outside (left, right, above or below) framed.
    void FillFramed(const PixelPolygon& polygon, uint32_t colour, uint32_t frame)
    {
        // All pixels are gathered before any is painted, since whether one lies on the edge
        // depends on neighbours that the scan reaches later.
        std::vector<std::pair<int, int>> inside;
        Scan(polygon, [&](int x, int y) { inside.emplace_back(x, y); });
        // Scan delivers row by row, but the binary search needs the pairs ordered by x and then y.
        std::sort(inside.begin(), inside.end());
        auto holds = [&](int x, int y) {
            return std::binary_search(inside.begin(), inside.end(), std::make_pair(x, y));
        };
        // The frame takes the polygon's own outermost pixels, so it does not enlarge the shape.
        // Diagonal neighbours do not count, and a part one pixel wide is all frame.
        for (const auto& [x, y] : inside) {
            const bool edge =
                !holds(x - 1, y) || !holds(x + 1, y) || !holds(x, y - 1) || !holds(x, y + 1);
            Put(x, y, edge ? frame : colour);
        }
    }

    // Centred at the bottom of the rectangle on a white ground as wide as the text.
    void Label(const ViewRect& rect, const char* text, int lineHeight)
    {
        // The trailing space counts too: \"a,c \" is 7 + 4 + 7 + 4 = 22 pixels wide, so the ground
        // starts 11 left of the rectangle's centre.
        int width = 0;
        for (const char* c = text; *c; ++c)
            if (const Glyph* glyph = GlyphOf(*c))
                width += glyph->advance;
        const int left = (rect.left + rect.right) / 2 - width / 2;
        const int top = rect.bottom - lineHeight;
        for (int y = top; y < rect.bottom; ++y)
            for (int x = left; x < left + width; ++x)
                Put(x, y, kWhite);
        int x = left + 1;
        // Centres the glyph in the line: at a line height of 16 it starts (16 - 9) / 2 = 3 rows
        // down.
        const int glyphTop = top + (lineHeight - kGlyphHeight) / 2;
        for (const char* c = text; *c; ++c) {
            const Glyph* glyph = GlyphOf(*c);
            if (!glyph)
                continue;
            for (int row = 0; row < kGlyphHeight; ++row)
                for (int bit = 0; bit < 5; ++bit)
                    if (glyph->rows[row] & (0x10 >> bit))
                        Put(x + bit, glyphTop + row, kBlack);
            x += glyph->advance;
        }
    }

    // Moves the pixels out, so this must be the last call on a canvas.
    PictureRaster Take() { return std::move(raster_); }

private:
    int left_;
    int top_;
    PictureRaster raster_;
};

// PNG's numbers and zlib's checksum put the high byte first: 522 is written as 00 00 02 0A.
void AppendBigEndian(std::string* out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        *out += char((value >> shift) & 0xFF);
}

// The CRC that PNG chunks carry, a byte at a time through a table built on first use. The register
// starts as all ones and is inverted at the end.
uint32_t Crc32(const std::string& bytes)
{
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise be
    // extended with ones.
    for (char byte : bytes)
        c = table[(c ^ uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Two running sums modulo 65521: a of the bytes, starting from 1, and b of the successive values
// of a. The single byte 97 gives 98 in both halves, 0x00620062.
uint32_t Adler32(const std::string& bytes)
{
    uint32_t a = 1, b = 0;
    for (char byte : bytes) {
        a = (a + uint8_t(byte)) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// Bits least significant first, as deflate packs them.
class BitWriter {
public:
    void Put(uint32_t bits, int count)
    {
        for (int i = 0; i < count; ++i) {
            // used_ counts the bits taken in the last byte, and 0 means that a new byte must be
            // started. New bytes are zero, so the unused bits at the end of the stream are zero as
            // well.
            if (used_ == 0)
                out_ += '\0';
            if (bits >> i & 1)
                out_.back() = char(uint8_t(out_.back()) | 1 << used_);
            used_ = (used_ + 1) % 8;
        }
    }
    // A Huffman code goes most significant bit first.
    void PutCode(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            Put(code >> i & 1, 1);
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
    int used_ = 0;
};

// The fixed Huffman code of a literal or length symbol 0 to 287.
void PutSymbol(BitWriter* bits, int symbol)
{
    // The four ranges have codes of 8, 9, 7 and 8 bits, and none begins another. Symbol 143 gets
    // 0xBF in 8 bits, 144 gets 0x190 in 9, and the end mark 256 gets seven zero bits.
    if (symbol < 144)
        bits->PutCode(0x30 + symbol, 8);
    else if (symbol < 256)
        bits->PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        bits->PutCode(symbol - 256, 7);
    else
        bits->PutCode(0xC0 + symbol - 280, 8);
}

// A match of length 3 to 258 at distance 1 to 32768.
void PutMatch(BitWriter* bits, int length, int distance)
{
    static const int lengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    // Searches down for the largest base not above the length; a length of at least 3 stops it at
    // index 0. Length 20 finds base 19 at index 12: symbol 269, then 1 in two extra bits. Length
    // 258 has a code of its own without extra bits.
    int code = 28;
    while (lengthBase[code] > length)
        --code;
    PutSymbol(bits, 257 + code);
    bits->Put(uint32_t(length - lengthBase[code]), lengthExtra[code]);
    // Walks up the distance codes, whose ranges double in width after every second code from code
    // 4 on. Distance 3 is code 2 with no extra bits; 1567, one row of a picture 522 wide, is code
    // 21 with base 1537, then 30 in nine bits.
    int dcode = 0, base = 1;
    while (true) {
        const int extra = dcode < 4 ? 0 : dcode / 2 - 1;
        if (distance < base + (1 << extra)) {
            bits->PutCode(uint32_t(dcode), 5);
            bits->Put(uint32_t(distance - base), extra);
            return;
        }
        base += 1 << extra;
        ++dcode;
    }
}

// The bytes in the zlib format, deflated in one block with the fixed codes. A picture is
// mostly runs of one colour and rows like the row above, so matches at the distance of one
// pixel and of one row are all it looks for.
std::string ZlibDeflate(const std::string& data, int rowBytes)
{
    BitWriter bits;
    bits.Put(1, 1);  // the last block
    bits.Put(1, 2);  // fixed codes
    size_t at = 0;
    while (at < data.size()) {
        int best = 0, bestDistance = 0;
        for (int distance : {3, rowBytes}) {
            // A match may not reach back before the start of the data or beyond deflate's window;
            // for rows longer than 32768 bytes that leaves the pixel distance alone.
            if (distance <= 0 || size_t(distance) > at || distance > 32768)
                continue;
            int length = 0;
            // The length may exceed the distance, because a decoder copies bytes it has just
            // produced. A run of one colour thus needs one pixel of literals and then matches at
            // distance 3.
            while (length < 258 && at + size_t(length) < data.size() &&
                   data[at + size_t(length)] == data[at + size_t(length) - size_t(distance)])
                ++length;
            if (length > best) {
                best = length;
                bestDistance = distance;
            }
        }
        // Deflate has no match shorter than 3, so shorter finds go out as literals.
        if (best >= 3) {
            PutMatch(&bits, best, bestDistance);
            at += size_t(best);
        } else {
            PutSymbol(&bits, uint8_t(data[at]));
            ++at;
        }
    }
    PutSymbol(&bits, 256);         // end of block
    std::string out = "\x78\x01";  // deflate, 32 K window, no dictionary
    out += bits.Take();
    // The checksum is over the bytes before compression, and it follows the last, possibly partly
    // filled, byte of the stream.
    AppendBigEndian(&out, Adler32(data));
    return out;
}

void AppendChunk(std::string* out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum below covers the four type letters as
    // well. An empty chunk therefore still has a checksum.
    AppendBigEndian(out, uint32_t(data.size()));
    const std::string typed = std::string(type, 4) + data;
    *out += typed;
    AppendBigEndian(out, Crc32(typed));
}

}  // namespace

PictureRaster WorldPictureRaster(const WorldPicture& picture)
{
    Canvas canvas(picture.area);
    // The grid goes first so that the blocks cover it; the shapes then keep their order, which
    // lets nearer faces hide farther ones.
    for (const PictureLine& line : picture.grid)
        canvas.Line(line.from, line.to, kWhite);
    for (const PictureShape& shape : picture.shapes) {
        switch (shape.kind) {
        case PictureShape::Face:
            canvas.Fill(shape.polygon, Rgb(FaceColourOf(shape.colour)));
            break;
        case PictureShape::Outline2D:
            canvas.FillFramed(shape.polygon, Rgb(FaceColourOf(shape.colour)), kWhite);
            break;
        case PictureShape::Label:
            canvas.Label(shape.labelRect, shape.text, picture.textHeight);
            break;
        }
    }
    return canvas.Take();
}

std::string WorldPicturePng(const WorldPicture& picture)
{
    const PictureRaster raster = WorldPictureRaster(picture);
    // Each row: filter 0, then red, green and blue bytes.
    std::string rows;
    // Three bytes a pixel and one filter byte a row: 522 by 400 takes 400 * 1567 = 626800 bytes.
    rows.reserve(size_t(raster.height) * (size_t(raster.width) * 3 + 1));
    for (int y = 0; y < raster.height; ++y) {
        rows += '\0';
        for (int x = 0; x < raster.width; ++x) {
            const uint32_t p = raster.pixels[size_t(y) * size_t(raster.width) + size_t(x)];
            rows += char(p >> 16);
            rows += char((p >> 8) & 0xFF);
            rows += char(p & 0xFF);
        }
    }
    // The row length must include the filter byte, or the row distance would compare a pixel with
    // bytes one place off in the row above.
    const std::string packed = ZlibDeflate(rows, raster.width * 3 + 1);
    std::string header;
    AppendBigEndian(&header, uint32_t(raster.width));
    AppendBigEndian(&header, uint32_t(raster.height));
    // The explicit length keeps the zero bytes, at which a plain string literal would be cut
    // short.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    // PNG requires the header chunk first and the end chunk last.
    AppendChunk(&png, "IHDR", header);
    AppendChunk(&png, "IDAT", packed);
    AppendChunk(&png, "IEND", "");
    return png;
}

// The whole PNG is built in memory before the save begins, and the save's result is returned
// unchanged.
DocSaveResult WorldPictureSavePng(const WorldPicture& picture, const char* path)
{
    return DocFileSaveText(path, WorldPicturePng(picture));
}
