// An evaluation context holds everything that one evaluation keeps between calls: the truth
// evaluator's bindings and laid-out program, the truth tables' scratch, the predicate tables
// of the last world seen and the parse session. Evaluations in one context run one at a time
// and never nest; two contexts share nothing, so each thread evaluates in its own, as two
// SQLite connections run side by side. The caller owns a context it creates; the windows,
// which run on one thread, all use the default one. The symbol table is not part of it: it is
// read-only between SymbolTableInit and SymbolTableFree, and every tree points into it.
#pragma once

struct EvaluatorState;
struct TruthTableState;
struct PredicateTableStore;
struct ParseSession;

struct EvalContext {
    EvaluatorState* evaluator;
    TruthTableState* truthTables;
    PredicateTableStore* predicates;  // read by both evaluators
    ParseSession* parse;
};

EvalContext* EvalContextCreate();
void EvalContextDestroy(EvalContext* context);
// The windows' context, made on first use and kept for the run.
EvalContext* EvalContextDefault();
