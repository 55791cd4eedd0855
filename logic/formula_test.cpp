#include "logic/formula.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override { SymbolTableInit(); }
    void TearDown() override { SymbolTableFree(); }
};

// Writes a tree as symbol(operand operand ...), so a test can state the whole shape.
std::string Shape(const FormulaNode* node)
{
    std::string text = node->symbol->spelling;
    if (node->child != nullptr) {
        text += "(";
        for (const FormulaNode* operand = node->child; operand; operand = operand->next) {
            text += Shape(operand);
            if (operand->next != nullptr) {
                text += " ";
            }
        }
        text += ")";
    }
    return text;
}

// Every quantifier node, and only those, carries a QuantifierInfo with no witness.
bool QuantifierInfoExactlyOnQuantifiers(const FormulaNode* node)
{
    for (; node != nullptr; node = node->next) {
        bool quantifier = node->symbol->kind == 'Q';
        if (quantifier != (node->quant != nullptr)) {
            return false;
        }
        if (quantifier && node->quant->witness != nullptr) {
            return false;
        }
        if (!QuantifierInfoExactlyOnQuantifiers(node->child)) {
            return false;
        }
    }
    return true;
}

struct AcceptedCase {
    const char* text;
    const char* shape;
};

const AcceptedCase accepted[] = {
    {"Cube(a)", "Cube(a)"},
    {"a = b", "=(a b)"},
    {"a # b", "#(a b)"},
    {"x = a", "=(x a)"},
    {"Cube(a) & Small(b) & Tet(c)", "&(Cube(a) Small(b) Tet(c))"},
    {"(Cube(a) & Small(b)) & Tet(c)", "&(&(Cube(a) Small(b)) Tet(c))"},
    {"Cube(a) & (Small(b) & Tet(c))", "&(Cube(a) &(Small(b) Tet(c)))"},
    {"Cube(a) | Small(b) | Tet(c) | Dodec(d)", "|(Cube(a) Small(b) Tet(c) Dodec(d))"},
    {"(Cube(a) & Small(b)) | Tet(c)", "|(&(Cube(a) Small(b)) Tet(c))"},
    {"Cube(a) $ Small(b)", "$(Cube(a) Small(b))"},
    {"Cube(a) % ~Small(b)", "%(Cube(a) ~(Small(b)))"},
    {"(Cube(a) $ Small(b)) $ Tet(c)", "$($(Cube(a) Small(b)) Tet(c))"},
    {"Cube(a) $ (Small(b) $ Tet(c))", "$(Cube(a) $(Small(b) Tet(c)))"},
    {"(Cube(a) & Small(b)) $ Tet(c)", "$(&(Cube(a) Small(b)) Tet(c))"},
    {"?!x (Tet(x) & Small(x))", "?!(x &(Tet(x) Small(x)))"},
    {"@x ~Cube(x)", "@(x ~(Cube(x)))"},
    {"(@x) ~Cube(x)", "@(x ~(Cube(x)))"},
    {"(@x)~Cube(x)", "@(x ~(Cube(x)))"},
    {"~Cube(a) & Small(b)", "&(~(Cube(a)) Small(b))"},
    {"~(Cube(a) & Small(b))", "~(&(Cube(a) Small(b)))"},
    {"~~Cube(a)", "~(~(Cube(a)))"},
    {"@x Cube(x) & Small(x)", "&(@(x Cube(x)) Small(x))"},
    {"@x (Cube(x) $ Small(x))", "@(x $(Cube(x) Small(x)))"},
    {"@x ?y (Cube(x) | Small(y))", "@(x ?(y |(Cube(x) Small(y))))"},
    {"@x@y x = y", "@(x @(y =(x y)))"},
    {"(@x) (?y) x # y", "@(x ?(y #(x y)))"},
    {"?!y y = a", "?!(y =(y a))"},
    {"@x ?!x Cube(x)", "@(x ?!(x Cube(x)))"},
    {"(@x Cube(x))", "@(x Cube(x))"},
    {"TRUE", "TRUE"},
    {"false", "FALSE"},
    {"TRUE & FALSE", "&(TRUE FALSE)"},
    {"~True", "~(TRUE)"},
    {"Dodec(u) & Tet(v) & Small(w) & Medium(x) & Large(y)",
     "&(Dodec(u) Tet(v) Small(w) Medium(x) Large(y))"},
    {"LeftOf(a, b) | RightOf(x, y) | FrontOf(c, z) | BackOf(d, e)",
     "|(LeftOf(a b) RightOf(x y) FrontOf(c z) BackOf(d e))"},
    {"Larger(a,b) & Smaller(b,c) & Adjoins(c,d)", "&(Larger(a b) Smaller(b c) Adjoins(c d))"},
    {"Between(a, b, c)", "Between(a b c)"},
    {"cube(A) & BETWEEN(X, y, F)", "&(Cube(a) Between(x y f))"},
    {"(a = b]", "=(a b)"},
    {"{[(Cube(a))]}", "Cube(a)"},
    {"[Cube{a] & Small[b)}", "&(Cube(a) Small(b))"},
    {"\tCube(a)\n& Small(b) ; the rest is a comment ) (", "&(Cube(a) Small(b))"},
    {"\" a comment line\nTet(c)", "Tet(c)"},
};

TEST_F(FormulaTest, AcceptedTextsBuildTheirTrees)
{
    for (const AcceptedCase& c : accepted) {
        SCOPED_TRACE(c.text);
        FormulaNode* tree = nullptr;
        int sawNoToken = -1;
        ASSERT_EQ(FormulaParse(c.text, &tree, &sawNoToken), ParseOk);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(Shape(tree), c.shape);
        EXPECT_EQ(tree->next, nullptr);
        EXPECT_TRUE(QuantifierInfoExactlyOnQuantifiers(tree));
        EXPECT_EQ(sawNoToken, 0);
        TreeFree(tree);
    }
}

struct RejectedCase {
    const char* text;
    int sawNoToken;
};

const RejectedCase rejected[] = {
    {"", 1},                              // no token at all
    {"  \n\t", 1},                        // white space only
    {"; just a comment", 1},              // comment only
    {"Cube(a) & Small(b) | Tet(c)", 0},   // & and | mixed on one level
    {"Cube(a) | Small(b) & Tet(c)", 0},   // likewise
    {"Cube(a) $ Small(b) $ Tet(c)", 0},   // $ does not chain
    {"Cube(a) $ Small(b) % Tet(c)", 0},   // nor do $ and % together
    {"Cube(a) & Small(b) $ Tet(c)", 0},   // junction and connective on one level
    {"Cube(a) $ Small(b) & Tet(c)", 0},   // likewise
    {"~Cube(a) & Small(b) % Tet(c)", 0},  // likewise
    {"Between(a, b)", 0},                 // Between takes three terms
    {"Between(a, b, c, d)", 0},           // and no more
    {"Cube(a, b)", 0},                    // Cube takes one term
    {"LeftOf(a)", 0},                     // LeftOf takes two
    {"Cube()", 0},                        // no term
    {"Cube(a", 0},                        // missing closing parenthesis
    {"(Cube(a)", 0},                      // likewise, one level up
    {"Cube(a))", 0},                      // a stray closing parenthesis
    {"Cube a", 0},                        // predicates need parentheses
    {"Cube(a) Small(b)", 0},              // two formulas, no connective
    {"Cube(a) ~ Small(b)", 0},            // negation is no connective
    {"Cube(a) # Small(b)", 0},            // # relates terms, not formulas
    {"TRUE FALSE", 0},                    // likewise for constants
    {"a", 0},                             // a term is no formula
    {"a = b = c", 0},                     // identities do not chain
    {"a = Cube(b)", 0},                   // only terms beside =
    {"Cube(Small(a))", 0},                // no predicate inside a predicate
    {"Cube(g)", 0},                       // g is no name
    {"Cube(n1)", 0},                      // printed temporary names are not in the language
    {"x1 = x", 0},                        // a digit is an unknown character
    {"Cubes(a)", 0},                      // unknown spelling
    {"@a Cube(a)", 0},                    // quantifiers bind variables only
    {"@x", 0},                            // quantifier without a body
    {"(@x)", 0},                          // likewise, parenthesised
    {"((@x)) Cube(x)", 0},                // the variable takes one pair of parentheses
    {"(@x Cube(x)", 0},                   // unclosed
    {"@ Cube(x)", 0},                     // quantifier without its variable
    {"@xCube(x)", 0},                     // xCube runs together into one identifier
    {"? ! x Cube(x)", 0},                 // ?! must be written together
    {"~", 0},                             // negation of nothing
    {"Cube(a) &", 0},                     // trailing junction
    {"& Cube(a)", 0},                     // leading junction
    {"Cube(a) & & Small(b)", 0},          // doubled junction
    {"()", 0},                            // empty parentheses
    {"Cube(a),", 0},                      // stray comma
    {"Cube(a)\r", 0},                     // carriage return is an unknown character
    {"Cube(a)\f", 0},                     // so is form feed
    {"Cube(a) \xe9", 0},                  // and any byte above 127
    {")", 0},                             // nothing but a closing parenthesis
};

TEST_F(FormulaTest, RejectedTextsFailWithoutATree)
{
    for (const RejectedCase& c : rejected) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        FormulaNode* tree = reinterpret_cast<FormulaNode*>(&tree);
        int sawNoToken = -1;
        EXPECT_EQ(FormulaParse(c.text, &tree, &sawNoToken), ParseSyntaxError);
        EXPECT_EQ(tree, nullptr);
        EXPECT_EQ(sawNoToken, c.sawNoToken);
    }
}

std::string Nested(int depth, const char* open, const char* inner, const char* close)
{
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

TEST_F(FormulaTest, NestingStopsAtTheStateStackLimit)
{
    struct Case {
        const char* what;
        const char* open;
        const char* close;
    } cases[] = {{"parentheses", "(", ")"},
                 {"mixed brackets", "[", "}"},
                 {"negations", "~", ""},
                 {"negations in parentheses", "~(", ")"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A negation in parentheses holds two states, so it reaches the limit at half depth.
        int limit = std::string(c.open) == "~(" ? 72 : 145;
        FormulaNode* tree = nullptr;
        EXPECT_EQ(FormulaParse(Nested(limit, c.open, "Cube(a)", c.close).c_str(), &tree, nullptr),
                  ParseOk);
        EXPECT_NE(tree, nullptr);
        TreeFree(tree);
        EXPECT_EQ(
            FormulaParse(Nested(limit + 1, c.open, "Cube(a)", c.close).c_str(), &tree, nullptr),
            ParseTooDeep);
        EXPECT_EQ(tree, nullptr);
        EXPECT_EQ(FormulaParse(Nested(1000, c.open, "Cube(a)", c.close).c_str(), &tree, nullptr),
                  ParseTooDeep);
        EXPECT_EQ(tree, nullptr);
    }
    FormulaNode* tree = nullptr;
    ASSERT_EQ(FormulaParse(Nested(145, "~", "Cube(a)", "").c_str(), &tree, nullptr), ParseOk);
    int negations = 0;
    const FormulaNode* node = tree;
    for (; node->symbol->kind == 'T'; node = node->child) {
        ++negations;
    }
    EXPECT_EQ(negations, 145);
    EXPECT_EQ(Shape(node), "Cube(a)");
    TreeFree(tree);
}

// Junction chains are right-recursive, so every unit but the last waits on the stack with
// its junction sign: a chain of atoms is as deep as its length.
TEST_F(FormulaTest, JunctionChainsShareTheStateStackLimit)
{
    for (const char* sign : {" & ", " | "}) {
        SCOPED_TRACE(sign);
        std::string chain = "Cube(a)";
        for (int i = 1; i < 73; ++i) {
            chain += sign;
            chain += "Cube(a)";
        }
        FormulaNode* tree = nullptr;
        ASSERT_EQ(FormulaParse(chain.c_str(), &tree, nullptr), ParseOk);
        int operands = 0;
        for (const FormulaNode* operand = tree->child; operand; operand = operand->next) {
            ++operands;
        }
        EXPECT_EQ(operands, 73);
        TreeFree(tree);
        chain += sign;
        chain += "Cube(a)";
        EXPECT_EQ(FormulaParse(chain.c_str(), &tree, nullptr), ParseTooDeep);
        EXPECT_EQ(tree, nullptr);
    }
}

TEST_F(FormulaTest, ASessionHandsOverItsResult)
{
    ParseSession* session = ParseSessionCreate();
    LexBegin(session, "Cube(a) & Small(b)");
    EXPECT_EQ(ParseResult(session), nullptr);
    ASSERT_EQ(ParseFormula(session), 0);
    EXPECT_EQ(LexSawNoToken(session), 0);
    FormulaNode* tree = ParseResult(session);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Shape(tree), "&(Cube(a) Small(b))");

    LexBegin(session, "Cube(a) &");
    EXPECT_EQ(ParseResult(session), nullptr);
    EXPECT_EQ(ParseFormula(session), 1);
    EXPECT_EQ(ParseResult(session), nullptr);
    EXPECT_EQ(LexSawNoToken(session), 0);

    // The result of the start rule, reduced before the stray parenthesis, is not kept.
    LexBegin(session, "Cube(a) )");
    EXPECT_EQ(ParseFormula(session), 1);
    EXPECT_EQ(ParseResult(session), nullptr);

    LexBegin(session, " ; nothing here");
    EXPECT_EQ(ParseFormula(session), 1);
    EXPECT_EQ(LexSawNoToken(session), 1);
    EXPECT_EQ(ParseResult(session), nullptr);

    // The first tree belongs to this caller and outlives the later parses.
    EXPECT_EQ(Shape(tree), "&(Cube(a) Small(b))");
    TreeFree(tree);
    ParseSessionDestroy(session);
}

TEST_F(FormulaTest, RepeatedFailuresLeaveNothingBehind)
{
    // Texts that fail with built nodes still on the parser's stack, with a tree already
    // handed to the start rule, or in the middle of an overflow; run under a leak checker.
    std::string longChain;
    for (int i = 0; i < 90; ++i) {
        longChain += "Cube(a) & ";
    }
    const std::string unclosed = Nested(140, "(", "Cube(a) & Small(b)", "") + ")";
    const std::string negations = Nested(60, "~", "Cube(a) & Small(b)", "");
    const std::string deepNodes = Nested(100, "(", "Tet(c) | ", "") + negations;
    const char* texts[] = {
        "(Cube(a) & Small(b)",                 // formula waits for ")"
        "@x (Cube(x) |",                       // unit and | wait for more
        "~(Tet(a) $ ?y (Small(y) & Large(y)",  // several levels open
        "Between(a, b, c) & (LeftOf(a, b) $ Cube(a)) $",
        "Cube(a) )",  // start rule reduced before the error
        "@x (Cube(x) & ?y (Small(y) $ Tet(x)) & Large(x)) )",
        "(@x) Cube(x) Small(x)",
        "Cube(a) & Small(b) \x80",
        longChain.c_str(),  // overflows with 70 units stacked
        unclosed.c_str(),
        deepNodes.c_str(),
    };
    ParseSession* session = ParseSessionCreate();
    for (int round = 0; round < 200; ++round) {
        for (const char* text : texts) {
            FormulaNode* tree = nullptr;
            ASSERT_NE(FormulaParse(text, &tree, nullptr), ParseOk) << text;
            ASSERT_EQ(tree, nullptr);
            LexBegin(session, text);
            ASSERT_EQ(ParseFormula(session), 1);
            ASSERT_EQ(ParseResult(session), nullptr);
        }
    }
    ParseSessionDestroy(session);
}

TEST_F(FormulaTest, NodeCreateGivesQuantifiersTheirRecord)
{
    for (const char* spelling : {"@", "?", "?!", "&", "Cube", "x", "TRUE"}) {
        SCOPED_TRACE(spelling);
        FormulaNode* node = NodeCreate(SymbolLookup(spelling));
        EXPECT_EQ(node->child, nullptr);
        EXPECT_EQ(node->next, nullptr);
        bool quantifier = SymbolKind(node->symbol) == 'Q';
        EXPECT_EQ(node->quant != nullptr, quantifier);
        if (quantifier) {
            EXPECT_EQ(node->quant->witness, nullptr);
        }
        TreeFree(node);
    }
}

TEST_F(FormulaTest, TreeCopyIsDeepAndSharesEntries)
{
    FormulaNode* tree = nullptr;
    ASSERT_EQ(FormulaParse("@x (?y Adjoins(x, y) & ?!z z = x)", &tree, nullptr), ParseOk);
    int blocks[2];
    Block* outerWitness = reinterpret_cast<Block*>(&blocks[0]);
    Block* innerWitness = reinterpret_cast<Block*>(&blocks[1]);
    FormulaNode* inner = tree->child->next->child;  // ?y Adjoins(x, y)
    tree->quant->witness = outerWitness;
    inner->quant->witness = innerWitness;

    FormulaNode* copy = TreeCopy(tree);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tree);
    EXPECT_EQ(Shape(copy), Shape(tree));
    EXPECT_EQ(copy->symbol, tree->symbol);
    EXPECT_NE(copy->quant, tree->quant);
    EXPECT_EQ(copy->quant->witness, outerWitness);
    FormulaNode* innerCopy = copy->child->next->child;
    EXPECT_NE(innerCopy, inner);
    EXPECT_EQ(innerCopy->quant->witness, innerWitness);
    EXPECT_EQ(innerCopy->next->quant->witness, nullptr);

    TreeFree(copy);
    EXPECT_EQ(Shape(tree), "@(x &(?(y Adjoins(x y)) ?!(z =(z x))))");
    EXPECT_EQ(tree->quant->witness, outerWitness);
    EXPECT_EQ(inner->quant->witness, innerWitness);
    TreeFree(tree);

    EXPECT_EQ(TreeCopy(nullptr), nullptr);
    TreeFree(nullptr);
}

TEST_F(FormulaTest, TreeCopyTakesTheNextChain)
{
    FormulaNode* tree = nullptr;
    ASSERT_EQ(FormulaParse("Cube(a) | Tet(b) | Small(c)", &tree, nullptr), ParseOk);
    FormulaNode* chain = TreeCopy(tree->child);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(chain->next, nullptr);
    ASSERT_NE(chain->next->next, nullptr);
    EXPECT_EQ(Shape(chain->next->next), "Small(c)");
    EXPECT_EQ(chain->next->next->next, nullptr);
    TreeFree(chain);
    TreeFree(tree);
}

}  // namespace
