#include "logic/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The symbol table is built before each test and freed after it, so an entry pointer obtained in
// one test must not be kept for another.
class LexerTest : public ::testing::Test {
protected:
    void SetUp() override { SymbolTableInit(); }
    void TearDown() override { SymbolTableFree(); }
};

struct Scan {
    std::vector<int> tokens;  // up to, not including, the end of input
    int sawNoToken;
};

// The flag is read before LexerDestroy because it lives in the lexer. The text stays alive
// throughout, since the caller's string outlasts this call.
Scan ScanAll(const std::string& text)
{
    Lexer* lexer = LexerCreate(text.c_str());
    Scan scan;
    int token;
    while ((token = LexerNextToken(lexer, nullptr)) != 0) {
        scan.tokens.push_back(token);
    }
    scan.sawNoToken = LexerSawNoToken(lexer);
    LexerDestroy(lexer);
    return scan;
}

struct TokenCase {
    const char* text;
    std::vector<int> tokens;
    int sawNoToken;
};

TEST_F(LexerTest, TokenSequences)
{
    const TokenCase cases[] = {
        {"", {}, 1},
        {" \t\n  \n", {}, 1},
        {";", {}, 1},
        {"; Cube(a)", {}, 1},
        {"\" Cube(a)\n  ; more\n", {}, 1},
        {")", {284}, 0},
        {"Cube(a", {265, 278, 264}, 0},
        {"Cube(a)", {265, 278, 264, 284}, 0},
        {"?!x", {269, 289}, 0},
        {"? !x", {268, 257, 289}, 0},
        {"?"
         "?!",
         {268, 269},
         0},
        {"?!!", {269, 257}, 0},
        {"x1", {289, 257}, 0},
        {"xCube", {257}, 0},
        {"ab", {257}, 0},
        {"Cubex", {257}, 0},
        {"@xCube(x)", {271, 257, 278, 289, 284}, 0},
        {"tet TET Tet", {287, 287, 287}, 0},
        {"True true FALSE", {288, 288, 270}, 0},
        {"A X", {264, 289}, 0},
        {"(a = b]", {278, 264, 267, 264, 284}, 0},
        {"[{()}]", {278, 278, 278, 284, 284, 284}, 0},
        {"& | $ % ~ ? @ ?! # =", {259, 282, 274, 273, 280, 268, 271, 269, 281, 267}, 0},
        {"Adjoins BackOf Between Dodec FrontOf Large Larger",
         {258, 260, 261, 266, 272, 275, 276},
         0},
        {"LeftOf Medium RightOf Small Smaller", {277, 279, 283, 285, 286}, 0},
        {"u v w x y z a b c d e f",
         {289, 289, 289, 289, 289, 289, 264, 264, 264, 264, 264, 264},
         0},
        {"a,b", {264, 263, 264}, 0},
        {"a;b\nc", {264, 264}, 0},
        {"a\"b", {264}, 0},
        {"\r", {257}, 0},
        {"\f", {257}, 0},
        {"a\r\nb", {264, 257, 264}, 0},
        {"\x80\xff", {257, 257}, 0},
        {"Cube\xe9", {265, 257}, 0},
        {"0123", {257, 257, 257, 257}, 0},
        {"!^.\x7f", {257, 257, 257, 257}, 0},
        {"\x01", {257}, 0},
    };
    for (const TokenCase& c : cases) {
        // PrintToString escapes control characters, so a failing "\r" or "\x01" case stays
        // readable in the trace.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        Scan scan = ScanAll(c.text);
        EXPECT_EQ(scan.tokens, c.tokens);
        EXPECT_EQ(scan.sawNoToken, c.sawNoToken);
    }
}

TEST_F(LexerTest, LetterRunsLongerThanTheTokenBufferAreUnknown)
{
    // The lengths step across 200 one by one and then go far beyond it. Each run must come back as
    // one 257, not as several pieces.
    for (size_t length : {199u, 200u, 201u, 5000u, 100000u}) {
        SCOPED_TRACE(length);
        std::string run(length, 'C');
        EXPECT_EQ(ScanAll(run).tokens, std::vector<int>{257});
        // A long run on both sides of a normal atom shows that scanning resumes at the right
        // character afterwards.
        EXPECT_EQ(ScanAll(run + " Cube(a) " + run).tokens,
                  (std::vector<int>{257, 265, 278, 264, 284, 257}));
    }
}

TEST_F(LexerTest, TokenValueIsTheLastSymbolEntry)
{
    Lexer* lexer = LexerCreate("Cube( a, ]1");
    SymbolEntry* value = nullptr;
    EXPECT_EQ(LexerNextToken(lexer, &value), 265);
    EXPECT_EQ(value, SymbolLookup("Cube"));
    EXPECT_EQ(LexerNextToken(lexer, &value), 278);
    EXPECT_EQ(value, SymbolLookup("Cube"));
    EXPECT_EQ(LexerNextToken(lexer, &value), 264);
    EXPECT_EQ(value, SymbolLookup("a"));
    EXPECT_EQ(LexerNextToken(lexer, &value), 263);
    EXPECT_EQ(LexerNextToken(lexer, &value), 284);
    EXPECT_EQ(LexerNextToken(lexer, &value), 257);
    // Token 257 has two sources. The stray "1" is no symbol-table token, so the value stays at the
    // entry of "a"; the run "Cubes" below is looked up and missed, so there the value becomes the
    // unknown entry.
    EXPECT_EQ(value, SymbolLookup("a"));
    // Past the end the lexer keeps answering end of input.
    EXPECT_EQ(LexerNextToken(lexer, &value), 0);
    EXPECT_EQ(LexerNextToken(lexer, &value), 0);
    LexerDestroy(lexer);

    lexer = LexerCreate("Cubes");
    EXPECT_EQ(LexerNextToken(lexer, &value), 257);
    EXPECT_EQ(value, SymbolUnknown());
    LexerDestroy(lexer);
}

TEST_F(LexerTest, LexersDoNotShareState)
{
    Lexer* first = LexerCreate("Cube(a)");
    Lexer* second = LexerCreate("; nothing\n");
    EXPECT_EQ(LexerNextToken(first, nullptr), 265);
    EXPECT_EQ(LexerNextToken(second, nullptr), 0);
    EXPECT_EQ(LexerSawNoToken(second), 1);
    EXPECT_EQ(LexerSawNoToken(first), 0);
    EXPECT_EQ(LexerNextToken(first, nullptr), 278);
    // Destroying one lexer in the middle of the other's scan must not disturb the position of the
    // survivor.
    LexerDestroy(second);
    EXPECT_EQ(LexerNextToken(first, nullptr), 264);
    EXPECT_EQ(LexerNextToken(first, nullptr), 284);
    EXPECT_EQ(LexerNextToken(first, nullptr), 0);
    LexerDestroy(first);
}

TEST_F(LexerTest, ASessionRestartsItsLexerOnEveryBegin)
{
    ParseSession* session = ParseSessionCreate();
    LexBegin(session, "Tet(b) junk");
    EXPECT_EQ(LexSawNoToken(session), 1);
    EXPECT_EQ(LexNextToken(session), 287);
    EXPECT_EQ(LexSawNoToken(session), 0);
    LexBegin(session, "  ");
    EXPECT_EQ(LexSawNoToken(session), 1);
    EXPECT_EQ(LexNextToken(session), 0);
    EXPECT_EQ(LexSawNoToken(session), 1);
    LexBegin(session, nullptr);
    EXPECT_EQ(LexNextToken(session), 0);
    ParseSessionDestroy(session);
}

}  // namespace
