// How the logic characters of a sentence text are shown: the eight of the alphabet as the
// glyphs of the Symbol encoding, and the four input variants the editor converts to them
// measured as those glyphs.
#pragma once

#include <cstdint>

// The Symbol-font code shown for a logic character, or 0 for a character drawn in the
// text font.
inline uint8_t SymbolGlyphOf(char c)
{
    switch (c) {
    case '&': return 0xD9;  // and
    case '|': return 0xDA;  // or
    case '~': return 0xD8;  // not
    case '$': return 0xAE;  // right arrow
    case '%': return 0xAB;  // double arrow
    case '#': return 0xB9;  // not equal
    case '@': return 0x22;  // for all
    case '?': return 0x24;  // exists
    default: return 0;
    }
}

// The glyph a character is measured as: its own, or for an input variant ("^", "+", ">",
// ":") that of the logic character it is converted to.
inline uint8_t SymbolWidthGlyphOf(char c)
{
    switch (c) {
    case '^': return 0xD9;
    case '+': return 0xDA;
    case '>': return 0xAE;
    case ':': return 0xAB;
    default: return SymbolGlyphOf(c);
    }
}

// The one conversion of every character inserted into a text.
inline char InputConvert(char c)
{
    switch (c) {
    case '^': return '&';
    case '+': return '|';
    case '>': return '$';
    case ':': return '%';
    default: return c;
    }
}
