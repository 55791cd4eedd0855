/*
 * Flattens a formula tree into an array of ops, parents before operands, and evaluates search-free
 * bodies on it for up to 64 blocks at once. ProgramLayOut fills the array through LayOut, which
 * recurses over the operands and records where each subtree ends; the later passes step from
 * operand to operand by that end. ProgramMarkMaskBodies must run before ProgramMask, which reads
 * the varying bits it sets.
 */
#include "eval/program.h"

#include <bit>
#include <cstddef>

#include "eval/evaluate.h"
#include "logic/formula.h"
#include "logic/symbols.h"

// Bindings need one entry more than there are real slots: ProgramMask reads all three slots of an
// atom, and the unused ones point at that entry.
static_assert(kProgramEmptySlot == kBindingSlotCount, "the empty slot follows the others");

namespace {

struct Layout {
    std::vector<ProgramOp>* ops;
    uint32_t codes;
};

uint8_t TermSlot(const FormulaNode* term)
{
    if (!term)
        return kProgramEmptySlot;
    int slot = BindingSlot(term->symbol->code);
    return slot == kNoBindingSlot ? kProgramEmptySlot : uint8_t(slot);
}

// Returns an index because a later push_back may move the ops and leave references dangling. Slots
// start out empty, since 0 would name a real slot.
size_t OpAppend(Layout& layout, ProgramKind kind)
{
    ProgramOp op = {};
    op.kind = kind;
    op.slots[0] = op.slots[1] = op.slots[2] = kProgramEmptySlot;
    op.witness = kProgramNoWitness;
    layout.ops->push_back(op);
    return layout.ops->size() - 1;
}

void LayOut(Layout& layout, const FormulaNode* node);

// Operands in chain order; with a limit, exactly that many, missing ones laid out as false.
void LayOutOperands(Layout& layout, const FormulaNode* first, int limit)
{
    const FormulaNode* operand = first;
    // An operand that has run out stays null and LayOut turns it into ProgramFalse, so an If with
    // only an antecedent still gets a consequent. Operands past the limit are dropped.
    for (int i = 0; limit < 0 ? operand != nullptr : i < limit; i++) {
        LayOut(layout, operand);
        if (operand)
            operand = operand->next;
    }
}

void LayOutAtom(Layout& layout, const FormulaNode* node, int code)
{
    ProgramOp& op = (*layout.ops)[OpAppend(layout, ProgramAtom)];
    op.table = PredicateTableOf(code);
    const FormulaNode* term = node->child;
    for (int p = 0; p < PredicateTableArity(code); p++) {
        op.slots[p] = TermSlot(term);
        if (term)
            term = term->next;
    }
    // PredicateTablesFor takes these bits as the tables to build; the shift needs codes below 32.
    layout.codes |= uint32_t(1) << code;
}

// A quantifier without a variable, or over a term with no slot, is false and searches
// nothing. A missing body is false for every block.
void LayOutSearch(Layout& layout, const FormulaNode* node, ProgramKind kind)
{
    const FormulaNode* variable = node->child;
    uint8_t slot = TermSlot(variable);
    if (!variable || slot == kProgramEmptySlot) {
        OpAppend(layout, ProgramFalse);
        return;
    }
    ProgramOp& op = (*layout.ops)[OpAppend(layout, kind)];
    // Set before the body is laid out, since appending its ops can invalidate op.
    op.slot = slot;
    op.info = node->quant;
    LayOut(layout, variable->next);
}

void LayOut(Layout& layout, const FormulaNode* node)
{
    // The node's op lands at this index, and its end is filled in once its operands are appended.
    // An And of two atoms takes ops 0 to 2, with ends 3, 2 and 3.
    size_t at = layout.ops->size();
    int code = node ? int(node->symbol->code) : int(CodeFalse);
    switch (code) {
    case CodeForAll: LayOutSearch(layout, node, ProgramForAll); break;
    case CodeExists: LayOutSearch(layout, node, ProgramExists); break;
    case CodeExistsUnique: LayOutSearch(layout, node, ProgramExistsUnique); break;
    case CodeAnd:
        OpAppend(layout, ProgramAnd);
        LayOutOperands(layout, node->child, -1);
        break;
    case CodeOr:
        OpAppend(layout, ProgramOr);
        LayOutOperands(layout, node->child, -1);
        break;
    case CodeIf:
        OpAppend(layout, ProgramIf);
        LayOutOperands(layout, node->child, 2);
        break;
    case CodeIff:
        // Without a left operand the biconditional is false, whatever follows.
        OpAppend(layout, node->child ? ProgramIff : ProgramFalse);
        if (node->child)
            LayOutOperands(layout, node->child, 2);
        break;
    case CodeNot:
        OpAppend(layout, ProgramNot);
        LayOutOperands(layout, node->child, 1);
        break;
    case CodeTrue: OpAppend(layout, ProgramTrue); break;
    default:
        if (PredicateTableArity(code) > 0)
            LayOutAtom(layout, node, code);
        else
            OpAppend(layout, ProgramFalse);
        break;
    }
    (*layout.ops)[at].end = uint32_t(layout.ops->size());
}

struct FreeFinder {
    const std::vector<ProgramOp>& ops;
    std::vector<uint32_t>& free;
    int maxFree;

    // Works from the atoms up: an atom yields those of its slots that a search around it binds, a
    // search removes its own variable from its body's set, and other ops unite their operands.
    // With ForAll x, Exists y, LeftOf (x, y), the atom has x and y, the Exists x, the ForAll
    // nothing.
    bool Find(uint32_t at, uint32_t bound)
    {
        const ProgramOp& op = ops[at];
        uint32_t found = 0;
        switch (op.kind) {
        case ProgramAtom:
            for (uint8_t slot : op.slots) {
                if (slot != kProgramEmptySlot && bound & (uint32_t(1) << slot))
                    found |= uint32_t(1) << slot;
            }
            break;
        case ProgramForAll:
        case ProgramExists:
        case ProgramExistsUnique: {
            uint32_t variable = uint32_t(1) << op.slot;
            if (!Find(at + 1, bound | variable))
                return false;
            found = free[at + 1] & ~variable;
            break;
        }
        default:
            for (uint32_t c = at + 1; c < op.end; c = ops[c].end) {
                if (!Find(c, bound))
                    return false;
                found |= free[c];
            }
            break;
        }
        free[at] = found;
        // Tested at every op, so the first one over the limit ends the walk and leaves its
        // ancestors' entries at 0.
        return std::popcount(found) <= maxFree;
    }
};

}  // namespace

bool ProgramFreeVariables(const std::vector<ProgramOp>& ops, std::vector<uint32_t>* free,
                          int maxFree)
{
    free->assign(ops.size(), 0);
    return ops.empty() || FreeFinder{ops, *free, maxFree}.Find(0, 0);
}

uint32_t ProgramLayOut(const FormulaNode* node, std::vector<ProgramOp>* ops)
{
    ops->clear();
    Layout layout = {ops, 0};
    LayOut(layout, node);
    return layout.codes;
}

void ProgramMarkMaskBodies(std::vector<ProgramOp>& ops)
{
    for (size_t at = 0; at < ops.size(); at++) {
        ProgramOp& search = ops[at];
        if (!ProgramIsSearch(search.kind))
            continue;
        // Stays true only for innermost searches, so an atom gets varying bits from one search at
        // most.
        search.maskBody = true;
        for (size_t i = at + 1; i < search.end; i++)
            search.maskBody = search.maskBody && !ProgramIsSearch(ops[i].kind);
        for (size_t i = at + 1; search.maskBody && i < search.end; i++) {
            for (int p = 0; p < 3; p++) {
                if (ops[i].kind == ProgramAtom && ops[i].slots[p] == search.slot)
                    ops[i].varying |= uint8_t(1u << p);
            }
        }
    }
}

// Bits above the block count are not kept clear, as constants and ~ set them; mask the result with
// tables->all before counting or comparing it.
BlockMask ProgramMask(const ProgramOp* ops, uint32_t at, const uint8_t* bindings,
                      const PredicateTables* tables)
{
    const ProgramOp& op = ops[at];
    switch (op.kind) {
    case ProgramTrue: return ~BlockMask(0);
    case ProgramAtom: {
        const uint8_t terms[3] = {bindings[op.slots[0]], bindings[op.slots[1]],
                                  bindings[op.slots[2]]};
        // Without the variable, the atom has one answer for all blocks. PredicateTableMask would
        // read a relation's diagonal for varying 0.
        if (!op.varying)
            return PredicateTableHolds(tables, op.table, terms) ? ~BlockMask(0) : 0;
        return PredicateTableMask(tables, op.table, op.varying, terms);
    }
    case ProgramNot: return ~ProgramMask(ops, at + 1, bindings, tables);
    case ProgramAnd: {
        BlockMask value = ~BlockMask(0);
        // Stops once no block of the world can still pass, ignoring the bits outside tables->all.
        for (uint32_t c = at + 1; c < op.end && (value & tables->all); c = ops[c].end)
            value &= ProgramMask(ops, c, bindings, tables);
        return value;
    }
    case ProgramOr: {
        BlockMask value = 0;
        for (uint32_t c = at + 1; c < op.end && ~value & tables->all; c = ops[c].end)
            value |= ProgramMask(ops, c, bindings, tables);
        return value;
    }
    case ProgramIf:
        // Fails just where the antecedent holds and the consequent does not: 011 and 001 give 101
        // in the low three bits, so block 1 fails. The consequent starts where the antecedent
        // ends.
        return ~ProgramMask(ops, at + 1, bindings, tables) |
               ProgramMask(ops, ops[at + 1].end, bindings, tables);
    case ProgramIff:
        // Blocks on which both sides agree get a 1: 011 and 101 differ in 110, which leaves 001.
        return ~(ProgramMask(ops, at + 1, bindings, tables) ^
                 ProgramMask(ops, ops[at + 1].end, bindings, tables));
    default: return 0;
    }
}
