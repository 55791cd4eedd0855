/*
 * Reads and writes the text lines of a document: a header of three lines, and lines holding one
 * number. Text reads go through one character reader that folds CR LF and text writes through one
 * that expands it, while the binary probe and the big-endian reader take raw bytes. Line buffers
 * double as length limits: a line too long is cut before its line feed, and the missing line feed
 * gets it refused.
 */
#include "foundation/docio.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

int DocGetc(FILE* stream)
{
    int c = std::getc(stream);
    if (c == '\r') {
        int next = std::getc(stream);
        // Only a CR right before a line feed is dropped. In CR CR LF the second CR goes back and
        // is folded by the next call, so the caller sees a CR and then a line feed.
        if (next == '\n')
            return '\n';
        if (next != EOF)
            std::ungetc(next, stream);
    }
    return c;
}

bool DocReadLine(FILE* stream, char* buffer, int size)
{
    int n = 0;
    while (n < size - 1) {
        int c = DocGetc(stream);
        if (c == EOF)
            break;
        buffer[n++] = char(c);
        if (c == '\n')
            break;
    }
    buffer[n] = '\0';
    return n > 0;
}

void DocPuts(FILE* stream, const char* text)
{
    for (const char* p = text; *p; p++) {
        if (*p == '\n')
            std::fputc('\r', stream);
        std::fputc(*p, stream);
    }
}

void DocPrintf(FILE* stream, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // vsnprintf uses up its argument list, so measuring and writing each need their own.
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length >= 0) {
        std::string text(size_t(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        // Formatted text may hold NUL bytes (a "%c" of 0); write each piece.
        for (size_t start = 0; start < size_t(length);) {
            DocPuts(stream, text.c_str() + start);
            size_t piece = std::strlen(text.c_str() + start);
            start += piece;
            if (start < size_t(length)) {
                std::fputc('\0', stream);
                start++;
            }
        }
    }
    va_end(again);
}

int DocStreamError(FILE* stream) { return std::ferror(stream) ? kDocReadError : 0; }

int DocFormatError(FILE*)
{
    errno = kDocFormatError;
    return kDocFormatError;
}

void WriteDocHeader(FILE* stream, const char* kind)
{
    DocPrintf(stream, "%s\n%s\n%s\n", kDocTags.version, kDocTags.platform, kind);
}

int CheckDocHeader(FILE* stream, const char* kind)
{
    // Room for a tag of four characters, its line feed and the NUL. A version line with one blank
    // too many fills it before the line feed and fails the comparison.
    char line[6];
    std::string expected = std::string(kDocTags.version) + "\n";
    if (!DocReadLine(stream, line, sizeof line) || expected != line)
        return DocFormatError(stream);

    if (!DocReadLine(stream, line, sizeof line) || std::strlen(line) != 5 || line[4] != '\n')
        return DocFormatError(stream);
    for (int i = 0; i < 4; i++)
        if (!std::isalnum(static_cast<unsigned char>(line[i])))
            return DocFormatError(stream);

    expected = std::string(kind) + "\n";
    if (!DocReadLine(stream, line, sizeof line) || expected != line)
        return DocFormatError(stream);
    return DocStreamError(stream);
}

bool IsBinaryDoc(FILE* stream)
{
    // Raw getc, not DocGetc, so that a single byte is taken and can be put back.
    int c = std::getc(stream);
    if (c == EOF)
        return true;
    std::ungetc(c, stream);
    return !std::isprint(c);
}

int ReadCountLine(FILE* stream, int32_t* out)
{
    // Eight digits, the line feed and the NUL. The largest value, 99999999, fits 32 bits, so the
    // sum below cannot overflow.
    char line[10];
    if (!DocReadLine(stream, line, sizeof line))
        return DocFormatError(stream);
    size_t length = std::strlen(line);
    // A line holding only its line break carries no number: refused like any malformed line.
    if (length < 2 || line[length - 1] != '\n')
        return DocFormatError(stream);
    int32_t value = 0;
    for (size_t i = 0; i + 1 < length; i++) {
        if (!std::isdigit(static_cast<unsigned char>(line[i])))
            return DocFormatError(stream);
        value = value * 10 + (line[i] - '0');
    }
    *out = value;
    return DocStreamError(stream);
}

int ReadIntLine(FILE* stream, int16_t* out)
{
    int32_t value = 0;
    int result = ReadCountLine(stream, &value);
    if (result == 0)
        *out = int16_t(value);
    return result;
}

int ReadBigEndian32(FILE* stream, uint32_t* out)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; i++) {
        int c = std::getc(stream);
        // Each step moves the earlier bytes up by eight bits: 0, 0, 1, 2 gives 258.
        value = (value << 8) + uint32_t(c == EOF ? 0 : c);
    }
    *out = value;
    return DocStreamError(stream);
}
