// Truth for verification by the cheaper of two engines. The tables' work is bounded by the
// formula's size times the block count to the power of five, whatever the sentence; the
// search stops at its first witness and often answers in a fraction of that. So the search
// goes first, and goes on while the course of its loops says it will finish before the
// tables would; when it will not, or once it has spent a share of what the tables cost, the
// tables answer, on the program the search laid out. Both give the same value; neither
// touches the tree's witnesses.
#pragma once

struct EvalContext;
struct FormulaNode;
struct World;

// What a search step costs, in the nanoseconds of the tables' cost (truthtable.h).
constexpr double kTruthNsPerSearchStep = 5;
// The search is judged once it has spent this share of the tables' cost, and stopped at
// the other share whatever its course says.
constexpr double kTruthSearchJudgedAt = 0.04;
constexpr double kTruthSearchShareMost = 0.25;

enum TruthChosen { TruthChoseSearch, TruthChoseTables, TruthChoseNeither };

// The value of tree in world, 0 or 1; -1 when the search does not answer at once and tree is
// beyond the tables' reach (more than 16 blocks, or a subformula with more than six free
// variables). The engine that answered goes to chosen, if given.
int TruthByCheaperEngine(EvalContext* context, FormulaNode* tree, World* world,
                         TruthChosen* chosen = nullptr);
