// A formula tree laid out flat for the evaluators: every operator followed by its operands in
// written order, each subtree knowing where it ends; terms resolved to binding slots and
// predicates to their tables. The layout reads the tree exactly as the evaluator's dispatch
// on symbol codes does, so that a malformed tree (a missing operand or term) means the same
// to every evaluator: a missing formula is false, a missing term denotes no block.
#pragma once

#include <cstdint>
#include <vector>

#include "eval/predicatetables.h"

struct FormulaNode;
struct QuantifierInfo;

enum ProgramKind : uint8_t {
    ProgramFalse,
    ProgramTrue,
    ProgramAtom,
    ProgramNot,
    ProgramAnd,
    ProgramOr,
    ProgramIf,   // antecedent, consequent
    ProgramIff,  // left, right
    ProgramForAll,
    ProgramExists,
    ProgramExistsUnique,
};

// The slot a missing or slotless term takes: it never denotes a block.
constexpr uint8_t kProgramEmptySlot = 25;
// A block's place in the world's block order; negative values mean none.
using BlockIndex = int16_t;
constexpr BlockIndex kProgramNoWitness = -1;

struct ProgramOp {
    ProgramKind kind;
    TableOf table;         // atoms
    uint8_t slots[3];      // atoms: the terms' slots, in written order
    uint8_t slot;          // searches: the slot of the bound variable
    uint8_t varying;       // free for the evaluator's use (atoms)
    uint8_t outerVarying;  // free for the evaluator's use (atoms)
    bool maskBody;         // free for the evaluator's use (searches)
    bool gridBody;         // free for the evaluator's use (searches)
    BlockIndex witness;    // free for the evaluator's use (searches)
    uint32_t end;          // one past the last op of this subtree
    QuantifierInfo* info;  // searches: the node's record, null when it has none
};

inline bool ProgramIsSearch(ProgramKind kind)
{
    return kind == ProgramForAll || kind == ProgramExists || kind == ProgramExistsUnique;
}

// Lays out node and its operands (not the nodes after it on its chain) into ops, which it
// clears first. Returns a bit per predicate code the program tests (identity included).
uint32_t ProgramLayOut(const FormulaNode* node, std::vector<ProgramOp>* ops);

// The free variables of every op of a program, a bit per slot, into free (resized): a slot
// is a variable where a quantifier around binds it; elsewhere a term is a constant, the
// block its name denotes or none. False when some op has more than maxFree.
bool ProgramFreeVariables(const std::vector<ProgramOp>& ops, std::vector<uint32_t>* free,
                          int maxFree);

// Marks the searches whose bodies hold no further search (maskBody), and in such a body the
// atoms' terms that are the search's variable (varying).
void ProgramMarkMaskBodies(std::vector<ProgramOp>& ops);

// A body without searches, op at and its operands, for every block of its search's variable
// at once: bit b is its value with the variable bound to block b. bindings holds a block
// index per slot.
BlockMask ProgramMask(const ProgramOp* ops, uint32_t at, const uint8_t* bindings,
                      const PredicateTables* tables);
