// Test support: reads an 8-bit RGB or RGBA PNG file (as a browser's screenshot is) into
// pixels, so that a test can look at colours at known points of a page.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

// Decodes in one pass over the chunks: IHDR gives the size and channel count, the IDAT data is
// gathered, then inflated and unfiltered row by row from the top, since each row is rebuilt from
// the one above. Alpha is dropped when the pixels are packed. Width and height are stored before
// the later checks, so the image counts only when TestPngRead returns true.
struct TestImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row

    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

namespace testpng_detail {

// The cast to uint8_t comes first because char may be signed: 0x89 would otherwise widen to
// 0xFFFFFF89 and spoil the higher bytes.
inline uint32_t BigEndian(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// Picks whichever of left, above and upper left is nearest to a + b - c, ties going in that order.
// For 10, 20, 12 the estimate is 18, the distances 8, 2 and 6, so 20 is returned.
inline int Paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace testpng_detail

// False when the file is no PNG of that kind (not interlaced, 8 bits, RGB or RGBA).
inline bool TestPngRead(const std::string& path, TestImage* image)
{
    using namespace testpng_detail;
    // A file that cannot be opened leaves bytes empty and fails the signature check.
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string bytes = read.str();
    if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return false;
    std::string packed;
    int channels = 0;
    for (size_t at = 8; at + 8 <= bytes.size();) {
        const uint32_t length = BigEndian(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        // 12 is the length, type and checksum fields, 4 bytes each, around the data.
        if (at + 12 + length > bytes.size())
            return false;
        const std::string data = bytes.substr(at + 8, length);
        if (type == "IHDR") {
            image->width = int(BigEndian(data, 0));
            image->height = int(BigEndian(data, 4));
            const int depth = uint8_t(data[8]), colour = uint8_t(data[9]);
            if (depth != 8 || (colour != 2 && colour != 6) || data[12] != 0)
                return false;
            channels = colour == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of one zlib stream, so they can only be inflated joined.
            packed += data;
        }
        at += 12 + length;
    }
    if (channels == 0)
        return false;
    const size_t stride = size_t(image->width) * size_t(channels);
    // Each row has a filter byte in front: 2 by 3 RGB pixels take (6 + 1) * 3 = 21 bytes.
    std::vector<uint8_t> raw((stride + 1) * size_t(image->height));
    uLongf size = uLongf(raw.size());
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   uLong(packed.size())) != Z_OK ||
        size != raw.size())
        return false;
    // The zeros in previous stand for the row above the first.
    std::vector<uint8_t> previous(stride), row(stride);
    image->pixels.assign(size_t(image->width) * size_t(image->height), 0);
    for (int y = 0; y < image->height; ++y) {
        const uint8_t* line = &raw[size_t(y) * (stride + 1)];
        const int filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            // Neighbours are the same channel one pixel back, already unfiltered; the first pixel
            // has zero there.
            const int a = i >= size_t(channels) ? row[i - size_t(channels)] : 0;
            const int b = previous[i];
            const int c = i >= size_t(channels) ? previous[i - size_t(channels)] : 0;
            const int x = line[1 + i];
            const int value = filter == 0   ? x
                              : filter == 1 ? x + a
                              : filter == 2 ? x + b
                              : filter == 3 ? x + (a + b) / 2
                                            : x + Paeth(a, b, c);
            // Filter sums wrap at 256: 200 + 100 gives 44.
            row[i] = uint8_t(value & 0xFF);
        }
        for (int x = 0; x < image->width; ++x) {
            const uint8_t* p = &row[size_t(x) * size_t(channels)];
            image->pixels[size_t(y) * size_t(image->width) + size_t(x)] =
                uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
        // The old bytes now in row are overwritten before they are read.
        previous.swap(row);
    }
    return true;
}
