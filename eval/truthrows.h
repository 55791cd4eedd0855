// The truth tables' row kernels: a row is a 16-bit mask, a bit per block of one variable, and
// these work on four rows at a time held in a 64-bit word, a lane per row, with plain integer
// operations that every compiler and processor has. Lane i of a word is the row at offset i,
// whatever the byte order: where rows do not lie in memory as a word's lanes, words are built
// from rows and cut back into rows by shifts.
// Bits of a row above the block count mean nothing: the kernels mask them where they matter.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

using TruthRow = uint16_t;

// How a quantifier folds a row of its variable's values into one.
enum TruthFold { TruthFoldAll, TruthFoldAny, TruthFoldOne };

// Rows a table keeps beyond its last, so that a word of four rows may be read from any row.
constexpr size_t kTruthRowPad = 3;

// The operators the kernels apply, each to a row or to a word of four rows alike: the
// destination's value d meets the source's s.
struct TruthSetOp {
    template <class W>
    static W Apply(W, W s)
    {
        return s;
    }
};
struct TruthAndOp {
    template <class W>
    static W Apply(W d, W s)
    {
        return W(d & s);
    }
};
struct TruthOrOp {
    template <class W>
    static W Apply(W d, W s)
    {
        return W(d | s);
    }
};
struct TruthSameOp {
    template <class W>
    static W Apply(W d, W s)
    {
        return W(~(d ^ s));
    }
};
struct TruthNotOrOp {
    template <class W>
    static W Apply(W d, W s)
    {
        return W(~d | s);
    }
};
struct TruthOrNotOp {
    template <class W>
    static W Apply(W d, W s)
    {
        return W(d | ~s);
    }
};

namespace truthrows {

constexpr uint64_t kLow15 = 0x7FFF7FFF7FFF7FFFull;
constexpr uint64_t kHigh = 0x8000800080008000ull;
constexpr uint64_t kOnes = 0x0001000100010001ull;

// Where rows lie in memory as the lanes of a word, a word is copied whole; the compilers do
// not always see that four loads make one.
inline uint64_t Load(const TruthRow* rows)
{
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t word;
        std::memcpy(&word, rows, sizeof word);
        return word;
    } else {
        return uint64_t(rows[0]) | uint64_t(rows[1]) << 16 | uint64_t(rows[2]) << 32 |
               uint64_t(rows[3]) << 48;
    }
}

inline void Store(TruthRow* rows, uint64_t word)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(rows, &word, sizeof word);
    } else {
        rows[0] = TruthRow(word);
        rows[1] = TruthRow(word >> 16);
        rows[2] = TruthRow(word >> 32);
        rows[3] = TruthRow(word >> 48);
    }
}

// The top bit of each lane set where the lane is not zero.
inline uint64_t LanesNonZero(uint64_t word) { return (((word & kLow15) + kLow15) | word) & kHigh; }

// The same for lanes below their top bit, where a lane's borrow cannot reach the next.
inline uint64_t NarrowNonZero(uint64_t word) { return (word + kLow15) & kHigh; }

inline uint64_t NarrowSingle(uint64_t word)
{
    uint64_t lowerBits = word & ((word | kHigh) - kOnes);  // each lane without its lowest bit
    return (word + kLow15) & ~(lowerBits + kLow15) & kHigh;
}

// The top bit of each lane set where the lane holds exactly one bit: its bits counted per lane.
inline uint64_t LanesSingle(uint64_t word)
{
    uint64_t count = word - ((word >> 1) & 0x5555555555555555ull);
    count = (count & 0x3333333333333333ull) + ((count >> 2) & 0x3333333333333333ull);
    count = (count + (count >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    count = (count + (count >> 8)) & 0x001F001F001F001Full;
    return ~LanesNonZero(count ^ kOnes) & kHigh;
}

// The lanes' top bits as four bits, lane i at bit i: each moves by its own shift in one
// multiplication, and no two products meet.
inline unsigned LanesGather(uint64_t high)
{
    constexpr uint64_t kMove = (1ull << 48) | (1ull << 33) | (1ull << 18) | (1ull << 3);
    return unsigned(((high >> 15) * kMove) >> 48) & 0xF;
}

// The folds of a word's four rows, as four bits; narrow when fewer than sixteen blocks leave
// the lanes' top bits clear.
template <TruthFold F, bool kNarrow>
inline unsigned WordFold(uint64_t word, uint64_t valid)
{
    if constexpr (F == TruthFoldAll)
        return LanesGather(
            ~(kNarrow ? NarrowNonZero(~word & valid) : LanesNonZero(~word & valid)) & kHigh);
    else if constexpr (F == TruthFoldAny)
        return LanesGather(kNarrow ? NarrowNonZero(word & valid) : LanesNonZero(word & valid));
    else
        return LanesGather(kNarrow ? NarrowSingle(word & valid) : LanesSingle(word & valid));
}

// With the words of a row known, so that the loop over them unrolls.
template <TruthFold F, bool kNarrow, size_t kWords>
void FoldLowestOf(TruthRow* dst, const TruthRow* body, size_t rows, int blocks)
{
    TruthRow valid = TruthRow((1u << blocks) - 1);
    uint64_t validWord = valid * kOnes;
    for (size_t r = 0; r < rows; r++) {
        const TruthRow* in = body + r * size_t(blocks);
        unsigned bits = 0;
        for (size_t w = 0; w < kWords; w++)
            bits |= WordFold<F, kNarrow>(Load(in + 4 * w), validWord) << (4 * w);
        dst[r] = TruthRow(bits & valid);
    }
}

template <TruthFold F>
inline bool RowFold(TruthRow row, TruthRow valid)
{
    TruthRow values = TruthRow(row & valid);
    if constexpr (F == TruthFoldAll)
        return values == valid;
    else if constexpr (F == TruthFoldAny)
        return values != 0;
    else
        return values != 0 && (values & (values - 1)) == 0;
}

}  // namespace truthrows

// Folds each of rows * blocks rows of body to one bit, and gathers the bits of each run of
// blocks rows into a row of dst: dst[r] bit b is the fold of body[r * blocks + b]. Body keeps
// kTruthRowPad rows beyond its last.
template <TruthFold F>
void TruthRowsFoldLowest(TruthRow* dst, const TruthRow* body, size_t rows, int blocks)
{
    using namespace truthrows;
    switch ((blocks + 3) / 4) {
    case 0: FoldLowestOf<F, true, 0>(dst, body, rows, blocks); break;
    case 1: FoldLowestOf<F, true, 1>(dst, body, rows, blocks); break;
    case 2: FoldLowestOf<F, true, 2>(dst, body, rows, blocks); break;
    case 3: FoldLowestOf<F, true, 3>(dst, body, rows, blocks); break;
    default:
        if (blocks < 16)
            FoldLowestOf<F, true, 4>(dst, body, rows, blocks);
        else
            FoldLowestOf<F, false, 4>(dst, body, rows, blocks);
        break;
    }
}

// The longest run TruthRowsFoldRuns takes.
constexpr size_t kTruthShortRun = 16;

namespace truthrows {

// TruthRowsFoldRuns with the run's words known, so that they stay in registers.
template <TruthFold F, size_t kWords>
void FoldRunsOf(TruthRow* dst, const TruthRow* body, size_t run, size_t outer, int blocks)
{
    for (size_t h = 0; h < outer; h++) {
        uint64_t once[kWords];
        uint64_t twice[kWords];
        for (size_t w = 0; w < kWords; w++) {
            once[w] = F == TruthFoldAll ? ~uint64_t(0) : 0;
            twice[w] = 0;
        }
        const TruthRow* in = body + h * run * size_t(blocks);
        for (int b = 0; b < blocks; b++, in += run) {
            for (size_t w = 0; w < kWords; w++) {
                uint64_t word = Load(in + 4 * w);
                if constexpr (F == TruthFoldAll) {
                    once[w] &= word;
                } else {
                    if constexpr (F == TruthFoldOne)
                        twice[w] |= once[w] & word;
                    once[w] |= word;
                }
            }
        }
        TruthRow* out = dst + h * run;
        for (size_t i = 0; i < run; i++)
            out[i] = TruthRow((once[i / 4] & ~twice[i / 4]) >> (16 * (i % 4)));
    }
}

// TruthRowsFoldRuns for runs of one row: each place's blocks rows follow each other, so they
// are read a word at a time, and the word's lanes folded into one at the end.
template <TruthFold F, size_t kWords>
void FoldRowsOf(TruthRow* dst, const TruthRow* body, size_t outer, int blocks)
{
    // Lanes of the last word beyond the blocks take the fold's identity.
    int tail = blocks % 4;
    uint64_t real = tail == 0 ? ~uint64_t(0) : (uint64_t(1) << (16 * tail)) - 1;
    for (size_t h = 0; h < outer; h++) {
        const TruthRow* in = body + h * size_t(blocks);
        uint64_t once = F == TruthFoldAll ? ~uint64_t(0) : 0;
        uint64_t twice = 0;
        for (size_t w = 0; w < kWords; w++) {
            uint64_t word = Load(in + 4 * w);
            if (w + 1 == kWords)
                word = F == TruthFoldAll ? word | ~real : word & real;
            if constexpr (F == TruthFoldAll) {
                once &= word;
            } else {
                if constexpr (F == TruthFoldOne)
                    twice |= once & word;
                once |= word;
            }
        }
        for (int shift = 16; shift <= 32; shift *= 2) {
            if constexpr (F == TruthFoldAll) {
                once &= once >> shift;
            } else {
                if constexpr (F == TruthFoldOne)
                    twice |= (twice >> shift) | (once & (once >> shift));
                once |= once >> shift;
            }
        }
        dst[h] = TruthRow(once & ~twice);
    }
}

}  // namespace truthrows

// Folds runs of run rows (fewer than kTruthShortRun), blocks of them after each other for
// each of outer places: dst[h * run + i] is the fold, row by row, of the rows
// body[(h * blocks + b) * run + i] over the blocks b. Body keeps kTruthRowPad rows beyond its
// last.
template <TruthFold F>
void TruthRowsFoldRuns(TruthRow* dst, const TruthRow* body, size_t run, size_t outer, int blocks)
{
    static_assert(kTruthShortRun == 16, "a run takes at most four words");
    if (run == 1) {
        switch ((blocks + 3) / 4) {
        case 0: truthrows::FoldRowsOf<F, 0>(dst, body, outer, blocks); break;
        case 1: truthrows::FoldRowsOf<F, 1>(dst, body, outer, blocks); break;
        case 2: truthrows::FoldRowsOf<F, 2>(dst, body, outer, blocks); break;
        case 3: truthrows::FoldRowsOf<F, 3>(dst, body, outer, blocks); break;
        default: truthrows::FoldRowsOf<F, 4>(dst, body, outer, blocks); break;
        }
        return;
    }
    switch ((run + 3) / 4) {
    case 1: truthrows::FoldRunsOf<F, 1>(dst, body, run, outer, blocks); break;
    case 2: truthrows::FoldRunsOf<F, 2>(dst, body, run, outer, blocks); break;
    case 3: truthrows::FoldRunsOf<F, 3>(dst, body, run, outer, blocks); break;
    default: truthrows::FoldRunsOf<F, 4>(dst, body, run, outer, blocks); break;
    }
}

namespace truthrows {

// Four lanes from four bits: lane i all ones where bit i is set.
struct Spread {
    uint64_t lanes[16];
    constexpr Spread() : lanes()
    {
        for (unsigned n = 0; n < 16; n++) {
            for (unsigned i = 0; i < 4; i++)
                lanes[n] |= (n >> i & 1) ? uint64_t(0xFFFF) << (16 * i) : 0;
        }
    }
};
constexpr Spread kSpread;

}  // namespace truthrows

// Meets each of blocks rows with all ones or all zeros by one bit of bits: out[b] becomes
// O::Apply (out[b], bit b of bits set ? all ones : 0). O::Apply takes rows or words alike.
template <class O>
void TruthRowsSpread(TruthRow* out, unsigned bits, int blocks)
{
    using namespace truthrows;
    int b = 0;
    for (; b + 4 <= blocks; b += 4)
        Store(out + b, O::Apply(Load(out + b), kSpread.lanes[(bits >> b) & 15]));
    for (; b < blocks; b++)
        out[b] = O::Apply(out[b], TruthRow((bits >> b & 1) ? 0xFFFF : 0));
}

namespace truthrows {

// TruthRowsSpreadRuns with the words of a run known, so that they stay in registers.
template <class O, size_t kWords>
void SpreadRunsOf(TruthRow* out, unsigned bits, int blocks, size_t runs)
{
    uint64_t lanes[kWords + 1];
    for (size_t w = 0; w < kWords; w++)
        lanes[w] = kSpread.lanes[(bits >> (4 * w)) & 15];
    for (size_t r = 0; r < runs; r++, out += blocks) {
        for (size_t w = 0; w < kWords; w++)
            Store(out + 4 * w, O::Apply(Load(out + 4 * w), lanes[w]));
        for (int b = int(4 * kWords); b < blocks; b++)
            out[b] = O::Apply(out[b], TruthRow((bits >> b & 1) ? 0xFFFF : 0));
    }
}

}  // namespace truthrows

// TruthRowsSpread over runs runs of blocks rows after each other, all by the same bits: the
// words of the bits are made once for all of them.
template <class O>
void TruthRowsSpreadRuns(TruthRow* out, unsigned bits, int blocks, size_t runs)
{
    switch (blocks / 4) {
    case 0: truthrows::SpreadRunsOf<O, 0>(out, bits, blocks, runs); break;
    case 1: truthrows::SpreadRunsOf<O, 1>(out, bits, blocks, runs); break;
    case 2: truthrows::SpreadRunsOf<O, 2>(out, bits, blocks, runs); break;
    case 3: truthrows::SpreadRunsOf<O, 3>(out, bits, blocks, runs); break;
    default: truthrows::SpreadRunsOf<O, 4>(out, bits, blocks, runs); break;
    }
}

// Short runs of rows meet one row, or as many rows, a word at a time: for the few rows of a
// combine's unit, where a vector loop spends more on its start and end than on its body.
template <class O>
void TruthRowsMeetOne(TruthRow* out, TruthRow row, size_t count)
{
    using namespace truthrows;
    uint64_t word = row * kOnes;
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        Store(out + i, O::Apply(Load(out + i), word));
    for (; i < count; i++)
        out[i] = O::Apply(out[i], row);
}

template <class O>
void TruthRowsMeet(TruthRow* out, const TruthRow* rows, size_t count)
{
    using namespace truthrows;
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        Store(out + i, O::Apply(Load(out + i), Load(rows + i)));
    for (; i < count; i++)
        out[i] = O::Apply(out[i], rows[i]);
}
