// The truth evaluator: a recursive walk over a sentence's tree that binds terms to blocks
// through 25 binding slots and iterates quantifiers over the world's blocks in their stored
// order. Every quantifier records the block its search stopped at (its witness): the first
// falsifier for @, the first satisfier for ?, the single satisfier for ?!, null when there
// is none. In witness-keeping mode a quantifier with a witness evaluates its body once, at
// that block; the game uses this so that parts of a sentence reuse the whole one's choices.
// Its state lives in the evaluation context the caller passes (evalcontext.h): one
// evaluation at a time in a context, never nested.
#pragma once

#include <cstdint>
#include <vector>

struct Block;
struct EvalContext;
struct EvaluatorState;
struct FormulaNode;
struct ProgramOp;
struct Sentence;
struct World;

constexpr int kBindingSlotCount = 25;
constexpr int kNoBindingSlot = -1;

// Slot of a term's code: a..f 0..5, u..z 6..11, temporary names 1..12 12..23, the extra
// variable '1' 24. Any other code has no slot (kNoBindingSlot).
int BindingSlot(int code);

// The index (in the world's block order) of the block each slot's name or label denotes, or
// kNoBlock: later blocks win, as they do in EvaluationBegin. Variable slots get kNoBlock.
void BindingsOfWorld(World* world, uint8_t indices[kBindingSlotCount]);

// The evaluator's part of an evaluation context.
EvaluatorState* EvaluatorStateCreate();
void EvaluatorStateDestroy(EvaluatorState* state);

// Takes the world's blocks and binds every name and label to its block. Slots that no block
// claims are emptied, so a stray name denotes nothing rather than a block of another world.
void EvaluationBegin(EvalContext* context, const Sentence* sentence, World* world);
// 0 or 1. An atomic formula with a term that denotes no block is 0. The tree is laid out
// once per call, each predicate a bit table over the world's blocks; a search whose body
// holds no further search decides its body for all blocks at once, which leaves the same
// value and witness as trying them one by one.
int Evaluate(EvalContext* context, FormulaNode* node);
// The value of node in world by the same search, leaving every witness record as it was;
// -1 when the search would take more than budget steps: a step for each block a search tries,
// and one more for each eight operators of its body outside the searches in it (a search over
// a body decided for every block at once takes one step, and one for each eight operators; a
// pair decided as a grid, one for each block and for each eight operators of the inner body).
int EvaluateWithin(EvalContext* context, FormulaNode* node, World* world, long budget);
// How far a search has come, for a caller that decides whether it goes on: the steps taken
// (as EvaluateWithin counts them) and the share of the search done by the places of its loops
// (each loop's finished blocks counted whole, the loops inside them as shares of a block).
struct SearchCourse {
    long spent;
    double done;
};
constexpr long kSearchCourseSteps = 256;  // between two questions
using SearchGoesOn = bool (*)(void* data, const SearchCourse& course);

// The value of node in world by the same search, leaving every witness record as it was;
// goesOn is asked every kSearchCourseSteps steps, and the search gives up with -1 when it says
// no. The program the search ran stays in the context for EvaluationProgram until the next
// evaluation.
int EvaluateWhile(EvalContext* context, FormulaNode* node, World* world, SearchGoesOn goesOn,
                  void* data);
// The program of the last evaluation, and a bit per predicate code it tests.
const std::vector<ProgramOp>& EvaluationProgram(const EvalContext* context, uint32_t* codes);

// Witness-keeping mode, set only around one evaluation (SentenceTruthKeepWitnesses).
void EvaluationSetKeepWitnesses(EvalContext* context, bool keep);

// The block a slot denotes now, or null: for tests and diagnostics.
Block* EvaluationBinding(const EvalContext* context, int slot);
