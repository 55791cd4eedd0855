// Formula text: trees printed back into the stored alphabet, and the text each key of the
// logic keyboard inserts at the caret.
#pragma once

#include <cstddef>

struct FormulaNode;

// Output cursor over a caller's buffer. Writes stop one short of size so the text stays
// NUL-terminated; length counts every character produced, written or not, so a caller can
// size a buffer with a first pass over a null buffer.
struct TextCursor {
    char* buffer;
    size_t size;
    size_t length;
};

TextCursor TextCursorMake(char* buffer, size_t size);
// 1 when everything produced so far fitted in the buffer.
int TextCursorFits(const TextCursor* cursor);

// Writes the text of node at the cursor. With top set the outermost identity, connective
// or junction goes without parentheses.
void FormulaToText(const FormulaNode* node, TextCursor* cursor, int top);
// The whole text of node as a new string, freed with delete[].
char* FormulaTextCreate(const FormulaNode* node, int top);

struct KeyExpansion {
    int owned;         // 1 when text was allocated here and goes with the record
    const char* text;  // otherwise borrowed from the key table
};

KeyExpansion* KeyExpansionCreate();
void KeyExpansionFree(KeyExpansion* expansion);

// The text key code inserts, given the characters before, at and after the caret (NUL
// where there is none). *offset is set for the keys of the table and left alone otherwise;
// it is added to the caret after the insertion.
const char* ExpandKey(KeyExpansion* expansion, int code, const char context[3], int* offset);
