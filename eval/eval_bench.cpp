// The evaluator's worst case and the verifier's everyday load, in a world of 12 blocks.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "eval/evaluate.h"
#include "eval/sentence.h"
#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/testblocks.h"
#include "world/world.h"

namespace {

// Mixed shapes and sizes, some blocks side by side, some in lines, half of them named.
const TestBlock kBlocks[12] = {
    {0, 0, kShapeCube, kSizeSmall, "a"},  {1, 0, kShapeTet, kSizeMedium, "b"},
    {3, 1, kShapeDodec, kSizeSmall, "c"}, {3, 2, kShapeCube, kSizeMedium, nullptr},
    {6, 3, kShapeTet, kSizeLarge, "d"},   {0, 3, kShapeDodec, kSizeMedium, nullptr},
    {1, 5, kShapeCube, kSizeSmall, "e"},  {2, 5, kShapeTet, kSizeSmall, nullptr},
    {3, 7, kShapeCube, kSizeMedium, "f"}, {5, 6, kShapeDodec, kSizeSmall, nullptr},
    {7, 7, kShapeTet, kSizeSmall, nullptr}, {7, 0, kShapeCube, kSizeMedium, nullptr},
};

World* BenchWorld()
{
    SymbolTableInit();
    World* world = WorldCreate();
    for (const TestBlock& b : kBlocks)
        TestWorldAdd(world, b);
    return world;
}

// A tautology, so the six universals try every binding: 12^6 bodies, each of which tests
// Between and Adjoins on both sides of the biconditional.
const char kNested[] =
    "@u @v @w @x @y @z ((Between(u, v, w) | Adjoins(x, y) | Adjoins(y, z)) % "
    "~(~Between(u, v, w) & ~Adjoins(x, y) & ~Adjoins(y, z)))";

void BM_SixNestedQuantifiers(benchmark::State& state)
{
    World* world = BenchWorld();
    FormulaNode* tree = nullptr;
    if (FormulaParse(kNested, &tree, nullptr) != ParseOk) {
        state.SkipWithError("the benchmark sentence does not parse");
        WorldDestroy(world);
        return;
    }
    for (auto _ : state) {
        EvaluationBegin(nullptr, world);
        int value = Evaluate(tree);
        if (value != 1)
            state.SkipWithError("the tautology came out false");
        benchmark::DoNotOptimize(value);
    }
    const double bodies = 12.0 * 12 * 12 * 12 * 12 * 12;
    state.counters["bodies/s"] =
        benchmark::Counter(bodies * double(state.iterations()), benchmark::Counter::kIsRate);
    TreeFree(tree);
    WorldDestroy(world);
}
BENCHMARK(BM_SixNestedQuantifiers)->Unit(benchmark::kMillisecond);

// 99 sentences of every kind a student writes: true and false sentences, nested
// quantifiers, free variables, unused names and malformed texts.
std::vector<std::string> MixedSentences()
{
    const char* kinds[] = {
        "Cube(a) & Tet(b)",
        "@x (Cube(x) $ ?y (Adjoins(x, y) | Between(y, x, a)))",
        "?!x (Large(x) & Tet(x))",
        "@x @y (Larger(x, y) $ ~Smaller(x, y))",
        "?x ?y ?z Between(x, y, z)",
        "@x (Dodec(x) % ~(Cube(x) | Tet(x)))",
        "LeftOf(a, f) | BackOf(e, c)",
        "@x ?y (x # y & FrontOf(x, y))",
        "Cube(x) & Small(y)",   // free variables
        "Tet(a) $ (b = c",      // not a formula
        "~~(a = a) & TRUE",
        "@x @y @z ((Adjoins(x, y) & Adjoins(y, z)) $ ~Adjoins(x, z))",
        "?x (Medium(x) & @y (Small(y) $ RightOf(x, y)))",
        "; a comment only",
        "@u ?v ?!w (Between(w, u, v) | u = w)",
    };
    std::vector<std::string> texts;
    for (int i = 0; i < 99; i++)
        texts.push_back(kinds[i % (sizeof kinds / sizeof kinds[0])]);
    return texts;
}

void BM_Verify99Sentences(benchmark::State& state)
{
    World* world = BenchWorld();
    std::vector<std::string> texts = MixedSentences();
    std::vector<Sentence*> sentences;
    for (const std::string& text : texts) {
        Sentence* s = SentenceCreate();
        SentenceSetText(s, text.c_str());
        SentenceSetClaims(s, kStatusAllYes);
        sentences.push_back(s);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < sentences.size(); i++) {
            // An edit before each verification, so every call parses, checks and evaluates.
            SentenceSetText(sentences[i], texts[i].c_str());
            int code = 0;
            char letters[kLetterBufferSize];
            benchmark::DoNotOptimize(SentenceVerify(sentences[i], world, &code, letters));
        }
    }
    state.counters["verifications/s"] = benchmark::Counter(
        double(sentences.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["us/verification"] = benchmark::Counter(
        double(sentences.size()) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
    for (Sentence* s : sentences)
        SentenceDestroy(s);
    WorldDestroy(world);
}
BENCHMARK(BM_Verify99Sentences)->Unit(benchmark::kMicrosecond);

}  // namespace
