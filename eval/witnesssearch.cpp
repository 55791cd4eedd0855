#include "eval/witnesssearch.h"

#include <bit>
#include <unordered_map>
#include <vector>

#include "eval/evalcontext.h"
#include "eval/evaluate.h"
#include "eval/predicatetables.h"
#include "eval/program.h"
#include "foundation/dynarray.h"
#include "logic/formula.h"
#include "world/world.h"

namespace {

using Op = ProgramOp;

// One run of a quantifier, for one binding of its free variables.
struct SearchRun {
    int8_t witness;  // where the search stopped with its answer, -1 for none
    int8_t last;     // the last block it tried, -1 when it tried none
    bool value;
    bool walked;     // the backward walk has been through this run
    bool known;      // in a quantifier's dense store: the run has been made
    uint32_t epoch;  // witness-keeping mode: the quantifier's epoch the run was made in
};

// A run is known by its op and the blocks its free variables are bound to, six bits each.
constexpr int kKeyBitsPerSlot = 6;
constexpr int kKeyMaxFree = 7;  // the six variables and the game's extra variable
static_assert(kTableMaxBlocks <= 1 << kKeyBitsPerSlot);
// A quantifier whose bindings number no more than this keeps its runs in an array.
constexpr size_t kDenseMaxRuns = size_t(1) << 20;

struct WitnessSearch {
    std::vector<Op> ops;
    std::vector<uint32_t> free;     // by op: a bit per slot a quantifier around it binds
    std::vector<uint32_t> parent;   // by op: the op it is an operand of (the root: itself)
    std::vector<uint32_t> pending;  // by op: quantifiers in it still without their last run
    std::vector<bool> assigned;     // by op: the quantifier's witness is found
    std::vector<uint32_t> epoch;    // by op: witnesses found inside it so far (keeping mode)
    std::vector<std::vector<SearchRun>> dense;     // by op, for the quantifiers with few bindings
    std::unordered_map<uint64_t, SearchRun> runs;  // the others'
    uint8_t bindings[kBindingSlotCount + 1];
    Block* blocks[kTableMaxBlocks];
    int blockCount;
    const PredicateTables* tables;
    bool keep;  // witness-keeping mode
};

// The op each op is an operand of; the root is its own.
void ParentsFind(WitnessSearch& s)
{
    for (uint32_t at = 0; at < s.ops.size(); at++) {
        for (uint32_t c = at + 1; c < s.ops[at].end; c = s.ops[c].end)
            s.parent[c] = at;
    }
}

void PendingCount(WitnessSearch& s)
{
    for (uint32_t i = 0; i < s.ops.size(); i++)
        s.pending[i] = ProgramIsSearch(s.ops[i].kind) && s.ops[i].info ? 1 : 0;
    // Operands come after their operator, so going backwards finds every count complete.
    for (uint32_t i = uint32_t(s.ops.size()); i-- > 1;)
        s.pending[s.parent[i]] += s.pending[i];
}

uint64_t RunKey(const WitnessSearch& s, uint32_t at)
{
    uint64_t key = at;
    for (uint32_t free = s.free[at]; free != 0; free &= free - 1)
        key = key << kKeyBitsPerSlot | s.bindings[std::countr_zero(free)];
    return key;
}

size_t RunIndex(const WitnessSearch& s, uint32_t at)
{
    size_t index = 0;
    for (uint32_t free = s.free[at]; free != 0; free &= free - 1)
        index = index * size_t(s.blockCount) + s.bindings[std::countr_zero(free)];
    return index;
}

size_t RunCount(const WitnessSearch& s, uint32_t at)
{
    size_t count = 1;
    for (int k = std::popcount(s.free[at]); k > 0 && count <= kDenseMaxRuns; k--)
        count *= size_t(s.blockCount);
    return count;
}

SearchRun& RunOf(WitnessSearch& s, uint32_t at);
int KeepingValue(WitnessSearch& s, uint32_t at);

int Value(WitnessSearch& s, uint32_t at)
{
    const Op& op = s.ops[at];
    switch (op.kind) {
    case ProgramTrue: return 1;
    case ProgramAtom: {
        const uint8_t terms[3] = {s.bindings[op.slots[0]], s.bindings[op.slots[1]],
                                  s.bindings[op.slots[2]]};
        return PredicateTableHolds(s.tables, op.table, terms) ? 1 : 0;
    }
    case ProgramNot: return 1 - Value(s, at + 1);
    case ProgramAnd:
        for (uint32_t c = at + 1; c < op.end; c = s.ops[c].end) {
            if (!Value(s, c))
                return 0;
        }
        return 1;
    case ProgramOr:
        for (uint32_t c = at + 1; c < op.end; c = s.ops[c].end) {
            if (Value(s, c))
                return 1;
        }
        return 0;
    case ProgramIf:
        if (!Value(s, at + 1))
            return 1;
        return Value(s, s.ops[at + 1].end);
    case ProgramIff: {
        int first = Value(s, at + 1);
        return first == Value(s, s.ops[at + 1].end) ? 1 : 0;
    }
    case ProgramForAll:
    case ProgramExists:
    case ProgramExistsUnique: return s.keep ? KeepingValue(s, at) : RunOf(s, at).value ? 1 : 0;
    default: return 0;
    }
}

// A search over a body without quantifiers: every block at once, stopping where the block
// by block search would.
SearchRun RunByMask(WitnessSearch& s, uint32_t at)
{
    const Op& op = s.ops[at];
    BlockMask all = s.tables->all;
    BlockMask value = ProgramMask(s.ops.data(), at + 1, s.bindings, s.tables);
    BlockMask stops = op.kind == ProgramForAll ? ~value & all : value & all;
    int first = stops ? std::countr_zero(stops) : -1;
    SearchRun run = {int8_t(first),
                     int8_t(first >= 0 ? first : s.blockCount - 1),
                     op.kind == ProgramForAll ? first < 0 : first >= 0,
                     false,
                     false,
                     0};
    if (op.kind == ProgramExistsUnique) {
        BlockMask rest = stops & (stops - 1);
        bool one = stops != 0 && rest == 0;
        run.witness = int8_t(one ? first : -1);
        run.value = one;
        run.last = int8_t(rest != 0 ? std::countr_zero(rest) : s.blockCount - 1);
    }
    return run;
}

// The run of the search at op for the present bindings, block by block as the search goes.
SearchRun RunDecide(WitnessSearch& s, uint32_t at)
{
    const Op& op = s.ops[at];
    if (op.maskBody)
        return RunByMask(s, at);
    uint8_t& slot = s.bindings[op.slot];
    uint8_t saved = slot;
    SearchRun run = {-1, -1, false, false, false, 0};
    int found = -1;
    for (int b = 0; b < s.blockCount; b++) {
        slot = uint8_t(b);
        run.last = int8_t(b);
        int body = Value(s, at + 1);
        if (op.kind == ProgramForAll || op.kind == ProgramExists) {
            if (body == (op.kind == ProgramExists ? 1 : 0)) {
                found = b;
                break;
            }
        } else if (body) {
            if (found >= 0) {
                found = -1;
                break;
            }
            found = b;
        }
    }
    slot = saved;
    run.witness = int8_t(found);
    run.value = op.kind == ProgramForAll ? found < 0 : found >= 0;
    return run;
}

// Where the run of op for the present bindings is kept, made empty (not known) the first
// time. References stay valid while other runs are added: a dense array is made whole
// before its first run, and the map's elements never move.
SearchRun& RunSlot(WitnessSearch& s, uint32_t at)
{
    std::vector<SearchRun>& dense = s.dense[at];
    size_t count = dense.empty() ? RunCount(s, at) : dense.size();
    if (count > kDenseMaxRuns)
        return s.runs[RunKey(s, at)];
    if (dense.empty())
        dense.assign(count, SearchRun{});
    return dense[RunIndex(s, at)];
}

SearchRun& RunOf(WitnessSearch& s, uint32_t at)
{
    SearchRun& run = RunSlot(s, at);
    if (!run.known) {
        run = RunDecide(s, at);
        run.known = true;
    }
    return run;
}

// Witness-keeping mode. A quantifier with a witness evaluates its body once, there; one
// without searches, and once a search finds a witness the quantifier keeps it for the rest
// of the evaluation. A search that finds none leaves everything inside as it found it, so
// its run is remembered until a witness is found somewhere inside (its epoch changes).
int KeepingValue(WitnessSearch& s, uint32_t at)
{
    Op& op = s.ops[at];
    if (op.witness >= 0) {
        if (op.maskBody)
            return int(ProgramMask(s.ops.data(), at + 1, s.bindings, s.tables) >> op.witness & 1);
        uint8_t& slot = s.bindings[op.slot];
        uint8_t saved = slot;
        slot = uint8_t(op.witness);
        int value = Value(s, at + 1);
        slot = saved;
        return value;
    }
    SearchRun& known = RunSlot(s, at);
    uint32_t epoch = s.epoch[at];
    if (known.known && known.epoch == epoch)
        return known.value ? 1 : 0;
    SearchRun run = RunDecide(s, at);
    if (op.info) {
        op.witness = run.witness;
        op.info->witness = run.witness < 0 ? nullptr : s.blocks[run.witness];
    }
    if (op.witness >= 0) {
        for (uint32_t a = at;; a = s.parent[a]) {
            s.epoch[a]++;
            if (a == 0)
                break;
        }
    } else if (s.epoch[at] == epoch) {
        known = run;
        known.known = true;
        known.epoch = epoch;
    }
    return run.value ? 1 : 0;
}

// The index of a witness that is a block of this world: a tree copied from another world,
// or kept past a change of its own, may point at blocks that are gone.
int8_t WitnessIndex(const WitnessSearch& s, const QuantifierInfo* info)
{
    for (int i = 0; info && info->witness && i < s.blockCount; i++) {
        if (s.blocks[i] == info->witness)
            return int8_t(i);
    }
    return -1;
}

void WitnessAssign(WitnessSearch& s, uint32_t at, int witness)
{
    s.assigned[at] = true;
    s.ops[at].info->witness = witness < 0 ? nullptr : s.blocks[witness];
    for (uint32_t a = at;; a = s.parent[a]) {
        s.pending[a]--;
        if (a == 0)
            break;
    }
}

void Walk(WitnessSearch& s, uint32_t at);

void WalkSearch(WitnessSearch& s, uint32_t at)
{
    SearchRun& run = RunOf(s, at);
    // A later run with the same bindings went the same way, and the walk, going backwards,
    // has seen it already.
    if (run.walked)
        return;
    run.walked = true;
    const Op& op = s.ops[at];
    if (op.info && !s.assigned[at])
        WitnessAssign(s, at, run.witness);
    uint8_t& slot = s.bindings[op.slot];
    uint8_t saved = slot;
    for (int b = run.last; b >= 0 && s.pending[at + 1] > 0; b--) {
        slot = uint8_t(b);
        Walk(s, at + 1);
    }
    slot = saved;
}

// The evaluation of op backwards. Only the runs of a quantifier need going through last
// first: the operands of one connective hold different quantifiers, so their order does not
// change which run of a quantifier is met first.
void Walk(WitnessSearch& s, uint32_t at)
{
    if (s.pending[at] == 0)
        return;
    const Op& op = s.ops[at];
    switch (op.kind) {
    case ProgramNot: Walk(s, at + 1); return;
    case ProgramAnd:
    case ProgramOr: {
        int decides = op.kind == ProgramAnd ? 0 : 1;
        for (uint32_t c = at + 1; c < op.end; c = s.ops[c].end) {
            Walk(s, c);
            if (Value(s, c) == decides)
                break;
        }
        return;
    }
    case ProgramIf:
        Walk(s, at + 1);
        if (Value(s, at + 1))
            Walk(s, s.ops[at + 1].end);
        return;
    case ProgramIff:
        Walk(s, at + 1);
        Walk(s, s.ops[at + 1].end);
        return;
    case ProgramForAll:
    case ProgramExists:
    case ProgramExistsUnique: WalkSearch(s, at); return;
    default: return;
    }
}

}  // namespace

int WitnessSearchEvaluate(EvalContext* context, FormulaNode* tree, World* world,
                          bool keepWitnesses)
{
    if (!tree)
        return 0;
    WitnessSearch s;
    uint32_t codes = ProgramLayOut(tree, &s.ops);
    s.tables = PredicateTablesFor(context->predicates, world, codes);
    if (!s.tables)
        return 0;
    size_t count = s.ops.size();
    s.parent.assign(count, 0);
    s.pending.assign(count, 0);
    s.assigned.assign(count, false);
    s.dense.resize(count);
    s.epoch.assign(count, 0);
    s.keep = keepWitnesses;
    // No sentence of the language has more free variables than a run's key holds.
    if (!ProgramFreeVariables(s.ops, &s.free, kKeyMaxFree)) {
        EvaluationBegin(context, nullptr, world);
        EvaluationSetKeepWitnesses(context, keepWitnesses);
        int value = Evaluate(context, tree);
        EvaluationSetKeepWitnesses(context, false);
        return value;
    }
    ParentsFind(s);
    ProgramMarkMaskBodies(s.ops);
    PendingCount(s);

    BindingsOfWorld(world, s.bindings);
    s.bindings[kProgramEmptySlot] = kNoBlock;
    DynArray* blocks = world ? WorldBlocks(world) : nullptr;
    uint16_t blockCount = blocks ? DynArrayCount(blocks) : 0;
    s.blockCount = blockCount < kTableMaxBlocks ? blockCount : kTableMaxBlocks;
    for (int i = 0; i < s.blockCount; i++)
        s.blocks[i] = DynPtrArray<Block>{blocks}.Get(uint16_t(i));

    if (s.keep) {
        for (Op& op : s.ops) {
            if (ProgramIsSearch(op.kind))
                op.witness = WitnessIndex(s, op.info);
        }
        return Value(s, 0);
    }
    int value = Value(s, 0);
    Walk(s, 0);
    return value;
}
