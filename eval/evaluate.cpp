#include "eval/evaluate.h"

#include <bit>
#include <vector>

#include "eval/predicatetables.h"
#include "eval/program.h"
#include "foundation/dynarray.h"
#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

using Op = ProgramOp;

// In a program for this evaluator, varying marks the positions of an atom in a mask body
// that hold the search's variable, and maskBody a search whose body holds no further search:
// that body is decided for every block at once. It has no witnesses to leave, so the value
// and the search's own witness come out as they would block by block.

struct EvaluationContext {
    uint8_t bindings[kBindingSlotCount + 1];  // a block index per slot, or kNoBlock
    Block* blocks[kTableMaxBlocks];
    uint16_t blockCount;
    bool keepWitnesses;
    World* world;
    const PredicateTables* tables;
    std::vector<Op> ops;
};

EvaluationContext context = {};

constexpr int kFirstTempSlot = 12;
constexpr int8_t kNoWitness = kProgramNoWitness;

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

void ProgramPrepare(std::vector<Op>& ops)
{
    for (size_t at = 0; at < ops.size(); at++) {
        Op& search = ops[at];
        if (!ProgramIsSearch(search.kind))
            continue;
        search.witness = WitnessIndex(search.info);
        search.maskBody = true;
        for (size_t i = at + 1; i < search.end; i++)
            search.maskBody = search.maskBody && !ProgramIsSearch(ops[i].kind);
        if (!search.maskBody)
            continue;
        for (size_t i = at + 1; i < search.end; i++) {
            for (int p = 0; p < 3; p++) {
                if (ops[i].kind == ProgramAtom && ops[i].slots[p] == search.slot)
                    ops[i].varying |= uint8_t(1u << p);
            }
        }
    }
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
    case ProgramTrue: return ~BlockMask(0);
    case ProgramAtom: {
        if (!op.varying)
            return AtomHolds(op) ? ~BlockMask(0) : 0;
        const uint8_t terms[3] = {context.bindings[op.slots[0]],
                                  context.bindings[op.slots[1]],
                                  context.bindings[op.slots[2]]};
        return PredicateTableMask(context.tables, op.table, op.varying, terms);
    }
    case ProgramNot: return ~Mask(ops, i + 1);
    case ProgramAnd: {
        BlockMask value = ~BlockMask(0);
        for (uint32_t c = i + 1; c < op.end && (value & context.tables->all); c = ops[c].end)
            value &= Mask(ops, c);
        return value;
    }
    case ProgramOr: {
        BlockMask value = 0;
        for (uint32_t c = i + 1; c < op.end && ~value & context.tables->all; c = ops[c].end)
            value |= Mask(ops, c);
        return value;
    }
    case ProgramIf: {
        uint32_t consequent = ops[i + 1].end;
        return ~Mask(ops, i + 1) | Mask(ops, consequent);
    }
    case ProgramIff: {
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
    BlockMask stops = op.kind == ProgramForAll ? ~value & all : value & all;
    int first = stops ? std::countr_zero(stops) : kNoWitness;
    switch (op.kind) {
    case ProgramForAll:
        WitnessSet(op, first);
        return first < 0 ? 1 : 0;
    case ProgramExists:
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
    } else if (op.kind == ProgramForAll) {
        value = SearchForAll(ops, op, body, slot);
    } else if (op.kind == ProgramExists) {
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
    case ProgramTrue: return 1;
    case ProgramAtom: return AtomHolds(op) ? 1 : 0;
    case ProgramNot: return 1 - Run(ops, i + 1);
    case ProgramAnd:
        for (uint32_t c = i + 1; c < op.end; c = ops[c].end) {
            if (!Run(ops, c))
                return 0;
        }
        return 1;
    case ProgramOr:
        for (uint32_t c = i + 1; c < op.end; c = ops[c].end) {
            if (Run(ops, c))
                return 1;
        }
        return 0;
    case ProgramIf:
        if (!Run(ops, i + 1))
            return 1;
        return Run(ops, ops[i + 1].end);
    case ProgramIff: {
        int first = Run(ops, i + 1);
        int second = Run(ops, ops[i + 1].end);
        return first == second ? 1 : 0;
    }
    case ProgramForAll:
    case ProgramExists:
    case ProgramExistsUnique: return Search(ops, i);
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
    context.bindings[kProgramEmptySlot] = kNoBlock;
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
    uint32_t codes = ProgramLayOut(node, &context.ops);
    ProgramPrepare(context.ops);
    context.tables = PredicateTablesFor(context.world, codes);
    if (!context.tables)
        return 0;
    return Run(context.ops.data(), 0);
}
