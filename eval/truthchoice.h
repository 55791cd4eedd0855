// Truth for verification by the cheaper of two engines. The tables' work is bounded by the
// formula's size times the block count to the power of five, whatever the sentence; the
// search stops at its first witness and often answers in a fraction of that. So the search
// goes first, allowed a share of what the tables would cost, and the tables answer when it
// runs out. Both give the same value; neither touches the tree's witnesses.
#pragma once

struct EvalContext;
struct FormulaNode;
struct World;

// The search's share: a step for this many rows the tables would fill (a step costs some
// thousand rows, so a search that runs out has cost at most a fifth of the tables' time),
// and at least this many steps.
constexpr long kTruthRowsPerSearchStep = 4096;
constexpr long kTruthSearchMinSteps = 64;

// The value of tree in world, 0 or 1; -1 when tree is beyond the tables' reach (more than 16
// blocks, or a subformula with more than six free variables).
int TruthByCheaperEngine(EvalContext* context, FormulaNode* tree, World* world);
