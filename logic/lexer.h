// The lexer cuts one NUL-terminated sentence text into parser tokens. Each Lexer is
// independent (the generated scanner is reentrant); LexBegin, LexNextToken and LexSawNoToken
// drive the lexer of a parse session, which its ParseFormula reads. The text must stay
// unchanged and alive while it is scanned.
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

// One parse at a time, owned by its caller (an evaluation context holds one); two sessions
// run side by side.
struct ParseSession;
ParseSession* ParseSessionCreate();
void ParseSessionDestroy(ParseSession* session);

// Starts a scan of text for the session's next ParseFormula and forgets its last result.
void LexBegin(ParseSession* session, const char* text);
int LexNextToken(ParseSession* session);
int LexSawNoToken(const ParseSession* session);
