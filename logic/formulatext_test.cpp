/*
 * Checks printing and key expansion against tables of expected text. The printing tests parse a
 * formula or build a tree by hand, render it and compare the strings; they run on a fixture
 * because nodes point at entries of the symbol table. The key tests need no fixture and pass a
 * code with three context characters to ExpandKey, then compare the text, the caret step and who
 * owns the text.
 */
#include "logic/formulatext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "logic/formula.h"

namespace {

class FormulaTextTest : public ::testing::Test {
protected:
    void SetUp() override { SymbolTableInit(); }
    void TearDown() override { SymbolTableFree(); }

    // A failed parse is recorded here but does not stop the test: the caller gets null and has to
    // check before using the tree. A tree that is returned belongs to the caller.
    static FormulaNode* Parse(const char* text)
    {
        FormulaNode* tree = nullptr;
        EXPECT_EQ(FormulaParse(text, &tree, nullptr), ParseOk) << text;
        return tree;
    }

    static std::string Render(const FormulaNode* node, int top)
    {
        char* text = FormulaTextCreate(node, top);
        std::string result = text;
        delete[] text;
        return result;
    }
};

struct RenderCase {
    const char* text;
    const char* rendered;
};

// Each rendered text is also a fixed point, because a later test parses it and expects the same
// text again. Letter case, bracket style and blanks come out normalised: cube(A) | LEFTOF(x, F)
// gives Cube(a) | LeftOf(x, f).
const RenderCase renderCases[] = {
    {"Cube(a)", "Cube(a)"},
    {"a=b", "a = b"},
    {"a#b", "a # b"},
    {"~a = b", "~(a = b)"},
    {"@x(Cube(x)$Small(x))", "@x (Cube(x) $ Small(x))"},
    {"Cube(a) & b = c", "Cube(a) & (b = c)"},
    {"?!x Tet(x)", "?!x Tet(x)"},
    {"?x?y Adjoins(x,y)", "?x ?y Adjoins(x, y)"},
    {"Cube(a) % Small(b)", "Cube(a) % Small(b)"},
    {"~(Cube(a) % Small(b))", "~(Cube(a) % Small(b))"},
    {"@x x = a", "@x (x = a)"},
    {"(@x) ~Cube(x)", "@x ~Cube(x)"},
    {"[Cube(a) | Small(b) | Tet(c)]", "Cube(a) | Small(b) | Tet(c)"},
    {"(Cube(a) & Small(a)) & Tet(a)", "(Cube(a) & Small(a)) & Tet(a)"},
    {"(Cube(a) $ Small(a)) % (Tet(a) | Dodec(a))", "(Cube(a) $ Small(a)) % (Tet(a) | Dodec(a))"},
    {"TRUE & false", "TRUE & FALSE"},
    {"Between(a,b,c)", "Between(a, b, c)"},
    {"cube(A) | LEFTOF(x, F)", "Cube(a) | LeftOf(x, f)"},
    {"~~Large(e)", "~~Large(e)"},
    {"@x ?!y (Smaller(x, y) & ~(x # y))", "@x ?!y (Smaller(x, y) & ~(x # y))"},
};

TEST_F(FormulaTextTest, TreesPrintInTheStoredAlphabet)
{
    for (const RenderCase& c : renderCases) {
        SCOPED_TRACE(c.text);
        FormulaNode* tree = Parse(c.text);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(Render(tree, 1), c.rendered);
        TreeFree(tree);
    }
}

// Guards against output the parser would reject or group differently, such as a junction below
// another one printed without its parentheses.
TEST_F(FormulaTextTest, PrintedTextParsesBackToTheSameText)
{
    for (const RenderCase& c : renderCases) {
        SCOPED_TRACE(c.text);
        FormulaNode* tree = Parse(c.rendered);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(Render(tree, 1), c.rendered);
        TreeFree(tree);
    }
}

TEST_F(FormulaTextTest, BinaryConstructsBelowTheTopAreParenthesised)
{
    FormulaNode* iff = Parse("Cube(a) % Tet(b)");
    EXPECT_EQ(Render(iff, 1), "Cube(a) % Tet(b)");
    EXPECT_EQ(Render(iff, 0), "(Cube(a) % Tet(b))");
    FormulaNode* negation = NodeCreate(SymbolLookup("~"));
    // From here negation owns iff, so the single TreeFree below releases both.
    negation->child = iff;
    EXPECT_EQ(Render(negation, 1), "~(Cube(a) % Tet(b))");
    TreeFree(negation);

    FormulaNode* identity = Parse("a = b");
    EXPECT_EQ(Render(identity, 0), "(a = b)");
    TreeFree(identity);
}

// Built by hand because the parser does not accept n5 or x1 as input. The number 12 needs two
// digits and so covers the recursive step of number printing.
TEST_F(FormulaTextTest, TemporaryNamesAndTheExtraVariablePrintWithTheirNumbers)
{
    FormulaNode* tree = NodeCreate(SymbolLookup("?"));
    tree->child = NodeCreate(SymbolExtraVariable());
    FormulaNode* between = NodeCreate(SymbolLookup("Between"));
    tree->child->next = between;
    between->child = NodeCreate(SymbolTempName(5));
    between->child->next = NodeCreate(SymbolTempName(12));
    between->child->next->next = NodeCreate(SymbolExtraVariable());
    EXPECT_EQ(Render(tree, 1), "?x1 Between(n5, n12, x1)");
    TreeFree(tree);
}

// Both cases must still give a terminated string: the measured length is 0, so the buffer is one
// byte holding the NUL.
TEST_F(FormulaTextTest, NothingIsWrittenForNoNodeOrAnUnknownSymbol)
{
    EXPECT_EQ(Render(nullptr, 1), "");
    FormulaNode* unknown = NodeCreate(SymbolUnknown());
    EXPECT_EQ(Render(unknown, 1), "");
    TreeFree(unknown);
}

TEST_F(FormulaTextTest, ShortBuffersAreCutNeverOverrun)
{
    FormulaNode* tree = Parse("Cube(a) & Between(a, b, c)");
    const std::string full = "Cube(a) & Between(a, b, c)";
    // The full text has 26 characters, so 26 loses the last one, 27 is the first size that fits,
    // and 28 leaves a byte over.
    for (size_t size : {0u, 1u, 2u, 5u, 26u, 27u, 28u, 64u}) {
        SCOPED_TRACE(size);
        char buffer[80];
        // The filler makes a stray write visible, and the buffer is larger than the largest size
        // tried, so there are bytes beyond it to check.
        std::memset(buffer, '#', sizeof buffer);
        TextCursor cursor = TextCursorMake(buffer, size);
        FormulaToText(tree, &cursor, 1);
        EXPECT_EQ(cursor.length, full.size());
        EXPECT_EQ(TextCursorFits(&cursor), size > full.size() ? 1 : 0);
        // With size 0 not even a NUL is written, so the buffer cannot be read as a string.
        if (size > 0) {
            size_t written = std::min(size - 1, full.size());
            EXPECT_EQ(std::string(buffer), full.substr(0, written));
        }
        // The text and its NUL, cut to the buffer: nothing beyond is touched.
        size_t touched = std::min(size, full.size() + 1);
        for (size_t i = touched; i < sizeof buffer; ++i) {
            ASSERT_EQ(buffer[i], '#') << "byte " << i;
        }
    }
    TreeFree(tree);
}

// ExpandKey reads three context characters whatever they are, so a short context must spell out
// its NULs: "a\0\0", not "a", which holds only two bytes.
struct KeyCase {
    int code;
    const char* context;  // before, at and after the caret; '\0' for none
    const char* text;
    int offset;
};

const char none[3] = {'\0', '\0', '\0'};

// Every row of the key table in an empty sentence.
const KeyCase emptySentenceRows[] = {
    {1, none, "@", 0},
    {2, none, "?", 0},
    {3, none, "?!", 0},
    {4, none, "& ", 0},
    {5, none, "| ", 0},
    {6, none, "$ ", 0},
    {7, none, "% ", 0},
    {8, none, "~", 0},
    {9, none, "# ", 0},
    {10, none, "= ", 0},
    {11, none, "False", 0},
    {12, none, "True", 0},
    {13, none, "Cube()", -1},
    {14, none, "Dodec()", -1},
    {15, none, "Tet()", -1},
    {16, none, "Small()", -1},
    {17, none, "Medium()", -1},
    {18, none, "Large()", -1},
    {19, none, "Smaller(, )", -3},
    {20, none, "Larger(, )", -3},
    {21, none, "LeftOf(, )", -3},
    {22, none, "RightOf(, )", -3},
    {23, none, "FrontOf(, )", -3},
    {24, none, "BackOf(, )", -3},
    {25, none, "Adjoins(, )", -3},
    {26, none, "Between(, , )", -5},
    {'u', none, "u ", 0},
    {'v', none, "v ", 0},
    {'w', none, "w ", 0},
    {'x', none, "x ", 0},
    {'y', none, "y ", 0},
    {'z', none, "z ", 0},
    {'a', none, "a ", 0},
    {'b', none, "b ", 0},
    {'c', none, "c ", 0},
    {'d', none, "d ", 0},
    {'e', none, "e ", 0},
    {'f', none, "f ", 0},
};

const KeyCase spacingCases[] = {
    // Quantifier rule: never respaced.
    {1, "a)b", "@", 0},
    {12, "x  ", "True", 0},
    // Connective rule: a blank before unless after a blank or "(", none doubled after.
    {4, ")\0\0", " & ", 0},
    {4, "  x", "&", 0},
    {4, "( \0", "&", 0},
    {4, "(a)", "& ", 0},
    {4, "b \0", " &", 0},
    {5, "x)\0", " | ", 0},
    {6, " \0\0", "$ ", 0},
    {10, "a\0\0", " = ", 0},
    {8, "a\0\0", " ~", 0},
    {8, "(\0\0", "~", 0},
    {8, "a  ", " ~", 0},
    // Predicate rule: a blank before unless at the start, after a blank, "(" or "~".
    {26, "~\0\0", "Between(, , )", -5},
    {26, "a\0\0", " Between(, , )", -5},
    {26, " \0\0", "Between(, , )", -5},
    {26, "(\0\0", "Between(, , )", -5},
    {13, ")\0\0", " Cube()", -1},
    {21, "&x,", " LeftOf(, )", -3},
    // Term rule: a blank after before a letter or at the end, else hop over ")" and ", ".
    {'a', "(\0\0", "a ", 0},
    {'a', " Cu", "a ", 0},
    {'a', "(Z\0", "a ", 0},
    {'a', "()\0", "a", 1},
    {'x', "(, ", "x", 2},
    {'x', "(,\0", "x", 1},
    {'x', "(,b", "x", 0},
    {'f', "  )", "f", 0},
    {'f', "(=\0", "f", 0},
};

// One record serves all rows, so an owned text from one row has to be released when the next row
// is expanded.
void CheckKeys(const KeyCase* cases, size_t count)
{
    KeyExpansion* expansion = KeyExpansionCreate();
    for (size_t i = 0; i < count; ++i) {
        const KeyCase& c = cases[i];
        // The explicit length 3 keeps characters that follow a NUL in the trace.
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " context "
                                          << ::testing::PrintToString(std::string(c.context, 3)));
        // No row expects 99, so an offset that was never set fails the comparison below.
        int offset = 99;
        const char* text = ExpandKey(expansion, c.code, c.context, &offset);
        EXPECT_EQ(text, expansion->text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(offset, c.offset);
    }
    KeyExpansionFree(expansion);
}

TEST(ExpandKeyTest, EveryRowInAnEmptySentence)
{
    CheckKeys(emptySentenceRows, sizeof emptySentenceRows / sizeof emptySentenceRows[0]);
}

TEST(ExpandKeyTest, SpacingFollowsTheCharactersAroundTheCaret)
{
    CheckKeys(spacingCases, sizeof spacingCases / sizeof spacingCases[0]);
}

// Lookup is by exact code: A has no row although a does, and 27 lies just past the last numbered
// key, 26. The starting offset 7 must survive, since such codes leave it alone.
TEST(ExpandKeyTest, CodesOutsideTheTableInsertThemselves)
{
    KeyExpansion* expansion = KeyExpansionCreate();
    EXPECT_EQ(expansion->owned, 0);
    EXPECT_EQ(expansion->text, nullptr);
    // int{...} gives the list a single element type; char and int mixed would not compile.
    for (int code : {int{'g'}, int{'A'}, int{'!'}, int{'1'}, 27, 127}) {
        SCOPED_TRACE(code);
        int offset = 7;
        const char* text = ExpandKey(expansion, code, "a b", &offset);
        EXPECT_EQ(std::string(text), std::string(1, static_cast<char>(code)));
        EXPECT_EQ(expansion->owned, 1);
        EXPECT_EQ(offset, 7);
    }
    KeyExpansionFree(expansion);
}

// Ownership changes with the context. & after ")" needs a leading blank and is allocated, while in
// an empty sentence the table text fits as it is. x at the end gets a blank and is allocated, but
// before ")" it is borrowed and the caret hops. The last expansion is owned, so freeing the record
// must release its text too.
TEST(ExpandKeyTest, OnlyRespacedTextsAreOwned)
{
    KeyExpansion* expansion = KeyExpansionCreate();
    int offset = 0;
    ExpandKey(expansion, 4, ")\0\0", &offset);
    EXPECT_EQ(expansion->owned, 1);
    // The owned text is freed by the next expansion; a leak checker sees the rest.
    ExpandKey(expansion, 4, none, &offset);
    EXPECT_EQ(expansion->owned, 0);
    ExpandKey(expansion, 'x', none, &offset);
    EXPECT_EQ(expansion->owned, 1);
    ExpandKey(expansion, 'x', "()\0", &offset);
    EXPECT_EQ(expansion->owned, 0);
    ExpandKey(expansion, 26, "a\0\0", &offset);
    EXPECT_EQ(expansion->owned, 1);
    KeyExpansionFree(expansion);
    KeyExpansionFree(nullptr);
}

}  // namespace
