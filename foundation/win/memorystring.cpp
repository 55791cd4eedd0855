// Strings of the file system's bytes (UTF-8: ASCII letter case, characters never cut), and
// wsprintf-style formatting of typed arguments.
#include "foundation/win/memory.h"

#include "foundation/utf8.h"

#include <cstring>
#include <string>

namespace {

// Copies, compares and steps through zero-terminated strings, and turns a format with typed
// arguments into text. The string calls change case through two byte helpers and leave the
// question of where a character begins or ends to the Utf8 functions. FormatText reads the format
// once from left to right, gathers the parts of a conversion in a Conversion, builds the body as a
// std::string and hands it through PutPadded to a Writer, which does the bounds checking. No state
// is kept between calls.
unsigned char UpperByte(unsigned char c)
{
    // Only ASCII letters: a byte above 0x7F is part of a UTF-8 character.
    if (c >= 'a' && c <= 'z')
        return c - 32;
    return c;
}

unsigned char LowerByte(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    return c;
}

// Bounded output for FormatText: what does not fit is dropped without an error, and one byte stays
// reserved for the zero that Finish writes. With size 4, "Hello" becomes "Hel" and Finish returns
// 3, the length written and not the length wanted.
class Writer {
public:
    Writer(char* out, size_t size) : out_(out), size_(size) {}
    void Put(char c)
    {
        // Adding on the left keeps size 0 right: size_ - 1 would wrap round to a huge limit.
        if (out_ && written_ + 1 < size_)
            out_[written_++] = c;
    }
    void Put(const char* text, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Put(text[i]);
    }
    int Finish()
    {
        if (out_ && size_ > 0)
            out_[written_] = 0;
        return int(written_);
    }

private:
    char* out_;
    size_t size_;
    size_t written_ = 0;
};

struct Conversion {
    bool left = false;
    bool zero = false;
    size_t width = 0;
    bool hasPrecision = false;
    size_t precision = 0;
    char type = 0;
};

// Pads body with spaces or zeros up to the width; a longer body is never cut here. Left alignment
// wins over the zero flag. For width 4, "-5" becomes "-5  " with left, "-005" with zero and "  -5"
// with neither.
void PutPadded(Writer& w, const Conversion& conversion, const std::string& body, bool numeric)
{
    const size_t pad = body.size() < conversion.width ? conversion.width - body.size() : 0;
    if (conversion.left) {
        w.Put(body.data(), body.size());
        for (size_t i = 0; i < pad; ++i)
            w.Put(' ');
        return;
    }
    if (conversion.zero && numeric) {
        // Zeros go after the sign.
        size_t at = !body.empty() && body[0] == '-' ? 1 : 0;
        w.Put(body.data(), at);
        for (size_t i = 0; i < pad; ++i)
            w.Put('0');
        w.Put(body.data() + at, body.size() - at);
        return;
    }
    for (size_t i = 0; i < pad; ++i)
        w.Put(' ');
    w.Put(body.data(), body.size());
}

std::string Digits(uint64_t value, unsigned base, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    // The body runs at least once, so that 0 gives "0" and not an empty string. Digits come out
    // lowest first, hence the insertion at the front.
    do {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    } while (value);
    return text;
}

bool Integral(const FormatArg& a) { return a.kind != FormatArg::Kind::Text; }

uint64_t AsUnsigned(const FormatArg& a)
{
    return a.kind == FormatArg::Kind::Signed ? uint64_t(a.signedValue) : a.unsignedValue;
}

}  // namespace

char* lstrcpy(char* dest, const char* src) { return std::strcpy(dest, src); }

char* lstrcpyn(char* dest, const char* src, int size)
{
    if (!dest || size <= 0)
        return dest;
    // The bytes just past the limit tell whether the last character fits whole.
    const size_t n = Utf8FitLength(src, strnlen(src, size_t(size) + 3), size_t(size - 1));
    // Moving instead of copying allows dest and src to overlap. n is at most size - 1, which
    // leaves room for the zero; with size 1 the result is the empty string.
    std::memmove(dest, src, n);
    dest[n] = 0;
    return dest;
}

char* lstrcat(char* dest, const char* src) { return std::strcat(dest, src); }
int lstrlen(const char* text) { return text ? int(std::strlen(text)) : 0; }

int lstrcmpi(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // Compared as unsigned values, so bytes above 0x7F sort after all ASCII. Folding to lower
        // case also decides the order of the signs between the two alphabets: '_' (0x5F) comes
        // before any letter.
        const int x = LowerByte(static_cast<unsigned char>(*a));
        const int y = LowerByte(static_cast<unsigned char>(*b));
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

char* AnsiUpper(char* text)
{
    for (char* p = text; p && *p; ++p)
        *p = char(UpperByte(static_cast<unsigned char>(*p)));
    return text;
}

char* AnsiLower(char* text)
{
    for (char* p = text; p && *p; ++p)
        *p = char(LowerByte(static_cast<unsigned char>(*p)));
    return text;
}

char* AnsiNext(const char* at)
{
    return const_cast<char*>(*at ? at + Utf8CharLength(at, strnlen(at, 4)) : at);
}

char* AnsiPrev(const char* start, const char* at)
{
    if (at <= start)
        return const_cast<char*>(start);
    // The whole text before the position is handed over, since a boundary can only be found by
    // looking back from there.
    const size_t length = size_t(at - start);
    return const_cast<char*>(start + Utf8PreviousBoundary(start, length, length));
}

int FormatText(char* out, size_t outSize, const char* format, const FormatArg* args,
               size_t argCount)
{
    Writer w(out, outSize);
    size_t next = 0;
    for (const char* p = format; p && *p; ++p) {
        if (*p != '%') {
            w.Put(*p);
            continue;
        }
        const char* start = p++;
        Conversion conversion;
        for (;; ++p) {
            // Flags may come in any order and repeat. Zeros are used up here, so the width that
            // follows starts with a digit from 1 to 9: "%08x" gives zero and width 8.
            if (*p == '-')
                conversion.left = true;
            else if (*p == '0')
                conversion.zero = true;
            else
                break;
        }
        while (*p >= '0' && *p <= '9')
            conversion.width = conversion.width * 10 + size_t(*p++ - '0');
        if (*p == '.') {
            conversion.hasPrecision = true;
            ++p;
            while (*p >= '0' && *p <= '9')
                conversion.precision = conversion.precision * 10 + size_t(*p++ - '0');
        }
        while (*p == 'l' || *p == 'h')
            ++p;
        conversion.type = *p;
        if (conversion.type == '%') {
            w.Put('%');
            continue;
        }
        // strchr also finds the terminating zero of its list, so a format ending in the middle of
        // a conversion needs the separate test for 0.
        if (!std::strchr("diuxXcs", conversion.type) || conversion.type == 0) {
            // Not a conversion: shown as written.
            w.Put(start, size_t(p - start) + (conversion.type ? 1 : 0));
            // p stands on the terminating zero here; going on would let the loop step past the end
            // of the format.
            if (!conversion.type)
                break;
            continue;
        }
        if (next >= argCount)
            continue;
        // The argument is used up even when its kind does not fit, so later conversions keep their
        // own arguments.
        const FormatArg& arg = args[next++];
        switch (conversion.type) {
        case 'd':
        case 'i':
            if (!Integral(arg))
                break;
            if (arg.kind == FormatArg::Kind::Signed && arg.signedValue < 0) {
                // Negating as unsigned also works for the smallest int64_t, whose positive value
                // has no signed form.
                std::string body = Digits(0 - uint64_t(arg.signedValue), 10, false);
                body.insert(body.begin(), '-');
                PutPadded(w, conversion, body, true);
            } else {
                PutPadded(w, conversion, Digits(AsUnsigned(arg), 10, false), true);
            }
            break;
        case 'u':
            if (Integral(arg))
                PutPadded(w, conversion, Digits(AsUnsigned(arg), 10, false), true);
            break;
        case 'x':
        case 'X':
            if (Integral(arg))
                PutPadded(w, conversion, Digits(AsUnsigned(arg), 16, conversion.type == 'X'),
                          true);
            break;
        case 'c':
            if (Integral(arg))
                PutPadded(w, conversion, std::string(1, char(AsUnsigned(arg))), false);
            break;
        case 's':
            if (arg.kind == FormatArg::Kind::Text) {
                // The length comes from the argument, since a string_view need not end with a
                // zero. A null text counts as empty but is still padded to the width.
                size_t n = arg.text ? arg.textLength : 0;
                if (conversion.hasPrecision)
                    n = std::min(n, conversion.precision);
                PutPadded(w, conversion, std::string(arg.text ? arg.text : "", n), false);
            }
            break;
        }
    }
    return w.Finish();
}
