/*
 * Walks formula trees recursively to find variables that no quantifier binds, names from a given
 * set, and the variables a tree contains. A node's operands start at child and are chained through
 * next; a quantifier's child is its variable, whose next is the formula it covers. The two checks
 * return 1 or 0 and put the offending letters in the caller's buffer, while the third walk fills a
 * list.
 */
#include "eval/checks.h"

#include <cstring>

#include "logic/formula.h"
#include "logic/symbols.h"

namespace {

constexpr int kLetterMax = 6;

// Adds letter unless it is there already; the buffer keeps its NUL whatever happens.
void LettersAdd(char* letters, char letter)
{
    // The sixth letter goes to index 5 and its NUL to index 6, so the buffer needs seven bytes; a
    // seventh distinct letter runs off the loop and is dropped.
    for (int i = 0; i < kLetterMax; i++) {
        if (letters[i] == letter)
            return;
        if (letters[i] == '\0') {
            letters[i] = letter;
            letters[i + 1] = '\0';
            return;
        }
    }
}

bool ListHas(const DynArray* list, uint8_t code) { return DynArrayFind(list, &code) >= 0; }

}  // namespace

DynArray* VariableListCreate() { return DynArrayCreate(1, true); }

void VariableListDestroy(DynArray* list) { DynArrayDestroy(list); }

int FreeVariableCheck(const FormulaNode* node, DynArray* scope, char* letters)
{
    if (!node)
        return 1;
    char kind = SymbolKind(node->symbol);
    if (kind == KindQuantifier) {
        const FormulaNode* variable = node->child;
        if (!variable)
            return 1;
        uint8_t code = SymbolCode(variable->symbol);
        // Pushed even when already in scope: inside @x ?x the stack holds x twice, and dropping
        // the last leaves the outer binding in place.
        DynArrayAppend(scope, &code);
        int result = FreeVariableCheck(variable->next, scope, letters);
        DynArrayDropLast(scope);
        return result;
    }
    if (kind == KindVariable) {
        uint8_t code = SymbolCode(node->symbol);
        if (ListHas(scope, code))
            return 1;
        LettersAdd(letters, char(code));
        return 0;
    }
    int result = 1;
    for (const FormulaNode* operand = node->child; operand; operand = operand->next) {
        // No early exit, so free variables in later operands reach letters too.
        if (!FreeVariableCheck(operand, scope, letters))
            result = 0;
    }
    return result;
}

int NamesNotInUse(const FormulaNode* node, const char* freeNames, char* letters)
{
    int result = 1;
    for (; node; node = node->next) {
        if (SymbolKind(node->symbol) == KindName) {
            char letter = char(SymbolCode(node->symbol));
            // strchr finds the terminator when asked for NUL, so without the first test a zero
            // code would count as a match.
            if (letter != '\0' && std::strchr(freeNames, letter)) {
                LettersAdd(letters, letter);
                result = 0;
            }
        }
        if (!NamesNotInUse(node->child, freeNames, letters))
            result = 0;
    }
    return result;
}

void CollectVariables(const FormulaNode* node, DynArray* list)
{
    if (!node)
        return;
    char kind = SymbolKind(node->symbol);
    if (kind == KindVariable || kind == KindExtraVariable) {
        uint8_t code = SymbolCode(node->symbol);
        if (!ListHas(list, code))
            DynArrayAppend(list, &code);
    }
    // Chain before operands: Cube(y) & Tet(x) reaches x first and gives "xy".
    CollectVariables(node->next, list);
    CollectVariables(node->child, list);
}
