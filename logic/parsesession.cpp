// A parse session drives one parse at a time the way the sentence record asks for it:
// LexBegin, ParseFormula, then LexSawNoToken and ParseResult. Each LexBegin starts from a
// fresh lexer, so nothing of one parse reaches the next; two sessions share nothing.
#include "logic/formula.h"

struct ParseSession {
    Lexer* lexer;
    int sawNoToken;
    FormulaNode* result;  // handed over to the caller, never freed here
};

ParseSession* ParseSessionCreate() { return new ParseSession{nullptr, 1, nullptr}; }

void ParseSessionDestroy(ParseSession* session)
{
    if (!session)
        return;
    LexerDestroy(session->lexer);
    delete session;
}

void LexBegin(ParseSession* session, const char* text)
{
    LexerDestroy(session->lexer);
    session->lexer = LexerCreate(text);
    session->sawNoToken = 1;
    session->result = nullptr;
}

int LexNextToken(ParseSession* session)
{
    if (session->lexer == nullptr) {
        return TokenEnd;
    }
    return LexerNextToken(session->lexer, nullptr);
}

int LexSawNoToken(const ParseSession* session)
{
    return session->lexer != nullptr ? LexerSawNoToken(session->lexer) : session->sawNoToken;
}

int ParseFormula(ParseSession* session)
{
    if (session->lexer == nullptr) {
        session->result = nullptr;
        return 1;
    }
    FormulaNode* tree = nullptr;
    ParseStatus status = FormulaParseFrom(session->lexer, &tree);
    // The lexer is spent; keep only the one fact the caller still asks for.
    session->sawNoToken = LexerSawNoToken(session->lexer);
    LexerDestroy(session->lexer);
    session->lexer = nullptr;
    session->result = tree;
    return status == ParseOk ? 0 : 1;
}

FormulaNode* ParseResult(const ParseSession* session) { return session->result; }
