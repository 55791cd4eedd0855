/*
 * Tests the sentence record from creation to copying and rendering, in a world that each test
 * fills with the blocks it needs. Most tests set a text, ask a question and then look at the
 * returned value, the packed answers and the tree, because what is left cached matters as much as
 * the result. The comparison, marking and rendering tests write the fields directly, to reach
 * states without going through a parse. Several tests change a block or a stored answer between
 * two calls to show whether the second call evaluates again.
 */
#include "eval/sentence.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "eval/testworld.h"
#include "logic/formulatext.h"

namespace {

// Builds a status word from its three fields at shifts 0, 2 and 4. Word(Y, N, U) is 1 + 0 + 32 =
// 33.
StatusWord Word(TruthStatus wff, TruthStatus sentence, TruthStatus truth)
{
    return StatusWord(wff | sentence << 2 | truth << 4);
}

constexpr TruthStatus N = TruthNo;
constexpr TruthStatus Y = TruthYes;
constexpr TruthStatus U = TruthUnknown;

// Gives each test a fresh sentence beside the fixture's world. The sentence is destroyed before
// the base class tears down, and a test that destroys it itself must set s to null.
class SentenceTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        s = SentenceCreate();
    }
    void TearDown() override
    {
        SentenceDestroy(s);
        WorldFixture::TearDown();
    }

    Sentence* s = nullptr;
    // No VerifyCode has this value, so a call that fails to write the code shows up.
    int code = -1;
    // Filled with a letter that no text here uses, so a test can tell a cleared buffer from an
    // untouched one.
    char letters[kLetterBufferSize] = {'q', 'q', 'q', 'q', 'q', 'q', '\0'};
};

TEST_F(SentenceTest, StatusWordFields)
{
    // The three fields at 2 give 2 + 8 + 32 = 0x2A, and at 1 they give 1 + 4 + 16 = 0x15.
    EXPECT_EQ(Word(U, U, U), kStatusUnknown);
    EXPECT_EQ(Word(Y, Y, Y), kStatusAllYes);
    // Clearing bits 2 and 3 of 0x2A leaves 0x22, so the fields on either side keep their 2.
    StatusWord w = StatusSet(kStatusUnknown, StatusSentence, TruthNo);
    EXPECT_EQ(w, Word(U, N, U));
    EXPECT_EQ(StatusGet(w, StatusSentence), TruthNo);
    EXPECT_EQ(StatusGet(w, StatusTrue), TruthUnknown);
}

TEST_F(SentenceTest, NewSentence)
{
    EXPECT_EQ(SentenceAnswers(s), kStatusUnknown);
    EXPECT_EQ(SentenceClaims(s), kStatusUnknown);
    EXPECT_EQ(SentenceText(s), nullptr);
    EXPECT_EQ(s->tree, nullptr);
    EXPECT_EQ(s->evaluatedIn, nullptr);
    EXPECT_EQ(s->emptyText, 0u);
    EXPECT_EQ(SentenceMark(s), MarkNone);
    SentenceSetClaims(s, kStatusAllYes);
    // With no text at all the verifier returns before it compares anything, so even WFF? stays
    // unknown. A blank text gets the same code but a match word with WFF? at no.
    EXPECT_EQ(SentenceVerify(s, world, &code, letters), kStatusUnknown);
    EXPECT_EQ(code, VerifyEmptySentence);
    EXPECT_STREQ(letters, "");
}

// One verification: text and claims go in, and the match word, code, letters, stored answers and
// margin mark are expected back. The result says where claims and answers agree, while answers
// holds what was computed, so the two can differ.
struct VerifyCase {
    const char* text;
    bool withWorld;
    StatusWord claims;
    StatusWord result;
    int code;
    const char* letters;
    StatusWord answers;
    int mark;
};

// World: a small cube named a and a large tetrahedron named b.
const VerifyCase kVerifyCases[] = {
    {"   ", true, kStatusAllYes, Word(N, U, U), VerifyEmptySentence, "", Word(U, U, U), 0},
    {"; only a comment", true, kStatusAllYes, Word(N, U, U), VerifyEmptySentence, "",
     Word(U, U, U), 0},
    {"Cube(a", true, kStatusAllYes, Word(N, U, U), VerifyNotFormula, "", Word(N, U, U), 3},
    {"Cube(a", true, Word(N, Y, Y), Word(Y, U, U), VerifyNotFormula, "", Word(N, U, U), 3},
    {"Cube(x)", true, kStatusAllYes, Word(Y, N, U), VerifyFreeVariables, "x", Word(Y, N, U), 3},
    {"Cube(x) & Tet(z) & x = y", true, Word(Y, N, Y), Word(Y, Y, U), VerifyFreeVariables, "xzy",
     Word(Y, N, U), 3},
    {"Cube(c) & Tet(e) & Cube(c)", true, kStatusAllYes, Word(Y, Y, U), VerifyNamesNotInUse, "ce",
     Word(Y, Y, U), 0},
    {"Cube(a) & Large(b)", true, kStatusAllYes, Word(Y, Y, Y), VerifyNothingToReport, "",
     Word(Y, Y, Y), 1},
    {"Tet(a)", true, kStatusAllYes, Word(Y, Y, N), VerifyNothingToReport, "", Word(Y, Y, N), 2},
    {"Tet(a)", true, Word(Y, Y, N), Word(Y, Y, Y), VerifyNothingToReport, "", Word(Y, Y, N), 2},
    // Claims left open end the verification at that question.
    {"Cube(a)", true, kStatusUnknown, Word(U, U, U), VerifyNothingToReport, "", Word(U, U, U), 0},
    {"Cube(a)", true, Word(Y, U, Y), Word(Y, U, U), VerifyNothingToReport, "", Word(Y, U, U), 0},
    {"Cube(x)", true, Word(Y, U, Y), Word(Y, U, U), VerifyNothingToReport, "", Word(Y, U, U), 0},
    {"Cube(a)", true, Word(Y, Y, U), Word(Y, Y, U), VerifyNothingToReport, "", Word(Y, Y, U), 0},
    {"Cube(c)", true, Word(Y, Y, U), Word(Y, Y, U), VerifyNothingToReport, "", Word(Y, Y, U), 0},
    // Without a world there is no truth to find.
    {"Cube(a)", false, kStatusAllYes, Word(Y, Y, U), VerifyNothingToReport, "", Word(Y, Y, U), 0},
};

TEST_F(SentenceTest, VerifyChecksInOrder)
{
    Add({0, 0, kShapeCube, kSizeSmall, "a"});
    Add({3, 3, kShapeTet, kSizeLarge, "b"});
    for (const VerifyCase& c : kVerifyCases) {
        SCOPED_TRACE(std::string(c.text) + " claims " + std::to_string(c.claims));
        // A new sentence for each case, since cached answers and claims would otherwise carry over
        // into the next one.
        Sentence* v = SentenceCreate();
        SentenceSetText(v, c.text);
        SentenceSetClaims(v, c.claims);
        char buffer[kLetterBufferSize] = {'q', 'q', 'q', 'q', 'q', 'q', '\0'};
        int result = -1;
        EXPECT_EQ(SentenceVerify(v, c.withWorld ? world : nullptr, &result, buffer), c.result);
        EXPECT_EQ(result, c.code);
        EXPECT_STREQ(buffer, c.letters);
        EXPECT_EQ(SentenceAnswers(v), c.answers);
        EXPECT_EQ(SentenceMark(v), c.mark);
        // The tree must be there exactly when WFF? came out as yes, including the cases that stop
        // early with WFF? still unknown.
        EXPECT_EQ(v->tree != nullptr, StatusGet(c.answers, StatusWff) == TruthYes);
        SentenceDestroy(v);
    }
}

// Spaces, tabs and newlines hold no token, so the text is neither a formula nor a malformed one.
// The second half shows that a later parse clears the emptyText flag.
TEST_F(SentenceTest, BlankTextLeavesWffUnknown)
{
    SentenceSetText(s, " \t\n");
    EXPECT_EQ(SentenceParse(s), TruthUnknown);
    EXPECT_EQ(s->emptyText, 1u);
    EXPECT_EQ(s->tree, nullptr);
    SentenceSetText(s, "Cube(a)");
    EXPECT_EQ(SentenceParse(s), TruthYes);
    EXPECT_EQ(s->emptyText, 0u);
}

TEST_F(SentenceTest, EmptyWorld)
{
    SentenceSetText(s, "@x Cube(x)");
    SentenceSetClaims(s, kStatusAllYes);
    // The sentence uses no names, so the name check passes and the empty world is what stops the
    // verification.
    EXPECT_EQ(SentenceVerify(s, world, &code, letters), Word(Y, Y, U));
    EXPECT_EQ(code, VerifyEmptyWorld);
    EXPECT_EQ(StatusGet(SentenceAnswers(s), StatusTrue), TruthUnknown);
    // Asked alone, a universal over no blocks holds.
    EXPECT_EQ(SentenceTruth(s, world), TruthYes);
}

TEST_F(SentenceTest, SecondVerificationUsesTheCachedAnswers)
{
    Add({0, 0, kShapeCube, kSizeSmall, "a"});
    SentenceSetText(s, "Cube(x) & Tet(y)");
    SentenceSetClaims(s, kStatusAllYes);
    // Both variables are free, so the answer differs from the claim of yes and they are listed in
    // the order they occur.
    EXPECT_EQ(SentenceVerify(s, world, &code, letters), Word(Y, N, U));
    EXPECT_EQ(code, VerifyFreeVariables);
    EXPECT_STREQ(letters, "xy");
    // The free variables are not looked for again, so the call ends quietly at step 8.
    EXPECT_EQ(SentenceVerify(s, world, &code, letters), Word(Y, N, U));
    EXPECT_EQ(code, VerifyNothingToReport);
    EXPECT_STREQ(letters, "");
    // An edit asks again.
    SentenceSetText(s, "Cube(x) & Tet(y)");
    // The text is the same as before, but setting it still resets the answers, so the check runs
    // and lists the letters again.
    SentenceVerify(s, world, &code, letters);
    EXPECT_EQ(code, VerifyFreeVariables);
}

TEST_F(SentenceTest, TruthIsCachedPerWorld)
{
    Block* a = Add({0, 0, kShapeCube, kSizeSmall, "a"});
    World* other = WorldCreate();
    // The same name on a dodecahedron, so the sentence is true in one world and false in the
    // other.
    TestWorldAdd(other, {5, 5, kShapeDodec, kSizeSmall, "a"});
    SentenceSetText(s, "Cube(a)");
    EXPECT_EQ(SentenceTruth(s, world), TruthYes);
    EXPECT_EQ(s->evaluatedIn, world);

    // Nobody told the sentence of the change: the cached answer stands for this world.
    a->shape = kShapeTet;
    EXPECT_EQ(SentenceTruth(s, world), TruthYes);
    // Another world is evaluated afresh.
    EXPECT_EQ(SentenceTruth(s, other), TruthNo);
    EXPECT_EQ(s->evaluatedIn, other);
    // One world is remembered at a time. The question about the other world replaced evaluatedIn,
    // so this one is evaluated again and now sees the tetrahedron.
    EXPECT_EQ(SentenceTruth(s, world), TruthNo);
    // A reset truth is evaluated again.
    a->shape = kShapeCube;
    SentenceSetTruth(s, TruthUnknown);
    EXPECT_EQ(SentenceTruth(s, world), TruthYes);
    WorldDestroy(other);
}

TEST_F(SentenceTest, TruthNeedsASentenceAndAWorld)
{
    SentenceSetText(s, "Cube(x)");
    EXPECT_EQ(SentenceTruth(s, world), TruthNo);
    // The call returned TruthNo for a non-sentence, yet True? stays unknown because nothing was
    // evaluated.
    EXPECT_EQ(SentenceAnswers(s), Word(Y, N, U));
    SentenceSetText(s, "TRUE");
    // The world is tested before the sentence check, so not even the parse runs.
    EXPECT_EQ(SentenceTruth(s, nullptr), TruthNo);
    EXPECT_EQ(SentenceAnswers(s), Word(U, U, U)) << "nothing asked without a world";
    EXPECT_EQ(SentenceTruth(s, world), TruthYes);
}

// The universal is false through the first tetrahedron, which becomes its witness. Once that block
// turns into a cube, the last block still refutes the sentence, so trying the old witness alone
// and searching all blocks give opposite results.
TEST_F(SentenceTest, KeepingWitnessesReusesTheWholeSentencesChoice)
{
    Add({0, 0, kShapeCube, kSizeSmall, nullptr});
    Block* tet = Add({2, 0, kShapeTet, kSizeSmall, nullptr});
    Add({4, 0, kShapeTet, kSizeSmall, nullptr});
    SentenceSetText(s, "@x Cube(x)");
    EXPECT_EQ(SentenceTruth(s, world), TruthNo);
    ASSERT_EQ(s->tree->quant->witness, tet);

    BlockSetShape(tet, kShapeCube);
    // Copied while the witness is in place, so both sentences start from the same tree and differ
    // just in the mode they are evaluated in.
    Sentence* copy = SentenceCopy(s);
    // The world is unchanged as a pointer, so without this the cached TruthNo would come back and
    // no evaluation would run.
    SentenceSetTruth(s, TruthUnknown);
    SentenceSetTruth(copy, TruthUnknown);
    // Only the witness is tried: it is a cube now.
    EXPECT_EQ(SentenceTruthKeepWitnesses(s, world), TruthYes);
    EXPECT_EQ(SentenceTruth(copy, world), TruthNo) << "a full search finds the last block";
    SentenceDestroy(copy);
    // The mode ends with the call.
    SentenceSetTruth(s, TruthUnknown);
    // The preceding keep-witnesses call answered yes. A no here shows that the plain call searches
    // all blocks again.
    EXPECT_EQ(SentenceTruth(s, world), TruthNo);
}

TEST_F(SentenceTest, CheckLeavesLettersAloneWhenAnswerIsKnown)
{
    SentenceSetText(s, "Tet(x)");
    EXPECT_EQ(SentenceCheck(s, letters), TruthNo);
    EXPECT_STREQ(letters, "x");
    // A marker that the check would overwrite if it ran.
    std::strcpy(letters, "ab");
    EXPECT_EQ(SentenceCheck(s, letters), TruthNo);
    EXPECT_STREQ(letters, "ab");
    SentenceSetText(s, "Tet(x");
    // A malformed text gets Sentence? no straight from the failed parse, without a look for free
    // variables, so the marker survives here too.
    EXPECT_EQ(SentenceCheck(s, letters), TruthNo);
    EXPECT_EQ(SentenceAnswers(s), Word(N, N, U));
    EXPECT_STREQ(letters, "ab") << "no check ran";
}

TEST_F(SentenceTest, NamesCheck)
{
    // One block bears both names, which makes a and b in use and leaves d and f free.
    Add({0, 0, kShapeCube, kSizeSmall, "ab"});
    SentenceSetText(s, "a = f & b = d & f = f");
    // The name check reads the tree and does not parse by itself.
    SentenceParse(s);
    EXPECT_EQ(SentenceNamesCheck(s, letters, world), 0);
    // Letters come in order of first use and once each: f occurs three times but is listed once,
    // ahead of d.
    EXPECT_STREQ(letters, "fd");
    EXPECT_EQ(SentenceNamesCheck(s, letters, nullptr), 0);
    EXPECT_STREQ(letters, "") << "cleared even without a world";
    SentenceSetText(s, "a = b");
    SentenceParse(s);
    EXPECT_EQ(SentenceNamesCheck(s, letters, world), 1);
}

TEST_F(SentenceTest, CompareMatchesAnswersWithClaims)
{
    struct Case {
        StatusWord answers;
        StatusWord claims;
        StatusWord match;
    };
    const Case cases[] = {
        {Word(Y, Y, Y), kStatusUnknown, kStatusUnknown},
        {Word(N, U, U), kStatusUnknown, kStatusUnknown},
        {Word(Y, Y, Y), kStatusAllYes, kStatusAllYes},
        {Word(N, U, U), kStatusAllYes, Word(N, U, U)},
        {Word(Y, Y, N), kStatusAllYes, Word(Y, Y, N)},
        {Word(Y, Y, N), Word(Y, Y, N), Word(Y, Y, Y)},
        {Word(Y, Y, U), kStatusAllYes, Word(Y, Y, U)},
        {Word(Y, Y, Y), Word(Y, U, Y), Word(Y, U, U)},  // stops at an open claim
        {Word(U, U, U), kStatusAllYes, kStatusUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answers) + " / " + std::to_string(c.claims));
        // Written directly, since the comparison reads nothing but the two status words and needs
        // no text or tree.
        s->answers = c.answers;
        SentenceSetClaims(s, c.claims);
        EXPECT_EQ(SentenceCompare(s), c.match);
    }
}

TEST_F(SentenceTest, MarkFromAnswers)
{
    struct Case {
        StatusWord answers;
        int mark;
    };
    const Case cases[] = {
        {Word(U, U, U), MarkNone},  {Word(N, U, U), MarkNotSentence},
        {Word(Y, U, U), MarkNone},  {Word(Y, N, U), MarkNotSentence},
        {Word(Y, Y, U), MarkNone},  {Word(Y, Y, Y), MarkTrue},
        {Word(Y, Y, N), MarkFalse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        s->answers = c.answers;
        EXPECT_EQ(SentenceMark(s), c.mark);
    }
}

TEST_F(SentenceTest, CopyIsDeep)
{
    Block* tet = Add({0, 0, kShapeTet, kSizeSmall, "a"});
    SentenceSetText(s, "@x Cube(x)");
    SentenceSetClaims(s, Word(Y, N, U));
    SentenceTruth(s, world);
    Sentence* copy = SentenceCopy(s);
    EXPECT_NE(copy->text, s->text);
    EXPECT_STREQ(copy->text, "@x Cube(x)");
    EXPECT_NE(copy->tree, s->tree);
    // The witness points to a block of the world. Blocks are not part of the sentence, so the copy
    // refers to the same one.
    EXPECT_EQ(copy->tree->quant->witness, tet);
    EXPECT_EQ(copy->answers, s->answers);
    EXPECT_EQ(copy->claims, s->claims);
    EXPECT_EQ(copy->evaluatedIn, world);
    // The original goes first. The copy must then still answer and be freed without touching the
    // original's text or tree.
    SentenceDestroy(s);
    s = nullptr;
    EXPECT_EQ(SentenceTruth(copy, world), TruthNo);
    SentenceDestroy(copy);
}

TEST_F(SentenceTest, RenderTextKeepsAnswersAndTakesAnyLength)
{
    // A disjunction of long biconditionals, as the game's rewriting makes them, well past
    // the 1023 characters a typed sentence holds.
    std::string text = "(Between(a, b, c) % Between(c, b, a))";
    for (int i = 0; i < 40; ++i)
        text += " | (Between(a, b, c) % Between(c, b, a))";
    SentenceSetText(s, "Cube(a)");
    // Setting the text left the tree null, so nothing is lost by this assignment. From here on the
    // sentence owns the parsed tree.
    s->tree = TestParse(text.c_str());
    s->answers = 0x15;
    // 0x11 is a claim of yes, no, yes. It differs from the answers, so a mix-up of the two words
    // would show.
    s->claims = 0x11;
    const char* rendered = SentenceRenderText(s);
    EXPECT_EQ(rendered, SentenceText(s));
    EXPECT_GT(std::strlen(rendered), 1023u);
    // Compares the characters, since text is a std::string. The printed form must match the parsed
    // text exactly, brackets and spacing included.
    EXPECT_EQ(rendered, text);
    EXPECT_EQ(s->answers, 0x15);
    EXPECT_EQ(s->claims, 0x11);

    TreeFree(s->tree);
    // The tree was freed by hand, so the pointer must be cleared before the fixture destroys the
    // sentence.
    s->tree = nullptr;
    // This frees the earlier text, so rendered must not be used after it.
    EXPECT_STREQ(SentenceRenderText(s), "");
}

TEST_F(SentenceTest, CopyKeepsARenderedTextLongerThanTheEditorsLimit)
{
    // The game's rewriting makes texts longer than the editor allows; a copy of such a
    // sentence must still show the whole of its tree.
    std::string atoms = "Between(a, b, c)";
    // Starts at 16 characters and grows by 19. After 53 rounds it is exactly 1023, which still
    // fits, so one more round takes it to 1042.
    while (atoms.size() <= size_t(kSentenceMaxText))
        atoms += " & Between(a, b, c)";
    s->tree = TestParse(atoms.c_str());
    s->answers = Word(Y, Y, U);
    // An ASSERT, because the comparison of the copy below means nothing unless the original
    // already holds the long text.
    ASSERT_STREQ(SentenceRenderText(s), atoms.c_str());
    Sentence* copy = SentenceCopy(s);
    EXPECT_STREQ(SentenceText(copy), atoms.c_str());
    SentenceDestroy(copy);
}

TEST_F(SentenceTest, ResetAndSetTextForgetTheAnswers)
{
    SentenceSetText(s, "TRUE");
    SentenceSetClaims(s, kStatusAllYes);
    SentenceTruth(s, world);
    ASSERT_EQ(SentenceAnswers(s), Word(Y, Y, Y));
    SentenceReset(s);
    EXPECT_EQ(SentenceAnswers(s), kStatusUnknown);
    EXPECT_EQ(s->tree, nullptr);
    // The text survives the reset, which is what lets the next question parse it again.
    EXPECT_STREQ(SentenceText(s), "TRUE");
    EXPECT_EQ(SentenceClaims(s), kStatusAllYes);

    // Brings back the answers and the tree, so that setting a null text has something to clear.
    SentenceTruth(s, world);
    SentenceSetText(s, nullptr);
    EXPECT_EQ(SentenceText(s), nullptr);
    EXPECT_EQ(SentenceAnswers(s), kStatusUnknown);
    EXPECT_EQ(s->tree, nullptr);
    // With no text there is nothing to parse, and WFF? stays unknown.
    EXPECT_EQ(SentenceParse(s), TruthUnknown);

    SentenceSetText(s, "FALSE");
    SentenceTruth(s, world);
    SentenceDropText(s);
    EXPECT_EQ(SentenceText(s), nullptr);
    // The tree is kept as well, so the answers still have the formula they describe.
    EXPECT_EQ(SentenceAnswers(s), Word(Y, Y, N)) << "dropping the text keeps the answers";
    EXPECT_NE(s->tree, nullptr);
}

TEST_F(SentenceTest, TextIsCutToWhatASentenceHolds)
{
    // 1033 characters, of which the last ten are cut. They are spaces, so the formula at the front
    // is whole and still parses.
    std::string longText(kSentenceMaxText + 10, ' ');
    longText.replace(0, 4, "TRUE");
    SentenceSetText(s, longText.c_str());
    EXPECT_EQ(std::strlen(SentenceText(s)), size_t(kSentenceMaxText));
    EXPECT_EQ(SentenceParse(s), TruthYes);
}

}  // namespace
