// The logic alphabet and the process-wide symbol table. Every spelling of the language has one
// SymbolEntry, built by SymbolTableInit and shared by every formula node until
// SymbolTableFree. Lookups fold letter case and never fail: a miss yields the unknown entry.
// The table is read-only between Init and Free, so lookups may run from any parse.
#pragma once

#include <cstdint>

struct SymbolEntry {
    char* spelling;  // owned, NUL-terminated; the unknown entry's is empty
    char kind;       // one of the Kind* letters below
    uint8_t code;    // Code* below; the letter itself for names and variables
    uint8_t number;  // 1..12 for temporary names, 1 for the extra variable, else 0
    uint16_t token;  // the parser token the lexer returns for this spelling
};

// Symbol codes: the evaluator's dispatch index and the logic keyboard's key codes.
enum : uint8_t {
#define ALPHABET_CODE(name, number) Code##name = number,
#include "logic/alphabet.def"
};

// Kind letters.
enum : char {
    KindJunction = 'O',       // & and |, n-ary
    KindConnective = 'I',     // $ and %, binary
    KindNegation = 'T',       // ~
    KindQuantifier = 'Q',     // @ ? ?!
    KindRelation = 'R',       // # =
    KindConstant = 'B',       // TRUE FALSE
    KindPredicate = 'P',      // the fourteen predicates
    KindName = 'L',           // a..f
    KindVariable = 'V',       // u..z
    KindTempName = 'N',       // stands for an unnamed block in a game
    KindExtraVariable = 'X',  // the game's fresh variable
    KindUnknown = '0',
};

// Parser tokens (alphabet.def). 0 ends the input.
enum : uint16_t {
    TokenEnd = 0,
#define ALPHABET_TOKEN(name, grammar, number, alias, value) Token##name = number,
#include "logic/alphabet.def"
};

constexpr int kSymbolBucketCount = 60;
constexpr int kSymbolTempNameCount = 12;

// Builds the table once; a second call before SymbolTableFree leaves it as it is.
void SymbolTableInit();
// Frees every entry; lookups until the next Init yield the unknown entry.
void SymbolTableFree();

int SymbolHash(const char* spelling);
// Appends the entry to its bucket; duplicates are not checked. The table then owns the
// entry (allocated with new) and its spelling (new[]).
void SymbolInsert(SymbolEntry* entry);
int SymbolNameEqual(const char* left, const char* right);
SymbolEntry* SymbolLookup(const char* spelling);
char SymbolKind(const SymbolEntry* entry);
uint8_t SymbolCode(const SymbolEntry* entry);

// The entry every failed lookup returns (kind '0', code 27, token 257).
SymbolEntry* SymbolUnknown();
// The temporary name of unnamed-block label 1..12, or null outside that range.
SymbolEntry* SymbolTempName(int label);
// The game's extra variable (spelling "1", kind 'X').
SymbolEntry* SymbolExtraVariable();
