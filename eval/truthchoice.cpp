#include "eval/truthchoice.h"

#include "eval/evaluate.h"
#include "eval/program.h"
#include "eval/truthtable.h"

namespace {

struct Choice {
    EvalContext* context;
    World* world;
    double tableSteps;  // what the tables cost, in search steps; negative until asked
    bool beyondTables;
};

// Asked as the search goes: on while it is cheap, or while its course says that what is left
// costs well less than the tables.
bool ChoiceSearchGoesOn(void* data, const SearchCourse& course)
{
    Choice& choice = *static_cast<Choice*>(data);
    if (choice.tableSteps < 0) {
        uint32_t codes = 0;
        const std::vector<ProgramOp>& ops = EvaluationProgram(choice.context, &codes);
        long cost = TruthTablePrepare(choice.context, ops, codes, choice.world);
        choice.beyondTables = cost < 0;
        choice.tableSteps = double(cost) / kTruthNsPerSearchStep;
    }
    if (choice.beyondTables)
        return false;
    double spent = double(course.spent);
    if (spent >= choice.tableSteps * kTruthSearchShareMost)
        return false;
    if (spent < choice.tableSteps * kTruthSearchJudgedAt)
        return true;
    return course.done > 0 &&
           spent / course.done - spent < choice.tableSteps * kTruthSearchLeftMost;
}

}  // namespace

int TruthByCheaperEngine(EvalContext* context, FormulaNode* tree, World* world,
                         TruthChosen* chosen)
{
    TruthChosen unused;
    TruthChosen& used = chosen ? *chosen : unused;
    used = TruthChoseSearch;
    if (!tree)
        return 0;
    Choice choice = {context, world, -1, false};
    int value = EvaluateWhile(context, tree, world, ChoiceSearchGoesOn, &choice);
    if (value >= 0)
        return value;
    used = choice.beyondTables ? TruthChoseNeither : TruthChoseTables;
    return choice.beyondTables ? -1 : TruthTableRun(context);
}
