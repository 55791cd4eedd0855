// Truth by tables, for verification: every subformula's value for every binding of its free
// variables at once, as a bit table, built bottom up from the predicates' tables with
// word-wide operations; a quantifier folds its body's table along its variable (OR for ?,
// AND for @, an exactly-one count for ?!). The work is bounded by the formula's size times
// the block count to the power of five (a table over six variables), however deeply the
// quantifiers nest. The value is the one the evaluator of evaluate.h gives; it neither reads
// nor leaves witnesses, so the game keeps to that evaluator.
#pragma once

#include <cstdint>
#include <vector>

struct EvalContext;
struct FormulaNode;
struct ProgramOp;
struct TruthTableState;
struct World;

constexpr int kTruthTableMaxBlocks = 16;
constexpr int kTruthTableMaxFree = 6;

// The value of tree in world, 0 or 1, with names bound as EvaluationBegin binds them; -1
// when it is beyond the tables' reach: more than 16 blocks, or a subformula with more than
// six free variables (which only a tree with the game's extra variable can have).
int TruthTableEvaluate(EvalContext* context, const FormulaNode* tree, World* world);

// The truth tables' part of an evaluation context.
TruthTableState* TruthTableStateCreate();
void TruthTableStateDestroy(TruthTableState* state);

// The same in two steps, for a caller that holds tree laid out already (program.h): what
// the tables would cost for ops in world, in nanoseconds on a common desktop processor, or -1
// when it is beyond their reach; then the value. Ops must stay as they are between the two.
struct TruthTableWork;
long TruthTablePrepare(EvalContext* context, const std::vector<ProgramOp>& ops, uint32_t codes,
                       World* world, TruthTableWork* work = nullptr);
int TruthTableRun(EvalContext* context);

// What the tables do for a program: passes over rows (each operand that meets a table, each
// inversion), the combines' kernel calls, the rows quantifiers fold and those atoms fill.
struct TruthTableWork {
    double rows;
    double calls;
    double foldRows;
    double atomRows;
    double ops;
};

// The cost of work in nanoseconds, fitted to the tables' times for the benchmark's sentences
// and random ones of three to six variables in its world of twelve blocks (Release, x86-64):
// within a factor of 1.5 either way for most of those over 10 us, the kernels' calls taking
// more of the time than the rows they pass over.
constexpr double kTruthNsPerRow = 0.046;
constexpr double kTruthNsPerCall = 2.1;
constexpr double kTruthNsPerFoldRow = 0.04;
constexpr double kTruthNsPerAtomRow = 8.7;
constexpr double kTruthNsPerOp = 69;
long TruthTableCost(const TruthTableWork& work);
