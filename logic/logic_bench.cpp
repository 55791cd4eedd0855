// Parse and render throughput for sentences of about 100, 1,000 and 10,000 characters.
// The parser's 150-state stack bounds nesting and the length of one junction chain, so long
// sentences are built as short chains of parenthesised chains, alternating & and |.
#include <benchmark/benchmark.h>

#include <string>

#include "logic/formula.h"
#include "logic/formulatext.h"

namespace {

// The variables x and y are bound by the prefix that SentenceOfLength adds, and z is bound inside
// its own atom, so the finished sentence has no free variable.
const char* const atoms[] = {
    "Cube(a)",  "LeftOf(x, y)",  "~Small(b)",    "Between(a, x, c)", "x = y",
    "~(y # d)", "Adjoins(y, e)", "Larger(x, f)", "?z FrontOf(z, x)", "TRUE",
};

// Builds one chain whose items are atoms at level 1 and parenthesised chains above that. The
// counter atom is shared by the whole recursion, so atoms keep cycling from one chain to the next.
// An item gets an eighth of the budget, and a chain stops once its text reaches the budget, so it
// may overshoot by part of an item. A budget of 0 would yield an empty chain.
std::string Build(int levels, size_t budget, int& atom)
{
    if (levels == 0) {
        return atoms[atom++ % (sizeof atoms / sizeof atoms[0])];
    }
    const char* sign = levels % 2 != 0 ? " & " : " | ";
    std::string text;
    // At most 12 units a chain: 3 levels stay near 80 of the 150 stack states.
    for (int i = 0; i < 12 && text.size() < budget; ++i) {
        if (i > 0) {
            text += sign;
        }
        std::string inner = Build(levels - 1, budget / 8, atom);
        text += levels > 1 ? "(" + inner + ")" : inner;
    }
    return text;
}

// The result only approximates length. For 100, the chain stops at 103 characters after eight
// atoms, and the prefix and parentheses bring it to 111, which is why the benchmarks report the
// real size as "chars".
std::string SentenceOfLength(size_t length)
{
    // The first twelve atoms with their signs come to 154 characters, so one level can fill a
    // budget of 150 but not much more.
    int levels = length <= 150 ? 1 : length <= 1500 ? 2 : 3;
    int atom = 0;
    return "@x @y (" + Build(levels, length, atom) + ")";
}

void BM_Lex(benchmark::State& state)
{
    SymbolTableInit();
    const std::string text = SentenceOfLength(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        // One scan uses a lexer up, so creating and destroying it is part of the measured time.
        Lexer* lexer = LexerCreate(text.c_str());
        int tokens = 0;
        while (LexerNextToken(lexer, nullptr) != 0) {
            ++tokens;
        }
        benchmark::DoNotOptimize(tokens);
        LexerDestroy(lexer);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["chars"] = static_cast<double>(text.size());
    SymbolTableFree();
}

void BM_Parse(benchmark::State& state)
{
    SymbolTableInit();
    const std::string text = SentenceOfLength(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        FormulaNode* tree = nullptr;
        if (FormulaParse(text.c_str(), &tree, nullptr) != ParseOk) {
            // SkipWithError does not leave the loop by itself, so the break is needed.
            state.SkipWithError("the benchmark sentence does not parse");
            break;
        }
        benchmark::DoNotOptimize(tree);
        TreeFree(tree);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["chars"] = static_cast<double>(text.size());
    SymbolTableFree();
}

void BM_Render(benchmark::State& state)
{
    SymbolTableInit();
    const std::string text = SentenceOfLength(static_cast<size_t>(state.range(0)));
    FormulaNode* tree = nullptr;
    if (FormulaParse(text.c_str(), &tree, nullptr) != ParseOk) {
        // An error reported before the loop makes it run no iterations, so a null tree is never
        // rendered.
        state.SkipWithError("the benchmark sentence does not parse");
    }
    size_t rendered = 0;
    for (auto _ : state) {
        char* out = FormulaTextCreate(tree, 1);
        // The length scan is timed along with the rendering. Throughput counts the rendered
        // characters, not those of the source text.
        rendered = std::char_traits<char>::length(out);
        benchmark::DoNotOptimize(out);
        delete[] out;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rendered));
    state.counters["chars"] = static_cast<double>(rendered);
    TreeFree(tree);
    SymbolTableFree();
}

}  // namespace

BENCHMARK(BM_Lex)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Parse)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Render)->Arg(100)->Arg(1000)->Arg(10000);
