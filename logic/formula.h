// Formula trees and the parser that builds them. A node points at a shared SymbolEntry and
// owns its child chain (the operands), its next chain (the operands after it under the same
// parent) and its QuantifierInfo. Parentheses leave no trace in a tree.
#pragma once

#include "logic/lexer.h"
#include "logic/symbols.h"

struct Block;

struct QuantifierInfo {
    Block* witness;  // where the last evaluation stopped; null when created
};

struct FormulaNode {
    SymbolEntry* symbol;
    FormulaNode* child;     // first operand
    FormulaNode* next;      // next operand of the same parent
    QuantifierInfo* quant;  // present exactly on quantifier nodes
};

// child and next null; a QuantifierInfo with no witness when the symbol is a quantifier.
FormulaNode* NodeCreate(SymbolEntry* symbol);
// Deep copy of node, its child chain and its next chain; null for null.
FormulaNode* TreeCopy(const FormulaNode* node);
// Frees node with its next chain, its child chain and its QuantifierInfo; null is ignored.
void TreeFree(FormulaNode* node);

enum ParseStatus {
    ParseOk = 0,
    ParseSyntaxError = 1,
    ParseTooDeep = 2,  // the 150-state parser stack overflowed
};

// Parses one whole text on its own lexer. On success *tree is the new tree, owned by the
// caller; on failure it is null and every node built on the way has been freed.
// *sawNoToken (if not null) is 1 when the text held no token at all.
ParseStatus FormulaParse(const char* text, FormulaNode** tree, int* sawNoToken);
// The same over the tokens of a lexer the caller made; it reads the lexer to its end or to
// the first error.
ParseStatus FormulaParseFrom(Lexer* lexer, FormulaNode** tree);

// Parses the text given to the session's LexBegin: 0 on success, 1 on failure of any kind.
int ParseFormula(ParseSession* session);
// The tree of the session's last successful ParseFormula, handed over to the caller, who
// frees it; null after LexBegin until a parse succeeds.
FormulaNode* ParseResult(const ParseSession* session);
