// How the signs of the alphabet are shown and exchanged, read from their rows in
// alphabet.def: the Symbol-font glyph a character of a sentence is drawn as, the variants a
// student may type for a sign, and the Unicode signs other programs write for them.
#pragma once

#include <cstdint>

#include "logic/symbols.h"

// One built-in spelling as it is shown and exchanged (its row in alphabet.def).
struct AlphabetSign {
    const char* spelling;
    int code;
    uint8_t glyph;  // its Symbol-font glyph, or 0 when it is drawn in the text font
    char variant;   // the character typed for it and converted to it, or 0
    char32_t sign;  // the Unicode sign other programs write for it, or 0
};

// Every built-in spelling, in the table's order.
inline constexpr AlphabetSign kAlphabetSigns[] = {
#define ALPHABET_SYMBOL(spelling, kind, code, token, keyText, keyRule, glyph, variant, sign) \
    {spelling, code, glyph, variant, sign},
#include "logic/alphabet.def"
};

// The Symbol-font code a character of a sentence is drawn as, or 0 for the text font.
uint8_t SymbolGlyphOf(char c);
// The glyph a character is measured as: its own, or for a typed variant ("^", "+", ">",
// ":") that of the sign it is converted to.
uint8_t SymbolWidthGlyphOf(char c);
// The one conversion of every character inserted into a text: a variant becomes its sign.
char InputConvert(char c);
// The spelling of a sign as other programs write it (U+2200 for-all gives '@'), or 0.
char SignSpelling(char32_t sign);
// The built-in spelling of an alphabet code ("Between" for CodeBetween, "a" for 'a'), or "".
const char* AlphabetSpellingOf(int code);
