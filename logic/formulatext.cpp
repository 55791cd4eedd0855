#include "logic/formulatext.h"

#include <cstring>

#include "logic/formula.h"

namespace {

// Counts the character even when it does not fit, so length tells the size needed. With size 6,
// five characters are stored and the last byte keeps the NUL.
void Put(TextCursor* cursor, char c)
{
    if (cursor->length + 1 < cursor->size) {
        cursor->buffer[cursor->length] = c;
        cursor->buffer[cursor->length + 1] = '\0';
    }
    ++cursor->length;
}

void PutText(TextCursor* cursor, const char* text)
{
    for (; *text != '\0'; ++text) {
        Put(cursor, *text);
    }
}

void PutNumber(TextCursor* cursor, unsigned number)
{
    if (number >= 10) {
        PutNumber(cursor, number / 10);
    }
    Put(cursor, static_cast<char>('0' + number % 10));
}

// Operands print with top 0, so a nested junction keeps the parentheses that hold its grouping, as
// in (Cube(a) & Small(a)) & Tet(a).
void PutOperands(TextCursor* cursor, const FormulaNode* first, const char* separator)
{
    for (const FormulaNode* operand = first; operand != nullptr; operand = operand->next) {
        if (operand != first) {
            PutText(cursor, separator);
        }
        FormulaToText(operand, cursor, 0);
    }
}

enum class KeyRule { Quantifier, Connective, Predicate, Term };

struct KeyRow {
    int code;
    const char* text;
    KeyRule rule;
};

constexpr KeyRow keyTable[] = {
#define ALPHABET_SYMBOL(spelling, kind, code, token, keyText, keyRule, glyph, variant, sign) \
    {code, keyText, KeyRule::keyRule},
#include "logic/alphabet.def"
};

const KeyRow* KeyRowFind(int code)
{
    for (const KeyRow& row : keyTable) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

// A copy of text with a blank in front when lead is set and its last character cut off
// when cutLast is set.
char* TextRespace(const char* text, bool lead, bool cutLast)
{
    size_t length = std::strlen(text) - (cutLast ? 1 : 0);
    char* copy = new char[length + 2];
    size_t at = 0;
    if (lead) {
        copy[at++] = ' ';
    }
    std::memcpy(copy + at, text, length);
    copy[at + length] = '\0';
    return copy;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

TextCursor TextCursorMake(char* buffer, size_t size)
{
    // A null buffer forces size 0, which turns the cursor into a pure counter.
    TextCursor cursor = {buffer, buffer != nullptr ? size : 0, 0};
    if (cursor.size > 0) {
        buffer[0] = '\0';
    }
    return cursor;
}

int TextCursorFits(const TextCursor* cursor) { return cursor->length < cursor->size ? 1 : 0; }

void FormulaToText(const FormulaNode* node, TextCursor* cursor, int top)
{
    if (node == nullptr || node->symbol == nullptr) {
        return;
    }
    const SymbolEntry* symbol = node->symbol;
    switch (symbol->kind) {
    case KindConstant:
    case KindName:
    case KindVariable: PutText(cursor, symbol->spelling); break;
    case KindTempName:
        Put(cursor, 'n');
        PutNumber(cursor, symbol->number);
        break;
    case KindExtraVariable:
        Put(cursor, 'x');
        PutNumber(cursor, symbol->number);
        break;
    case KindNegation:
        PutText(cursor, symbol->spelling);
        FormulaToText(node->child, cursor, 0);
        break;
    case KindPredicate:
        PutText(cursor, symbol->spelling);
        Put(cursor, '(');
        PutOperands(cursor, node->child, ", ");
        Put(cursor, ')');
        break;
    // The first operand is the variable, the second the body. The body gets top 0, so @x x = a
    // prints as @x (x = a).
    case KindQuantifier:
        PutText(cursor, symbol->spelling);
        FormulaToText(node->child, cursor, 0);
        Put(cursor, ' ');
        if (node->child != nullptr) {
            FormulaToText(node->child->next, cursor, 0);
        }
        break;
    case KindRelation:
    case KindConnective:
    case KindJunction: {
        if (!top) {
            Put(cursor, '(');
        }
        // Five bytes hold a blank, at most two characters of the spelling, a blank and the NUL.
        char separator[] = {' ', '\0', '\0', '\0', '\0'};
        std::strncat(separator, symbol->spelling, 2);
        std::strcat(separator, " ");
        PutOperands(cursor, node->child, separator);
        if (!top) {
            Put(cursor, ')');
        }
        break;
    }
    default: break;
    }
}

// Both passes must use the same top, since the outer parentheses count. a = b measures 5 and gets
// 6 bytes; a null node gets 1 byte for the NUL.
char* FormulaTextCreate(const FormulaNode* node, int top)
{
    TextCursor measure = TextCursorMake(nullptr, 0);
    FormulaToText(node, &measure, top);
    char* text = new char[measure.length + 1];
    TextCursor cursor = TextCursorMake(text, measure.length + 1);
    FormulaToText(node, &cursor, top);
    return text;
}

KeyExpansion* KeyExpansionCreate() { return new KeyExpansion{0, nullptr}; }

void KeyExpansionFree(KeyExpansion* expansion)
{
    if (expansion == nullptr) {
        return;
    }
    if (expansion->owned) {
        delete[] expansion->text;
    }
    delete expansion;
}

// An owned result is deleted by the next call on the same record, so a caller who needs it longer
// must copy it.
const char* ExpandKey(KeyExpansion* expansion, int code, const char context[3], int* offset)
{
    if (expansion->owned) {
        delete[] expansion->text;
    }
    expansion->owned = 0;
    expansion->text = nullptr;

    const char none[3] = {'\0', '\0', '\0'};
    const char* around = context != nullptr ? context : none;
    char before = around[0];
    char at = around[1];
    char after = around[2];

    const KeyRow* row = KeyRowFind(code);
    if (row == nullptr) {
        expansion->text = new char[2]{static_cast<char>(code), '\0'};
        expansion->owned = 1;
        return expansion->text;
    }

    const char* text = row->text;
    size_t length = std::strlen(text);
    int caret = 0;
    char* respaced = nullptr;
    switch (row->rule) {
    case KeyRule::Quantifier: break;
    // A trailing blank is cut when one already stands at the caret: & typed between b and a blank
    // gives " &", and the old blank follows it.
    case KeyRule::Connective: {
        bool lead = before != '\0' && before != ' ' && before != '(';
        bool cutLast = text[length - 1] == ' ' && at == ' ';
        if (lead || cutLast) {
            respaced = TextRespace(text, lead, cutLast);
        }
        break;
    }
    // In Between(, , ) the bracket has index 7 of 13 characters, so the caret moves 8 - 13 = -5. A
    // leading blank leaves this unchanged, as the step counts from the end.
    case KeyRule::Predicate: {
        bool lead = before != '\0' && before != ' ' && before != '(' && before != '~';
        if (lead) {
            respaced = TextRespace(text, true, false);
        }
        // Just after the last "(", counted back from the end of the inserted text.
        caret = static_cast<int>(std::strrchr(text, '(') - text + 1) - static_cast<int>(length);
        break;
    }
    // Before a letter or at the end the name brings its own blank. Otherwise the caret hops over
    // punctuation already there, so a name typed at the first slot of Between(, , ) steps 2 to the
    // next slot.
    case KeyRule::Term:
        if (at == '\0' || IsAsciiLetter(at)) {
            respaced = new char[3]{text[0], ' ', '\0'};
        } else if (at == ')') {
            caret = 1;
        } else if (at == ',' && after == '\0') {
            caret = 1;
        } else if (at == ',' && after == ' ') {
            caret = 2;
        }
        break;
    }
    if (offset != nullptr) {
        *offset = caret;
    }
    if (respaced != nullptr) {
        expansion->text = respaced;
        expansion->owned = 1;
    } else {
        expansion->text = text;
    }
    return expansion->text;
}
