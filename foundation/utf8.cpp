/*
 * Sorts bytes into well-formed sequences and lone bytes, and builds walking, cutting and counting
 * on that one judgement. Utf8SequenceLength does the checking and uses Utf8Decode for the final
 * range test; Utf8CharLength turns its 0 into 1, so loops that step by it move forward while bytes
 * remain. The walks start at the first byte, so their cost grows with the text. Nothing is kept
 * between calls.
 */
#include "foundation/utf8.h"

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

int Utf8SequenceLength(const char* text, size_t length)
{
    if (length == 0)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    if (b[0] < 0x80)
        return 1;
    int n = 0;
    char32_t least = 0;
    // 0xC0 and 0xC1 could begin only overlong forms, so two-byte leads start at 0xC2.
    if (b[0] >= 0xC2 && b[0] <= 0xDF) {
        n = 2;
        least = 0x80;
    } else if ((b[0] & 0xF0) == 0xE0) {
        n = 3;
        least = 0x800;
    } else if (b[0] >= 0xF0 && b[0] <= 0xF4) {
        n = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    if (length < size_t(n))
        return 0;
    // Has to come before the decoding, which masks off the marker bits without looking at them.
    for (int i = 1; i < n; ++i)
        if (!IsContinuation(b[i]))
            return 0;
    const char32_t code = Utf8Decode(text, n);
    // The smallest code for each length catches overlong forms: E0 80 AF decodes to 0x2F, below
    // 0x800, and is refused.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

// Checks nothing itself. C3 BC gives 3 << 6 | 0x3C, which is 0xFC.
char32_t Utf8Decode(const char* text, int sequenceLength)
{
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    switch (sequenceLength) {
    case 2: return char32_t(b[0] & 0x1F) << 6 | (b[1] & 0x3F);
    case 3: return char32_t(b[0] & 0x0F) << 12 | char32_t(b[1] & 0x3F) << 6 | (b[2] & 0x3F);
    case 4:
        return char32_t(b[0] & 0x07) << 18 | char32_t(b[1] & 0x3F) << 12 |
               char32_t(b[2] & 0x3F) << 6 | (b[3] & 0x3F);
    default: return b[0];
    }
}

int Utf8CharLength(const char* text, size_t length)
{
    if (length == 0)
        return 0;
    const int n = Utf8SequenceLength(text, length);
    return n ? n : 1;
}

size_t Utf8FitLength(const char* text, size_t length, size_t limit)
{
    size_t at = 0;
    while (at < length) {
        const size_t next = at + size_t(Utf8CharLength(text + at, length - at));
        if (next > limit)
            break;
        at = next;
    }
    return at;
}

// Walks forward, since a continuation byte seen from behind may belong to a sequence or stand
// alone. An `at` inside a character gives that character's own start.
size_t Utf8PreviousBoundary(const char* text, size_t length, size_t at)
{
    if (at > length)
        at = length;
    size_t boundary = 0;
    for (size_t i = 0; i < at;) {
        boundary = i;
        i += size_t(Utf8CharLength(text + i, length - i));
    }
    return boundary;
}

size_t Utf8CharCount(const char* text, size_t length)
{
    size_t count = 0;
    for (size_t i = 0; i < length; ++count)
        i += size_t(Utf8CharLength(text + i, length - i));
    return count;
}

std::string Utf8Encode(char32_t code)
{
    std::string out;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    return out;
}
