// The alphabet table against the grammar and the keyboard: the grammar declares exactly
// the table's tokens, in its order, with their numbers, aliases and values; every code of
// 1 to 26 and every letter has one key.
#include "logic/symbols.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "logic/formulatext.h"

namespace {

std::vector<std::string> TableTokenLines()
{
    std::vector<std::string> lines;
    const std::string entry = "entry";
#define ALPHABET_TOKEN(name, grammar, number, alias, value)                        \
    lines.push_back(std::string("%token ") + (#value == entry ? "<entry> " : "") + \
                    #grammar " " #number " \"" alias "\"");
#include "logic/alphabet.def"
    return lines;
}

std::vector<std::string> GrammarTokenLines()
{
    std::ifstream grammar(VORNIX_FORMULA_GRAMMAR);
    EXPECT_TRUE(grammar.is_open()) << VORNIX_FORMULA_GRAMMAR;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(grammar, line))
        if (line.rfind("%token", 0) == 0)
            lines.push_back(line);
    return lines;
}

TEST(Alphabet, TheGrammarDeclaresTheTablesTokens)
{
    const std::vector<std::string> table = TableTokenLines();
    ASSERT_EQ(table.size(), 32u);
    EXPECT_EQ(GrammarTokenLines(), table);
}

// Each spelling of the table returns a token that carries its entry.
TEST(Alphabet, EverySymbolsTokenCarriesAnEntry)
{
    std::set<int> carrying;
#define ALPHABET_TOKEN(name, grammar, number, alias, value) \
    if (std::string(#value) == "entry")                     \
        carrying.insert(number);
#include "logic/alphabet.def"
    SymbolTableInit();
#define ALPHABET_SYMBOL(spelling, symbolKind, symbolCode, symbolToken, keyText, keyRule, glyph, \
                        variant, sign)                                                          \
    {                                                                                           \
        SCOPED_TRACE(spelling);                                                                 \
        EXPECT_EQ(carrying.count(symbolToken), 1u);                                             \
        EXPECT_EQ(SymbolLookup(spelling)->token, symbolToken);                                  \
        EXPECT_EQ(SymbolLookup(spelling)->code, symbolCode);                                    \
        EXPECT_EQ(SymbolLookup(spelling)->kind, symbolKind);                                    \
    }
#include "logic/alphabet.def"
    SymbolTableFree();
}

// Codes 1 to 26 and the letters a to f and u to z each have one key, and nothing else has.
TEST(Alphabet, EachKeyCodeHasOneKey)
{
    std::map<int, int> keys;
#define ALPHABET_SYMBOL(spelling, kind, code, token, keyText, keyRule, glyph, variant, sign) \
    ++keys[code];
#include "logic/alphabet.def"
    std::map<int, int> expected;
    for (int code = 1; code <= 26; ++code)
        expected[code] = 1;
    for (char letter : std::string("abcdefuvwxyz"))
        expected[letter] = 1;
    EXPECT_EQ(keys, expected);
    KeyExpansion* expansion = KeyExpansionCreate();
    for (const auto& [code, count] : expected) {
        SCOPED_TRACE(code);
        int offset = -99;
        EXPECT_NE(ExpandKey(expansion, code, nullptr, &offset), nullptr);
        EXPECT_NE(offset, -99);
    }
    KeyExpansionFree(expansion);
}

}  // namespace
