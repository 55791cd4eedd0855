// The one process-wide parse that the sentence record drives: LexBegin, ParseFormula, then
// LexSawNoToken and ParseResult. Each LexBegin starts from a fresh lexer, so nothing of one
// parse reaches the next.
#include "logic/formula.h"

namespace {

struct ParseSession {
    Lexer* lexer;
    int sawNoToken;
    FormulaNode* result;  // handed over to the caller, never freed here
};

ParseSession session = {nullptr, 1, nullptr};

}  // namespace

void LexBegin(const char* text)
{
    LexerDestroy(session.lexer);
    session.lexer = LexerCreate(text);
    session.sawNoToken = 1;
    session.result = nullptr;
}

int LexNextToken()
{
    if (session.lexer == nullptr) {
        return TokenEnd;
    }
    return LexerNextToken(session.lexer, nullptr);
}

int LexSawNoToken()
{
    return session.lexer != nullptr ? LexerSawNoToken(session.lexer) : session.sawNoToken;
}

int ParseFormula()
{
    if (session.lexer == nullptr) {
        session.result = nullptr;
        return 1;
    }
    FormulaNode* tree = nullptr;
    ParseStatus status = FormulaParseFrom(session.lexer, &tree);
    // The lexer is spent; keep only the one fact the caller still asks for.
    session.sawNoToken = LexerSawNoToken(session.lexer);
    LexerDestroy(session.lexer);
    session.lexer = nullptr;
    session.result = tree;
    return status == ParseOk ? 0 : 1;
}

FormulaNode* ParseResult() { return session.result; }
