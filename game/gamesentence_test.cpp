/*
 * Checks the sentence operations against a small fixture world holding the named blocks a and b
 * and the unnamed plainCube and plainDodec. Verified supplies sentences whose answers and
 * witnesses are already cached, so a test can tell what an operation keeps from what it resets.
 * Trees are mostly compared through GameTestRender, because a rewritten sentence has no text of
 * its own. The random picks are checked by running a second generator in step with the shared one.
 */
#include "game/gamesentence.h"

#include "game/gametestworld.h"

namespace {

using GameSentence = GameWorldFixture;

using Rewrite = void (*)(Sentence*);

// Comparing renderings also covers operand order and grouping, which a check of truth values alone
// would miss: the biconditional must put its swapped half first.
TEST_F(GameSentence, RewritesGiveTheEquivalentFormsAndDropTheText)
{
    struct Case {
        const char* text;
        Rewrite rewrite;
        const char* expected;
    };
    const Case cases[] = {
        {"Cube(a) $ Small(b)", SentenceExpandConditional, "~Cube(a) | Small(b)"},
        {"(Cube(a) & Tet(b)) $ ~Small(b)", SentenceExpandConditional,
         "~(Cube(a) & Tet(b)) | ~Small(b)"},
        {"Cube(a) % Small(b)", SentenceExpandBiconditional,
         "(Small(b) $ Cube(a)) & (Cube(a) $ Small(b))"},
        {"@x Cube(x) % (a = b)", SentenceExpandBiconditional,
         "((a = b) $ @x Cube(x)) & (@x Cube(x) $ (a = b))"},
        {"~Cube(a)", SentenceDropNegation, "Cube(a)"},
        {"~~(Cube(a) | Tet(a))", SentenceDropNegation, "~(Cube(a) | Tet(a))"},
        {"?!x Tet(x)", SentenceExpandUnique, "?x @y (Tet(y) % (x = y))"},
        // The fresh variable is the next one round the cycle that is not used.
        {"?!z Tet(z)", SentenceExpandUnique, "?z @u (Tet(u) % (z = u))"},
        {"?!x (Tet(x) & ?y Adjoins(x, y))", SentenceExpandUnique,
         "?x @z ((Tet(z) & ?y Adjoins(z, y)) % (x = z))"},
        // An inner quantifier of the same variable keeps its own occurrences.
        {"?!x (Tet(x) & @x Cube(x))", SentenceExpandUnique,
         "?x @y ((Tet(y) & @x Cube(x)) % (x = y))"},
        // Every one of u to z in use: the extra variable, printed x1.
        {"?!u (Tet(u) & ?v ?w ?x ?y ?z (Between(v, w, x) & Adjoins(y, z)))", SentenceExpandUnique,
         "?u @x1 ((Tet(x1) & ?v ?w ?x ?y ?z (Between(v, w, x) & Adjoins(y, z))) % (u = x1))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sentence* s = Verified(c.text);
        c.rewrite(s);
        EXPECT_EQ(GameTestRender(s), c.expected);
        // The old text would still show the form before the rewrite, so it has to be gone rather
        // than merely outdated.
        EXPECT_EQ(SentenceText(s), nullptr);
    }
}

// Both values of a unique quantifier are covered: a is the only tetrahedron, while more than one
// cube makes ?!x Cube(x) false.
TEST_F(GameSentence, RewritesKeepTheValueAndOnlyNegationForgetsIt)
{
    struct Case {
        const char* text;
        Rewrite rewrite;
        TruthStatus cachedAfter;
    };
    const Case cases[] = {
        {"Cube(a) $ Small(b)", SentenceExpandConditional, TruthYes},
        {"Tet(a) % Cube(b)", SentenceExpandBiconditional, TruthYes},
        {"?!x Tet(x)", SentenceExpandUnique, TruthYes},
        {"?!x Cube(x)", SentenceExpandUnique, TruthNo},
        {"~Cube(a)", SentenceDropNegation, TruthUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sentence* s = Verified(c.text);
        // Read before the rewrite, since dropping a negation erases the cached value that the last
        // comparison needs.
        TruthStatus before = StatusGet(SentenceAnswers(s), StatusTrue);
        c.rewrite(s);
        // Dropping the negation turns the value round, so keeping the cached answer would be wrong
        // there; the other rewrites may carry it over.
        EXPECT_EQ(StatusGet(SentenceAnswers(s), StatusTrue), c.cachedAfter);
        EXPECT_EQ(StatusGet(SentenceAnswers(s), StatusSentence), TruthYes);
        // Evaluated afresh, the rewritten form has the value of the original (the negation
        // drop: the opposite one).
        SentenceSetTruth(s, TruthUnknown);
        TruthStatus after = SentenceTruth(s, world);
        if (c.rewrite == SentenceDropNegation)
            EXPECT_NE(after, before);
        else
            EXPECT_EQ(after, before);
    }
}

// SentencePickObject returns the root's witness, so losing it in the expansion would make the
// system pick at random instead of taking a.
TEST_F(GameSentence, ExpandedUniqueKeepsTheRootNodeAndItsWitness)
{
    Sentence* s = Verified("?!x Tet(x)");
    FormulaNode* root = s->tree;
    ASSERT_NE(root->quant, nullptr);
    EXPECT_EQ(root->quant->witness, a);
    SentenceExpandUnique(s);
    EXPECT_EQ(s->tree, root);
    EXPECT_EQ(SymbolCode(root->symbol), CodeExists);
    EXPECT_EQ(root->quant->witness, a);
    // The new universal is a node of its own with no witness yet.
    FormulaNode* inner = root->child->next;
    // NodeCreate must attach the quantifier record itself, because the expansion sets only the
    // symbol and the operands.
    ASSERT_NE(inner->quant, nullptr);
    EXPECT_EQ(SymbolCode(inner->symbol), CodeForAll);
    EXPECT_EQ(inner->quant->witness, nullptr);
}

// The y case shows the wrap: the search starts at z, finds z, u and v in use and settles on w. In
// the last case all six letters occur, which leaves the extra variable.
TEST_F(GameSentence, FreshVariableIsTheNextUnusedOneRoundTheCycle)
{
    struct Case {
        char variable;
        const char* text;
        char fresh;
    };
    const Case cases[] = {
        {'x', "?!x Tet(x)", 'y'},
        {'x', "?!x ?y Adjoins(x, y)", 'z'},
        {'z', "?!z Tet(z)", 'u'},
        {'y', "?!y ?z ?u ?v (Between(y, z, u) & Tet(v))", 'w'},
        {'u', "?!u ?v ?w ?x ?y ?z (Between(u, v, w) & Between(x, y, z))", '1'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SentenceFreshVariable(c.variable, Verified(c.text)), c.fresh);
    }
}

// The first case has an inner ?x, whose occurrences must survive. The third uses an unnamed block,
// so a label is given and the result is 1.
TEST_F(GameSentence, InstantiateReplacesFreeOccurrencesWithTheBlocksTerm)
{
    struct Case {
        const char* text;
        int block;  // 0 a, 1 b, 2 the unnamed cube
        const char* expected;
        int labelGiven;
    };
    const Case cases[] = {
        {"@x (Cube(x) & ?x Tet(x))", 1, "Cube(b) & ?x Tet(x)", 0},
        {"?y (Adjoins(y, a) | y = a)", 0, "Adjoins(a, a) | (a = a)", 0},
        {"@x ?y Larger(x, y)", 2, "?y Larger(n1, y)", 1},
    };
    Block* blocks[] = {a, b, plainCube};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sentence* s = Verified(c.text);
        // Read before stripping, which frees the node that holds the variable.
        char variable = SentenceRootVariable(s);
        SentenceStripQuantifier(s);
        EXPECT_EQ(SentenceText(s), nullptr);
        EXPECT_EQ(SentenceInstantiate(s, variable, blocks[c.block]), c.labelGiven);
        EXPECT_EQ(GameTestRender(s), c.expected);
        // The sentence was verified with its quantifier, so that answer must not pass to the
        // instance.
        EXPECT_EQ(StatusGet(SentenceAnswers(s), StatusTrue), TruthUnknown);
    }
}

// The dodecahedron gets n1 and the cube n2. Instantiating with the dodecahedron again must reuse
// n1 and return 0, because GameMove records that result as whether the step assigned a label.
TEST_F(GameSentence, UnnamedBlocksGetOneLabelEachAndKeepIt)
{
    Sentence* first = Verified("@x Cube(x)");
    SentenceStripQuantifier(first);
    EXPECT_EQ(SentenceInstantiate(first, 'x', plainDodec), 1);
    EXPECT_EQ(GameTestRender(first), "Cube(n1)");

    Sentence* second = Verified("?y (Dodec(y) & Cube(y))");
    SentenceStripQuantifier(second);
    EXPECT_EQ(SentenceInstantiate(second, 'y', plainCube), 1);
    EXPECT_EQ(GameTestRender(second), "Dodec(n2) & Cube(n2)");

    Sentence* again = Verified("@z Small(z)");
    SentenceStripQuantifier(again);
    EXPECT_EQ(SentenceInstantiate(again, 'z', plainDodec), 0);
    EXPECT_EQ(GameTestRender(again), "Small(n1)");
    // The instantiated sentences evaluate, the labels denoting their blocks.
    EXPECT_EQ(SentenceTruth(first, world), TruthNo);
    // n2 is a cube, so its first conjunct Dodec(n2) fails; in the sentence before, n1 is the
    // dodecahedron and Cube(n1) fails too.
    EXPECT_EQ(SentenceTruth(second, world), TruthNo);
    EXPECT_EQ(SentenceTruth(again, world), TruthYes);
}

// The variable is 0 for junctions and atomic roots, even where the code itself is valid.
TEST_F(GameSentence, RootCodeAndVariable)
{
    struct Case {
        const char* text;
        int code;
        char variable;
    };
    const Case cases[] = {
        {"@x Cube(x)", CodeForAll, 'x'},  {"?!z Tet(z)", CodeExistsUnique, 'z'},
        {"(?w) Tet(w)", CodeExists, 'w'}, {"Cube(a) & Tet(a)", CodeAnd, 0},
        {"a = b", CodeEqual, 0},          {"Between(a, b, a)", CodeBetween, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sentence* s = Verified(c.text);
        EXPECT_EQ(SentenceRootCode(s), c.code);
        EXPECT_EQ(SentenceRootVariable(s), c.variable);
    }
}

// The three conjuncts are operands of a single root, so one split yields three parts; the nested
// disjunction stays whole.
TEST_F(GameSentence, SplitMakesOneFreshSentencePerOperand)
{
    Sentence* s = Verified("Cube(a) & (Small(b) | Tet(a)) & ?x Dodec(x)");
    DynArray* parts = SentenceSplitJunction(s);
    const char* expected[] = {"Cube(a)", "Small(b) | Tet(a)", "?x Dodec(x)"};
    ASSERT_EQ(DynArrayCount(parts), 3);
    for (uint16_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        auto* part = static_cast<Sentence*>(DynArrayGet(parts, i));
        EXPECT_EQ(GameTestRender(part), expected[i]);
        EXPECT_EQ(SentenceText(part), nullptr);
        EXPECT_EQ(SentenceAnswers(part), 0x25);
        EXPECT_EQ(SentenceClaims(part), kStatusUnknown);
        EXPECT_EQ(part->evaluatedIn, world);
        // A leftover sibling link would make later tree walks run on into the next part.
        EXPECT_EQ(part->tree->next, nullptr);
        // The array holds only pointers, so each part is destroyed separately from it.
        SentenceDestroy(part);
    }
    DynArrayDestroy(parts);
    ASSERT_NE(s->tree, nullptr);
    // The operands have moved to the parts, and the parent keeps a root without operands.
    EXPECT_EQ(s->tree->child, nullptr);

    // A junction below the root does not count: the negation is the root here, and the empty array
    // still has to be destroyed.
    DynArray* none = SentenceSplitJunction(Verified("~(Cube(a) & Tet(a))"));
    EXPECT_EQ(DynArrayCount(none), 0);
    DynArrayDestroy(none);
}

// The existential without a witness is one that no block satisfies, so the pick has to come from
// the generator.
TEST_F(GameSentence, PickObjectTakesTheWitnessOrAnyBlockWhenThereIsNone)
{
    // First falsifier of the universal, first satisfier of the existential.
    EXPECT_EQ(SentencePickObject(Verified("@x Cube(x)")), a);
    EXPECT_EQ(SentencePickObject(Verified("?x Dodec(x)")), plainDodec);
    EXPECT_EQ(SentencePickObject(Verified("Cube(a) & Cube(b)")), nullptr);

    // No witness: the shared generator's picks, in the world's block order.
    Sentence* none = Verified("?x (Tet(x) & Large(x))");
    ASSERT_EQ(none->tree->quant->witness, nullptr);
    // The shared generator goes back to its start so that it and the local one produce the same
    // sequence.
    GameRandomRestart();
    GameRandom expected = GameRandomStart();
    DynArray* blocks = WorldBlocks(world);
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        // One draw here matches the single draw inside SentencePickObject; an extra draw on either
        // side would shift all later picks.
        int index = GameRandomPick(&expected, WorldBlockCount(world));
        EXPECT_EQ(SentencePickObject(none), DynArrayGet(blocks, uint16_t(index)));
    }
}

// A universal over no blocks is true and has no falsifier, so there is neither a witness nor a
// block to fall back on.
TEST_F(GameSentence, PickObjectInAWorldWithoutBlocksGivesNull)
{
    World* empty = WorldCreate();
    Sentence* s = SentenceCreate();
    SentenceSetText(s, "@x Cube(x)");
    EXPECT_EQ(SentenceTruth(s, empty), TruthYes);
    EXPECT_EQ(SentencePickObject(s), nullptr);
    SentenceDestroy(s);
    WorldDestroy(empty);
}

}  // namespace
