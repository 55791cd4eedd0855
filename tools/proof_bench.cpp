// The compare mode's two steps on a class: the search alone on every distinct pair, and the
// solver on the pairs the search left, with the share of those it proved. The class is the
// key and the thirty students of benchdata/class/, and the same grown to a hundred distinct
// students (each of the thirty again with its bound variables renamed, so that no pair of
// texts repeats one already decided).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "eval/counterexample.h"
#include "eval/evalcontext.h"
#include "eval/sentence.h"
#include "logic/symbols.h"
#include "sentences/registries.h"
#include "sentences/sentencelist.h"
#include "tools/checkrun.h"
#include "tools/proof.h"
#include "world/world.h"

namespace {

// The directory comes from a macro the build must define; the file names appended to it begin with
// a slash.
const std::string kClass = VORNIX_CLASS_DATA;
// Both the number of student directories, 01 to 30, and the step at which ClassPairs goes round
// them again with another renaming.
constexpr int kStudents = 30;

// SentencesLoad returns zero on success. A file that fails to load gives an empty vector, and
// ClassPairs then makes no pair from it.
std::vector<std::string> Texts(const std::string& path)
{
    SymbolTableInit();
    SentenceRegistriesInit();
    SentenceList* list = SentenceListCreate(false);
    std::vector<std::string> texts;
    if (!SentencesLoad(list, path.c_str())) {
        for (int i = 0; i < SentenceListCount(list); i++) {
            // A sentence without text still takes a place, as an empty string, because ClassPairs
            // matches key and answer by index.
            const char* text = SentenceText(SentenceListGet(list, i));
            texts.push_back(text ? text : "");
        }
    }
    SentenceListDestroy(list);
    return texts;
}

// The variables u..z moved on by turn places, the same renaming for the whole text.
std::string Renamed(const std::string& text, int turn)
{
    std::string renamed = text;
    for (char& c : renamed) {
        // The rotation is one-to-one, so different variables stay different: with turn 1, u
        // becomes v and z wraps to u; turn 0 leaves the text as it is.
        if (c >= 'u' && c <= 'z')
            c = char('u' + (c - 'u' + turn) % 6);
    }
    return renamed;
}

using Pair = std::pair<std::string, std::string>;

// The distinct pairs of well-formed sentences of a class of count students.
std::vector<Pair> ClassPairs(int count)
{
    std::vector<std::string> key = Texts(kClass + "/key.sen");
    std::set<Pair> seen;
    std::vector<Pair> pairs;
    for (int s = 0; s < count; s++) {
        char name[64];
        // Student s reads directory s % 30 + 1 and is renamed by s / 30 places: s = 30 is
        // student01 turned by 1, s = 99 is student10 turned by 3. From s = 180 the turn is a
        // multiple of 6 and the texts repeat.
        std::snprintf(name, sizeof name, "/student%02d/answers.sen", s % kStudents + 1);
        std::vector<std::string> answers = Texts(kClass + name);
        // Stops at the shorter list, so an answer without a key sentence, or the reverse, makes no
        // pair.
        for (size_t i = 0; i < key.size() && i < answers.size(); i++) {
            Pair pair = {key[i], Renamed(answers[i], s / kStudents)};
            Sentence* both[2] = {SentenceCreate(), SentenceCreate()};
            SentenceSetText(both[0], pair.first.c_str());
            SentenceSetText(both[1], pair.second.c_str());
            // ProofDecide requires well-formed sentences, so a pair is kept only if both pass.
            // These two objects serve the check alone; the pair keeps the texts.
            bool usable = SentenceCheck(both[0], nullptr) == TruthYes &&
                          SentenceCheck(both[1], nullptr) == TruthYes;
            SentenceDestroy(both[0]);
            SentenceDestroy(both[1]);
            // The set drops repeats, while the vector keeps the order in which pairs were first
            // met.
            if (usable && seen.insert(pair).second)
                pairs.push_back(pair);
        }
    }
    return pairs;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ClassSearchThenProof(benchmark::State& state)
{
    // Loading and checking the class stay outside the timed loop. The one context serves every
    // search and is destroyed after the loop.
    std::vector<Pair> pairs = ClassPairs(int(state.range(0)));
    EvalContext* context = EvalContextCreate();
    for (auto _ : state) {
        double search = 0;
        double proof = 0;
        double slowest = 0;
        // Points into pairs, which must not change while the loop runs.
        const Pair* slowestPair = nullptr;
        int left = 0;
        int proved = 0;
        int refuted = 0;
        for (const Pair& pair : pairs) {
            // Both sentences are parsed anew for each pair before the clock starts, so neither
            // step's time includes setting their text.
            Sentence* key = SentenceCreate();
            Sentence* student = SentenceCreate();
            SentenceSetText(key, pair.first.c_str());
            SentenceSetText(student, pair.second.c_str());
            auto start = std::chrono::steady_clock::now();
            Counterexample* found = CounterexampleSearch(
                context, key, student, kCounterexampleDefaultWorlds, kCounterexampleDefaultSeed);
            search += Seconds(start);
            // Only a search that found no counterexample leads to the solver; any other verdict
            // settles the pair here.
            if (found->verdict == CounterexampleNoneFound) {
                left++;
                start = std::chrono::steady_clock::now();
                ProofResult result = ProofDecide(key, student, kProofDefaultBudget);
                double took = Seconds(start);
                proof += took;
                if (took > slowest) {
                    slowest = took;
                    slowestPair = &pair;
                }
                // A pair that is not proved adds to neither count but remains in left, which
                // lowers proved_share.
                proved += result.verdict == ProofSame;
                refuted += result.verdict == ProofDiffers;
                if (result.verdict == ProofNotProved)
                    std::fprintf(stderr, "not proved (%s): %s | %s\n", result.reason.c_str(),
                                 pair.first.c_str(), pair.second.c_str());
                // The caller owns the world that comes with ProofDiffers; with the other verdicts
                // the pointer is null.
                WorldDestroy(result.world);
            }
            CounterexampleDestroy(found);
            SentenceDestroy(key);
            SentenceDestroy(student);
        }
        if (slowestPair)
            std::fprintf(stderr, "slowest for the solver (%.0f ms): %s | %s\n", slowest * 1e3,
                         slowestPair->first.c_str(), slowestPair->second.c_str());
        state.counters["pairs"] = double(pairs.size());
        state.counters["search_us_per_pair"] = search * 1e6 / double(pairs.size());
        state.counters["left_to_solver"] = left;
        // Averaged over the pairs left to the solver, whereas the search time is averaged over all
        // pairs.
        state.counters["solver_ms_per_pair"] = left ? proof * 1e3 / left : 0;
        state.counters["solver_slowest_ms"] = slowest * 1e3;
        // A refuted pair counts as decided too: 8 proved and 1 refuted of 10 left give 0.9. With
        // none left the share is 1.
        state.counters["proved_share"] = left ? double(proved + refuted) / left : 1;
        state.counters["refuted_by_solver"] = refuted;
    }
    EvalContextDestroy(context);
}
BENCHMARK(BM_ClassSearchThenProof)
    ->Arg(kStudents)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
