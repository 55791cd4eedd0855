/*
 * Keeps one sentence's text, tree, cached answers and claims in step, and works out the answers on
 * demand. Control runs down a chain: the truth functions go through SentenceCheck, which calls
 * SentenceParse when WFF? is unknown, and a stored answer ends the descent early. Answers and
 * claims are packed words read and changed through small helpers. Changing the text resets the
 * answers and frees the tree, so the next question starts again from the parse. SentenceVerify
 * walks the same chain but stops at the first question that has no claim or cannot be taken
 * further.
 */
#include "eval/sentence.h"

#include <cstdint>
#include <cstring>

#include "eval/checks.h"
#include "eval/evaluate.h"
#include "eval/truthchoice.h"
#include "eval/truthtable.h"
#include "eval/witnesssearch.h"
#include "logic/formula.h"
#include "logic/formulatext.h"
#include "world/world.h"

namespace {

// Copies at most limit characters into a new[] buffer that the caller owns; null stays null. With
// a limit of 1023, a text of 1030 characters gives a buffer of 1024 bytes, the last one the NUL.
char* TextCopy(const char* text, size_t limit)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    if (length > limit)
        length = limit;
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void LettersClear(char* letters)
{
    if (letters)
        std::memset(letters, 0, kLetterBufferSize);
}

void TreeDrop(Sentence* s)
{
    TreeFree(s->tree);
    s->tree = nullptr;
}

// Rewrites one two-bit field and leaves the other two alone: setting StatusTrue to 1 in 0x2A
// clears bits 4-5 to give 0x0A, then puts in 0x10, giving 0x1A.
void AnswerSet(Sentence* s, StatusField field, TruthStatus value)
{
    s->answers = StatusSet(s->answers, field, value);
}

TruthStatus Answer(const Sentence* s, StatusField field) { return StatusGet(s->answers, field); }

TruthStatus Claim(const Sentence* s, StatusField field) { return StatusGet(s->claims, field); }

// How True? is worked out: by the search that leaves witnesses (the game's, with or without
// keeping them), or for verification by the cheaper of the tables and a search that leaves
// the tree as it was.
enum TruthEngine {
    EngineSearch,
    EngineSearchKeepingWitnesses,
    EngineTables,
};

int TruthEvaluate(Sentence* s, World* world, TruthEngine engine, EvalContext* context)
{
    if (engine == EngineTables) {
        // A negative value counts as no answer and falls through to the witness search, run
        // without keeping witnesses.
        int value = TruthByCheaperEngine(context, s->tree, world);
        if (value >= 0)
            return value;
    }
    // The search leaves the game its witnesses; run once per binding, it stays bounded
    // however deeply the quantifiers nest.
    return WitnessSearchEvaluate(context, s->tree, world, engine == EngineSearchKeepingWitnesses);
}

TruthStatus TruthFrom(Sentence* s, World* world, TruthEngine engine, EvalContext* context)
{
    // The check also parses if need be, so the tree exists once it says yes. A no returned from
    // here is not stored: True? keeps its old value.
    if (!world || SentenceCheck(s, nullptr, context) != TruthYes)
        return TruthNo;
    // The world is compared by address, so a block moved within the same world does not bring a
    // new evaluation; setting True? to unknown through SentenceSetTruth does.
    if (Answer(s, StatusTrue) == TruthUnknown || s->evaluatedIn != world) {
        s->evaluatedIn = world;
        int value = TruthEvaluate(s, world, engine, context);
        AnswerSet(s, StatusTrue, value ? TruthYes : TruthNo);
    }
    return Answer(s, StatusTrue);
}

}  // namespace

Sentence* SentenceCreate()
{
    auto* s = new Sentence;
    s->answers = kStatusUnknown;
    s->claims = kStatusUnknown;
    s->tree = nullptr;
    s->text = nullptr;
    s->evaluatedIn = nullptr;
    s->emptyText = 0;
    return s;
}

Sentence* SentenceCopy(const Sentence* sentence)
{
    // The member-wise copy shares text and tree with the source until the next lines replace both
    // pointers. Answers and evaluatedIn carry over, so the copy need not be evaluated again in the
    // same world.
    auto* s = new Sentence(*sentence);
    // A text the game rendered may be longer than the editor allows; the copy keeps it all.
    s->text = TextCopy(sentence->text, SIZE_MAX);
    s->tree = TreeCopy(sentence->tree);
    return s;
}

void SentenceDestroy(Sentence* sentence)
{
    if (!sentence)
        return;
    delete[] sentence->text;
    TreeFree(sentence->tree);
    delete sentence;
}

void SentenceSetText(Sentence* sentence, const char* text)
{
    // Copied before the old text is freed, so text may point into the sentence's own buffer.
    char* copy = TextCopy(text, kSentenceMaxText);
    delete[] sentence->text;
    sentence->text = copy;
    SentenceReset(sentence);
}

const char* SentenceText(const Sentence* sentence) { return sentence->text; }

// The returned pointer is the sentence's own buffer, good until the text is next replaced, dropped
// or destroyed with the sentence.
const char* SentenceRenderText(Sentence* sentence)
{
    char* text = FormulaTextCreate(sentence->tree, 1);
    delete[] sentence->text;
    sentence->text = text;
    return text;
}

void SentenceDropText(Sentence* sentence)
{
    delete[] sentence->text;
    sentence->text = nullptr;
}

void SentenceReset(Sentence* sentence)
{
    // evaluatedIn may keep its old value, since an unknown True? is enough to force an evaluation.
    sentence->answers = kStatusUnknown;
    TreeDrop(sentence);
}

StatusWord SentenceAnswers(const Sentence* sentence) { return sentence->answers; }
void SentenceSetClaims(Sentence* sentence, StatusWord claims) { sentence->claims = claims; }
StatusWord SentenceClaims(const Sentence* sentence) { return sentence->claims; }

void SentenceSetTruth(Sentence* sentence, TruthStatus truth)
{
    AnswerSet(sentence, StatusTrue, truth);
}

TruthStatus SentenceParse(Sentence* s, EvalContext* context)
{
    if (Answer(s, StatusWff) != TruthUnknown)
        return Answer(s, StatusWff);
    if (!s->text)
        return TruthUnknown;
    // The one parse of the language, in the context's session: LexBegin, ParseFormula, then
    // LexSawNoToken and ParseResult, whose tree the sentence takes over.
    ParseSession* session = context->parse;
    LexBegin(session, s->text);
    const bool parsed = ParseFormula(session) == 0;
    FormulaNode* tree = parsed ? ParseResult(session) : nullptr;
    // A blank text leaves WFF? unknown rather than no; this flag lets SentenceVerify tell it from
    // a malformed one.
    s->emptyText = LexSawNoToken(session) ? 1 : 0;
    if (!s->emptyText)
        AnswerSet(s, StatusWff, parsed ? TruthYes : TruthNo);
    // The later answers spoke of the old tree, which is about to be freed.
    AnswerSet(s, StatusSentence, TruthUnknown);
    AnswerSet(s, StatusTrue, TruthUnknown);
    TreeDrop(s);
    s->tree = tree;  // null after a failed parse
    return Answer(s, StatusWff);
}

TruthStatus SentenceCheck(Sentence* s, char* letters, EvalContext* context)
{
    if (Answer(s, StatusSentence) == TruthUnknown) {
        if (Answer(s, StatusWff) == TruthUnknown)
            SentenceParse(s, context);
        if (Answer(s, StatusWff) == TruthYes) {
            char scratch[kLetterBufferSize];
            char* buffer = letters ? letters : scratch;
            LettersClear(buffer);
            DynArray* scope = VariableListCreate();
            int closed = FreeVariableCheck(s->tree, scope, buffer);
            VariableListDestroy(scope);
            AnswerSet(s, StatusSentence, closed ? TruthYes : TruthNo);
        } else {
            // A blank text comes here too: its WFF? is still unknown after the parse, and it
            // counts as no sentence.
            AnswerSet(s, StatusSentence, TruthNo);
        }
    }
    return Answer(s, StatusSentence);
}

// Works on the tree as it stands and parses nothing, so SentenceVerify calls it only after the
// sentence check has passed.
int SentenceNamesCheck(Sentence* s, char* letters, World* world)
{
    LettersClear(letters);
    if (!world)
        return 0;
    char scratch[kLetterBufferSize] = {};
    return NamesNotInUse(s->tree, WorldFreeNames(world), letters ? letters : scratch);
}

TruthStatus SentenceTruth(Sentence* sentence, World* world, EvalContext* context)
{
    return TruthFrom(sentence, world, EngineSearch, context);
}

// If True? is already known for this world no search runs, and the witnesses in the tree stay as
// they were.
TruthStatus SentenceTruthKeepWitnesses(Sentence* sentence, World* world, EvalContext* context)
{
    return TruthFrom(sentence, world, EngineSearchKeepingWitnesses, context);
}

StatusWord SentenceVerify(Sentence* s, World* world, int* code, char* letters,
                          EvalContext* context)
{
    StatusWord result = kStatusUnknown;
    int scratchCode = 0;
    char scratch[kLetterBufferSize];
    int& outCode = code ? *code : scratchCode;
    char* buffer = letters ? letters : scratch;
    outCode = VerifyNothingToReport;
    LettersClear(buffer);

    // Fields never matched keep the value 2. Three agreements take the word from 0x2A through 0x29
    // and 0x25 to 0x15.
    auto match = [&result](StatusField field, TruthStatus answer, TruthStatus claim) {
        result = StatusSet(result, field, answer == claim ? TruthYes : TruthNo);
    };

    if (Claim(s, StatusWff) == TruthUnknown)
        return result;
    if (!s->text) {
        outCode = VerifyEmptySentence;
        return result;
    }
    // For a blank text the answer is 2, which differs from a claim of yes or no, so the field
    // becomes 0.
    match(StatusWff, SentenceParse(s, context), Claim(s, StatusWff));
    if (Answer(s, StatusWff) != TruthYes) {
        outCode = s->emptyText ? VerifyEmptySentence : VerifyNotFormula;
        return result;
    }
    if (Claim(s, StatusSentence) == TruthUnknown)
        return result;
    match(StatusSentence, SentenceCheck(s, buffer, context), Claim(s, StatusSentence));
    if (buffer[0] != '\0') {
        outCode = VerifyFreeVariables;
        return result;
    }
    if (Answer(s, StatusSentence) == TruthNo || Claim(s, StatusTrue) == TruthUnknown || !world)
        return result;
    if (!SentenceNamesCheck(s, buffer, world)) {
        outCode = VerifyNamesNotInUse;
        return result;
    }
    // Comes after the names check, so names that no block bears are reported ahead of the empty
    // world.
    if (WorldBlockCount(world) == 0) {
        outCode = VerifyEmptyWorld;
        return result;
    }
    // Only the value is wanted here, so the tables decide it in bounded time.
    match(StatusTrue, TruthFrom(s, world, EngineTables, context), Claim(s, StatusTrue));
    return result;
}

// Computes nothing and stops at the first question lacking an answer or a claim, leaving the rest
// at 2. Answers 0x15 against claims 0x05 give 0x05: the first two agree and True? differs.
StatusWord SentenceCompare(const Sentence* s)
{
    StatusWord result = kStatusUnknown;
    const StatusField fields[3] = {StatusWff, StatusSentence, StatusTrue};
    for (StatusField field : fields) {
        TruthStatus answer = Answer(s, field);
        TruthStatus claim = Claim(s, field);
        if (answer == TruthUnknown || claim == TruthUnknown)
            return result;
        result = StatusSet(result, field, answer == claim ? TruthYes : TruthNo);
    }
    return result;
}

int SentenceMark(const Sentence* s)
{
    // Tested first because a failed parse leaves Sentence? unknown, which the switch below would
    // show as no mark.
    if (Answer(s, StatusWff) == TruthNo)
        return MarkNotSentence;
    switch (Answer(s, StatusSentence)) {
    case TruthUnknown: return MarkNone;
    case TruthNo: return MarkNotSentence;
    default: break;
    }
    switch (Answer(s, StatusTrue)) {
    case TruthYes: return MarkTrue;
    case TruthNo: return MarkFalse;
    default: return MarkNone;
    }
}
