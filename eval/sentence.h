// The sentence record: a text, the formula tree parsed from it, the three answers the system
// works out lazily (WFF?, Sentence?, True?) and the user's claims for the same questions.
// Each answer is computed only when asked and depends on the one before: no sentencehood
// without well-formedness, no truth without sentencehood. Nothing here shows a message; the
// results, the verification code and the letter buffer carry every failure.
#pragma once

#include <cstdint>
#include <cstdio>

#include "eval/evalcontext.h"

struct FormulaNode;
struct World;

// One answer: 0 no / false, 1 yes / true, 2 not known or not asked. 3 is never produced.
enum TruthStatus : uint8_t {
    TruthNo = 0,
    TruthYes = 1,
    TruthUnknown = 2,
};

// A status word packs three answers: WFF? in bits 0-1, Sentence? in 2-3, True? in 4-5.
// A match word has the same layout: 1 agrees, 0 differs, 2 not compared.
using StatusWord = uint16_t;

enum StatusField : uint8_t {
    StatusWff = 0,  // the field's shift
    StatusSentence = 2,
    StatusTrue = 4,
};

constexpr StatusWord kStatusUnknown = 0x2A;  // every new or changed sentence
constexpr StatusWord kStatusAllYes = 0x15;   // claims that turn a verification into answers

inline TruthStatus StatusGet(StatusWord word, StatusField field)
{
    return TruthStatus((word >> field) & 3);
}

inline StatusWord StatusSet(StatusWord word, StatusField field, TruthStatus value)
{
    return StatusWord((word & ~(3u << field)) | (unsigned(value & 3) << field));
}

// Verification codes, turned into messages by the sentence window.
enum VerifyCode : int {
    VerifyNothingToReport = 0,
    VerifyEmptySentence = 1,
    VerifyNotFormula = 2,
    VerifyFreeVariables = 3,  // listed in the letter buffer
    VerifyNamesNotInUse = 4,  // listed in the letter buffer
    VerifyEmptyWorld = 5,
};

// Margin marks of SentenceMark.
enum SentenceMarkKind : int {
    MarkNone = 0,
    MarkTrue = 1,
    MarkFalse = 2,
    MarkNotSentence = 3,  // not a formula, or not a sentence
};

// Up to six distinct letters and a NUL.
constexpr int kLetterBufferSize = 7;
constexpr int kSentenceMaxText = 1023;
constexpr char kSentenceFormFeed = 0x0C;

struct Sentence {
    StatusWord answers;        // computed answers
    StatusWord claims;         // the user's claims; 2 in a field = no claim
    FormulaNode* tree;         // present exactly when WFF? is 1 and the parse ran since the change
    char* text;                // owned (new[]), NUL-terminated, or null
    const World* evaluatedIn;  // where True? was computed; compared, never dereferenced
    unsigned emptyText : 1;    // the last parse met no token at all
};

Sentence* SentenceCreate();
// Every field copied; text and tree deep (witnesses included).
Sentence* SentenceCopy(const Sentence* sentence);
void SentenceDestroy(Sentence* sentence);

// A copy of text (null for none), cut to the 1023 characters a sentence holds; the answers
// become unknown and the tree goes.
void SentenceSetText(Sentence* sentence, const char* text);
const char* SentenceText(const Sentence* sentence);
// Frees the text and leaves answers and tree as they are: for sentences the game rewrites.
void SentenceDropText(Sentence* sentence);
// Replaces the sentence's text with the text of its tree, printed with the top flag set and
// however long the game's rewriting has made it; answers and claims stay. A sentence
// without a tree gets an empty text. Returns the new text.
const char* SentenceRenderText(Sentence* sentence);
// All answers unknown, tree freed; text and claims stay.
void SentenceReset(Sentence* sentence);

StatusWord SentenceAnswers(const Sentence* sentence);
void SentenceSetClaims(Sentence* sentence, StatusWord claims);
StatusWord SentenceClaims(const Sentence* sentence);
void SentenceSetTruth(Sentence* sentence, TruthStatus truth);

// The functions that parse or evaluate do it in the context given last, by default the
// windows' one; a thread of its own passes its own context.

// WFF?, parsing only when it is not known; stays 2 for a blank text.
TruthStatus SentenceParse(Sentence* sentence, EvalContext* context = EvalContextDefault());
// Sentence?. When it runs the check it clears letters and lists the free variables there;
// when the answer was already known, letters is left as given. letters may be null.
TruthStatus SentenceCheck(Sentence* sentence, char* letters,
                          EvalContext* context = EvalContextDefault());
// 1 when every name used is borne by a block of world; letters lists the others. 0 with no
// world. letters (7 characters) is cleared first.
int SentenceNamesCheck(Sentence* sentence, char* letters, World* world);
// True?, evaluated only when unknown or last computed in another world; 0 with no world or
// for a non-sentence.
TruthStatus SentenceTruth(Sentence* sentence, World* world,
                          EvalContext* context = EvalContextDefault());
// As SentenceTruth, with the evaluation in witness-keeping mode: the game's entry.
TruthStatus SentenceTruthKeepWitnesses(Sentence* sentence, World* world,
                                       EvalContext* context = EvalContextDefault());

// The verifier: checks in order against the claims and returns the match word; *code gets a
// VerifyCode and letters (7 characters) the offending letters. world may be null. True? is
// decided by truth tables (truthtable.h), in bounded time, and leaves every witness as it was.
StatusWord SentenceVerify(Sentence* sentence, World* world, int* code, char* letters,
                          EvalContext* context = EvalContextDefault());
// Per-question comparison of answers with claims.
StatusWord SentenceCompare(const Sentence* sentence);
// The margin mark from the answers alone: a SentenceMarkKind.
int SentenceMark(const Sentence* sentence);

// One text record of the sentence file: the characters up to a form feed, which is consumed.
// 0 or the stream's error code; 127 when the stream ends first or more than 1023 characters
// come before it, with text left as it was.
int SentenceRead(Sentence* sentence, FILE* stream);
// The text (none when null) and one form feed; the stream's error code.
int SentenceWrite(const Sentence* sentence, FILE* stream);
