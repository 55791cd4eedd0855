#include "eval/evaluate.h"

#include <bit>
#include <climits>
#include <vector>

#include "eval/evalcontext.h"
#include "eval/predicatetables.h"
#include "eval/program.h"
#include "foundation/dynarray.h"
#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

using Op = ProgramOp;

// In a program for this evaluator, maskBody marks a search whose body holds no further
// search: that body is decided for every block at once, and varying marks the positions of
// its atoms that hold the search's variable. Such a body has no witnesses to leave, so the
// value and the search's own witness come out as they would block by block.
//
// gridBody marks a search whose body is itself such a search: the pair is decided for every
// binding of both variables at once, as a grid of rows (a row for each block of the outer
// variable, a bit in it for each block of the inner one; outerVarying marks the positions of
// the outer variable). The outer search then stops where it would, and the inner search's
// witness is the one its last run would leave: the run for the block the outer one stopped
// at, or for the last block. Witness-keeping mode does not use grids, since there a run may
// depend on the witness the run before it left.

// A grid: row y holds the values for every block of the inner variable with the outer one
// bound to block y. Rows and bits beyond the block count mean nothing.
constexpr int kGridSide = 16;

struct Grid {
    uint16_t rows[kGridSide];
};

}  // namespace

struct EvaluatorState {
    uint8_t bindings[kBindingSlotCount + 1];  // a block index per slot, or kNoBlock
    Block* blocks[kTableMaxBlocks];
    uint16_t blockCount;
    bool keepWitnesses;
    bool leaveWitnesses;  // false: the records keep their witnesses (a bounded evaluation)
    long budget;          // searches and their blocks still allowed
    bool exhausted;       // the budget ran out: the value means nothing
    SearchGoesOn goesOn;  // asked when the budget runs out, if any
    void* goesOnData;
    long granted;              // steps the budget was given, all told
    std::vector<uint16_t> at;        // by depth, the block each open loop is at
    std::vector<uint32_t> loopOp;    // by depth, the search of each open loop
    std::vector<uint32_t> runs;      // by op, the runs of its loop finished
    std::vector<uint32_t> tries;     // by op, the blocks those runs tried
    int depth;                       // open loops
    World* world;
    const PredicateTables* tables;
    std::vector<ProgramOp> ops;
    uint32_t codes;
    std::vector<Grid> grids;  // by op, for the bodies of pairs
};

namespace {

constexpr int kFirstTempSlot = 12;
constexpr int kNoWitness = kProgramNoWitness;

// The symbol table's temporary names stand for the labels the world gives unnamed blocks.
static_assert(kSymbolTempNameCount == kWorldMaxLabels);

// One evaluation's walk over the program, on the state of its context.
struct Evaluator {
    EvaluatorState& context;

    // The index of a witness that is a block of the world being evaluated: a tree copied from
    // another world, or kept past a change of its own, may point at blocks that are gone.
    BlockIndex WitnessIndex(const QuantifierInfo* info)
    {
        if (!info || !info->witness)
            return kNoWitness;
        for (uint16_t i = 0; i < context.blockCount; i++) {
            if (context.blocks[i] == info->witness)
                return BlockIndex(i);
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
        }
        ProgramMarkMaskBodies(ops);
        // Pairs: an outer search whose body is a search with a mask body.
        for (size_t at = 0; at + 1 < ops.size(); at++) {
            Op& outer = ops[at];
            const Op& inner = ops[at + 1];
            outer.gridBody = ProgramIsSearch(outer.kind) && ProgramIsSearch(inner.kind) &&
                             inner.maskBody && inner.end == outer.end;
            if (!outer.gridBody)
                continue;
            for (size_t i = at + 2; i < outer.end; i++) {
                for (int p = 0; p < 3; p++) {
                    if (ops[i].kind == ProgramAtom && ops[i].slots[p] == outer.slot &&
                        ops[i].slots[p] != inner.slot)
                        ops[i].outerVarying |= uint8_t(1u << p);
                }
            }
        }
    }

    void WitnessSet(Op& op, int index)
    {
        if (!op.info)
            return;
        op.witness = BlockIndex(index);
        if (context.leaveWitnesses)
            op.info->witness = index < 0 ? nullptr : context.blocks[index];
    }

    // Takes cost from the budget; false once it has run out, and the caller's question, if
    // there is one, gives no more.
    bool Spend(long cost)
    {
        context.budget -= cost;
        if (context.budget < 0 && !context.exhausted) {
            if (context.goesOn && context.goesOn(context.goesOnData, Course())) {
                context.budget += kSearchCourseSteps;
                context.granted += kSearchCourseSteps;
            } else {
                context.exhausted = true;
            }
        }
        return !context.exhausted;
    }

    // A loop's runs are taken to try as many blocks as its finished runs did on average (an
    // existential stops at its first witness), all the blocks before one has finished.
    SearchCourse Course()
    {
        double done = 0;
        double share = 1;
        for (int d = 0; d < context.depth; d++) {
            uint32_t op = context.loopOp[size_t(d)];
            double tries = context.runs[op] ? double(context.tries[op]) / context.runs[op]
                                            : double(context.blockCount);
            tries = tries < 1 ? 1 : tries;
            double at = context.at[size_t(d)];
            share /= tries;
            done += (at < tries ? at : tries - 1) * share;
        }
        return {context.granted - context.budget, done};
    }

    // Marks the loops that are open, so that Course sees where each is, and counts their runs.
    struct Loop {
        EvaluatorState& context;
        uint32_t op;
        uint16_t& at;
        Loop(EvaluatorState& context, uint32_t op)
            : context(context), op(op), at(context.at[size_t(context.depth)])
        {
            context.loopOp[size_t(context.depth++)] = op;
            at = 0;
        }
        ~Loop()
        {
            context.depth--;
            context.runs[op]++;
            context.tries[op] += uint32_t(at) + 1;
        }
    };

    bool AtomHolds(const Op& op)
    {
        const uint8_t terms[3] = {context.bindings[op.slots[0]], context.bindings[op.slots[1]],
                                  context.bindings[op.slots[2]]};
        return PredicateTableHolds(context.tables, op.table, terms);
    }

    Grid GridFill(uint16_t row)
    {
        Grid grid;
        for (uint16_t& r : grid.rows)
            r = row;
        return grid;
    }

    Grid GridAtom(const Op& op)
    {
        uint8_t terms[3] = {context.bindings[op.slots[0]], context.bindings[op.slots[1]],
                            context.bindings[op.slots[2]]};
        const PredicateTables* t = context.tables;
        if (!op.outerVarying) {
            if (!op.varying)
                return GridFill(PredicateTableHolds(t, op.table, terms) ? 0xFFFF : 0);
            return GridFill(uint16_t(PredicateTableMask(t, op.table, op.varying, terms)));
        }
        Grid grid = GridFill(0);
        if (!op.varying) {
            BlockMask outer = PredicateTableMask(t, op.table, op.outerVarying, terms);
            for (int y = 0; y < context.blockCount; y++)
                grid.rows[y] = uint16_t(-int(outer >> y & 1));
            return grid;
        }
        for (int y = 0; y < context.blockCount; y++) {
            for (int p = 0; p < 3; p++) {
                if (op.outerVarying & (1u << p))
                    terms[p] = uint8_t(y);
            }
            grid.rows[y] = uint16_t(PredicateTableMask(t, op.table, op.varying, terms));
        }
        return grid;
    }

    Grid GridNot(Grid a)
    {
        for (uint16_t& r : a.rows)
            r = uint16_t(~r);
        return a;
    }

    // The body of a pair, op first to end: operands come after their operator, so going from
    // the last op back to the first finds every operand's grid made. No short cuts: the body has
    // nothing to leave behind, and a pass over the grids costs less than deciding where to stop.
    const Grid& GridEval(const Op* ops, uint32_t first, uint32_t end)
    {
        Grid* grids = context.grids.data();
        for (uint32_t i = end; i-- > first;) {
            const Op& op = ops[i];
            Grid& value = grids[i];
            switch (op.kind) {
            case ProgramTrue: value = GridFill(0xFFFF); break;
            case ProgramAtom: value = GridAtom(op); break;
            case ProgramNot: value = GridNot(grids[i + 1]); break;
            case ProgramAnd:
                value = GridFill(0xFFFF);
                for (uint32_t c = i + 1; c < op.end; c = ops[c].end) {
                    for (int y = 0; y < kGridSide; y++)
                        value.rows[y] &= grids[c].rows[y];
                }
                break;
            case ProgramOr:
                value = GridFill(0);
                for (uint32_t c = i + 1; c < op.end; c = ops[c].end) {
                    for (int y = 0; y < kGridSide; y++)
                        value.rows[y] |= grids[c].rows[y];
                }
                break;
            case ProgramIf: {
                const Grid& consequent = grids[ops[i + 1].end];
                for (int y = 0; y < kGridSide; y++)
                    value.rows[y] = uint16_t(~grids[i + 1].rows[y] | consequent.rows[y]);
                break;
            }
            case ProgramIff: {
                const Grid& right = grids[ops[i + 1].end];
                for (int y = 0; y < kGridSide; y++)
                    value.rows[y] = uint16_t(~(grids[i + 1].rows[y] ^ right.rows[y]));
                break;
            }
            default: value = GridFill(0); break;
            }
        }
        return grids[first];
    }

    // What one run of a search over a row of values gives: its value and its witness.
    struct RowSearch {
        bool value;
        int witness;
    };

    RowSearch SearchRow(ProgramKind kind, BlockMask row)
    {
        BlockMask all = context.tables->all;
        BlockMask stops = kind == ProgramForAll ? ~row & all : row & all;
        int first = stops ? std::countr_zero(stops) : kNoWitness;
        switch (kind) {
        case ProgramForAll: return {first < 0, first};
        case ProgramExists: return {first >= 0, first};
        default: {
            bool one = stops != 0 && (stops & (stops - 1)) == 0;
            return {one, one ? first : kNoWitness};
        }
        }
    }

    // The outer search of a pair over the inner search's values for each block; last gets the
    // block of its last try (-1 when there were none).
    RowSearch SearchOuter(ProgramKind kind, BlockMask values, int* last)
    {
        int count = context.blockCount;
        BlockMask all = context.tables->all;
        *last = count - 1;
        if (kind != ProgramExistsUnique) {
            RowSearch result = SearchRow(kind, values);
            if (result.witness >= 0)
                *last = result.witness;
            return result;
        }
        BlockMask satisfied = values & all;
        if (satisfied == 0)
            return {false, kNoWitness};
        BlockMask rest = satisfied & (satisfied - 1);
        if (rest == 0)
            return {true, std::countr_zero(satisfied)};
        *last = std::countr_zero(rest);  // the search stops at the second satisfying block
        return {false, kNoWitness};
    }

    int SearchByGrid(Op* ops, Op& outer)
    {
        Op& inner = ops[&outer - ops + 1];
        const Grid& grid = GridEval(ops, uint32_t(&inner - ops + 1), inner.end);
        BlockMask values = 0;
        for (int y = 0; y < context.blockCount; y++)
            values |= BlockMask(SearchRow(inner.kind, grid.rows[y]).value) << y;
        int last = kNoWitness;
        RowSearch result = SearchOuter(outer.kind, values, &last);
        WitnessSet(outer, result.witness);
        if (last >= 0)
            WitnessSet(inner, SearchRow(inner.kind, grid.rows[last]).witness);
        return result.value ? 1 : 0;
    }

    // The three searches over a body decided for every block at once.
    int SearchByMask(Op* ops, Op& op, uint32_t body)
    {
        BlockMask all = context.tables->all;
        BlockMask value = ProgramMask(ops, body, context.bindings, context.tables);
        if (context.keepWitnesses && op.witness >= 0)
            return int(value >> op.witness & 1);
        BlockMask stops = op.kind == ProgramForAll ? ~value & all : value & all;
        int first = stops ? std::countr_zero(stops) : kNoWitness;
        switch (op.kind) {
        case ProgramForAll: WitnessSet(op, first); return first < 0 ? 1 : 0;
        case ProgramExists: WitnessSet(op, first); return first < 0 ? 0 : 1;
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
        Loop loop(context, uint32_t(&op - ops));
        for (uint16_t i = 0; i < context.blockCount && Spend(1); i++) {
            slot = uint8_t(i);
            loop.at = i;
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
        Loop loop(context, uint32_t(&op - ops));
        for (uint16_t i = 0; i < context.blockCount && Spend(1); i++) {
            slot = uint8_t(i);
            loop.at = i;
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
        Loop loop(context, uint32_t(&op - ops));
        for (uint16_t i = 0; i < context.blockCount && Spend(1); i++) {
            slot = uint8_t(i);
            loop.at = i;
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
        if (!Spend(1))
            return 0;
        if (op.maskBody)
            return SearchByMask(ops, op, body);
        if (op.gridBody && !context.keepWitnesses && context.blockCount <= kGridSide)
            return Spend(context.blockCount) ? SearchByGrid(ops, op) : 0;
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
};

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
        Block* block = DynPtrArray<Block>{blocks}.Get(i);
        for (const char* ch = BlockNameString(block); *ch; ch++) {
            int slot = BindingSlot(static_cast<unsigned char>(*ch));
            if (slot != kNoBindingSlot)
                indices[slot] = uint8_t(i);
        }
    }
}

EvaluatorState* EvaluatorStateCreate() { return new EvaluatorState{}; }

void EvaluatorStateDestroy(EvaluatorState* state) { delete state; }

void EvaluationBegin(EvalContext* evaluation, const Sentence*, World* world)
{
    EvaluatorState& context = *evaluation->evaluator;
    BindingsOfWorld(world, context.bindings);
    context.bindings[kProgramEmptySlot] = kNoBlock;
    context.world = world;
    DynArray* blocks = world ? WorldBlocks(world) : nullptr;
    uint16_t count = blocks ? DynArrayCount(blocks) : 0;
    context.blockCount = count < kTableMaxBlocks ? count : kTableMaxBlocks;
    for (uint16_t i = 0; i < context.blockCount; i++)
        context.blocks[i] = DynPtrArray<Block>{blocks}.Get(i);
}

void EvaluationSetKeepWitnesses(EvalContext* evaluation, bool keep)
{
    evaluation->evaluator->keepWitnesses = keep;
}

Block* EvaluationBinding(const EvalContext* evaluation, int slot)
{
    const EvaluatorState& context = *evaluation->evaluator;
    if (slot < 0 || slot >= kBindingSlotCount)
        return nullptr;
    uint8_t index = context.bindings[slot];
    return index < context.blockCount ? context.blocks[index] : nullptr;
}

namespace {

int EvaluateAs(EvalContext* evaluation, FormulaNode* node)
{
    if (!node)
        return 0;
    EvaluatorState& context = *evaluation->evaluator;
    uint32_t codes = ProgramLayOut(node, &context.ops);
    context.codes = codes;
    Evaluator evaluator = {context};
    evaluator.ProgramPrepare(context.ops);
    context.grids.resize(context.ops.size());
    context.at.resize(context.ops.size());
    context.loopOp.resize(context.ops.size());
    context.runs.assign(context.ops.size(), 0);
    context.tries.assign(context.ops.size(), 0);
    context.depth = 0;
    context.tables = PredicateTablesFor(evaluation->predicates, context.world, codes);
    if (!context.tables)
        return 0;
    return evaluator.Run(context.ops.data(), 0);
}

}  // namespace

int Evaluate(EvalContext* evaluation, FormulaNode* node)
{
    EvaluatorState& context = *evaluation->evaluator;
    context.leaveWitnesses = true;
    context.budget = LONG_MAX;
    context.granted = LONG_MAX;
    context.goesOn = nullptr;
    context.exhausted = false;
    return EvaluateAs(evaluation, node);
}

namespace {

int EvaluateBounded(EvalContext* evaluation, FormulaNode* node, World* world, long budget,
                    SearchGoesOn goesOn, void* data)
{
    EvaluatorState& context = *evaluation->evaluator;
    EvaluationBegin(evaluation, nullptr, world);
    context.keepWitnesses = false;
    context.leaveWitnesses = false;
    context.budget = budget;
    context.granted = budget;
    context.goesOn = goesOn;
    context.goesOnData = data;
    context.exhausted = false;
    int value = EvaluateAs(evaluation, node);
    context.leaveWitnesses = true;
    context.goesOn = nullptr;
    return context.exhausted ? -1 : value;
}

}  // namespace

int EvaluateWithin(EvalContext* evaluation, FormulaNode* node, World* world, long budget)
{
    return EvaluateBounded(evaluation, node, world, budget, nullptr, nullptr);
}

int EvaluateWhile(EvalContext* evaluation, FormulaNode* node, World* world, SearchGoesOn goesOn,
                  void* data)
{
    return EvaluateBounded(evaluation, node, world, kSearchCourseSteps, goesOn, data);
}

const std::vector<ProgramOp>& EvaluationProgram(const EvalContext* evaluation, uint32_t* codes)
{
    *codes = evaluation->evaluator->codes;
    return evaluation->evaluator->ops;
}
