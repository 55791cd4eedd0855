#include "eval/truthchoice.h"

#include "eval/evaluate.h"
#include "eval/truthtable.h"

int TruthByCheaperEngine(EvalContext* context, FormulaNode* tree, World* world)
{
    long rows = TruthTableRows(context, tree, world);
    if (rows < 0)
        return -1;
    long budget = rows / kTruthRowsPerSearchStep;
    int value = EvaluateWithin(context, tree, world,
                               budget > kTruthSearchMinSteps ? budget : kTruthSearchMinSteps);
    return value >= 0 ? value : TruthTableEvaluate(context, tree, world);
}
