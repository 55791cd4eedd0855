// Truth by tables, for verification: every subformula's value for every binding of its free
// variables at once, as a bit table, built bottom up from the predicates' tables with
// word-wide operations; a quantifier folds its body's table along its variable (OR for ?,
// AND for @, an exactly-one count for ?!). The work is bounded by the formula's size times
// the block count to the power of five (a table over six variables), however deeply the
// quantifiers nest. The value is the one the evaluator of evaluate.h gives; it neither reads
// nor leaves witnesses, so the game keeps to that evaluator.
#pragma once

struct EvalContext;
struct FormulaNode;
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

// What the tables would cost for tree in world: the rows of every subformula's table, added
// up; -1 when tree is beyond the tables' reach.
long TruthTableRows(EvalContext* context, const FormulaNode* tree, World* world);
