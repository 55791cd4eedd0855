#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/evalcontext.h"
#include "eval/predicates.h"
#include "eval/randomsentence.h"
#include "eval/testwitnesses.h"
#include "eval/testworld.h"

namespace {

// Runs one evaluation of a parsed text in a world, as the sentence record does.
class EvaluateTest : public WorldFixture {
protected:
    void TearDown() override
    {
        TreeFree(tree);
        WorldFixture::TearDown();
    }

    // Replaces the tree, so references obtained from Witness before this call no longer point into
    // a live tree.
    int Run(const char* text, bool keepWitnesses = false)
    {
        TreeFree(tree);
        tree = TestParse(text);
        return RunAgain(keepWitnesses);
    }

    int RunAgain(bool keepWitnesses = false)
    {
        EvaluationBegin(EvalContextDefault(), nullptr, world);
        EvaluationSetKeepWitnesses(EvalContextDefault(), keepWitnesses);
        int value = Evaluate(EvalContextDefault(), tree);
        EvaluationSetKeepWitnesses(EvalContextDefault(), false);
        return value;
    }

    // The n-th quantifier met in a walk of operands before the nodes after them.
    static FormulaNode* Quantifier(FormulaNode* node, int& n)
    {
        // A node is counted before its operands, so an outer quantifier has a lower index than
        // those in its body. The count n is shared by the whole recursion through the reference:
        // each quantifier passed lowers it, and the one met at 0 is returned.
        for (; node; node = node->next) {
            if (node->quant && n-- == 0)
                return node;
            if (FormulaNode* inner = Quantifier(node->child, n))
                return inner;
        }
        return nullptr;
    }

    static int QuantifierCount(FormulaNode* node)
    {
        for (int count = 0;; count++) {
            // Quantifier uses up its counter, so each try gets a copy. The first index that finds
            // nothing equals the count: with two quantifiers, 0 and 1 succeed and 2 fails.
            int n = count;
            if (!Quantifier(node, n))
                return count;
        }
    }

    // Returns a reference into the node, so a test can plant a witness as well as read one. The
    // index must be below QuantifierCount, and the reference lasts as long as the tree.
    Block*& Witness(int index)
    {
        FormulaNode* node = Quantifier(tree, index);
        EXPECT_NE(node, nullptr);
        return node->quant->witness;
    }

    FormulaNode* tree = nullptr;
};

TEST_F(EvaluateTest, BindingSlotsFollowTheTermCode)
{
    struct Case {
        int code;
        int slot;
    };
    // The number 1 and the character '1' are different codes: the first is a temporary name in
    // slot 12, the second the extra variable in slot 24. The codes 0 and 13 lie just outside the
    // temporary names.
    const Case cases[] = {
        {'a', 0},
        {'f', 5},
        {'u', 6},
        {'x', 9},
        {'z', 11},
        {1, 12},
        {12, 23},
        {'1', 24},
        {0, kNoBindingSlot},
        {13, kNoBindingSlot},
        {'g', kNoBindingSlot},
        {'t', kNoBindingSlot},
        {CodeUnknown, kNoBindingSlot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(BindingSlot(c.code), c.slot);
    }
}

TEST_F(EvaluateTest, BeginBindsNamesAndLabels)
{
    Block* named = Add({0, 0, kShapeCube, kSizeSmall, "ace"});
    Block* labelled = Add({2, 0, kShapeTet, kSizeSmall, nullptr});
    labelled->label = 3;
    EvaluationBegin(EvalContextDefault(), nullptr, world);
    EXPECT_EQ(EvaluationBinding(EvalContextDefault(), 0), named);
    EXPECT_EQ(EvaluationBinding(EvalContextDefault(), 2), named);
    EXPECT_EQ(EvaluationBinding(EvalContextDefault(), 4), named);
    EXPECT_EQ(EvaluationBinding(EvalContextDefault(), 1), nullptr);
    EXPECT_EQ(EvaluationBinding(EvalContextDefault(), BindingSlot(3)), labelled);
    EXPECT_EQ(EvaluationBinding(EvalContextDefault(), kBindingSlotCount), nullptr);

    // A temporary name denotes its labelled block.
    tree = NodeCreate(SymbolLookup("Tet"));
    tree->child = NodeCreate(SymbolTempName(3));
    EXPECT_EQ(RunAgain(), 1);
}

TEST_F(EvaluateTest, NameOfAVanishedBlockDenotesNothing)
{
    World* other = WorldCreate();
    TestWorldAdd(other, {0, 0, kShapeCube, kSizeSmall, "a"});
    EvaluationBegin(EvalContextDefault(), nullptr, other);
    WorldDestroy(other);
    // The slot of a held the destroyed block; a new evaluation must not reach it.
    Add({1, 1, kShapeCube, kSizeSmall, "b"});
    EXPECT_EQ(Run("Cube(a)"), 0);
    EXPECT_EQ(Run("a = a"), 0);
    EXPECT_EQ(Run("a # b"), 0);
    EXPECT_EQ(Run("Cube(b)"), 1);
}

TEST_F(EvaluateTest, ConnectivesAndAtoms)
{
    Add({0, 0, kShapeCube, kSizeSmall, "ab"});
    Add({2, 0, kShapeTet, kSizeLarge, "c"});
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"TRUE", 1},
        {"FALSE", 0},
        {"~TRUE", 0},
        {"~~TRUE", 1},
        {"TRUE & TRUE & FALSE", 0},
        {"TRUE & TRUE & TRUE", 1},
        {"FALSE | FALSE | TRUE", 1},
        {"FALSE | FALSE", 0},
        {"FALSE $ FALSE", 1},
        {"TRUE $ FALSE", 0},
        {"TRUE $ TRUE", 1},
        {"FALSE % FALSE", 1},
        {"TRUE % FALSE", 0},
        {"FALSE % TRUE", 0},
        // Identity compares blocks, not names.
        {"a = b", 1},
        {"a # b", 0},
        {"a = c", 0},
        {"a # c", 1},
        {"Cube(a) & Small(b) & Tet(c) & Large(c)", 1},
        {"Smaller(a, c) & LeftOf(b, c) & ~Adjoins(a, c)", 1},
        {"Larger(a, c)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Run(c.text), c.expected);
    }
}

TEST_F(EvaluateTest, QuantifiersOverNoBlocks)
{
    // With no block to falsify it @ is 1, and with none to satisfy them ? and ?! are 0.
    EXPECT_EQ(Run("@x Cube(x)"), 1);
    EXPECT_EQ(Witness(0), nullptr);
    EXPECT_EQ(Run("?x Cube(x)"), 0);
    EXPECT_EQ(Run("?!x Cube(x)"), 0);
}

// Blocks b0 Cube, b1 Tet, b2 Cube, in that order.
class WitnessTest : public EvaluateTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first, because Add needs the world it prepares.
        EvaluateTest::SetUp();
        b[0] = Add({0, 0, kShapeCube, kSizeSmall, "a"});
        b[1] = Add({2, 0, kShapeTet, kSizeSmall, "b"});
        b[2] = Add({4, 0, kShapeCube, kSizeSmall, "c"});
    }
    Block* b[3] = {};
};

TEST_F(WitnessTest, WitnessIsWhereTheSearchStopped)
{
    struct Case {
        const char* text;
        int expected;
        int witness;  // index into b, or -1 for none
    };
    const Case cases[] = {
        {"@x Cube(x)", 0, 1},    // the first falsifier
        {"@x Small(x)", 1, -1},  // nothing falsifies
        {"?x Tet(x)", 1, 1},     // the first satisfier
        {"?x Cube(x)", 1, 0},    {"?x Large(x)", 0, -1}, {"?!x Cube(x)", 0, -1},  // two satisfiers
        {"?!x Tet(x)", 1, 1},  // the one satisfier
        {"?!x Large(x)", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Run(c.text), c.expected);
        // A fresh parse precedes each check. For @x Cube(x), b0 passes and b1 fails, so the
        // witness is b1; for ?!x Cube(x), b0 is found first but b2 is a second satisfier, so the
        // witness goes back to null.
        EXPECT_EQ(Witness(0), c.witness < 0 ? nullptr : b[c.witness]);
    }
}

TEST_F(WitnessTest, SearchesStopAsSoonAsTheyAreDecided)
{
    // The inner ?y always stops at the outer x's block, so its witness tells the last block
    // the outer search tried.
    struct Case {
        const char* text;
        int expected;
        int lastTried;
    };
    // The inner search stands first in each conjunction because & stops at its first false
    // operand. Placed after Cube(x), it would be skipped for b1 and its witness would not show
    // that b1 was tried.
    const Case cases[] = {
        {"@x (?y y = x & Cube(x))", 0, 1},   // stops at the first falsifier
        {"?x (?y y = x & Tet(x))", 1, 1},    // stops at the first satisfier
        {"?!x (?y y = x & Cube(x))", 0, 2},  // satisfiers b0 and b2: stops at the second
        {"?!x (?y y = x & ~Tet(x) & ~Small(x))", 0, 2},  // none: tries every block
        {"?!x (?y y = x & (Cube(x) | Tet(x)))", 0, 1},   // b0, then b1 is the second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Run(c.text), c.expected);
        // Index 1 is the inner ?y, since the outer quantifier is counted first.
        EXPECT_EQ(Witness(1), b[c.lastTried]);
    }
}

TEST_F(WitnessTest, ShortCutsLeaveSkippedWitnessesAlone)
{
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"Tet(a) & ?x Tet(x)", 0},  // a is not a tetrahedron
        {"Cube(a) | ?x Tet(x)", 1},
        {"Tet(a) $ ?x Tet(x)", 1},
        {"?y Tet(y) | (Cube(a) & ?x Tet(x))", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TreeFree(tree);
        tree = TestParse(c.text);
        // The skipped quantifier is the last one in the text.
        int count = QuantifierCount(tree);
        Block*& skipped = Witness(count - 1);
        // b2 is a cube, so a search for a tetrahedron could not leave it as witness; it would
        // store b1. Finding b2 still there proves that the quantifier was not run.
        skipped = b[2];
        EXPECT_EQ(RunAgain(), c.expected);
        EXPECT_EQ(Witness(count - 1), b[2]);
    }
}

TEST_F(WitnessTest, BiconditionalEvaluatesBothSides)
{
    // The left side is 0 and the right side 1. Witness b1 shows that the right side was searched
    // although the left was false.
    EXPECT_EQ(Run("Tet(a) % ?x Tet(x)"), 0);
    EXPECT_EQ(Witness(0), b[1]);
}

TEST_F(WitnessTest, QuantifiersRestoreTheOuterBinding)
{
    // Without the restore, Cube(x) would see the inner quantifier's block b1.
    EXPECT_EQ(Run("?x (?x Tet(x) & Cube(x))"), 1);
    EXPECT_EQ(Witness(0), b[0]);
    EXPECT_EQ(Run("@x (@x Small(x) & Cube(x))"), 0);
    EXPECT_EQ(Witness(0), b[1]);
    EXPECT_EQ(EvaluationBinding(EvalContextDefault(), BindingSlot('x')), nullptr);
}

TEST_F(WitnessTest, KeepingModeEvaluatesOnceAtTheWitness)
{
    // With a witness, each quantifier evaluates its body at that block only, whatever the
    // other blocks would give.
    struct Case {
        const char* text;
        int witness;
        int expected;
    };
    const Case cases[] = {
        {"@x Cube(x)", 1, 0},   // the falsifier found before
        {"@x Cube(x)", 0, 1},   // a cube: no search for the falsifier b1
        {"?x Tet(x)", 0, 0},    // no search for the satisfier b1
        {"?!x Cube(x)", 2, 1},  // b0 also satisfies, but is not tried
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TreeFree(tree);
        tree = TestParse(c.text);
        // The planted witness need not be one a search would choose. With b0 planted, @x Cube(x)
        // gives 1, although a full search gives 0 because of b1.
        Witness(0) = b[c.witness];
        EXPECT_EQ(RunAgain(true), c.expected);
        EXPECT_EQ(Witness(0), b[c.witness]) << "the witness stays";
    }
}

TEST_F(WitnessTest, KeepingModeSearchesWhereThereIsNoWitness)
{
    EXPECT_EQ(Run("@x Cube(x)", true), 0);
    EXPECT_EQ(Witness(0), b[1]);
    // The inner quantifier has its witness from the last outer block tried; keeping mode
    // reuses both.
    EXPECT_EQ(Run("@x (?y y = x & Cube(x))"), 0);
    EXPECT_EQ(Witness(0), b[1]);
    // After the change all three blocks are cubes. Keeping mode tests x and y at b1 and gets 1;
    // the full search that follows finds no falsifier and clears the outer witness to null.
    BlockSetShape(b[1], kShapeCube);
    EXPECT_EQ(RunAgain(true), 1);
    EXPECT_EQ(RunAgain(false), 1);
    EXPECT_EQ(Witness(0), nullptr);
}

TEST_F(WitnessTest, KeepingModeIgnoresAWitnessFromAnotherWorld)
{
    World* other = WorldCreate();
    Block* stranger = TestWorldAdd(other, {0, 0, kShapeTet, kSizeSmall, nullptr});
    tree = TestParse("@x Cube(x)");
    Witness(0) = stranger;
    EXPECT_EQ(RunAgain(true), 0);
    // The value alone cannot tell: the stranger is a tetrahedron, so testing Cube at it would give
    // 0 too. Only the witness shows that the search ran over this world.
    EXPECT_EQ(Witness(0), b[1]) << "searched this world instead";
    WorldDestroy(other);
}

TEST_F(WitnessTest, NestedQuantifiersKeepTheirLastRun)
{
    // For each outer x the inner ?y searches afresh; the last run is for b2.
    EXPECT_EQ(Run("@x ?y (Cube(x) $ y = x)"), 1);
    EXPECT_EQ(Witness(0), nullptr);
    EXPECT_EQ(Witness(1), b[2]) << "the run for b2 stopped at b2";
}

// The evaluator exactly as described, one block at a time, for comparing witnesses with.
class LiteralEvaluator {
public:
    // Collects the blocks in stored order and binds their name letters. A later block with the
    // same letter overwrites an earlier one, which is the rule EvaluationBegin follows.
    LiteralEvaluator(World* world, bool keepWitnesses) : keep(keepWitnesses)
    {
        for (uint16_t i = 0; i < WorldBlockCount(world); i++) {
            Block* block = DynPtrArray<Block>{WorldBlocks(world)}.Get(i);
            blocks.push_back(block);
            for (const char* ch = BlockNameString(block); *ch; ch++) {
                // The cast keeps a character above 127 from becoming a negative code where char is
                // signed.
                int slot = BindingSlot(static_cast<unsigned char>(*ch));
                if (slot != kNoBindingSlot)
                    bindings[slot] = block;
            }
        }
    }

    // Walks the tree recursively and returns exactly 0 or 1, which negation and the biconditional
    // rely on. A missing node counts as 0. Operands are visited left to right with the short cuts
    // that decide which witnesses get rewritten, so changing the order here changes the expected
    // witnesses.
    int Evaluate(FormulaNode* node)
    {
        if (!node)
            return 0;
        int code = node->symbol->code;
        switch (code) {
        case CodeForAll:
        case CodeExists:
        case CodeExistsUnique: return Quantifier(node, code);
        case CodeAnd:
            for (FormulaNode* operand = node->child; operand; operand = operand->next) {
                if (!Evaluate(operand))
                    return 0;
            }
            return 1;
        case CodeOr:
            for (FormulaNode* operand = node->child; operand; operand = operand->next) {
                if (Evaluate(operand))
                    return 1;
            }
            return 0;
        case CodeIf:
            // A false left side decides the conditional, so the right side is left unvisited and
            // its witnesses keep their old values.
            if (!node->child || !Evaluate(node->child))
                return 1;
            return Evaluate(node->child->next);
        case CodeIff: {
            if (!node->child)
                return 0;
            // Both sides are evaluated whatever the first gives, left before right, so that
            // quantifiers on either side record their witnesses.
            int first = Evaluate(node->child);
            return first == Evaluate(node->child->next) ? 1 : 0;
        }
        case CodeNot: return 1 - Evaluate(node->child);
        case CodeTrue: return 1;
        case CodeEqual:
        case CodeNotEqual: {
            const Block* terms[kPredicateMaxArity] = {};
            if (!Terms(node->child, 2, terms))
                return 0;
            // Both terms denote blocks by now. For a # c with different blocks the left comparison
            // is false and so is the test for CodeEqual; false equals false, giving 1.
            return (terms[0] == terms[1]) == (code == CodeEqual) ? 1 : 0;
        }
        default: {
            const Block* terms[kPredicateMaxArity] = {};
            // A code with no case above and no arity ends as 0 here, as does a predicate with an
            // empty or missing term.
            if (PredicateArity(code) == 0 || !Terms(node->child, PredicateArity(code), terms))
                return 0;
            return PredicateTest(code, terms);
        }
        }
    }

private:
    // Resolves count terms into out, which must have room for them. It stops at the first term
    // that is missing, has no slot or denotes no block; returning there also keeps the loop from
    // stepping on from a null term.
    bool Terms(const FormulaNode* term, int count, const Block* out[])
    {
        for (int i = 0; i < count; i++, term = term->next) {
            int slot = term ? BindingSlot(term->symbol->code) : kNoBindingSlot;
            out[i] = slot == kNoBindingSlot ? nullptr : bindings[slot];
            if (!out[i])
                return false;
        }
        return true;
    }

    // The first child is the variable and its next sibling the body. A variable without a slot
    // gives 0 and leaves the witness as it was.
    int Quantifier(FormulaNode* node, int code)
    {
        FormulaNode* variable = node->child;
        int slot = variable ? BindingSlot(variable->symbol->code) : kNoBindingSlot;
        if (slot == kNoBindingSlot)
            return 0;
        // The slot may already be bound by an outer quantifier over the same variable, so its
        // value is kept and put back at the end.
        Block* saved = bindings[slot];
        Block* witness = node->quant ? node->quant->witness : nullptr;
        bool usable = false;
        // The old witness is compared by address with this world's blocks and is not dereferenced,
        // since it may belong to another world.
        for (Block* block : blocks)
            usable = usable || (witness && block == witness);
        int value = 0;
        // The value is that of the body at the witness, for all three quantifiers alike, and the
        // witness is not changed.
        if (keep && usable) {
            bindings[slot] = witness;
            value = Evaluate(variable->next);
        } else {
            Block* found = nullptr;
            bool decided = false;
            for (Block* block : blocks) {
                bindings[slot] = block;
                int body = Evaluate(variable->next);
                // ?! cannot stop at the first satisfier. With satisfiers b0 and b2, found is b0
                // until b2 resets it to null and ends the loop; with a single one, the loop runs
                // to the end and found remains.
                if (code == CodeExistsUnique) {
                    if (!body)
                        continue;
                    if (found) {
                        found = nullptr;
                        break;
                    }
                    found = block;
                } else if (body == (code == CodeExists ? 1 : 0)) {
                    found = block;
                    decided = true;
                    break;
                }
            }
            if (code == CodeForAll)
                value = decided ? 0 : 1;
            else
                value = found ? 1 : 0;
            // Null is stored too when the search finds nothing, so a witness from an earlier run
            // does not survive a new search.
            if (node->quant)
                node->quant->witness = found;
        }
        bindings[slot] = saved;
        return value;
    }

    std::vector<Block*> blocks;
    Block* bindings[kBindingSlotCount] = {};
    bool keep;
};

// Random sentences in random worlds, with witnesses left from before (blocks of the world,
// none, or a block of another world): the evaluator must give the value and leave every
// witness as the literal evaluator does, in both modes.
TEST_F(EvaluateTest, LeavesTheWitnessesOfTheLiteralEvaluation)
{
    SentenceDrawer drawer(5150);
    World* elsewhere = WorldCreate();
    Block* stranger = TestWorldAdd(elsewhere, {0, 0, kShapeCube, kSizeSmall, nullptr});
    for (int i = 0; i < 3000; i++) {
        int blocks = drawer.Below(13);
        int quantifiers = blocks <= 2 ? 6 : blocks <= 6 ? 4 : 3;
        RandomSentence drawn =
            drawer.Draw({6, quantifiers, drawer.Below(quantifiers + 1), blocks > 0});
        World* place = drawer.DrawWorld(blocks, drawn.names);
        bool keep = drawer.Below(2) == 0;
        SCOPED_TRACE(drawn.text + (keep ? ", keeping witnesses" : "") + " in " +
                     std::to_string(blocks) + " blocks");
        FormulaNode* mine = TestParse(drawn.text.c_str());
        TestWitnessesScatter(drawer, mine, place, stranger);
        FormulaNode* literal = TreeCopy(mine);

        EvaluationBegin(EvalContextDefault(), nullptr, place);
        EvaluationSetKeepWitnesses(EvalContextDefault(), keep);
        int value = Evaluate(EvalContextDefault(), mine);
        EvaluationSetKeepWitnesses(EvalContextDefault(), false);
        EXPECT_EQ(value, LiteralEvaluator(place, keep).Evaluate(literal));
        TestWitnessesExpectSame(mine, literal);
        TreeFree(mine);
        TreeFree(literal);
        WorldDestroy(place);
    }
    WorldDestroy(elsewhere);
}

}  // namespace
