// The lexer cuts one NUL-terminated sentence text into parser tokens. Each Lexer is
// independent (the generated scanner is reentrant); LexBegin, LexNextToken and LexSawNoToken
// drive the one process-wide lexer that ParseFormula reads. The text must stay unchanged
// and alive while it is scanned.
#pragma once

#include "logic/symbols.h"

struct Lexer;

Lexer* LexerCreate(const char* text);
void LexerDestroy(Lexer* lexer);
// The next token number, 0 at the end of the text. For symbol-table tokens *value becomes
// the entry; otherwise it keeps the entry of the last symbol-table token (null at first).
int LexerNextToken(Lexer* lexer, SymbolEntry** value);
// 1 while no token other than the end of input has been returned.
int LexerSawNoToken(const Lexer* lexer);

// Starts a scan of text for the next ParseFormula and forgets the last parse result.
void LexBegin(const char* text);
int LexNextToken();
int LexSawNoToken();
