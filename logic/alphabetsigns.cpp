/*
 * Flattens the one-character rows of kAlphabetSigns into two 256-entry tables at compile time, so
 * glyph and conversion queries are plain array reads. Lookups by Unicode sign or by code scan the
 * rows instead, and the first match wins.
 */
#include "logic/alphabetsigns.h"

#include <array>
#include <cstddef>

namespace {

// The rows that stand for one character and are shown or exchanged otherwise than as it.
constexpr bool IsSignRow(const AlphabetSign& row)
{
    // The order matters: spelling[1] is read only once spelling[0] is known not to be the
    // terminator.
    return row.spelling[0] != '\0' && row.spelling[1] == '\0' && row.glyph != 0;
}

// Byte-indexed: the spelling each character is inserted as.
constexpr std::array<char, 256> ConvertTable()
{
    std::array<char, 256> table{};
    // Starting from identity lets characters that are no variant convert to themselves.
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = char(c);
    for (const AlphabetSign& row : kAlphabetSigns)
        if (IsSignRow(row) && row.variant != 0)
            table[uint8_t(row.variant)] = row.spelling[0];
    return table;
}

constexpr std::array<uint8_t, 256> GlyphTable()
{
    std::array<uint8_t, 256> table{};
    for (const AlphabetSign& row : kAlphabetSigns)
        if (IsSignRow(row))
            table[uint8_t(row.spelling[0])] = row.glyph;
    return table;
}

constexpr std::array<char, 256> kConvert = ConvertTable();
constexpr std::array<uint8_t, 256> kGlyph = GlyphTable();

}  // namespace

// The cast keeps bytes above 127 from becoming negative indexes where char is signed.
uint8_t SymbolGlyphOf(char c) { return kGlyph[uint8_t(c)]; }

uint8_t SymbolWidthGlyphOf(char c) { return kGlyph[uint8_t(kConvert[uint8_t(c)])]; }

char InputConvert(char c) { return kConvert[uint8_t(c)]; }

char SignSpelling(char32_t sign)
{
    for (const AlphabetSign& row : kAlphabetSigns)
        if (IsSignRow(row) && row.sign == sign)
            return row.spelling[0];
    return 0;
}

const char* AlphabetSpellingOf(int code)
{
    for (const AlphabetSign& row : kAlphabetSigns)
        if (row.code == code)
            return row.spelling;
    return "";
}
