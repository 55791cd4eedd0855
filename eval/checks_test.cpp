/*
 * Runs the three tree walks over parsed texts and hand-built trees and compares results with
 * expected strings, so order and repeats are checked as well as membership. The fixture sets up
 * the symbol table before each test body. Trees and lists are made and released within the test
 * that uses them.
 */
#include "eval/checks.h"

#include <gtest/gtest.h>

#include <string>

#include "eval/testworld.h"

namespace {

class ChecksTest : public ::testing::Test {
protected:
    void SetUp() override { SymbolTableInit(); }
};

std::string ListText(const DynArray* list)
{
    std::string text;
    // Each element is a one-byte code read as a character, so the text keeps the list's order and
    // would show a repeated code twice.
    for (uint16_t i = 0; i < DynArrayCount(list); i++)
        text += *static_cast<const char*>(DynArrayGet(list, i));
    return text;
}

TEST_F(ChecksTest, FreeVariablesAreListedInOrderOfFirstOccurrence)
{
    struct Case {
        const char* text;
        int expected;
        const char* letters;
    };
    // The row with six free variables fills the buffer: u to z take indexes 0 to 5, and the later
    // u and v are found already stored. In the last row the six nested quantifiers cover Between
    // only, which leaves the y of Tet(y) free.
    const Case cases[] = {
        {"@x Cube(x)", 1, ""},
        {"Cube(x)", 0, "x"},
        {"Cube(a) & a = b", 1, ""},
        // The quantifier covers Cube(y) only.
        {"@x Cube(y) & Small(x) & Tet(z)", 0, "yxz"},
        {"?y (Cube(y) & Larger(y, w)) & Small(w)", 0, "w"},
        {"@x ?x Cube(x)", 1, ""},  // bound by the inner quantifier
        {"@x Cube(a)", 1, ""},     // binding a variable that does not occur
        {"(@x) ~Cube(x) $ Tet(x)", 0, "x"},
        {"Between(u, v, w) & Adjoins(x, y) & z = z & u # v", 0, "uvwxyz"},
        {"@u @v @w @x @y @z Between(u, v, w) | ?!x Cube(x) | Tet(y)", 0, "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FormulaNode* tree = TestParse(c.text);
        DynArray* scope = VariableListCreate();
        // Must start zeroed, because the first NUL marks where the next letter goes.
        char letters[7] = {};
        EXPECT_EQ(FreeVariableCheck(tree, scope, letters), c.expected);
        EXPECT_STREQ(letters, c.letters);
        // A push without its matching drop would leave a code behind and hide free variables
        // elsewhere in the tree.
        EXPECT_EQ(DynArrayCount(scope), 0) << "scope stack restored";
        VariableListDestroy(scope);
        TreeFree(tree);
    }
}

TEST_F(ChecksTest, ScopeStackBindsAroundTheNode)
{
    FormulaNode* tree = TestParse("Cube(x) & Tet(y)");
    DynArray* scope = VariableListCreate();
    uint8_t x = 'x';
    // Acts as a quantifier around the whole tree: x is bound before the walk starts, so only y is
    // reported.
    DynArrayAppend(scope, &x);
    char letters[7] = {};
    EXPECT_EQ(FreeVariableCheck(tree, scope, letters), 0);
    EXPECT_STREQ(letters, "y");
    // The walk drops only what it pushed, so the caller's x remains.
    EXPECT_EQ(DynArrayCount(scope), 1);
    VariableListDestroy(scope);
    TreeFree(tree);
    // A null node returns 1 before scope is touched, so a null scope is acceptable here.
    EXPECT_EQ(FreeVariableCheck(nullptr, nullptr, letters), 1);
}

TEST_F(ChecksTest, ExtraVariableIsNeverReportedFree)
{
    // Cube(x1): only the game builds terms of kind X.
    FormulaNode* tree = NodeCreate(SymbolLookup("Cube"));
    tree->child = NodeCreate(SymbolExtraVariable());
    DynArray* scope = VariableListCreate();
    char letters[7] = {};
    // Kind X is not KindVariable, so the node falls through to the operand loop, has no operands
    // and gives 1 even with an empty scope.
    EXPECT_EQ(FreeVariableCheck(tree, scope, letters), 1);
    EXPECT_STREQ(letters, "");
    VariableListDestroy(scope);
    TreeFree(tree);
}

TEST_F(ChecksTest, NamesNotInUseListsTheNamesNoBlockBears)
{
    struct Case {
        const char* text;
        const char* freeNames;
        int expected;
        const char* letters;
    };
    // In the third row Between gives e, then d, the second e is already stored, and x = b adds b,
    // hence "edb".
    const Case cases[] = {
        {"Cube(a) & Small(b)", "bde", 0, "b"},
        {"Cube(a) & Small(b)", "", 1, ""},
        {"Between(e, d, e) | ?x (x = b $ Large(d))", "bde", 0, "edb"},
        {"@x Cube(x)", "abcdef", 1, ""},
        {"~(c = f)", "af", 0, "f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.freeNames);
        FormulaNode* tree = TestParse(c.text);
        char letters[7] = {};
        EXPECT_EQ(NamesNotInUse(tree, c.freeNames, letters), c.expected);
        EXPECT_STREQ(letters, c.letters);
        TreeFree(tree);
    }
}

TEST_F(ChecksTest, TemporaryNamesAreNotChecked)
{
    FormulaNode* tree = NodeCreate(SymbolLookup("="));
    tree->child = NodeCreate(SymbolTempName(1));
    tree->child->next = NodeCreate(SymbolLookup("a"));
    char letters[7] = {};
    // The temporary name's code is 1; a free-names string holding code 1 must not catch it.
    const char freeNames[] = {'\x01', 'b', '\0'};
    // Depends on the kind being tested before the code is looked up; the name a is simply not in
    // freeNames.
    EXPECT_EQ(NamesNotInUse(tree, freeNames, letters), 1);
    EXPECT_STREQ(letters, "");
    TreeFree(tree);
}

TEST_F(ChecksTest, CollectVariablesGathersEachVariableOnce)
{
    struct Case {
        const char* text;
        const char* variables;  // in the order of the walk: chain first, then operands
    };
    // A quantifier's own variable counts: @x Cube(y) takes x from the variable node, then follows
    // its next to y.
    const Case cases[] = {
        {"Cube(a)", ""},
        {"@x Cube(y)", "xy"},
        {"Cube(y) & Tet(x)", "xy"},
        {"?y (Cube(y) & Larger(y, w)) & Small(w)", "wy"},
        {"@x @x x = x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FormulaNode* tree = TestParse(c.text);
        DynArray* list = VariableListCreate();
        CollectVariables(tree, list);
        EXPECT_EQ(ListText(list), c.variables);
        VariableListDestroy(list);
        TreeFree(tree);
    }
}

TEST_F(ChecksTest, CollectVariablesTakesTheExtraVariable)
{
    FormulaNode* tree = NodeCreate(SymbolLookup("Adjoins"));
    tree->child = NodeCreate(SymbolExtraVariable());
    tree->child->next = NodeCreate(SymbolLookup("u"));
    DynArray* list = VariableListCreate();
    uint8_t u = 'u';
    // With u listed beforehand, the operand u is not appended again; the extra variable's code is
    // the character '1', hence "u1".
    DynArrayAppend(list, &u);
    CollectVariables(tree, list);
    EXPECT_EQ(ListText(list), "u1");
    VariableListDestroy(list);
    TreeFree(tree);
}

}  // namespace
