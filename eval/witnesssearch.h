// The block-by-block search in bounded time. The search of evaluate.h re-runs a quantifier
// for every binding of the variables around it, so a deep nest of quantifiers costs the
// block count to the power of its depth. Here each quantifier is run at most once for each
// binding of its own free variables (a run depends on nothing else), its value and stopping
// block remembered; then the evaluation is walked backwards, last run first, to find the
// run each quantifier's witness comes from: the first time the backward walk meets a
// quantifier is its last run. The walk never enters a run it has already seen, nor a part
// with no witness left to find. Value and witnesses come out exactly as Evaluate leaves
// them, in both modes.
#pragma once

struct EvalContext;
struct FormulaNode;
struct World;

// The value of tree in world, 0 or 1, with names bound as EvaluationBegin binds them, in
// context's predicate tables. Every
// quantifier's witness is left as the search leaves it: from its last run, untouched where
// the search never reaches it. In witness-keeping mode, as the search leaves it there: a
// quantifier whose witness is a block of the world evaluates its body once, there; one
// without keeps the first witness a run of it finds.
int WitnessSearchEvaluate(EvalContext* context, FormulaNode* tree, World* world,
                          bool keepWitnesses);
