// The search for the slowest sentence that verification meets: random sentences over six
// variables in the benchmark's world of 12 blocks, grown by mutation towards the slowest
// whole evaluation (the cheaper engine of truthchoice.h): a parenthesised part of one of the
// slowest found so far is replaced by a freshly drawn formula, and the result kept when it is
// slower. At the end the slowest is timed by each engine and printed, to be pasted into
// eval_bench.cpp. Not a test: run it by hand,
//
//     build-rel/eval/eval_slowest_bench [SECONDS [SEED]]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "eval/evalcontext.h"
#include "eval/evaluate.h"
#include "eval/randomsentence.h"
#include "eval/truthchoice.h"
#include "eval/truthtable.h"
#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/world.h"
#include "world/worldfile.h"

namespace {

const std::string kData = VORNIX_EVAL_DATA;
constexpr size_t kMaxText = 1023;
constexpr size_t kKept = 8;  // the slowest found, to mutate
const char kSixVariables[] = "@u @v @w @x @y @z ";
constexpr size_t kPrefix = sizeof kSixVariables - 1;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The median of runs of f, in microseconds.
template <class F>
double Median(int runs, F f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; i++) {
        double start = Now();
        f();
        times.push_back((Now() - start) * 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Found {
    std::string text;
    double micros;
};

// The body of a drawn sentence, its six leading quantifiers taken off: every variable in it
// is one of u to z, so it fits wherever all six are bound.
std::string DrawBody(SentenceDrawer& drawer)
{
    int depth = 6 + drawer.Below(10);
    RandomSentence drawn = drawer.Draw({depth, 6 + drawer.Below(4), 6, false});
    std::string text = drawn.text;
    size_t at = 0;
    for (int q = 0; q < 6; q++) {
        size_t space = text.find(' ', at);
        if (space == std::string::npos)
            return "TRUE";
        at = space + 1;
    }
    return text.substr(at);
}

// A parenthesised part of text replaced by a fresh body, or a fresh body joined to it.
std::string Mutate(SentenceDrawer& drawer, const std::string& text)
{
    std::vector<size_t> opens;
    for (size_t i = kPrefix; i < text.size(); i++) {
        if (text[i] == '(')
            opens.push_back(i);
    }
    std::string fresh = "(";
    fresh.append(DrawBody(drawer)).append(")");
    if (opens.empty() || drawer.Below(8) == 0) {
        static const char* const kJoins[] = {" & ", " | ", " $ ", " % "};
        std::string joined = text.substr(0, kPrefix);
        joined.append("(").append(text, kPrefix).append(kJoins[drawer.Below(4)]);
        return joined.append(fresh).append(")");
    }
    size_t open = opens[size_t(drawer.Below(int(opens.size())))];
    int depth = 0;
    size_t close = open;
    for (; close < text.size(); close++) {
        depth += text[close] == '(' ? 1 : text[close] == ')' ? -1 : 0;
        if (depth == 0)
            break;
    }
    if (close >= text.size())
        return text;
    std::string mutated = text.substr(0, open);
    return mutated.append(fresh).append(text, close + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds = argc > 1 ? std::atof(argv[1]) : 120;
    uint32_t seed = argc > 2 ? uint32_t(std::atol(argv[2])) : 27;
    SymbolTableInit();
    World* world = WorldCreate();
    FILE* stream = std::fopen((kData + "/board.wld").c_str(), "rb");
    if (!stream || WorldRead(world, stream) != 0) {
        std::fprintf(stderr, "cannot read %s/board.wld\n", kData.c_str());
        return 1;
    }
    std::fclose(stream);
    EvalContext* context = EvalContextDefault();
    SentenceDrawer drawer(seed);

    auto measure = [&](const std::string& text) {
        FormulaNode* tree = nullptr;
        if (text.size() > kMaxText || FormulaParse(text.c_str(), &tree, nullptr) != ParseOk) {
            TreeFree(tree);
            return -1.0;
        }
        double micros = Median(3, [&] { TruthByCheaperEngine(context, tree, world); });
        TreeFree(tree);
        return micros;
    };

    std::vector<Found> slowest;
    double end = Now() + seconds;
    long tried = 0;
    while (Now() < end) {
        std::string text;
        if (slowest.size() < kKept || drawer.Below(10) == 0)
            text = kSixVariables + DrawBody(drawer);
        else
            text = Mutate(drawer, slowest[size_t(drawer.Below(int(slowest.size())))].text);
        double micros = measure(text);
        tried++;
        if (micros < 0)
            continue;
        if (slowest.size() == kKept && micros <= slowest.back().micros)
            continue;
        slowest.push_back({text, micros});
        std::sort(slowest.begin(), slowest.end(),
                  [](const Found& a, const Found& b) { return a.micros > b.micros; });
        if (slowest.size() > kKept)
            slowest.pop_back();
        if (slowest.front().micros == micros)
            std::printf("%ld tried: %.0f us, %zu chars\n", tried, micros, text.size());
    }

    const Found& worst = slowest.front();
    FormulaNode* tree = nullptr;
    FormulaParse(worst.text.c_str(), &tree, nullptr);
    TruthChosen chosen = TruthChoseNeither;
    int value = TruthByCheaperEngine(context, tree, world, &chosen);
    double whole = Median(21, [&] { TruthByCheaperEngine(context, tree, world); });
    double tables = Median(21, [&] { TruthTableEvaluate(context, tree, world); });
    // The search alone, within about ten seconds.
    const long kSearchSteps = 2000000000;
    double start = Now();
    int searched = EvaluateWithin(context, tree, world, kSearchSteps);
    double search = (Now() - start) * 1e6;
    std::printf("%ld sentences tried; the slowest, %zu chars, value %d, answered by the %s:\n%s\n",
                tried, worst.text.size(), value, chosen == TruthChoseSearch ? "search" : "tables",
                worst.text.c_str());
    std::printf("whole evaluation %.0f us, tables %.0f us, search %s%.0f us\n", whole, tables,
                searched < 0 ? "over " : "", search);
    TreeFree(tree);
    WorldDestroy(world);
    return 0;
}
