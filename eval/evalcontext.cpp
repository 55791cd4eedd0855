/*
 * Pairs the making and freeing of a context's four states, each handled by its own module's
 * functions.
 */
#include "eval/evalcontext.h"

#include "eval/evaluate.h"
#include "eval/predicatetables.h"
#include "eval/truthtable.h"
#include "logic/lexer.h"

EvalContext* EvalContextCreate()
{
    // The braces fill the fields in declaration order, so these calls must follow the struct's.
    return new EvalContext{EvaluatorStateCreate(), TruthTableStateCreate(),
                           PredicateTableStoreCreate(), ParseSessionCreate()};
}

void EvalContextDestroy(EvalContext* context)
{
    if (!context)
        return;
    EvaluatorStateDestroy(context->evaluator);
    TruthTableStateDestroy(context->truthTables);
    PredicateTableStoreDestroy(context->predicates);
    ParseSessionDestroy(context->parse);
    delete context;
}

EvalContext* EvalContextDefault()
{
    // The language runs this initialiser once, even if threads race to the first call.
    static EvalContext* const context = EvalContextCreate();
    return context;
}
