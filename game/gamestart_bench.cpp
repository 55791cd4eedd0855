// Starting a game on sentences of deeply nested quantifiers in a world of 12 blocks: the
// start decides the sentence by the search that leaves the game its witnesses. Beside it,
// the search run block by block for every binding, for the depths it can finish.

#include <benchmark/benchmark.h>

#include <string>

#include "eval/evalcontext.h"
#include "eval/evaluate.h"
#include "eval/sentence.h"
#include "game/gamerandom.h"
#include "game/gamestate.h"
#include "logic/symbols.h"
#include "world/testblocks.h"
#include "world/world.h"

namespace {

constexpr const char* kVariables[] = {"x", "y", "z", "u", "v", "w"};

// depth universals over the six variables in turn, around a body true in every world.
std::string DeepSentence(int depth)
{
    std::string text;
    for (int i = 0; i < depth; i++)
        text += std::string("@") + kVariables[i % 6] + " ";
    return text + "((x=y | x#y) & (z=u | z#u) & (v=w | v#w))";
}

World* TwelveBlocks()
{
    SymbolTableInit();
    World* world = WorldCreate();
    for (int i = 0; i < 12; i++)
        TestWorldAdd(world, {int8_t(i % 6), int8_t(i / 6 * 4), int16_t(1 + i % 3),
                             int16_t(1 + i % 2), nullptr});
    return world;
}

Sentence* Parsed(const std::string& text)
{
    Sentence* s = SentenceCreate();
    SentenceSetText(s, text.c_str());
    SentenceParse(s);
    return s;
}

void BM_GameStartDeep(benchmark::State& state)
{
    World* world = TwelveBlocks();
    Sentence* s = Parsed(DeepSentence(int(state.range(0))));
    for (auto _ : state) {
        GameRandomRestart();
        GameState* game = GameStart(s, 1, world);
        benchmark::DoNotOptimize(game);
        GameFree(game);
    }
    SentenceDestroy(s);
    WorldDestroy(world);
}
BENCHMARK(BM_GameStartDeep)->DenseRange(6, 12, 1)->Unit(benchmark::kMillisecond);

void BM_BlockByBlockSearchDeep(benchmark::State& state)
{
    World* world = TwelveBlocks();
    Sentence* s = Parsed(DeepSentence(int(state.range(0))));
    for (auto _ : state) {
        EvaluationBegin(EvalContextDefault(), s, world);
        benchmark::DoNotOptimize(Evaluate(EvalContextDefault(), s->tree));
    }
    SentenceDestroy(s);
    WorldDestroy(world);
}
BENCHMARK(BM_BlockByBlockSearchDeep)->DenseRange(6, 8, 1)->Unit(benchmark::kMillisecond);

// Sentences of the size a classroom writes, by the search the game now uses and by the
// block-by-block search, in the same world.
constexpr const char* kClassroom[] = {
    "@x (Cube(x) $ ?y (Larger(y, x) & LeftOf(y, x)))",
    "?x ?y ((Tet(x) & Dodec(y) & Between(x, y, y)) | ~Adjoins(x, y))",
    "@x @y ((Cube(x) & Cube(y)) $ (x = y | ?z Between(z, x, y)))",
    "~?!x (Small(x) & @y (y # x $ Smaller(x, y)))",
};

void BM_GameSearchClassroom(benchmark::State& state)
{
    World* world = TwelveBlocks();
    Sentence* s = Parsed(kClassroom[state.range(0)]);
    for (auto _ : state) {
        SentenceSetTruth(s, TruthUnknown);
        benchmark::DoNotOptimize(SentenceTruth(s, world));
    }
    SentenceDestroy(s);
    WorldDestroy(world);
}
BENCHMARK(BM_GameSearchClassroom)->DenseRange(0, 3, 1);

void BM_BlockByBlockSearchClassroom(benchmark::State& state)
{
    World* world = TwelveBlocks();
    Sentence* s = Parsed(kClassroom[state.range(0)]);
    for (auto _ : state) {
        EvaluationBegin(EvalContextDefault(), s, world);
        benchmark::DoNotOptimize(Evaluate(EvalContextDefault(), s->tree));
    }
    SentenceDestroy(s);
    WorldDestroy(world);
}
BENCHMARK(BM_BlockByBlockSearchClassroom)->DenseRange(0, 3, 1);

}  // namespace
