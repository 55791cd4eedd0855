/*
 * Turns sentences, messages and file names into UTF-8 for JSON, terminals and web pages.
 * Latin1ToUtf8 and LogicSignsText take each byte as one character. JsonString, PlainText and
 * HtmlText first make their input valid through BytesToUtf8, while FileNameText works on the raw
 * bytes, so that those outside UTF-8 stay visible and can be read back.
 */
#include "tools/outputtext.h"

#include <cstdio>

#include "foundation/utf8.h"
#include "logic/alphabetsigns.h"

namespace {

void AppendLatin1(std::string* out, unsigned char c) { *out += Utf8Encode(c); }

// The length of the valid UTF-8 sequence at text[at], or 0 when there is none.
size_t Utf8SequenceAt(const std::string& text, size_t at)
{
    return size_t(Utf8SequenceLength(text.data() + at, text.size() - at));
}

// The code of the valid sequence of `length` bytes at text[at].
unsigned long Utf8CodeAt(const std::string& text, size_t at, size_t length)
{
    return Utf8Decode(text.data() + at, int(length));
}

// Walks valid UTF-8, handing each character's code and bytes to the visitor.
template <typename Visit>
void ForEachCharacter(const std::string& utf8, Visit visit)
{
    // After this conversion a valid sequence starts at every position the loop reaches, so length
    // is never 0; with a length of 0 the loop would not move on.
    std::string text = BytesToUtf8(utf8);
    for (size_t at = 0; at < text.size();) {
        size_t length = Utf8SequenceAt(text, at);
        visit(Utf8CodeAt(text, at, length), text.substr(at, length));
        at += length;
    }
}

// C0 controls, DEL and the C1 controls.
bool IsControl(unsigned long code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

std::string Hex(const char* format, unsigned long code)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, static_cast<unsigned>(code));
    return buffer;
}

}  // namespace

std::string Latin1ToUtf8(const std::string& latin1)
{
    std::string out;
    for (char c : latin1)
        AppendLatin1(&out, static_cast<unsigned char>(c));
    return out;
}

std::string BytesToUtf8(const std::string& bytes)
{
    std::string out;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = Utf8SequenceAt(bytes, at);
        // Only one byte is taken before trying again, so ED A0 80, a surrogate, becomes three
        // Latin-1 characters.
        if (length == 0) {
            AppendLatin1(&out, static_cast<unsigned char>(bytes[at]));
            at++;
        } else {
            out.append(bytes, at, length);
            at += length;
        }
    }
    return out;
}

std::string JsonString(const std::string& utf8)
{
    std::string out = "\"";
    ForEachCharacter(utf8, [&out](unsigned long code, const std::string& bytes) {
        switch (code) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: out += IsControl(code) ? Hex("\\u%04x", code) : bytes;
        }
    });
    return out + "\"";
}

std::string FileNameText(const std::string& bytes)
{
    std::string out;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = Utf8SequenceAt(bytes, at);
        unsigned long code = length == 0 ? 0 : Utf8CodeAt(bytes, at, length);
        // U+009B arrives as C2 9B and leaves as \xC2\x9B, two escapes, so reading them back gives
        // the same bytes; PlainText writes \x9B from the code instead.
        if (length == 0 || IsControl(code)) {
            // Each byte alone: a control's, or one that is not UTF-8.
            for (size_t i = 0; i < (length == 0 ? 1 : length); i++)
                out += Hex("\\x%02X", static_cast<unsigned char>(bytes[at + i]));
            at += length == 0 ? 1 : length;
            continue;
        }
        // Doubling the backslash keeps a name's own \x41 apart from an escape.
        out += code == '\\' ? std::string("\\\\") : bytes.substr(at, length);
        at += length;
    }
    return out;
}

std::string PlainText(const std::string& utf8)
{
    std::string out;
    ForEachCharacter(utf8, [&out](unsigned long code, const std::string& bytes) {
        out += code != '\n' && code != '\t' && IsControl(code) ? Hex("\\x%02X", code) : bytes;
    });
    return out;
}

std::string HtmlText(const std::string& utf8)
{
    std::string out;
    // Going byte by byte is enough: the five characters are ASCII, and no byte of a longer UTF-8
    // sequence is below 0x80.
    for (char c : BytesToUtf8(utf8)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string LogicSignsText(const std::string& latin1)
{
    std::string out;
    for (char c : latin1) {
        // The characters the window draws as a sign's glyph; a typed variant ("^", ">") that
        // was never converted shows as itself there, and so here.
        char32_t sign = 0;
        // Only a one-character spelling can match a single stored byte; if several rows share it,
        // the last one wins. A character without a glyph or a matching row is written as Latin-1.
        if (SymbolGlyphOf(c) != 0)
            for (const AlphabetSign& row : kAlphabetSigns)
                if (row.spelling[0] == c && row.spelling[1] == '\0')
                    sign = row.sign;
        if (sign == 0)
            AppendLatin1(&out, static_cast<unsigned char>(c));
        else
            out += Utf8Encode(sign);
    }
    return out;
}
