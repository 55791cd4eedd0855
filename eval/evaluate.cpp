#include "eval/evaluate.h"

#include <bit>
#include <vector>

#include "eval/predicatetables.h"
#include "foundation/dynarray.h"
#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

// The tree is turned into a flat program once per evaluation: terms resolved to slots,
// predicates to their tables, operands laid out after their operator in written order.
enum OpKind : uint8_t {
    OpFalse,
    OpTrue,
    OpAtom,
    OpNot,
    OpAnd,
    OpOr,
    OpIf,
    OpIff,
    OpForAll,
    OpExists,
    OpExistsUnique,
};

constexpr uint8_t kEmptySlot = kBindingSlotCount;  // always denotes no block
constexpr int8_t kNoWitness = -1;

struct Op {
    OpKind kind;
    TableOf table;        // atoms
    uint8_t slots[3];     // atoms: the terms' slots, kEmptySlot for a missing term
    uint8_t varying;      // atoms in a mask body: the positions holding the search's variable
    uint8_t slot;         // searches: the slot of the bound variable
    bool maskBody;        // searches: the body holds no search, so it is decided for every
                          // block at once; it has no witnesses to leave, so the value and
                          // the search's own witness come out as block by block
    int8_t witness;       // searches: the index of the witness block, or kNoWitness
    uint32_t end;         // one past the last op of this subtree
    QuantifierInfo* info; // searches: where the witness is kept
};

struct EvaluationContext {
    uint8_t bindings[kBindingSlotCount + 1];  // a block index per slot, or kNoBlock
    Block* blocks[kTableMaxBlocks];
    uint16_t blockCount;
    bool keepWitnesses;
    World* world;
    const PredicateTables* tables;
    std::vector<Op> ops;
    uint32_t codes;  // a bit per predicate code the program uses
};

EvaluationContext context = {};

constexpr int kFirstTempSlot = 12;

bool IsSearch(OpKind kind)
{
    return kind == OpForAll || kind == OpExists || kind == OpExistsUnique;
}

// The index of a witness that is a block of the world being evaluated: a tree copied from
// another world, or kept past a change of its own, may point at blocks that are gone.
int8_t WitnessIndex(const QuantifierInfo* info)
{
    if (!info || !info->witness)
        return kNoWitness;
    for (uint16_t i = 0; i < context.blockCount; i++) {
        if (context.blocks[i] == info->witness)
            return int8_t(i);
    }
    return kNoWitness;
}

uint8_t TermSlot(const FormulaNode* term)
{
    if (!term)
        return kEmptySlot;
    int slot = BindingSlot(term->symbol->code);
    return slot == kNoBindingSlot ? kEmptySlot : uint8_t(slot);
}

uint32_t OpAppend(OpKind kind)
{
    Op op = {};
    op.kind = kind;
    op.slots[0] = op.slots[1] = op.slots[2] = kEmptySlot;
    op.witness = kNoWitness;
    context.ops.push_back(op);
    return uint32_t(context.ops.size() - 1);
}

void Compile(const FormulaNode* node);

// Operands in chain order; with a limit, only that many, and missing ones count as false.
void CompileOperands(const FormulaNode* first, int limit)
{
    const FormulaNode* operand = first;
    for (int i = 0; limit < 0 ? operand != nullptr : i < limit; i++) {
        Compile(operand);
        if (operand)
            operand = operand->next;
    }
}

void CompileAtom(const FormulaNode* node, int code)
{
    uint32_t at = OpAppend(OpAtom);
    Op& op = context.ops[at];
    op.table = PredicateTableOf(code);
    const FormulaNode* term = node->child;
    for (int p = 0; p < PredicateTableArity(code); p++) {
        op.slots[p] = TermSlot(term);
        if (term)
            term = term->next;
    }
    context.codes |= uint32_t(1) << code;
}

void CompileSearch(const FormulaNode* node, OpKind kind)
{
    const FormulaNode* variable = node->child;
    uint8_t slot = TermSlot(variable);
    if (!variable || slot == kEmptySlot) {
        OpAppend(OpFalse);
        return;
    }
    uint32_t at = OpAppend(kind);
    context.ops[at].slot = slot;
    context.ops[at].info = node->quant;
    context.ops[at].witness = WitnessIndex(node->quant);
    Compile(variable->next);
    bool maskBody = true;
    for (size_t i = at + 1; i < context.ops.size(); i++)
        maskBody = maskBody && !IsSearch(context.ops[i].kind);
    if (maskBody) {
        for (size_t i = at + 1; i < context.ops.size(); i++) {
            Op& op = context.ops[i];
            for (int p = 0; p < 3; p++)
                op.varying |= op.kind == OpAtom && op.slots[p] == slot ? 1u << p : 0;
        }
    }
    context.ops[at].maskBody = maskBody;
}

void Compile(const FormulaNode* node)
{
    size_t at = context.ops.size();
    int code = node ? int(node->symbol->code) : int(CodeFalse);
    switch (code) {
    case CodeForAll: CompileSearch(node, OpForAll); break;
    case CodeExists: CompileSearch(node, OpExists); break;
    case CodeExistsUnique: CompileSearch(node, OpExistsUnique); break;
    case CodeAnd:
        OpAppend(OpAnd);
        CompileOperands(node->child, -1);
        break;
    case CodeOr:
        OpAppend(OpOr);
        CompileOperands(node->child, -1);
        break;
    case CodeIf:
        OpAppend(OpIf);
        CompileOperands(node->child, 2);
        break;
    case CodeIff:
        // Without a left operand the biconditional is false, whatever follows.
        OpAppend(node->child ? OpIff : OpFalse);
        if (node->child)
            CompileOperands(node->child, 2);
        break;
    case CodeNot:
        OpAppend(OpNot);
        CompileOperands(node->child, 1);
        break;
    case CodeTrue: OpAppend(OpTrue); break;
    default:
        if (PredicateTableArity(code) > 0)
            CompileAtom(node, code);
        else
            OpAppend(OpFalse);
        break;
    }
    context.ops[at].end = uint32_t(context.ops.size());
}

void WitnessSet(Op& op, int index)
{
    if (!op.info)
        return;
    op.witness = int8_t(index);
    op.info->witness = index < 0 ? nullptr : context.blocks[index];
}

bool AtomHolds(const Op& op)
{
    const uint8_t terms[3] = {context.bindings[op.slots[0]], context.bindings[op.slots[1]],
                              context.bindings[op.slots[2]]};
    return PredicateTableHolds(context.tables, op.table, terms);
}

// A quantifier-free formula for every block of the search's variable at once: bit i is its
// value with the variable bound to block i. Bits above the block count mean nothing.
BlockMask Mask(const Op* ops, uint32_t i)
{
    const Op& op = ops[i];
    switch (op.kind) {
    case OpTrue: return ~BlockMask(0);
    case OpAtom: {
        if (!op.varying)
            return AtomHolds(op) ? ~BlockMask(0) : 0;
        const uint8_t terms[3] = {context.bindings[op.slots[0]],
                                  context.bindings[op.slots[1]],
                                  context.bindings[op.slots[2]]};
        return PredicateTableMask(context.tables, op.table, op.varying, terms);
    }
    case OpNot: return ~Mask(ops, i + 1);
    case OpAnd: {
        BlockMask value = ~BlockMask(0);
        for (uint32_t c = i + 1; c < op.end && (value & context.tables->all); c = ops[c].end)
            value &= Mask(ops, c);
        return value;
    }
    case OpOr: {
        BlockMask value = 0;
        for (uint32_t c = i + 1; c < op.end && ~value & context.tables->all; c = ops[c].end)
            value |= Mask(ops, c);
        return value;
    }
    case OpIf: {
        uint32_t consequent = ops[i + 1].end;
        return ~Mask(ops, i + 1) | Mask(ops, consequent);
    }
    case OpIff: {
        uint32_t right = ops[i + 1].end;
        return ~(Mask(ops, i + 1) ^ Mask(ops, right));
    }
    default: return 0;
    }
}

int Run(Op* ops, uint32_t i);

// The three searches over a body decided for every block at once.
int SearchByMask(Op* ops, Op& op, uint32_t body)
{
    BlockMask all = context.tables->all;
    BlockMask value = Mask(ops, body);
    if (context.keepWitnesses && op.witness >= 0)
        return int(value >> op.witness & 1);
    BlockMask stops = op.kind == OpForAll ? ~value & all : value & all;
    int first = stops ? std::countr_zero(stops) : kNoWitness;
    switch (op.kind) {
    case OpForAll:
        WitnessSet(op, first);
        return first < 0 ? 1 : 0;
    case OpExists:
        WitnessSet(op, first);
        return first < 0 ? 0 : 1;
    default: {
        bool one = stops != 0 && (stops & (stops - 1)) == 0;
        WitnessSet(op, one ? first : kNoWitness);
        return one ? 1 : 0;
    }
    }
}

// The block by block searches, in the order of the world's blocks.
int SearchForAll(Op* ops, Op& op, uint32_t body, uint8_t& slot)
{
    for (uint16_t i = 0; i < context.blockCount; i++) {
        slot = uint8_t(i);
        if (!Run(ops, body)) {
            WitnessSet(op, i);
            return 0;
        }
    }
    WitnessSet(op, kNoWitness);
    return 1;
}

int SearchExists(Op* ops, Op& op, uint32_t body, uint8_t& slot)
{
    for (uint16_t i = 0; i < context.blockCount; i++) {
        slot = uint8_t(i);
        if (Run(ops, body)) {
            WitnessSet(op, i);
            return 1;
        }
    }
    WitnessSet(op, kNoWitness);
    return 0;
}

int SearchExistsUnique(Op* ops, Op& op, uint32_t body, uint8_t& slot)
{
    int found = kNoWitness;
    for (uint16_t i = 0; i < context.blockCount; i++) {
        slot = uint8_t(i);
        if (!Run(ops, body))
            continue;
        if (found >= 0) {
            found = kNoWitness;
            break;
        }
        found = i;
    }
    WitnessSet(op, found);
    return found >= 0 ? 1 : 0;
}

int Search(Op* ops, uint32_t i)
{
    Op& op = ops[i];
    uint32_t body = i + 1;
    if (op.maskBody)
        return SearchByMask(ops, op, body);
    uint8_t& slot = context.bindings[op.slot];
    uint8_t saved = slot;
    int value;
    if (context.keepWitnesses && op.witness >= 0) {
        slot = uint8_t(op.witness);
        value = Run(ops, body);
    } else if (op.kind == OpForAll) {
        value = SearchForAll(ops, op, body, slot);
    } else if (op.kind == OpExists) {
        value = SearchExists(ops, op, body, slot);
    } else {
        value = SearchExistsUnique(ops, op, body, slot);
    }
    slot = saved;
    return value;
}

int Run(Op* ops, uint32_t i)
{
    const Op& op = ops[i];
    switch (op.kind) {
    case OpTrue: return 1;
    case OpAtom: return AtomHolds(op) ? 1 : 0;
    case OpNot: return 1 - Run(ops, i + 1);
    case OpAnd:
        for (uint32_t c = i + 1; c < op.end; c = ops[c].end) {
            if (!Run(ops, c))
                return 0;
        }
        return 1;
    case OpOr:
        for (uint32_t c = i + 1; c < op.end; c = ops[c].end) {
            if (Run(ops, c))
                return 1;
        }
        return 0;
    case OpIf:
        if (!Run(ops, i + 1))
            return 1;
        return Run(ops, ops[i + 1].end);
    case OpIff: {
        int first = Run(ops, i + 1);
        int second = Run(ops, ops[i + 1].end);
        return first == second ? 1 : 0;
    }
    case OpForAll:
    case OpExists:
    case OpExistsUnique: return Search(ops, i);
    default: return 0;
    }
}

}  // namespace

int BindingSlot(int code)
{
    if (code >= 'a' && code <= 'f')
        return code - 'a';
    if (code >= 'u' && code <= 'z')
        return code - 'u' + 6;
    if (code == CodeExtraVariable)
        return kBindingSlotCount - 1;
    if (code >= 1 && code <= kWorldMaxLabels)
        return code - 1 + kFirstTempSlot;
    return kNoBindingSlot;
}

void BindingsOfWorld(World* world, uint8_t indices[kBindingSlotCount])
{
    for (int slot = 0; slot < kBindingSlotCount; slot++)
        indices[slot] = kNoBlock;
    DynArray* blocks = world ? WorldBlocks(world) : nullptr;
    uint16_t count = blocks ? DynArrayCount(blocks) : 0;
    for (uint16_t i = 0; i < count && i < kTableMaxBlocks; i++) {
        auto* block = static_cast<Block*>(DynArrayGet(blocks, i));
        for (const char* ch = BlockNameString(block); *ch; ch++) {
            int slot = BindingSlot(static_cast<unsigned char>(*ch));
            if (slot != kNoBindingSlot)
                indices[slot] = uint8_t(i);
        }
    }
}

void EvaluationBegin(const Sentence*, World* world)
{
    BindingsOfWorld(world, context.bindings);
    context.bindings[kEmptySlot] = kNoBlock;
    context.world = world;
    DynArray* blocks = world ? WorldBlocks(world) : nullptr;
    uint16_t count = blocks ? DynArrayCount(blocks) : 0;
    context.blockCount = count < kTableMaxBlocks ? count : kTableMaxBlocks;
    for (uint16_t i = 0; i < context.blockCount; i++)
        context.blocks[i] = static_cast<Block*>(DynArrayGet(blocks, i));
}

void EvaluationSetKeepWitnesses(bool keep)
{
    context.keepWitnesses = keep;
}

Block* EvaluationBinding(int slot)
{
    if (slot < 0 || slot >= kBindingSlotCount)
        return nullptr;
    uint8_t index = context.bindings[slot];
    return index < context.blockCount ? context.blocks[index] : nullptr;
}

int Evaluate(FormulaNode* node)
{
    if (!node)
        return 0;
    context.ops.clear();
    context.codes = 0;
    Compile(node);
    context.tables = PredicateTablesFor(context.world, context.codes);
    if (!context.tables)
        return 0;
    return Run(context.ops.data(), 0);
}
