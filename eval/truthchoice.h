// Truth for verification by the cheaper of two engines. The tables' work is bounded by the
// formula's size times the block count to the power of five, whatever the sentence; the
// search stops at its first witness and often answers in a fraction of that. So the search
// goes first, and goes on while the course of its loops says that what is left of it costs
// well less than the tables; when it does not, or once it has spent a share of what the
// tables cost, the tables answer, on the program the search laid out. Both give the same value; neither
// touches the tree's witnesses.
#pragma once

struct EvalContext;
struct FormulaNode;
struct World;

// What a search step costs, in the nanoseconds of the tables' cost (truthtable.h).
constexpr double kTruthNsPerSearchStep = 5;
// The search is judged once it has spent the first share of the tables' cost, goes on while
// what is left of it costs less than the second, and stops at the third whatever its course.
// A search given up has so cost the tables' time and a fraction of it, and a short one runs
// to its end: the estimates of both engines are good to a factor of about 1.5.
constexpr double kTruthSearchJudgedAt = 0.04;
constexpr double kTruthSearchLeftMost = 0.5;
constexpr double kTruthSearchShareMost = 0.25;

enum TruthChosen { TruthChoseSearch, TruthChoseTables, TruthChoseNeither };

// The value of tree in world, 0 or 1; -1 when the search does not answer at once and tree is
// beyond the tables' reach (more than 16 blocks, or a subformula with more than six free
// variables). The engine that answered goes to chosen, if given.
int TruthByCheaperEngine(EvalContext* context, FormulaNode* tree, World* world,
                         TruthChosen* chosen = nullptr);
