// Truth in a world of 12 blocks, three ways: the search the game plays with (Evaluate), the
// truth tables verification decides with (TruthTableEvaluate), and, as the yardstick, plain
// C++ loops written out for the same sentences over bit tables of the same predicates.
// The world and the classroom sentences are the files in testdata/, which vornix-check can
// be timed on as a whole process too (board.wld, classroom.sen).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "eval/evalcontext.h"
#include "eval/evaluate.h"
#include "eval/predicates.h"
#include "eval/sentence.h"
#include "eval/truthchoice.h"
#include "eval/truthtable.h"
#include "foundation/docio.h"
#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"
#include "world/worldfile.h"

namespace {

const std::string kData = VORNIX_EVAL_DATA;
constexpr int kBlocks = 12;

// Mixed shapes and sizes, some blocks side by side, some in lines, half of them named; the
// last block is a.
World* BenchWorld()
{
    SymbolTableInit();
    World* world = WorldCreate();
    FILE* stream = std::fopen((kData + "/board.wld").c_str(), "rb");
    if (!stream || WorldRead(world, stream) != 0 || WorldBlockCount(world) != kBlocks) {
        WorldDestroy(world);
        world = nullptr;
    }
    if (stream)
        std::fclose(stream);
    return world;
}

// The 99 sentences of classroom.sen: 33 exercises of two to four nested quantifiers, thrice.
std::vector<std::string> ClassroomSentences()
{
    std::vector<std::string> texts;
    FILE* stream = std::fopen((kData + "/classroom.sen").c_str(), "rb");
    int32_t count = 0;
    if (!stream || CheckDocHeader(stream, kDocTags.sentences) != 0 ||
        ReadCountLine(stream, &count) != 0) {
        if (stream)
            std::fclose(stream);
        return texts;
    }
    for (int32_t i = 0; i < count; i++) {
        Sentence* s = SentenceCreate();
        if (SentenceRead(s, stream) == 0 && SentenceText(s))
            texts.push_back(SentenceText(s));
        SentenceDestroy(s);
    }
    std::fclose(stream);
    return texts;
}

// The plain evaluator's tables: Adjoins (x, y) as adjoins[x] bit y, Between (x, y, z) as
// between[y][z] bit x, filled from the predicate functions. The right side of a
// biconditional reads a second copy, so that the compiler cannot see a tautology through
// the atoms and skip the work every evaluator has to do.
struct PlainTables {
    uint16_t adjoins[kBlocks];
    uint16_t between[kBlocks][kBlocks];
};

struct Plain {
    PlainTables left;
    PlainTables right;
    int last;  // the index of the last block

    bool B(int x, int y, int z) const { return left.between[y][z] >> x & 1; }
    bool A(int x, int y) const { return left.adjoins[x] >> y & 1; }
    bool RightB(int x, int y, int z) const { return right.between[y][z] >> x & 1; }
    bool RightA(int x, int y) const { return right.adjoins[x] >> y & 1; }
};

Plain PlainBuild(World* world)
{
    Plain plain = {};
    auto block = [world](int i) {
        return DynPtrArray<Block>{WorldBlocks(world)}.Get(uint16_t(i));
    };
    for (int x = 0; x < kBlocks; x++) {
        for (int y = 0; y < kBlocks; y++) {
            PlainTables& t = plain.left;
            t.adjoins[x] = uint16_t(t.adjoins[x] | Adjoins(block(x), block(y)) << y);
            for (int z = 0; z < kBlocks; z++)
                t.between[y][z] =
                    uint16_t(t.between[y][z] | Between(block(x), block(y), block(z)) << x);
        }
    }
    plain.right = plain.left;
    plain.last = kBlocks - 1;
    return plain;
}

template <class Body>
bool PlainForAll(Body body)
{
    for (int i = 0; i < kBlocks; i++) {
        if (!body(i))
            return false;
    }
    return true;
}

template <class Body>
bool PlainExists(Body body)
{
    for (int i = 0; i < kBlocks; i++) {
        if (body(i))
            return true;
    }
    return false;
}

// (Between(u, v, w) | Adjoins(x, y) | Adjoins(y, z)) %
// ~(~Between(u, v, w) & ~Adjoins(x, y) & ~Adjoins(y, z)), short cuts as written.
bool PlainTautology(const Plain& p, int u, int v, int w, int x, int y, int z)
{
    bool left = p.B(u, v, w) || p.A(x, y) || p.A(y, z);
    bool right = !(!p.RightB(u, v, w) && !p.RightA(x, y) && !p.RightA(y, z));
    return left == right;
}

#define VORNIX_TAUTOLOGY                                     \
    "((Between(u, v, w) | Adjoins(x, y) | Adjoins(y, z)) % " \
    "~(~Between(u, v, w) & ~Adjoins(x, y) & ~Adjoins(y, z)))"

// True: every one of the 12^6 bodies is tried.
const char kSixTrue[] = "@u @v @w @x @y @z " VORNIX_TAUTOLOGY;

bool PlainSixTrue(const Plain& p)
{
    return PlainForAll([&](int u) {
        return PlainForAll([&](int v) {
            return PlainForAll([&](int w) {
                return PlainForAll([&](int x) {
                    return PlainForAll([&](int y) {
                        return PlainForAll(
                            [&](int z) { return PlainTautology(p, u, v, w, x, y, z); });
                    });
                });
            });
        });
    });
}

// False only when every variable is the last block, a: the last body decides.
const char kSixFalseAtLast[] =
    "@u @v @w @x @y @z (" VORNIX_TAUTOLOGY " & ~(u = a & v = a & w = a & x = a & y = a & z = a))";

bool PlainSixFalseAtLast(const Plain& p)
{
    int a = p.last;
    return PlainForAll([&](int u) {
        return PlainForAll([&](int v) {
            return PlainForAll([&](int w) {
                return PlainForAll([&](int x) {
                    return PlainForAll([&](int y) {
                        return PlainForAll([&](int z) {
                            return PlainTautology(p, u, v, w, x, y, z) &&
                                   !(u == a && v == a && w == a && x == a && y == a && z == a);
                        });
                    });
                });
            });
        });
    });
}

// Universals and existentials in turn, so that searches stop at different places.
const char kSixMixed[] =
    "@u ?v @w ?x @y ?z ((Between(u, v, w) | Adjoins(x, y)) $ "
    "(Adjoins(y, z) | Between(z, u, x) | Between(x, v, y)))";

bool PlainSixMixed(const Plain& p)
{
    return PlainForAll([&](int u) {
        return PlainExists([&](int v) {
            return PlainForAll([&](int w) {
                return PlainExists([&](int x) {
                    return PlainForAll([&](int y) {
                        return PlainExists([&](int z) {
                            return !(p.B(u, v, w) || p.A(x, y)) ||
                                   (p.A(y, z) || p.B(z, u, x) || p.B(x, v, y));
                        });
                    });
                });
            });
        });
    });
}

// Eight nested quantifiers: the inner u and v bind again, so 12^8 bodies are tried.
const char kEightRebinding[] = "@u @v @w @x @y @z @u @v " VORNIX_TAUTOLOGY;

bool PlainEightRebinding(const Plain& p)
{
    return PlainForAll([&](int) {
        return PlainForAll([&](int) {
            return PlainForAll([&](int w) {
                return PlainForAll([&](int x) {
                    return PlainForAll([&](int y) {
                        return PlainForAll([&](int z) {
                            return PlainForAll([&](int u) {
                                return PlainForAll(
                                    [&](int v) { return PlainTautology(p, u, v, w, x, y, z); });
                            });
                        });
                    });
                });
            });
        });
    });
}

// Twelve: days for a search, nothing much for the tables.
const char kTwelveRebinding[] = "@u @v @w @x @y @z @u @v @w @x @y @z " VORNIX_TAUTOLOGY;
const char kTwelveMixed[] =
    "@u ?v @w ?x @y ?z @u ?v @w ?x @y ?z ((Between(u, v, w) | Adjoins(x, y)) $ "
    "(Adjoins(y, z) | Between(z, u, x) | Between(x, v, y)))";

// The slowest shapes found for the tables, each as long as the parser's depth or 1023
// characters allow: quantifiers that bind again, each over a body of all six variables
// beside two atoms, ...
std::string RebindingOverSix()
{
    std::string text = "@u @v @w @x @y @z ";
    std::string tail;
    for (int i = 0; i < 18; i++) {
        text += std::string("(Between(u, v, w) & Between(x, y, z) & @") + "uvwxyz"[i % 6] + " ";
        tail += ")";
    }
    return text + "Adjoins(u, z)" + tail;
}

// ... junctions, negations and quantifiers nested in turn, ...
std::string NestedNegatedJunctions()
{
    std::string text = "@u @v @w @x @y @z ";
    std::string tail;
    for (int i = 0; i < 14; i++) {
        text += std::string("(Between(u, v, w) & ~(Between(x, y, z) | ?") + "uvwxyz"[i % 6] + " ";
        tail += "))";
    }
    return text + "u = v" + tail;
}

// ... and the biconditional of two junctions whose operands take every set of one, two and
// three of the six variables, so that no two of them share a table.
std::string EveryFreeSetTwice()
{
    const char* letters = "uvwxyz";
    std::vector<std::string> atoms;
    for (int a = 0; a < 6; a++) {
        for (int b = a + 1; b < 6; b++) {
            for (int c = b + 1; c < 6; c++)
                atoms.push_back(std::string("Between(") + letters[a] + "," + letters[b] + "," +
                                letters[c] + ")");
        }
    }
    for (int a = 0; a < 6; a++) {
        for (int b = a + 1; b < 6; b++)
            atoms.push_back(std::string(1, letters[a]) + "=" + letters[b]);
    }
    for (int a = 0; a < 6; a++)
        atoms.push_back(std::string("Tet(") + letters[a] + ")");
    std::string any = "(";
    std::string all = "(";
    for (size_t i = 0; i < atoms.size(); i++) {
        any += (i ? "|" : "") + atoms[i];
        all += (i ? "&" : "") + atoms[atoms.size() - 1 - i];
    }
    return "@u @v @w @x @y @z (" + any + ")%" + all + "))";
}

// ... and the search's favourite, a conjunct of one unique existential repeated to the
// limit: the tables work through every binding of the six variables for each conjunct, the
// search stops at the first binding that falsifies one.
std::string UniqueConjuncts()
{
    std::string body = "?!u (w=z & y=x & u=v)";
    std::string text = "@u@v@w@x@y@z(" + body;
    while (text.size() + body.size() + 2 <= 1023)
        text += "&" + body;
    return text + ")";
}

// The slowest of 38 000 random sentences over six variables grown by mutation towards
// the slowest.
const char kSlowestRandom[] =
    "@u @v @w @x @y @z (?!w ?u (?y u # z & ?!y (u # w % ?v u # x) & @w ?!v (((((Adjoins(v, y"
    ") % (~Between(x, v, v) & Cube(y))) | @w u # v | ~Adjoins(z, x) | w = y) $ ?u (@u (LeftOf"
    "(w, v) & w # v & Cube(u)) $ ~?!v Adjoins(x, y))) & (~(x = v | Adjoins(x, w)) | ?x (~Cube"
    "(y) & @w ((LeftOf(z, w) | Adjoins(v, u) | u # y | v = v) $ ?!w @u (LeftOf(u, z) & ?!v (x"
    " = y & (Cube(u) $ LeftOf(u, w)) & (Between(v, v, y) $ x = z)) & @z (~?!y ?!w @z ?x Betwe"
    "en(v, w, z) % LeftOf(w, z)) & ?!y w # w)))) & ?u @x Adjoins(w, y)) & x # v & (?!w ~?x w "
    "# v $ Between(y, y, v)) & u # v) & ~~@u (~Cube(u) & Between(x, v, v))) % ?v @z (@w (?!y "
    "(~Between(x, z, w) $ (Adjoins(w, w) $ (Cube(v) $ ((?!v ~w # x | @u (LeftOf(y, y) & LeftO"
    "f(v, z))) $ LeftOf(z, u))))) $ (~z # w | ((w # v $ ?x (LeftOf(u, u) % (Between(y, v, x) "
    "& LeftOf(u, u) & Cube(w) & Cube(z)))) $ ?v y = y) | @u LeftOf(w, z))) & @u @x ?!w (((z #"
    " y $ ?y ((v = w % Cube(x)) $ w = y)) & @w Between(z, v, u)) $ Between(y, u, y)) & @u Adj"
    "oins(w, v)))";

// The slowest for the cheaper engine of truthchoice.h of 514 000 random sentences over six
// variables grown by mutation towards the slowest (eval_slowest_bench, 420 s, seed 27),
// where both engines take milliseconds.
const char kSlowestMutated[] =
    "@u @v @w @x @y @z (((((((((((((((~((?!u) (Tet(z) & (~(Between(x, w, w) $ Adjoins(w, u)))"
    " & Between(y, w, y) & Smaller(y, v)) $ ?w ((Larger(w, y) | Larger(v, v)) & (((((((?x) ?!"
    "x Cube(v)) | (@x (~?!y ?v FALSE & (Medium(y) $ Between(z, y, w)))) | (Large(y) | ((((?y "
    "Smaller(v, y) $ ~z = x)) | Smaller(y, u) | ~(?z (~((~(Dodec(z) $ Cube(y)) | (?!z (?!z) F"
    "rontOf(z, z) $ RightOf(y, z)) | (?!y) (Small(y) | Dodec(w) | ~y # z | ?!u (?!y Cube(w) $"
    " Larger(u, u))) | ~z = z)) % (~(?!y @v ?!z (((?!z x = v) $ ((FrontOf(u, z) | (~y # u) | "
    "w # z | ~(FrontOf(v, v) % (BackOf(x, z) % BackOf(w, y)))) $ Tet(v))))) | BackOf(v, z))))"
    ")))) $ Between(x, v, w)) % v = y) % w # v))))) | Medium(u)) & TRUE & (((~~~Dodec(v))) $ "
    "BackOf(v, w))) $ Large(v))) | (?z ~RightOf(z, v)) | @w Dodec(x)) | ((?u) ~v = z)) & (@x "
    "Between(w, v, v))) $ (~FrontOf(y, v))) | ((?!w) RightOf(w, x))) | (?x RightOf(v, v))) | "
    "(?z Tet(v))) & ((~~Dodec(v) $ x # y))) | (~~v = x)) | ((Cube(z) % Tet(y))))";

double Power(int base, int exponent)
{
    double value = 1;
    for (int i = 0; i < exponent; i++)
        value *= base;
    return value;
}

// A parsed sentence in the bench world, freed at the end of the benchmark.
struct Case {
    World* world = nullptr;
    FormulaNode* tree = nullptr;

    bool Open(benchmark::State& state, const char* text)
    {
        world = BenchWorld();
        if (!world) {
            state.SkipWithError("cannot read testdata/board.wld");
            return false;
        }
        if (FormulaParse(text, &tree, nullptr) != ParseOk) {
            state.SkipWithError("the benchmark sentence does not parse");
            return false;
        }
        return true;
    }

    ~Case()
    {
        TreeFree(tree);
        if (world)
            WorldDestroy(world);
    }
};

void BodiesCounter(benchmark::State& state, double bodies)
{
    if (bodies <= 0)
        return;
    state.counters["bodies/s"] =
        benchmark::Counter(bodies * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Search(benchmark::State& state, const char* text, int expected, double bodies)
{
    Case c;
    if (!c.Open(state, text))
        return;
    for (auto _ : state) {
        EvaluationBegin(EvalContextDefault(), nullptr, c.world);
        int value = Evaluate(EvalContextDefault(), c.tree);
        if (value != expected)
            state.SkipWithError("the search gave the wrong value");
        benchmark::DoNotOptimize(value);
    }
    BodiesCounter(state, bodies);
}

void BM_Tables(benchmark::State& state, const char* text, int expected, double bodies)
{
    Case c;
    if (!c.Open(state, text))
        return;
    for (auto _ : state) {
        int value = TruthTableEvaluate(EvalContextDefault(), c.tree, c.world);
        if (value != expected)
            state.SkipWithError("the tables gave the wrong value");
        benchmark::DoNotOptimize(value);
    }
    BodiesCounter(state, bodies);
}

// What verification runs: the search while its course is short, else the tables. The
// counter says which answered.
void BM_Chosen(benchmark::State& state, const char* text, int expected, double bodies)
{
    Case c;
    if (!c.Open(state, text))
        return;
    TruthChosen chosen = TruthChoseNeither;
    for (auto _ : state) {
        int value = TruthByCheaperEngine(EvalContextDefault(), c.tree, c.world, &chosen);
        if (value != expected)
            state.SkipWithError("the chosen engine gave the wrong value");
        benchmark::DoNotOptimize(value);
    }
    BodiesCounter(state, bodies);
    state.counters["tables"] = chosen == TruthChoseTables ? 1 : 0;
}

void BM_Plain(benchmark::State& state, bool (*plain)(const Plain&), int expected, double bodies)
{
    World* world = BenchWorld();
    if (!world) {
        state.SkipWithError("cannot read testdata/board.wld");
        return;
    }
    for (auto _ : state) {
        // The tables are part of the plain evaluator's work, as they are of the others'.
        Plain tables = PlainBuild(world);
        benchmark::DoNotOptimize(tables);
        int value = plain(tables) ? 1 : 0;
        if (value != expected)
            state.SkipWithError("the plain loops gave the wrong value");
        benchmark::DoNotOptimize(value);
    }
    BodiesCounter(state, bodies);
    WorldDestroy(world);
}

const double kSixBodies = Power(kBlocks, 6);
const double kEightBodies = Power(kBlocks, 8);

BENCHMARK_CAPTURE(BM_Search, SixTrue, kSixTrue, 1, kSixBodies)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tables, SixTrue, kSixTrue, 1, kSixBodies)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chosen, SixTrue, kSixTrue, 1, kSixBodies)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plain, SixTrue, PlainSixTrue, 1, kSixBodies)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Search, SixFalseAtLast, kSixFalseAtLast, 0, kSixBodies)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tables, SixFalseAtLast, kSixFalseAtLast, 0, kSixBodies)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chosen, SixFalseAtLast, kSixFalseAtLast, 0, kSixBodies)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plain, SixFalseAtLast, PlainSixFalseAtLast, 0, kSixBodies)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Search, SixMixed, kSixMixed, 1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tables, SixMixed, kSixMixed, 1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chosen, SixMixed, kSixMixed, 1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plain, SixMixed, PlainSixMixed, 1, 0)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Search, EightRebinding, kEightRebinding, 1, kEightBodies)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tables, EightRebinding, kEightRebinding, 1, kEightBodies)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chosen, EightRebinding, kEightRebinding, 1, kEightBodies)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plain, EightRebinding, PlainEightRebinding, 1, kEightBodies)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Tables, TwelveRebinding, kTwelveRebinding, 1, 0)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tables, TwelveMixed, kTwelveMixed, 1, 0)->Unit(benchmark::kMillisecond);

// The slowest shapes by each engine, and the first evaluation in a fresh context (its
// scratch not yet touched) beside the warm one.
enum Engine { EngineSearch, EngineTables, EngineChosen, EngineChosenCold };

void BM_Slowest(benchmark::State& state, std::string (*make)(), Engine engine)
{
    std::string text = make();
    Case c;
    if (!c.Open(state, text.c_str()))
        return;
    int expected = TruthTableEvaluate(EvalContextDefault(), c.tree, c.world);
    TruthChosen chosen = TruthChoseNeither;
    for (auto _ : state) {
        int value;
        switch (engine) {
        case EngineSearch:
            EvaluationBegin(EvalContextDefault(), nullptr, c.world);
            value = Evaluate(EvalContextDefault(), c.tree);
            break;
        case EngineTables:
            value = TruthTableEvaluate(EvalContextDefault(), c.tree, c.world);
            break;
        case EngineChosen:
            value = TruthByCheaperEngine(EvalContextDefault(), c.tree, c.world, &chosen);
            break;
        default: {
            EvalContext* fresh = EvalContextCreate();
            value = TruthByCheaperEngine(fresh, c.tree, c.world, &chosen);
            state.PauseTiming();
            EvalContextDestroy(fresh);
            state.ResumeTiming();
            break;
        }
        }
        if (value != expected)
            state.SkipWithError("the engines disagree");
        benchmark::DoNotOptimize(value);
    }
    state.counters["chars"] = double(text.size());
    if (engine == EngineChosen || engine == EngineChosenCold)
        state.counters["tables"] = chosen == TruthChoseTables ? 1 : 0;
}

std::string SlowestRandom() { return kSlowestRandom; }
std::string SlowestMutated() { return kSlowestMutated; }

#define VORNIX_SLOWEST(name)                                                \
    BENCHMARK_CAPTURE(BM_Slowest, name##Tables, name, EngineTables)         \
        ->Unit(benchmark::kMillisecond);                                    \
    BENCHMARK_CAPTURE(BM_Slowest, name##Chosen, name, EngineChosen)         \
        ->Unit(benchmark::kMillisecond);                                    \
    BENCHMARK_CAPTURE(BM_Slowest, name##ChosenCold, name, EngineChosenCold) \
        ->Unit(benchmark::kMillisecond)

VORNIX_SLOWEST(RebindingOverSix);
VORNIX_SLOWEST(NestedNegatedJunctions);
VORNIX_SLOWEST(EveryFreeSetTwice);
VORNIX_SLOWEST(SlowestRandom);
VORNIX_SLOWEST(UniqueConjuncts);
VORNIX_SLOWEST(SlowestMutated);
// The search alone, for the pairing (it takes half a minute for SlowestRandom).
BENCHMARK_CAPTURE(BM_Slowest, RebindingOverSixSearch, RebindingOverSix, EngineSearch)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Slowest, NestedNegatedJunctionsSearch, NestedNegatedJunctions, EngineSearch)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Slowest, EveryFreeSetTwiceSearch, EveryFreeSetTwice, EngineSearch)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Slowest, UniqueConjunctsSearch, UniqueConjuncts, EngineSearch)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Slowest, SlowestMutatedSearch, SlowestMutated, EngineSearch)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Slowest, SlowestRandomSearch, SlowestRandom, EngineSearch)
    ->Unit(benchmark::kMillisecond);

// The classroom sentences, parsed once: the evaluation alone, by each evaluator.
void BM_Classroom(benchmark::State& state, bool tables)
{
    World* world = BenchWorld();
    std::vector<std::string> texts = ClassroomSentences();
    if (!world || texts.size() != 99) {
        state.SkipWithError("cannot read testdata/");
        if (world)
            WorldDestroy(world);
        return;
    }
    std::vector<FormulaNode*> trees;
    for (const std::string& text : texts) {
        FormulaNode* tree = nullptr;
        FormulaParse(text.c_str(), &tree, nullptr);
        trees.push_back(tree);
    }
    for (auto _ : state) {
        for (FormulaNode* tree : trees) {
            int value;
            if (tables) {
                value = TruthTableEvaluate(EvalContextDefault(), tree, world);
            } else {
                EvaluationBegin(EvalContextDefault(), nullptr, world);
                value = Evaluate(EvalContextDefault(), tree);
            }
            benchmark::DoNotOptimize(value);
        }
    }
    state.counters["sentences/s"] = benchmark::Counter(
        double(trees.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    for (FormulaNode* tree : trees)
        TreeFree(tree);
    WorldDestroy(world);
}
BENCHMARK_CAPTURE(BM_Classroom, Search, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Classroom, Tables, true)->Unit(benchmark::kMicrosecond);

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
        "Cube(x) & Small(y)",  // free variables
        "Tet(a) $ (b = c",     // not a formula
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

// Whole verifications, as the sentence window's Verify All makes them: each after an edit,
// so every call parses, checks and decides.
void BM_Verify(benchmark::State& state, bool classroom)
{
    World* world = BenchWorld();
    std::vector<std::string> texts = classroom ? ClassroomSentences() : MixedSentences();
    if (!world || texts.size() != 99) {
        state.SkipWithError("cannot read testdata/");
        if (world)
            WorldDestroy(world);
        return;
    }
    std::vector<Sentence*> sentences;
    for (const std::string& text : texts) {
        Sentence* s = SentenceCreate();
        SentenceSetText(s, text.c_str());
        SentenceSetClaims(s, kStatusAllYes);
        sentences.push_back(s);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < sentences.size(); i++) {
            SentenceSetText(sentences[i], texts[i].c_str());
            int code = 0;
            char letters[kLetterBufferSize];
            benchmark::DoNotOptimize(SentenceVerify(sentences[i], world, &code, letters));
        }
    }
    state.counters["verifications/s"] = benchmark::Counter(
        double(sentences.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    for (Sentence* s : sentences)
        SentenceDestroy(s);
    WorldDestroy(world);
}
BENCHMARK_CAPTURE(BM_Verify, Mixed99, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Verify, Classroom99, true)->Unit(benchmark::kMicrosecond);

}  // namespace
