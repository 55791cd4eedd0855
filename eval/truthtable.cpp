#include "eval/truthtable.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <type_traits>
#include <vector>

#include "eval/evalcontext.h"
#include "eval/evaluate.h"
#include "eval/predicatetables.h"
#include "eval/program.h"
#include "eval/scratch.h"
#include "eval/truthrows.h"
#include "foundation/dynarray.h"
#include "world/world.h"

namespace {

// A table over a set of free variables (a bit per slot, lowest slot first) is an array of
// rows: a row holds the values for every block of the lowest variable, bit b for block b,
// and the rows run through the bindings of the other variables with the next lowest
// counting fastest. A table over no variable is one row, all ones or all zeros. Bits of a
// row above the block count mean nothing and are never read.
using Row = TruthRow;
constexpr Row kAllRow = 0xFFFF;
static_assert(kTruthTableMaxBlocks <= 16, "a row holds a bit per block");

struct Dims {
    int count;
    uint8_t slots[kTruthTableMaxFree];
};

struct Context {
    int blocks;
    Row valid;                             // a bit per block
    size_t power[kTruthTableMaxFree + 1];  // blocks to the power of 0, 1, ...
    uint8_t bindings[kBindingSlotCount + 1];
    const PredicateTables* tables;
    const ProgramOp* ops;        // the program being evaluated
    std::vector<uint32_t> free;  // by op
};

// Scratch tables, taken and given back in stack order, each with kTruthRowPad rows beyond its
// last. Chunks never move, so a table stays where it is while others are taken above it; they
// are kept from one evaluation to the next, so that only the first fills fresh memory.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena()
    {
        for (Chunk& c : chunks)
            ScratchFree(c.rows, c.bytes);
    }

    struct Mark {
        size_t chunk;
        size_t used;
    };

    Row* Take(size_t rows)
    {
        rows += kTruthRowPad;
        while (chunk < chunks.size() && used + rows > chunks[chunk].size) {
            chunk++;
            used = 0;
        }
        if (chunk == chunks.size()) {
            Chunk c = {};
            c.rows = static_cast<Row*>(
                ScratchAllocate(std::max(rows, kChunkRows) * sizeof(Row), &c.bytes));
            c.size = c.bytes / sizeof(Row);
            chunks.push_back(c);
        }
        Row* table = chunks[chunk].rows + used;
        used += rows;
        return table;
    }

    Mark Here() const { return {chunk, used}; }
    void Back(Mark mark)
    {
        chunk = mark.chunk;
        used = mark.used;
    }

    // Keeps the chunks for the next evaluation, as long as they are not many.
    void Trim()
    {
        size_t kept = 0;
        size_t rows = 0;
        while (kept < chunks.size() && rows + chunks[kept].size <= kKeptRows)
            rows += chunks[kept++].size;
        kept = std::max<size_t>(kept, 1);
        for (size_t c = kept; c < chunks.size(); c++)
            ScratchFree(chunks[c].rows, chunks[c].bytes);
        chunks.resize(std::min(kept, chunks.size()));
        chunk = 0;
        used = 0;
    }

private:
    static constexpr size_t kChunkRows = size_t(1) << 20;  // 2 MB
    static constexpr size_t kKeptRows = size_t(1) << 24;   // 32 MB
    struct Chunk {
        Row* rows;
        size_t size;   // rows
        size_t bytes;  // as allocated
    };
    std::vector<Chunk> chunks;
    size_t chunk = 0;
    size_t used = 0;
};

Dims DimsOf(uint32_t free)
{
    Dims dims = {};
    for (uint8_t slot = 0; free != 0; slot++, free >>= 1) {
        if (free & 1)
            dims.slots[dims.count++] = slot;
    }
    return dims;
}

}  // namespace

// The truth tables' part of an evaluation context: the program, its scratch tables, and the
// walk that fills them.
struct TruthTableState {
    Context context;
    Arena arena;
    std::vector<ProgramOp> program;  // laid out by TruthTableEvaluate
    uint32_t codes;                  // the predicates the program tests
    World* world;

    size_t RowsOf(uint32_t free)
    {
        int count = std::popcount(free);
        return count == 0 ? 1 : context.power[count - 1];
    }

    // Row operations, written as plain loops over rows so that they go a vector at a time.
    template <class O>
    static void RowsApply(Row* dst, const Row* src, size_t count)
    {
        for (size_t i = 0; i < count; i++)
            dst[i] = O::Apply(dst[i], src[i]);
    }

    template <class O>
    static void RowsApplyOne(Row* dst, Row src, size_t count)
    {
        for (size_t i = 0; i < count; i++)
            dst[i] = O::Apply(dst[i], src);
    }

    static void RowsInvert(Row* dst, size_t count)
    {
        for (size_t i = 0; i < count; i++)
            dst[i] = Row(~dst[i]);
    }

    struct CombineShape {
        bool spreads;  // src lacks dst's lowest variable: its rows' bits spread over rows
        int lowest;    // the highest dimension of a block
        int top;       // the highest dimension of a unit
    };

    // The shape of a combine into a table of count dimensions from one over those of inSub (a
    // bit per dimension of dst). Dimensions are in the order of slots in both tables, so those
    // that src shares from dst's lowest up keep the same layout.
    static CombineShape CombineShapeOf(const Context&, uint32_t inSub, int count)
    {
        CombineShape shape;
        shape.spreads = (inSub & 1) == 0;
        shape.lowest = shape.spreads ? std::countr_zero(inSub) : std::countr_one(inSub) - 1;
        shape.top = shape.lowest;
        while (shape.top + 1 < count && (inSub >> (shape.top + 1) & 1) == 0)
            shape.top++;
        return shape;
    }

    // The kernel calls of a combine into a table over all from one over sub.
    size_t CombineCalls(uint32_t all, uint32_t sub)
    {
        if (sub == all || sub == 0 || context.blocks == 0)
            return 1;
        Dims dims = DimsOf(all);
        uint32_t inSub = 0;
        for (int j = 0; j < dims.count; j++) {
            if (sub & (uint32_t(1) << dims.slots[j]))
                inSub |= uint32_t(1) << j;
        }
        CombineShape shape = CombineShapeOf(context, inSub, dims.count);
        const size_t* power = context.power;
        size_t step = shape.spreads || shape.lowest > 0 ? power[shape.lowest] : power[shape.top];
        return power[dims.count - 1] / step;
    }

    // Combines a table src over the variables sub into dst over all, every variable of sub being
    // one of all: each row of dst meets the src row of the same binding of the shared variables.
    // Dst is walked in order a unit of rows at a time, with no recursion: a unit is a block of
    // the lowest dimensions, those that src shares in the same layout (or, when src lacks dst's
    // lowest variable, those up to the one whose bits src's rows spread along), repeated over
    // the dimensions above it that src lacks.
    template <class O>
    class Combine {
    public:
        Combine(const Context& context, Row* dst, uint32_t all, const Row* src, uint32_t sub)
            : context(context), dst(dst), src(src)
        {
            const size_t* power = context.power;
            Dims allDims = DimsOf(all);
            Dims subDims = DimsOf(sub);
            count = allDims.count;
            uint32_t inSub = 0;  // a bit per dimension of dst
            for (int j = 0; j < count; j++) {
                srcStride[j] = 0;
                if (sub & (uint32_t(1) << allDims.slots[j]))
                    inSub |= uint32_t(1) << j;
                for (int i = 1; i < subDims.count; i++) {
                    if (subDims.slots[i] == allDims.slots[j])
                        srcStride[j] = power[i - 1];
                }
            }
            CombineShape shape = CombineShapeOf(context, inSub, count);
            spreads = shape.spreads;
            lowest = shape.lowest;
            top = shape.top;
            block = power[lowest];
            unit = power[top];
        }

        void Run()
        {
            if (context.blocks == 0)
                return;
            if (spreads && lowest == 1 && top == 1)
                Walk([this](Row* out, size_t from) {
                    TruthRowsSpread<O>(out, src[from], context.blocks);
                });
            else if (spreads && lowest == 1)
                Walk([this](Row* out, size_t from) {
                    TruthRowsSpreadRuns<O>(out, src[from], context.blocks, unit / block);
                });
            else if (spreads)
                Walk([this](Row* out, size_t from) {
                    for (size_t r = 0; r < unit; r += block)
                        Spread(out + r, src[from], context.power[lowest - 1]);
                });
            else if (block == 1 && unit < kShortUnit)
                Walk([this](Row* out, size_t from) {
                    TruthRowsMeetOne<O>(out, src[from], unit);
                });
            else if (block == 1)
                Walk([this](Row* out, size_t from) { RowsApplyOne<O>(out, src[from], unit); });
            else if (block < kShortUnit)
                Walk([this](Row* out, size_t from) {
                    for (size_t r = 0; r < unit; r += block)
                        TruthRowsMeet<O>(out + r, src + from, block);
                });
            else
                Walk([this](Row* out, size_t from) {
                    for (size_t r = 0; r < unit; r += block)
                        RowsApply<O>(out + r, src + from, block);
                });
        }

    private:
        // Each src row spread over a unit of blocks rows, with the words of a unit known.
        template <size_t kWords>
        void WalkSpreadOne()
        {
            Walk([this](Row* out, size_t from) {
                truthrows::SpreadRunsOf<O, kWords>(out, src[from], context.blocks, 1);
            });
        }

        // Runs unitMeets (out, from) for each unit of dst in order, from being where its src
        // rows start: the lowest dimension above the unit in a loop of its own, the others
        // counted on.
        template <class UnitMeets>
        void Walk(UnitMeets unitMeets)
        {
            const size_t* power = context.power;
            size_t blocks = size_t(context.blocks);
            size_t units = power[count - 1] / unit;
            int next = top + 1;
            size_t inner = next < count ? blocks : 1;
            size_t innerStride = next < count ? srcStride[next] : 0;
            size_t digit[kTruthTableMaxFree] = {};
            size_t from = 0;
            for (size_t u = 0; u < units; u += inner) {
                Row* out = dst + u * unit;
                for (size_t k = 0; k < inner; k++)
                    unitMeets(out + k * unit, from + k * innerStride);
                for (int j = next + 1; j < count; j++) {
                    if (++digit[j] < blocks) {
                        from += srcStride[j];
                        break;
                    }
                    digit[j] = 0;
                    from -= srcStride[j] * (blocks - 1);
                }
            }
        }

        static constexpr size_t kShortUnit = 32;

        // Each bit of a src row over the rows of its block of the spread dimension.
        void Spread(Row* out, Row row, size_t stride)
        {
            int blocks = context.blocks;
            if (stride == 1) {
                TruthRowsSpread<O>(out, row, blocks);
                return;
            }
            for (int b = 0; b < blocks; b++) {
                Row bit = Row(-((row >> b) & 1));
                if (stride < kShortUnit)
                    TruthRowsMeetOne<O>(out + size_t(b) * stride, bit, stride);
                else
                    RowsApplyOne<O>(out + size_t(b) * stride, bit, stride);
            }
        }

        const Context& context;
        Row* dst;
        const Row* src;
        int count;
        bool spreads;  // src lacks dst's lowest variable: its rows' bits spread over rows
        int lowest;    // the highest dimension of a block
        int top;       // the highest dimension of a unit
        size_t block;
        size_t unit;
        size_t srcStride[kTruthTableMaxFree];
    };

    template <class O>
    void CombineInto(Row* dst, uint32_t all, const Row* src, uint32_t sub)
    {
        if (sub == all)
            RowsApply<O>(dst, src, RowsOf(all));
        else if (sub == 0)
            RowsApplyOne<O>(dst, src[0], RowsOf(all));
        else
            Combine<O>(context, dst, all, src, sub).Run();
    }

    // Evaluates op at into dst over all, combining when its own variables are fewer.
    template <class O>
    void EvalInto(uint32_t at, Row* dst, uint32_t all)
    {
        uint32_t free = context.free[at];
        if (free == all && std::is_same_v<O, TruthSetOp>) {
            Eval(at, dst);
            return;
        }
        Arena::Mark mark = arena.Here();
        Row* table = arena.Take(RowsOf(free));
        Eval(at, table);
        CombineInto<O>(dst, all, table, free);
        arena.Back(mark);
    }

    void EvalAtom(const ProgramOp& op, uint32_t free, Row* dst)
    {
        uint8_t terms[3];
        for (int p = 0; p < 3; p++)
            terms[p] = context.bindings[op.slots[p]];
        if (free == 0) {
            dst[0] = PredicateTableHolds(context.tables, op.table, terms) ? kAllRow : 0;
            return;
        }
        Dims dims = DimsOf(free);
        unsigned varying = 0;
        for (int p = 0; p < 3; p++)
            varying |= op.slots[p] == dims.slots[0] ? 1u << p : 0;
        size_t rows = RowsOf(free);
        for (size_t r = 0; r < rows; r++) {
            // The binding of the other variables this row stands for.
            size_t rest = r;
            for (int j = 1; j < dims.count; j++) {
                uint8_t block = uint8_t(rest % size_t(context.blocks));
                rest /= size_t(context.blocks);
                for (int p = 0; p < 3; p++) {
                    if (op.slots[p] == dims.slots[j])
                        terms[p] = block;
                }
            }
            dst[r] = Row(PredicateTableMask(context.tables, op.table, varying, terms));
        }
    }

    // A part of a junction folded so far: a table over some of the junction's variables.
    struct JunctionPart {
        uint32_t free;
        Row* rows;  // in the arena
    };

    // The operands of a junction, with those of the junctions of its kind among them in their
    // place: the tables have nothing to leave behind, so a junction of junctions is one.
    void JunctionOperands(uint32_t at, ProgramKind kind, std::vector<uint32_t>& operands)
    {
        const ProgramOp& op = context.ops[at];
        for (uint32_t c = at + 1; c < op.end; c = context.ops[c].end) {
            if (context.ops[c].kind == kind)
                JunctionOperands(c, kind, operands);
            else
                operands.push_back(c);
        }
    }

    // Merges the two parts whose variables together are fewest, over and over, as long as the
    // merged table stays smaller than dst: then dst meets a few large tables instead of one per
    // small operand. False when no merge is worth it.
    template <class O>
    bool JunctionMerge(std::vector<JunctionPart>& parts, uint32_t all)
    {
        size_t first = 0;
        size_t second = 0;
        size_t fewest = RowsOf(all);
        for (size_t i = 0; i < parts.size(); i++) {
            for (size_t j = i + 1; j < parts.size(); j++) {
                size_t rows = RowsOf(parts[i].free | parts[j].free);
                if ((parts[i].free | parts[j].free) != all && rows < fewest) {
                    fewest = rows;
                    first = i;
                    second = j;
                }
            }
        }
        if (first == second)
            return false;
        JunctionPart& a = parts[first];
        JunctionPart& b = parts[second];
        uint32_t both = a.free | b.free;
        if (both == a.free) {
            CombineInto<O>(a.rows, a.free, b.rows, b.free);
        } else if (both == b.free) {
            CombineInto<O>(b.rows, b.free, a.rows, a.free);
            std::swap(a, b);
        } else {
            JunctionPart merged = {both, arena.Take(RowsOf(both))};
            CombineInto<TruthSetOp>(merged.rows, both, a.rows, a.free);
            CombineInto<O>(merged.rows, both, b.rows, b.free);
            a = merged;
        }
        parts.erase(parts.begin() + std::ptrdiff_t(second));
        return true;
    }

    // A junction of any number of operands. One with all the junction's variables goes straight
    // into dst; the others are folded in parts of equal variables first, and the parts merged
    // while that keeps them smaller than dst.
    template <class O>
    void EvalJunction(uint32_t at, Row* dst, Row identity)
    {
        uint32_t all = context.free[at];
        std::vector<uint32_t> operands;
        JunctionOperands(at, context.ops[at].kind, operands);
        auto whole = std::find_if(operands.begin(), operands.end(),
                                  [this, all](uint32_t c) { return context.free[c] == all; });
        bool filled = whole != operands.end();
        if (filled) {
            Eval(*whole, dst);
            operands.erase(whole);
        }
        std::stable_sort(operands.begin(), operands.end(), [this](uint32_t a, uint32_t b) {
            return context.free[a] < context.free[b];
        });
        Arena::Mark mark = arena.Here();
        std::vector<JunctionPart> parts;
        for (size_t i = 0; i < operands.size();) {
            uint32_t free = context.free[operands[i]];
            if (free == all) {
                EvalInto<O>(operands[i++], dst, all);
                continue;
            }
            JunctionPart part = {free, arena.Take(RowsOf(free))};
            Eval(operands[i++], part.rows);
            for (; i < operands.size() && context.free[operands[i]] == free; i++)
                EvalInto<O>(operands[i], part.rows, free);
            parts.push_back(part);
        }
        while (parts.size() > 1 && JunctionMerge<O>(parts, all)) {
        }
        // Without an operand over all the variables, the first part sets dst.
        for (const JunctionPart& part : parts) {
            if (filled)
                CombineInto<O>(dst, all, part.rows, part.free);
            else
                CombineInto<TruthSetOp>(dst, all, part.rows, part.free);
            filled = true;
        }
        if (!filled)
            RowsApplyOne<TruthSetOp>(dst, identity, RowsOf(all));
        arena.Back(mark);
    }

    using Fold = TruthFold;
    static constexpr Fold FoldAll = TruthFoldAll;
    static constexpr Fold FoldAny = TruthFoldAny;
    static constexpr Fold FoldOne = TruthFoldOne;

    Fold FoldOf(ProgramKind kind)
    {
        return kind == ProgramForAll ? FoldAll : kind == ProgramExists ? FoldAny : FoldOne;
    }

    bool RowFold(Row row, Fold fold)
    {
        switch (fold) {
        case FoldAll: return truthrows::RowFold<FoldAll>(row, context.valid);
        case FoldAny: return truthrows::RowFold<FoldAny>(row, context.valid);
        default: return truthrows::RowFold<FoldOne>(row, context.valid);
        }
    }

    // Folds body, a table over free, along the variable's dimension into dst.
    void Reduce(Row* dst, const Row* body, uint32_t free, uint8_t variable, Fold fold)
    {
        Dims dims = DimsOf(free);
        int p = 0;
        while (dims.slots[p] != variable)
            p++;
        int blocks = context.blocks;
        const size_t* power = context.power;
        if (p == 0) {
            // Each row folds to one value.
            if (dims.count == 1) {
                dst[0] = RowFold(body[0], fold) ? kAllRow : 0;
                return;
            }
            size_t rows = power[dims.count - 2];
            switch (fold) {
            case FoldAll: TruthRowsFoldLowest<FoldAll>(dst, body, rows, blocks); break;
            case FoldAny: TruthRowsFoldLowest<FoldAny>(dst, body, rows, blocks); break;
            default: TruthRowsFoldLowest<FoldOne>(dst, body, rows, blocks); break;
            }
            return;
        }
        // Whole runs of rows fold together, a run per block of the variable.
        size_t run = power[p - 1];
        size_t outer = power[dims.count - 1 - p];
        if (run < kTruthShortRun) {
            switch (fold) {
            case FoldAll: TruthRowsFoldRuns<FoldAll>(dst, body, run, outer, blocks); break;
            case FoldAny: TruthRowsFoldRuns<FoldAny>(dst, body, run, outer, blocks); break;
            default: TruthRowsFoldRuns<FoldOne>(dst, body, run, outer, blocks); break;
            }
            return;
        }
        Arena::Mark mark = arena.Here();
        Row* twice = fold == FoldOne ? arena.Take(run) : nullptr;
        for (size_t h = 0; h < outer; h++) {
            Row* out = dst + h * run;
            const Row* in = body + h * run * blocks;
            RowsApplyOne<TruthSetOp>(out, fold == FoldAll ? kAllRow : 0, run);
            if (twice)
                RowsApplyOne<TruthSetOp>(twice, 0, run);
            for (int b = 0; b < blocks; b++) {
                const Row* slice = in + b * run;
                if (fold == FoldAll) {
                    RowsApply<TruthAndOp>(out, slice, run);
                } else if (fold == FoldAny) {
                    RowsApply<TruthOrOp>(out, slice, run);
                } else {
                    for (size_t i = 0; i < run; i++) {
                        twice[i] = Row(twice[i] | (out[i] & slice[i]));
                        out[i] = Row(out[i] | slice[i]);
                    }
                }
            }
            if (twice) {
                for (size_t i = 0; i < run; i++)
                    out[i] = Row(out[i] & ~twice[i]);
            }
        }
        arena.Back(mark);
    }

    void EvalSearch(uint32_t at, Row* dst)
    {
        const ProgramOp& op = context.ops[at];
        uint32_t body = at + 1;
        uint32_t bodyFree = context.free[body];
        Fold fold = FoldOf(op.kind);
        if (!(bodyFree & (uint32_t(1) << op.slot))) {
            // The body does not mention the variable: the same value for every block, so only
            // the number of blocks matters.
            Eval(body, dst);
            bool keeps = fold == FoldOne ? context.blocks == 1 : context.blocks > 0;
            if (!keeps)
                RowsApplyOne<TruthSetOp>(dst, fold == FoldAll ? kAllRow : 0, RowsOf(bodyFree));
            return;
        }
        Arena::Mark mark = arena.Here();
        Row* table = arena.Take(RowsOf(bodyFree));
        Eval(body, table);
        Reduce(dst, table, bodyFree, op.slot, fold);
        arena.Back(mark);
    }

    // What Eval does for op at, added to work: a pass over a table's rows for each operand that
    // meets it and each inversion, the kernel calls a combine makes, the rows a quantifier
    // folds and those an atom fills row by row. Junctions are taken as meeting each operand
    // in turn, without the merges of small parts.
    void Estimate(uint32_t at, TruthTableWork& work)
    {
        const ProgramOp& op = context.ops[at];
        uint32_t free = context.free[at];
        double rows = double(RowsOf(free));
        work.ops++;
        switch (op.kind) {
        case ProgramFalse:
        case ProgramTrue: break;
        case ProgramAtom: work.atomRows += rows; break;
        case ProgramNot: {
            uint32_t operand = at + 1;
            bool invert = true;
            for (; context.ops[operand].kind == ProgramNot; operand++)
                invert = !invert;
            Estimate(operand, work);
            work.rows += invert ? rows : 0;
            break;
        }
        case ProgramForAll:
        case ProgramExists:
        case ProgramExistsUnique:
            Estimate(at + 1, work);
            work.foldRows += double(RowsOf(context.free[at + 1]));
            break;
        case ProgramAnd:
        case ProgramOr: EstimateJunction(at, work); break;
        default: {
            bool whole = false;
            for (uint32_t c = at + 1; c < op.end; c = context.ops[c].end) {
                Estimate(c, work);
                if (context.free[c] == free && !whole) {
                    whole = true;
                    continue;
                }
                work.rows += rows;
                work.calls += double(CombineCalls(free, context.free[c]));
            }
            break;
        }
        }
    }

    // A junction as EvalJunction takes it: the parts of equal variables merged while they stay
    // smaller than its table, and each part that is left meeting the table once.
    void EstimateJunction(uint32_t at, TruthTableWork& work)
    {
        uint32_t all = context.free[at];
        double rows = double(RowsOf(all));
        std::vector<uint32_t> operands;
        JunctionOperands(at, context.ops[at].kind, operands);
        std::vector<uint32_t> parts;
        bool whole = false;
        for (uint32_t c : operands) {
            Estimate(c, work);
            uint32_t free = context.free[c];
            if (free == all && !whole) {
                whole = true;
            } else if (free == all || std::find(parts.begin(), parts.end(), free) != parts.end()) {
                work.rows += double(RowsOf(free));
                work.calls += 1;
            } else {
                parts.push_back(free);
            }
        }
        for (;;) {
            size_t first = 0;
            size_t second = 0;
            size_t fewest = RowsOf(all);
            for (size_t i = 0; i < parts.size(); i++) {
                for (size_t j = i + 1; j < parts.size(); j++) {
                    uint32_t both = parts[i] | parts[j];
                    if (both != all && RowsOf(both) < fewest) {
                        fewest = RowsOf(both);
                        first = i;
                        second = j;
                    }
                }
            }
            if (first == second)
                break;
            uint32_t both = parts[first] | parts[second];
            work.rows += 2 * double(RowsOf(both));
            work.calls +=
                double(CombineCalls(both, parts[first]) + CombineCalls(both, parts[second]));
            parts[first] = both;
            parts.erase(parts.begin() + std::ptrdiff_t(second));
        }
        for (uint32_t free : parts) {
            work.rows += rows;
            work.calls += double(CombineCalls(all, free));
        }
    }

    void Eval(uint32_t at, Row* dst)
    {
        const ProgramOp& op = context.ops[at];
        uint32_t free = context.free[at];
        switch (op.kind) {
        case ProgramFalse: dst[0] = 0; break;
        case ProgramTrue: dst[0] = kAllRow; break;
        case ProgramAtom: EvalAtom(op, free, dst); break;
        case ProgramNot: {
            // A run of negations costs one pass at most.
            uint32_t operand = at + 1;
            bool invert = true;
            for (; context.ops[operand].kind == ProgramNot; operand++)
                invert = !invert;
            Eval(operand, dst);
            if (invert)
                RowsInvert(dst, RowsOf(free));
            break;
        }
        case ProgramAnd: EvalJunction<TruthAndOp>(at, dst, kAllRow); break;
        case ProgramOr: EvalJunction<TruthOrOp>(at, dst, 0); break;
        case ProgramIf: {
            // The operand with all the variables goes straight into dst, the other joins it.
            uint32_t antecedent = at + 1;
            uint32_t consequent = context.ops[antecedent].end;
            if (context.free[antecedent] != free && context.free[consequent] == free) {
                Eval(consequent, dst);
                EvalInto<TruthOrNotOp>(antecedent, dst, free);
            } else {
                EvalInto<TruthSetOp>(antecedent, dst, free);
                EvalInto<TruthNotOrOp>(consequent, dst, free);
            }
            break;
        }
        case ProgramIff: {
            uint32_t left = at + 1;
            uint32_t right = context.ops[left].end;
            if (context.free[left] != free && context.free[right] == free)
                std::swap(left, right);
            EvalInto<TruthSetOp>(left, dst, free);
            EvalInto<TruthSameOp>(right, dst, free);
            break;
        }
        default: EvalSearch(at, dst); break;
        }
    }
};

long TruthTablePrepare(EvalContext* evaluation, const std::vector<ProgramOp>& ops, uint32_t codes,
                       World* world, TruthTableWork* estimated)
{
    int blocks = world ? WorldBlockCount(world) : 0;
    if (ops.empty() || blocks > kTruthTableMaxBlocks)
        return -1;
    TruthTableState& state = *evaluation->truthTables;
    Context& context = state.context;
    if (!ProgramFreeVariables(ops, &context.free, kTruthTableMaxFree))
        return -1;
    context.ops = ops.data();
    state.codes = codes;
    state.world = world;
    context.blocks = blocks;
    context.valid = Row((1u << blocks) - 1);
    context.power[0] = 1;
    for (int i = 1; i <= kTruthTableMaxFree; i++)
        context.power[i] = context.power[i - 1] * size_t(blocks);
    TruthTableWork work = {};
    state.Estimate(0, work);
    if (estimated)
        *estimated = work;
    return TruthTableCost(work);
}

int TruthTableRun(EvalContext* evaluation)
{
    TruthTableState& state = *evaluation->truthTables;
    Context& context = state.context;
    context.tables = PredicateTablesFor(evaluation->predicates, state.world, state.codes);
    if (!context.tables)
        return -1;
    BindingsOfWorld(state.world, context.bindings);
    context.bindings[kProgramEmptySlot] = kNoBlock;
    Row* root = state.arena.Take(state.RowsOf(context.free[0]));
    state.Eval(0, root);
    int value = root[0] & 1;
    state.arena.Trim();
    return value;
}

int TruthTableEvaluate(EvalContext* evaluation, const FormulaNode* tree, World* world)
{
    if (!tree)
        return 0;
    TruthTableState& state = *evaluation->truthTables;
    uint32_t codes = ProgramLayOut(tree, &state.program);
    if (TruthTablePrepare(evaluation, state.program, codes, world) < 0)
        return -1;
    return TruthTableRun(evaluation);
}

long TruthTableCost(const TruthTableWork& work)
{
    return long(kTruthNsPerRow * work.rows + kTruthNsPerCall * work.calls +
                kTruthNsPerFoldRow * work.foldRows + kTruthNsPerAtomRow * work.atomRows +
                kTruthNsPerOp * work.ops);
}

TruthTableState* TruthTableStateCreate() { return new TruthTableState{}; }

void TruthTableStateDestroy(TruthTableState* state) { delete state; }
