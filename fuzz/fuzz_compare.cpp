// The compare mode's search fed any two texts (the key's and the student's, split at the
// first NUL byte): when both are sentences, a world it reports keeps the world's rules, bears
// every name either sentence uses, and gives the two the truth values it says, which differ,
// as a verification there gives them; and the same seed gives the same result again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "eval/counterexample.h"
#include "eval/evalcontext.h"
#include "eval/sentence.h"
#include "logic/symbols.h"
#include "world/world.h"

namespace {

// Random worlds after the exhaustive ones: few, so that one input stays quick.
constexpr long kRandomWorlds = 16;

Sentence* SentenceOf(const std::string& text)
{
    Sentence* sentence = SentenceCreate();
    SentenceSetText(sentence, text.c_str());
    return sentence;
}

bool IsSentence(Sentence* sentence, EvalContext* context)
{
    char letters[kLetterBufferSize];
    return SentenceParse(sentence, context) == TruthYes &&
           SentenceCheck(sentence, letters, context) == TruthYes;
}

// The truth a verification in the world gives, as the student would see it.
TruthStatus VerifiedTruth(const std::string& text, World* world, EvalContext* context)
{
    Sentence* sentence = SentenceOf(text);
    SentenceSetClaims(sentence, kStatusAllYes);
    int code = 0;
    char letters[kLetterBufferSize];
    SentenceVerify(sentence, world, &code, letters, context);
    const TruthStatus truth = StatusGet(SentenceAnswers(sentence), StatusTrue);
    SentenceDestroy(sentence);
    return truth;
}

bool NamesBorne(const std::string& text, World* world)
{
    Sentence* sentence = SentenceOf(text);
    char letters[kLetterBufferSize];
    const bool borne = SentenceNamesCheck(sentence, letters, world) == 1;
    SentenceDestroy(sentence);
    return borne;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EvalContext* context = [] {
        SymbolTableInit();
        return EvalContextCreate();
    }();
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(bytes, '\0', size);
    if (!nul)
        return 0;
    const std::string keyText(bytes, size_t(static_cast<const char*>(nul) - bytes));
    const std::string studentText(keyText.size() + 1 + bytes, size - keyText.size() - 1);
    if (keyText.size() > size_t(kSentenceMaxText) ||
        studentText.size() > size_t(kSentenceMaxText) ||
        studentText.find('\0') != std::string::npos)
        return 0;

    Sentence* key = SentenceOf(keyText);
    Sentence* student = SentenceOf(studentText);
    if (IsSentence(key, context) && IsSentence(student, context)) {
        Counterexample* found = CounterexampleSearch(context, key, student, kRandomWorlds, 1);
        if (!found || found->worldsTried < 1)
            std::abort();
        if (found->verdict == CounterexampleFound) {
            World* world = found->world;
            const uint16_t blocks = world ? WorldBlockCount(world) : 0;
            if (blocks < 1 || blocks > 12 || found->keyTruth == found->otherTruth ||
                (found->keyTruth != TruthYes && found->keyTruth != TruthNo) ||
                (found->otherTruth != TruthYes && found->otherTruth != TruthNo))
                std::abort();
            if (!NamesBorne(keyText, world) || !NamesBorne(studentText, world))
                std::abort();
            if (VerifiedTruth(keyText, world, context) != found->keyTruth ||
                VerifiedTruth(studentText, world, context) != found->otherTruth)
                std::abort();  // the student would see something else in this world
        } else if (found->world) {
            std::abort();
        }
        Sentence* keyAgain = SentenceOf(keyText);
        Sentence* studentAgain = SentenceOf(studentText);
        IsSentence(keyAgain, context);
        IsSentence(studentAgain, context);
        Counterexample* again =
            CounterexampleSearch(context, keyAgain, studentAgain, kRandomWorlds, 1);
        if (again->verdict != found->verdict || again->worldsTried != found->worldsTried ||
            again->keyTruth != found->keyTruth || again->otherTruth != found->otherTruth ||
            (found->world && WorldBlockCount(again->world) != WorldBlockCount(found->world)))
            std::abort();  // the same seed gives the same report
        CounterexampleDestroy(again);
        CounterexampleDestroy(found);
        SentenceDestroy(keyAgain);
        SentenceDestroy(studentAgain);
    }
    SentenceDestroy(key);
    SentenceDestroy(student);
    return 0;
}
