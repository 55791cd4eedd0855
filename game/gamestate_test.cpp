/*
 * Plays scripted games through the public game functions and compares the state letter,
 * commitment, prompt and rendered formulas after an OK with literal expectations. The games run in
 * the fixture's four-block world or in a small one that a test builds itself. The fixture restarts
 * the shared random generator before each test, so a second generator from GameRandomStart()
 * predicts the system's random choices, provided it is drawn from in the same order as the game
 * draws. A game clears its temporary labels in its world when it is freed, so the games here are
 * freed before the world they are played in.
 */
#include "game/gamestate.h"

#include <string>
#include <vector>

#include "game/gamerules.h"
#include "game/gametestworld.h"

namespace {

// The prompts are written out as literals, so a comparison pins their exact wording, down to the
// two blanks after "You win." and "You lose."
const char* const kTruth = "So you are committed to the truth of:";
const char* const kFalsity = "So you are committed to the falsity of:";
const char* const kPickFalse = "Pick a conjunct you think is false:";
const char* const kPickTrue = "Pick a disjunct you think is true:";
const char* const kWin = "You win.  The expression:";
const char* const kLose = "You lose.  The expression:";

// What the game window reads after a move.
struct StepView {
    char state;
    int commit;
    const char* prompt;
    std::vector<std::string> formulas;
};

// Renders the current step's sentences to text, in order, so that steps are compared by what a
// window would show and not by pointer. State b gives one text for each part, so a missing, extra
// or reordered part shows up as a difference.
std::vector<std::string> Formulas(const GameState* game)
{
    std::vector<std::string> texts;
    DynArray* formulas = GameCurrentFormulas(game);
    for (uint16_t i = 0; i < DynArrayCount(formulas); i++)
        texts.push_back(GameTestRender(static_cast<Sentence*>(DynArrayGet(formulas, i))));
    return texts;
}

// The four checks are EXPECTs, so one mismatch does not hide the others. Failures are reported at
// the lines in here, which is why callers that loop set a SCOPED_TRACE to tell their rows apart.
void ExpectStep(const GameState* game, const StepView& view)
{
    EXPECT_EQ(GameCurrentState(game), view.state);
    EXPECT_EQ(GameCurrentCommitment(game), view.commit);
    EXPECT_STREQ(GameCurrentPrompt(game), view.prompt);
    EXPECT_EQ(Formulas(game), view.formulas);
}

class Game : public GameWorldFixture {
protected:
    void TearDown() override
    {
        // The game goes first because GameFree still has to clear labels in the world, which the
        // base fixture set up. A test that started no game, or freed its own and set the pointer
        // to null, passes null here, which GameFree ignores.
        GameFree(game);
        GameWorldFixture::TearDown();
    }

    // Replaces the current game, so one test can run many cases. Freeing the old game takes its
    // temporary labels out of the world, and numbering begins at n1 again. The shared generator is
    // not restarted: a later game in the same test goes on with the next random number.
    GameState* Start(const char* text, int commit)
    {
        GameFree(game);
        game = GameStart(Verified(text), commit, world);
        return game;
    }

    // The block the shared generator's next pick names, as the engine will see it.
    Block* NextRandomBlock(GameRandom* expected)
    {
        // Draws from the caller's generator and leaves the shared one alone. Call it once for each
        // random block the system will choose, in the game's order, or the prediction drifts from
        // the play.
        int index = GameRandomPick(expected, WorldBlockCount(world));
        return static_cast<Block*>(DynArrayGet(WorldBlocks(world), uint16_t(index)));
    }

    GameState* game = nullptr;
};

TEST_F(Game, StartsCommittedToTheWholeSentence)
{
    Start("Cube(a) & Small(a)", 1);
    ExpectStep(game, {'a', 1, kTruth, {"Cube(a) & Small(a)"}});
    EXPECT_EQ(GameCurrentIndex(game), 0);
    // initialTruth is the value of the sentence, whatever the player claims: a is a small tet, so
    // Cube(a) fails and the conjunction is false although the commitment is 1.
    EXPECT_EQ(game->initialTruth, TruthNo);
    EXPECT_EQ(GameSettledFormula(game), nullptr);
    EXPECT_EQ(GamePickedBlock(game), nullptr);

    Start("Cube(a) & Small(a)", 0);
    ExpectStep(game, {'a', 0, kFalsity, {"Cube(a) & Small(a)"}});
}

// Every row of the move table, for both commitments, after the first OK.
TEST_F(Game, FirstMoveFollowsTheMainSymbolAndTheCommitment)
{
    // commit is the claim at step 0, and next is the whole view of step 1. The two commitments
    // differ only in the negation rows: ~Cube(a) held true goes on as Cube(a) held false.
    struct Case {
        const char* text;
        int commit;
        StepView next;
    };
    // The expected values follow from the fixture's blocks. With a the small tet and b the large
    // cube, Small(a) & Cube(a) & Large(a) held true skips the true first conjunct and goes on with
    // Cube(a), the first false one. For @x Tet(x), a satisfies the body, so the search passes on
    // to b.
    const Case cases[] = {
        {"Cube(a) & Small(a)", 0, {'b', 0, kPickFalse, {"Cube(a)", "Small(a)"}}},
        // The system takes the first conjunct that is false.
        {"Small(a) & Cube(a) & Large(a)", 1, {'a', 1, kTruth, {"Cube(a)"}}},
        {"Cube(a) | Tet(a)", 1, {'b', 1, kPickTrue, {"Cube(a)", "Tet(a)"}}},
        // ... and the first disjunct that is true.
        {"Cube(a) | Tet(a) | Small(a)", 0, {'a', 0, kFalsity, {"Tet(a)"}}},
        {"@x Cube(x)", 0, {'c', 0, "Pick an object for x that you think falsifies:", {"Cube(x)"}}},
        // The first block that falsifies the body (a random pick would give a).
        {"@x Tet(x)", 1, {'d', 1, kTruth, {"Tet(b)"}}},
        {"?y (Dodec(y) | Tet(y))",
         1,
         {'c', 1, "Pick an object for y that you think satisfies:", {"Dodec(y) | Tet(y)"}}},
        // The first block that satisfies it, labelled because it has no name.
        {"?y Dodec(y)", 0, {'d', 0, kFalsity, {"Dodec(n1)"}}},
        {"?!x Tet(x)", 1, {'a', 1, kTruth, {"?x @y (Tet(y) % (x = y))"}}},
        {"?!x Tet(x)", 0, {'a', 0, kFalsity, {"?x @y (Tet(y) % (x = y))"}}},
        {"Cube(a) $ Cube(b)", 1, {'a', 1, kTruth, {"~Cube(a) | Cube(b)"}}},
        {"Cube(a) $ Cube(b)", 0, {'a', 0, kFalsity, {"~Cube(a) | Cube(b)"}}},
        {"Cube(a) % Cube(b)",
         0,
         {'a', 0, kFalsity, {"(Cube(b) $ Cube(a)) & (Cube(a) $ Cube(b))"}}},
        {"Cube(a) % Cube(b)", 1, {'a', 1, kTruth, {"(Cube(b) $ Cube(a)) & (Cube(a) $ Cube(b))"}}},
        // Dropping a negation flips the commitment.
        {"~Cube(a)", 1, {'a', 0, kFalsity, {"Cube(a)"}}},
        {"~~Cube(a)", 0, {'a', 1, kTruth, {"~Cube(a)"}}},
        {"Tet(a)", 1, {'i', 1, kWin, {"Tet(a)"}}},
        {"a = b", 1, {'i', 1, kLose, {"a = b"}}},
        {"a # b", 0, {'i', 0, kLose, {"a # b"}}},
        {"TRUE", 0, {'i', 0, kLose, {"TRUE"}}},
        {"FALSE", 0, {'i', 0, kWin, {"FALSE"}}},
        {"Larger(b, a)", 1, {'i', 1, kWin, {"Larger(b, a)"}}},
        {"LeftOf(b, a)", 0, {'i', 0, kWin, {"LeftOf(b, a)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " committed " << c.commit);
        Start(c.text, c.commit);
        // Step 0 is in state a here, which needs no selection, so 0 and null serve for each row,
        // including those that lead to a pick in state b or c.
        GameMove(game, 0, nullptr);
        EXPECT_EQ(GameCurrentIndex(game), 1);
        ExpectStep(game, c.next);
    }
}

// The outcome number combines two facts: it is odd when the final atomic sentence is true, and 2
// is added when the player lost although the first claim was right. Cube(a) & Small(a) held false
// is a right claim. Picking part 1 leads to Small(a), which is true, so the player loses with
// outcome 3.
TEST_F(Game, VerdictSaysWhetherTheFirstClaimCouldHaveWon)
{
    struct Case {
        const char* text;
        int commit;
        // It is -1 in the rows where the system makes the choice: the second OK then starts from
        // state a, which takes no selection.
        int pick;  // the part picked in state b
        const char* prompt;
        int outcome;
        const char* verdict;
    };
    const Case cases[] = {
        // The first claim was wrong: no hint.
        {"Cube(a) & Small(a)", 1, -1, kLose, 0, "is FALSE."},
        {"Cube(a) | Tet(a)", 0, -1, kLose, 1, "is TRUE."},
        // Right from the start and played right.
        {"Cube(a) & Small(a)", 0, 0, kWin, 0, "is FALSE."},
        {"Cube(a) | Tet(a)", 1, 1, kWin, 1, "is TRUE."},
        // Right from the start but played wrong.
        {"Cube(a) & Small(a)", 0, 1, kLose, 3, "is TRUE.  But you could have won."},
        {"Cube(a) | Tet(a)", 1, 0, kLose, 2, "is FALSE.  But you could have won."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " committed " << c.commit);
        Start(c.text, c.commit);
        GameMove(game, 0, nullptr);
        // Two OKs finish each row. The first splits the sentence or lets the system choose a part,
        // and the second reaches the atomic sentence, where the verdict is read.
        GameMove(game, c.pick, nullptr);
        ASSERT_EQ(GameCurrentState(game), 'i');
        EXPECT_STREQ(GameCurrentPrompt(game), c.prompt);
        EXPECT_EQ(game->outcome, c.outcome);
        EXPECT_STREQ(GameVerdictText(game), c.verdict);
    }
}

// A script of OKs: the part or block chosen, and what the window then shows.
struct Turn {
    // An index into the formulas shown before the OK. It counts in state b; turns in other states
    // carry 0 as a filler.
    int part;
    Block* block;
    StepView after;
};

// Runs a script from the start of a game: turn i must lead to step i + 1, so call this directly
// after Start. The ASSERT on the index leaves only this function, which stops the remaining turns
// from failing in a row, while the calling test goes on with its own checks.
void Play(GameState* game, const std::vector<Turn>& turns)
{
    for (size_t i = 0; i < turns.size(); i++) {
        SCOPED_TRACE(testing::Message() << "turn " << i);
        // The chosen part has to be fetched before the move, because afterwards
        // GameCurrentFormulas shows the next step. The check after the move compares pointers: the
        // settled formula must be the very sentence that was picked, not one with the same text.
        Sentence* before = GameCurrentState(game) == 'b'
                               ? static_cast<Sentence*>(DynArrayGet(GameCurrentFormulas(game),
                                                                    uint16_t(turns[i].part)))
                               : nullptr;
        GameMove(game, turns[i].part, turns[i].block);
        ASSERT_EQ(GameCurrentIndex(game), int(i) + 1);
        if (before != nullptr) {
            EXPECT_EQ(GameSettledFormula(game), before);
        }
        ExpectStep(game, turns[i].after);
    }
}

TEST_F(Game, PlayerWinsByPickingWellAgainstTheSystemsBlock)
{
    Start("@x (Cube(x) | Small(x))", 1);
    GameRandom expected = GameRandomStart();
    // The universal is true: the system has no falsifier and picks at random.
    Block* picked = NextRandomBlock(&expected);
    // The script is written for block a, so a different first draw stops the test here instead of
    // failing turn after turn.
    ASSERT_EQ(picked, a);
    Play(game, {
                   {0, nullptr, {'d', 1, kTruth, {"Cube(a) | Small(a)"}}},
                   {0, nullptr, {'b', 1, kPickTrue, {"Cube(a)", "Small(a)"}}},
                   {1, nullptr, {'i', 1, kWin, {"Small(a)"}}},
               });
    EXPECT_STREQ(GameVerdictText(game), "is TRUE.");
    // Ignored once the game is over.
    GameMove(game, 0, nullptr);
    // Three turns led to step 3; the fourth OK, in state i, must add no step.
    EXPECT_EQ(GameCurrentIndex(game), 3);
}

TEST_F(Game, PlayerLosesAlthoughTheFirstClaimWasRight)
{
    // The claim is right because the unnamed dodec satisfies it. Picking the tet a turns it into
    // the false Dodec(a), so the loss comes with the hint that the game could have been won.
    Start("?x Dodec(x)", 1);
    EXPECT_EQ(game->initialTruth, TruthYes);
    Play(
        game,
        {
            {0, nullptr, {'c', 1, "Pick an object for x that you think satisfies:", {"Dodec(x)"}}},
            {0, a, {'i', 1, kLose, {"Dodec(a)"}}},
        });
    EXPECT_EQ(GamePickedBlock(game), a);
    EXPECT_STREQ(GameVerdictText(game), "is FALSE.  But you could have won.");
}

TEST_F(Game, PlaysThroughEveryRewrite)
{
    // The sentence is true: a is the only tet, so Tet(a) $ ?!x Tet(x) holds, its negation fails,
    // the conjunction with it fails, and the outer negation holds. The script keeps to parts and
    // blocks that preserve the player's win.
    Start("~(Cube(b) & ~(Tet(a) $ ?!x Tet(x)))", 1);
    EXPECT_EQ(game->initialTruth, TruthYes);
    GameRandom expected = GameRandomStart();
    Block* systemBlock = NextRandomBlock(&expected);
    // The draws must come in the order in which the game needs them: first a block for the
    // universal over y, then one of the two conjuncts of the rewritten biconditional. The other
    // system steps on this path are forced and the player's picks draw nothing.
    int systemPart = GameRandomPick(&expected, 2);
    // The script below is written for these two choices of the fixed generator.
    ASSERT_EQ(systemBlock, a);
    ASSERT_EQ(systemPart, 0);
    Play(game, {
                   {0, nullptr, {'a', 0, kFalsity, {"Cube(b) & ~(Tet(a) $ ?!x Tet(x))"}}},
                   {0, nullptr, {'b', 0, kPickFalse, {"Cube(b)", "~(Tet(a) $ ?!x Tet(x))"}}},
                   {1, nullptr, {'a', 1, kTruth, {"Tet(a) $ ?!x Tet(x)"}}},
                   {0, nullptr, {'a', 1, kTruth, {"~Tet(a) | ?!x Tet(x)"}}},
                   {0, nullptr, {'b', 1, kPickTrue, {"~Tet(a)", "?!x Tet(x)"}}},
                   {1, nullptr, {'a', 1, kTruth, {"?x @y (Tet(y) % (x = y))"}}},
                   {0,
                    nullptr,
                    {'c',
                     1,
                     "Pick an object for x that you think satisfies:",
                     {"@y (Tet(y) % (x = y))"}}},
                   // The universal is true: the system picks at random.
                   {0, a, {'d', 1, kTruth, {"Tet(a) % (a = a)"}}},
                   {0, nullptr, {'a', 1, kTruth, {"((a = a) $ Tet(a)) & (Tet(a) $ (a = a))"}}},
                   // Both conjuncts are true: again at random.
                   {0, nullptr, {'a', 1, kTruth, {"(a = a) $ Tet(a)"}}},
                   {0, nullptr, {'a', 1, kTruth, {"~(a = a) | Tet(a)"}}},
                   {0, nullptr, {'b', 1, kPickTrue, {"~(a = a)", "Tet(a)"}}},
                   {1, nullptr, {'i', 1, kWin, {"Tet(a)"}}},
               });
    EXPECT_STREQ(GameVerdictText(game), "is TRUE.");
}

// The third block, a dodec, falsifies the sentence too, so the expected second block shows that
// the search stops at the first hit. Both rows pick the same block and differ in whether it has a
// name to put into the formula.
TEST_F(Game, SystemPicksTheFirstFalsifierAndLabelsItWhenUnnamed)
{
    struct Case {
        const char* secondNames;  // the second block, the first that is no cube
        const char* shown;
        int labelled;
    };
    const Case cases[] = {
        {nullptr, "Cube(n1)", 1},
        {"e", "Cube(e)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        World* cubes = WorldCreate();
        Block* blocks[3];
        const TestBlock specs[] = {
            {0, 0, kShapeCube, kSizeSmall, "c"},
            {2, 0, kShapeTet, kSizeSmall, c.secondNames},
            {4, 0, kShapeDodec, kSizeSmall, "d"},
        };
        for (int i = 0; i < 3; i++)
            blocks[i] = TestWorldAdd(cubes, specs[i]);
        Sentence* s = SentenceCreate();
        // Only the text is set. The game has to work from a sentence that was neither parsed nor
        // evaluated beforehand.
        SentenceSetText(s, "@x Cube(x)");
        GameState* g = GameStart(s, 1, cubes);
        GameMove(g, 0, nullptr);
        ExpectStep(g, {'d', 1, kTruth, {c.shown}});
        EXPECT_EQ(GamePickedBlock(g), blocks[1]);
        EXPECT_EQ(blocks[1]->label != kNoLabel, c.labelled == 1);
        // The game is freed before the world, since freeing it clears the label given to the
        // second block.
        GameFree(g);
        SentenceDestroy(s);
        WorldDestroy(cubes);
    }
}

TEST_F(Game, SystemPartIsRandomWhenEveryPartAgrees)
{
    // Created once, outside the loop, because Start does not restart the shared generator: the
    // four rounds check four successive draws. b is a large cube, so all three conjuncts are true
    // and none of them lets the system win.
    GameRandom expected = GameRandomStart();
    const char* parts[] = {"Cube(b)", "Large(b)", "b = b"};
    for (int round = 0; round < 4; round++) {
        SCOPED_TRACE(round);
        Start("Cube(b) & Large(b) & b = b", 1);
        GameMove(game, 0, nullptr);
        ExpectStep(game, {'a', 1, kTruth, {parts[GameRandomPick(&expected, 3)]}});
    }
}

TEST_F(Game, ExtraVariableIsNamedX1InThePrompt)
{
    // The sentence uses the variables u to z, so the rewrite of ?! finds no unused letter for its
    // second variable. With a letter to spare, as for ?!x Tet(x) above, it takes y.
    Start("?!u (Tet(u) & ?v ?w ?x ?y ?z (Between(v, w, x) & Adjoins(y, z)))", 0);
    GameRandom expected = GameRandomStart();
    Block* systemBlock = NextRandomBlock(&expected);
    ASSERT_EQ(systemBlock, a);
    // Contains no u and no x1, so the text stays the same through the substitutions and can be
    // shared by the expected formulas.
    const char* body = "?v ?w ?x ?y ?z (Between(v, w, x) & Adjoins(y, z))";
    Play(game,
         {
             {0,
              nullptr,
              {'a', 0, kFalsity, {"?u @x1 ((Tet(x1) & " + std::string(body) + ") % (u = x1))"}}},
             // Nothing satisfies the body: the system's block is a random one.
             {0,
              nullptr,
              {'d', 0, kFalsity, {"@x1 ((Tet(x1) & " + std::string(body) + ") % (a = x1))"}}},
             {0,
              nullptr,
              {'c',
               0,
               "Pick an object for x1 that you think falsifies:",
               {"(Tet(x1) & " + std::string(body) + ") % (a = x1)"}}},
             {0,
              plainCube,
              {'a',
               0,
               kFalsity,
               {"((a = n1) $ (Tet(n1) & " + std::string(body) + ")) & ((Tet(n1) & " +
                std::string(body) + ") $ (a = n1))"}}},
         });
}

TEST_F(Game, BackUndoesTheLastStepAndReleasesItsLabel)
{
    Start("Cube(a) | ?y Dodec(y)", 0);
    GameMove(game, 0, nullptr);
    // Kept as a pointer, so that the check after Back shows the first step's sentence to be the
    // same object and not a rebuilt one.
    Sentence* whole = GameSettledFormula(game);
    // An ASSERT, because rendering reads the sentence's tree through this pointer.
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(GameTestRender(whole), "Cube(a) | ?y Dodec(y)");
    ExpectStep(game, {'a', 0, kFalsity, {"?y Dodec(y)"}});
    GameBack(game);  // two steps: refused
    EXPECT_EQ(GameCurrentIndex(game), 1);

    GameMove(game, 0, nullptr);
    ExpectStep(game, {'d', 0, kFalsity, {"Dodec(n1)"}});
    EXPECT_EQ(GamePickedBlock(game), plainDodec);
    EXPECT_NE(plainDodec->label, kNoLabel);

    GameBack(game);
    EXPECT_EQ(GameCurrentIndex(game), 1);
    ExpectStep(game, {'a', 0, kFalsity, {"?y Dodec(y)"}});
    // Back must undo the label as well as the step; left in place, the dodec would still be n1 in
    // the world while the formula shown is ?y Dodec(y) again.
    EXPECT_EQ(plainDodec->label, kNoLabel);
    EXPECT_EQ(GameReleasedBlock(game), plainDodec);
    EXPECT_EQ(GameSettledFormula(game), whole);
    GameBack(game);  // back at two steps: refused
    EXPECT_EQ(GameCurrentIndex(game), 1);

    // Going on again hands the same label out again.
    GameMove(game, 0, nullptr);
    ExpectStep(game, {'d', 0, kFalsity, {"Dodec(n1)"}});
    EXPECT_EQ(GameReleasedBlock(game), nullptr);
}

// Back also works from a finished game. The dodec makes Cube(n1) false and wins; after Back the
// cube gets the released label, so the same text Cube(n1) is now true and loses. The outcome
// therefore has to be worked out again from the new pick.
TEST_F(Game, BackReopensAPickAndTheVerdictFollowsTheNewPick)
{
    Start("@x Cube(x)", 0);
    GameMove(game, 0, nullptr);
    GameMove(game, 0, plainDodec);
    ExpectStep(game, {'i', 0, kWin, {"Cube(n1)"}});
    EXPECT_STREQ(GameVerdictText(game), "is FALSE.");

    GameBack(game);
    ExpectStep(game, {'c', 0, "Pick an object for x that you think falsifies:", {"Cube(x)"}});
    EXPECT_EQ(GameReleasedBlock(game), plainDodec);
    EXPECT_EQ(plainDodec->label, kNoLabel);

    GameMove(game, 0, plainCube);
    ExpectStep(game, {'i', 0, kLose, {"Cube(n1)"}});
    EXPECT_STREQ(GameVerdictText(game), "is TRUE.  But you could have won.");

    // A Back that takes no label back names no block.
    Start("Cube(a) & (Tet(a) | Dodec(a))", 0);
    GameMove(game, 0, nullptr);
    // Part 1 is the disjunction, and going on with it involves no block. The Back that follows has
    // no label to release.
    GameMove(game, 1, nullptr);
    GameBack(game);
    EXPECT_EQ(GameReleasedBlock(game), nullptr);
    ExpectStep(game, {'b', 0, kPickFalse, {"Cube(a)", "Tet(a) | Dodec(a)"}});
}

TEST_F(Game, FreeClearsEveryLabelTheGameGave)
{
    Start("@x @y (Cube(x) | Dodec(y))", 0);
    GameMove(game, 0, nullptr);
    GameMove(game, 0, plainCube);
    GameMove(game, 0, plainDodec);
    // Both blocks labelled; the system then takes the true disjunct.
    ExpectStep(game, {'a', 0, kFalsity, {"Cube(n1)"}});
    GameFree(game);
    // Otherwise TearDown would free the same game a second time.
    game = nullptr;
    EXPECT_EQ(plainCube->label, kNoLabel);
    EXPECT_EQ(plainDodec->label, kNoLabel);
}

// The first OK brings each row to state b or c, and the second carries an unusable choice. It must
// leave both the step index and the state as they were. With two conjuncts the valid parts are 0
// and 1, so 2 is the first index out of range.
TEST_F(Game, MovesWithoutTheNeededChoiceAreIgnored)
{
    World* other = WorldCreate();
    Block* stranger = TestWorldAdd(other, {1, 1, kShapeTet, kSizeSmall, nullptr});

    struct Case {
        const char* text;
        int commit;
        int part;
        Block* block;
        const char* why;
    };
    const Case cases[] = {
        {"Cube(a) & Small(a)", 0, -1, nullptr, "no part selected"},
        {"Cube(a) & Small(a)", 0, 2, nullptr, "beyond the parts"},
        {"@x Cube(x)", 0, 0, nullptr, "no block selected"},
        {"@x Cube(x)", 0, 0, stranger, "a block of another world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Start(c.text, c.commit);
        GameMove(game, 0, nullptr);
        char state = GameCurrentState(game);
        GameMove(game, c.part, c.block);
        EXPECT_EQ(GameCurrentIndex(game), 1);
        EXPECT_EQ(GameCurrentState(game), state);
    }
    // The refused block must not have been given a label before it was turned down.
    EXPECT_EQ(stranger->label, kNoLabel);
    WorldDestroy(other);
}

TEST_F(Game, WitnessesFromTheVerifyingWorldAreNeverUsed)
{
    // Verified where a is a cube, the existential ran and kept a block of that world.
    World* elsewhere = WorldCreate();
    TestWorldAdd(elsewhere, {0, 0, kShapeCube, kSizeSmall, "a"});
    Block* foreignTet = TestWorldAdd(elsewhere, {5, 5, kShapeTet, kSizeSmall, nullptr});
    Sentence* s = Verified("Cube(a) & ?x Tet(x)");
    // Verified left the value false from the fixture's world, where a is a tet. It is set back to
    // unknown so that the next line evaluates the sentence in the other world, where it is true.
    SentenceSetTruth(s, TruthUnknown);
    ASSERT_EQ(SentenceTruth(s, elsewhere), TruthYes);

    // Here Cube(a) is false, so the game's own evaluation never reaches the existential;
    // still no witness of the game's sentence may name a block of another world.
    game = GameStart(s, 0, world);
    // A stack of sibling lists. Each popped node is followed along next, and its child list is
    // pushed for later; a null child ends at once in the inner loop. This reaches the whole tree,
    // including parts that the game's evaluation skipped.
    std::vector<const FormulaNode*> pending = {
        static_cast<Sentence*>(DynArrayGet(GameCurrentFormulas(game), 0))->tree};
    int quantifiers = 0;
    while (!pending.empty()) {
        const FormulaNode* node = pending.back();
        pending.pop_back();
        for (; node != nullptr; node = node->next) {
            if (node->quant != nullptr) {
                quantifiers++;
                EXPECT_EQ(node->quant->witness, nullptr);
            }
            pending.push_back(node->child);
        }
    }
    // Guards the walk itself: had it missed the existential, the witness check would have passed
    // without checking anything.
    EXPECT_EQ(quantifiers, 1);
    GameMove(game, 0, nullptr);
    GameMove(game, 1, nullptr);
    // For the existential held false the system needs a satisfier from the game's own world, which
    // is a, and not the unnamed tet of the other one.
    ExpectStep(game, {'d', 0, kFalsity, {"Tet(a)"}});
    EXPECT_EQ(GamePickedBlock(game), a);
    EXPECT_EQ(foreignTet->label, kNoLabel);
    WorldDestroy(elsewhere);
}

TEST_F(Game, SystemStillWinsAfterItsRandomBlock)
{
    // The universal is true, so the system picks y at random (a). The inner universal's
    // witness from the whole sentence's evaluation is the falsifier of its last run, for
    // y the dodec: a, which does not falsify z = a. After the player's wrong pick the
    // system must still find b.
    Start("@y (@z z = y | TRUE)", 1);
    GameRandom expected = GameRandomStart();
    ASSERT_EQ(NextRandomBlock(&expected), a);
    Play(game, {
                   {0, nullptr, {'d', 1, kTruth, {"@z (z = a) | TRUE"}}},
                   {0, nullptr, {'b', 1, kPickTrue, {"@z (z = a)", "TRUE"}}},
                   {0, nullptr, {'d', 1, kTruth, {"b = a"}}},
               });
    EXPECT_EQ(GamePickedBlock(game), b);
    GameMove(game, 0, nullptr);
    ExpectStep(game, {'i', 1, kLose, {"b = a"}});
    EXPECT_STREQ(GameVerdictText(game), "is FALSE.  But you could have won.");
}

TEST_F(Game, PlaysOnTheGameWindowsCopyOfTheWorld)
{
    // As the game window does it: verified in the world, played in a copy whose blocks
    // stand in the reverse order.
    Sentence* s = Verified("@x Cube(x)");
    World* copy = WorldCopy(world);
    GameState* g = GameStart(s, 1, copy);
    GameMove(g, 0, nullptr);
    Block* picked = GamePickedBlock(g);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->world, copy);
    // In the fixture's world the first block that is no cube is a. The reversed copy starts with
    // the dodec, so this shape shows that the search ran over the copy's own order.
    EXPECT_EQ(picked->shape, kShapeDodec);
    ExpectStep(g, {'d', 1, kTruth, {"Cube(n1)"}});
    // The label n1 belongs to the copy's dodec; the block it was copied from stays unlabelled.
    EXPECT_EQ(plainDodec->label, kNoLabel);
    GameFree(g);
    WorldDestroy(copy);
}

// With no blocks a universal is true and an existential false, so both claims are right. The
// system has to choose a block and there is none, so the first OK ends the game with the
// quantified sentence itself as the deciding one.
TEST_F(Game, WorldWithoutBlocksEndsAtTheQuantifier)
{
    struct Case {
        const char* text;
        int commit;
        const char* verdict;
    };
    const Case cases[] = {
        {"@x Cube(x)", 1, "is TRUE."},
        {"?x Cube(x)", 0, "is FALSE."},
    };
    World* empty = WorldCreate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sentence* s = SentenceCreate();
        SentenceSetText(s, c.text);
        GameState* g = GameStart(s, c.commit, empty);
        GameMove(g, 0, nullptr);
        EXPECT_EQ(GameCurrentState(g), 'i');
        EXPECT_STREQ(GameCurrentPrompt(g), kWin);
        EXPECT_STREQ(GameVerdictText(g), c.verdict);
        GameFree(g);
        SentenceDestroy(s);
    }
    WorldDestroy(empty);
}

// Everything a game window shows of a game, played to its end: the system's own moves and,
// for the player, the last part and the last block each time.
std::vector<std::string> PlayedThrough(GameState* game, World* world)
{
    std::vector<std::string> transcript;
    // The limit of 40 moves ends the loop even if an OK is ignored and the state never reaches i.
    for (int move = 0; move < 40 && GameCurrentState(game) != 'i'; move++) {
        char state = GameCurrentState(game);
        std::string line = std::string(1, state) + " " +
                           std::to_string(GameCurrentCommitment(game)) + " " +
                           GameCurrentPrompt(game);
        for (const std::string& formula : Formulas(game))
            line += " | " + formula;
        // The block is recorded by its position in the world, which stays comparable between two
        // games, whereas its temporary name does not say which block it stands for.
        if (Block* picked = GamePickedBlock(game))
            line += " picked " + std::to_string(DynArrayFind(WorldBlocks(world), picked));
        transcript.push_back(line);
        int part = int(DynArrayCount(GameCurrentFormulas(game))) - 1;
        // Needs a world with at least one block: a count of 0 would wrap to 65535.
        uint16_t last = uint16_t(WorldBlockCount(world) - 1);
        Block* block = DynPtrArray<Block>{WorldBlocks(world)}.Get(last);
        // Passes a part only in state b and a block only in state c, as the player would have them
        // selected; the other states get 0 and null.
        GameMove(game, state == 'b' ? part : 0, state == 'c' ? block : nullptr);
    }
    transcript.push_back(std::string(GameCurrentPrompt(game)) + " " + GameVerdictText(game));
    return transcript;
}

TEST_F(Game, AGameAfterAVerificationPlaysAsOnAFreshSentence)
{
    const char* const texts[] = {
        "@x ?y (Cube(x) $ (x # y & Smaller(y, x)))",
        "?x @y (y = x | Larger(x, y))",
        "?!x Tet(x)",
        "@x (Tet(x) | ?y (y # x & Cube(y) & LeftOf(x, y)))",
        "@x @y (Adjoins(x, y) % Adjoins(y, x))",
        "~?x ?y (x # y & Dodec(x) & Small(y))",
    };
    for (const char* text : texts) {
        for (int commit = 0; commit <= 1; commit++) {
            SCOPED_TRACE(std::string(text) + (commit ? " held true" : " held false"));
            Sentence* fresh = SentenceCreate();
            // Handed to the fixture at once, so the sentence is freed even when the ASSERT below
            // leaves the test early.
            made.push_back(fresh);
            SentenceSetText(fresh, text);
            Sentence* verified = SentenceCreate();
            made.push_back(verified);
            SentenceSetText(verified, text);
            SentenceSetClaims(verified, kStatusAllYes);
            int code = 0;
            SentenceVerify(verified, world, &code, nullptr);
            ASSERT_EQ(code, VerifyNothingToReport);

            // Restarted before both games so that they draw the same random numbers. Without it
            // the second game would go on where the first stopped, and the transcripts could
            // differ for that reason alone.
            GameRandomRestart();
            GameState* afterVerify = GameStart(verified, commit, world);
            // The game evaluates its own copy, so its starting value is checked against the answer
            // that the verification recorded.
            EXPECT_EQ(afterVerify->initialTruth, StatusGet(SentenceAnswers(verified), StatusTrue));
            std::vector<std::string> played = PlayedThrough(afterVerify, world);
            // Freed before the second game starts in the same world, so that its labels are gone
            // and both games number their blocks from n1.
            GameFree(afterVerify);

            GameRandomRestart();
            GameState* onFresh = GameStart(fresh, commit, world);
            // The whole transcripts must match: states, commitments, prompts, formulas, picked
            // blocks and verdict. Anything left over from the verification that steered a system
            // choice would show up as a difference.
            EXPECT_EQ(PlayedThrough(onFresh, world), played);
            GameFree(onFresh);
        }
    }
}

}  // namespace
