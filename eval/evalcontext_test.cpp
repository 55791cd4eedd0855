#include "eval/evalcontext.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "eval/randomsentence.h"
#include "eval/sentence.h"
#include "logic/formula.h"
#include "logic/symbols.h"

namespace {

// What one sentence comes to in its world: the verifier's truth, the search's truth, and the
// block the outermost quantifier's search stopped at (-1 for none).
struct Outcome {
    int verified;
    int searched;
    int witness;

    bool operator==(const Outcome&) const = default;
};

// The same drawn cases, evaluated in context; each caller draws its own sentences and worlds,
// since an evaluation writes into both.
std::vector<Outcome> OutcomesIn(EvalContext* context)
{
    SentenceDrawer drawer(2207);
    std::vector<Outcome> outcomes;
    for (int i = 0; i < 150; i++) {
        int blocks = 1 + drawer.Below(12);
        RandomSentence drawn = drawer.Draw({6, blocks > 6 ? 3 : 4, 1, true});
        World* place = drawer.DrawWorld(blocks, drawn.names);
        Sentence* verified = SentenceCreate();
        SentenceSetText(verified, drawn.text.c_str());
        SentenceSetClaims(verified, kStatusAllYes);
        Sentence* searched = SentenceCopy(verified);
        int code = 0;
        SentenceVerify(verified, place, &code, nullptr, context);
        Outcome outcome = {StatusGet(SentenceAnswers(verified), StatusTrue),
                           SentenceTruth(searched, place, context), -1};
        const QuantifierInfo* info = searched->tree ? searched->tree->quant : nullptr;
        for (uint16_t b = 0; info && info->witness && b < WorldBlockCount(place); b++) {
            if (DynPtrArray<Block>{WorldBlocks(place)}.Get(b) == info->witness)
                outcome.witness = b;
        }
        outcomes.push_back(outcome);
        SentenceDestroy(verified);
        SentenceDestroy(searched);
        WorldDestroy(place);
    }
    return outcomes;
}

// Contexts share nothing: threads evaluating at once, each in its own, answer as one context
// does alone.
TEST(EvalContextTest, ContextsSideBySideAnswerAsOneAlone)
{
    SymbolTableInit();
    const std::vector<Outcome> alone = OutcomesIn(EvalContextDefault());
    constexpr int kThreads = 4;
    std::vector<std::vector<Outcome>> together(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&together, t] {
            EvalContext* context = EvalContextCreate();
            together[size_t(t)] = OutcomesIn(context);
            EvalContextDestroy(context);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    int witnesses = 0;
    for (const Outcome& outcome : alone)
        witnesses += outcome.witness >= 0;
    EXPECT_GT(witnesses, 0) << "no quantifier left a witness to compare";
    for (const std::vector<Outcome>& outcomes : together)
        EXPECT_TRUE(outcomes == alone);
}

}  // namespace
