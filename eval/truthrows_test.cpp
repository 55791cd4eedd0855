#include "eval/truthrows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The fold of one row, bit by bit.
bool FoldOfRow(TruthRow row, int blocks, TruthFold fold)
{
    int set = 0;
    for (int b = 0; b < blocks; b++)
        set += row >> b & 1;
    switch (fold) {
    case TruthFoldAll: return set == blocks;
    case TruthFoldAny: return set > 0;
    default: return set == 1;
    }
}

const char* FoldName(TruthFold fold)
{
    return fold == TruthFoldAll ? "all" : fold == TruthFoldAny ? "any" : "one";
}

// Rows of every kind a fold meets: all ones, none, one bit, and random, each with random bits
// above the block count, which mean nothing; the pad past the end is random too.
std::vector<TruthRow> RandomRows(std::mt19937& random, size_t count, int blocks)
{
    std::vector<TruthRow> rows(count + kTruthRowPad);
    TruthRow valid = TruthRow((1u << blocks) - 1);
    for (TruthRow& row : rows) {
        TruthRow noise = TruthRow(random() & ~valid);
        switch (random() % 4) {
        case 0: row = TruthRow(valid | noise); break;
        case 1: row = noise; break;
        case 2: row = TruthRow((blocks ? 1u << (random() % unsigned(blocks)) : 0) | noise); break;
        default: row = TruthRow(random()); break;
        }
    }
    return rows;
}

void FoldLowestAs(TruthFold fold, TruthRow* dst, const TruthRow* body, size_t rows, int blocks)
{
    switch (fold) {
    case TruthFoldAll: TruthRowsFoldLowest<TruthFoldAll>(dst, body, rows, blocks); break;
    case TruthFoldAny: TruthRowsFoldLowest<TruthFoldAny>(dst, body, rows, blocks); break;
    default: TruthRowsFoldLowest<TruthFoldOne>(dst, body, rows, blocks); break;
    }
}

void FoldRunsAs(TruthFold fold, TruthRow* dst, const TruthRow* body, size_t run, size_t outer,
                int blocks)
{
    switch (fold) {
    case TruthFoldAll: TruthRowsFoldRuns<TruthFoldAll>(dst, body, run, outer, blocks); break;
    case TruthFoldAny: TruthRowsFoldRuns<TruthFoldAny>(dst, body, run, outer, blocks); break;
    default: TruthRowsFoldRuns<TruthFoldOne>(dst, body, run, outer, blocks); break;
    }
}

const TruthFold kFolds[] = {TruthFoldAll, TruthFoldAny, TruthFoldOne};

// Each row's fold lands in bit b of the row of its run, for rows of every width from no block
// to sixteen, against the fold taken bit by bit.
TEST(TruthRowsTest, FoldLowestGivesEachRowsFoldInItsBit)
{
    std::mt19937 random(27);
    for (int blocks = 0; blocks <= 16; blocks++) {
        for (TruthFold fold : kFolds) {
            for (size_t rows : {size_t(1), size_t(2), size_t(7), size_t(150)}) {
                SCOPED_TRACE(std::to_string(blocks) + " blocks, " + FoldName(fold) + ", " +
                             std::to_string(rows) + " rows");
                std::vector<TruthRow> body = RandomRows(random, rows * size_t(blocks), blocks);
                std::vector<TruthRow> dst(rows, 0xABCD);
                FoldLowestAs(fold, dst.data(), body.data(), rows, blocks);
                for (size_t r = 0; r < rows; r++) {
                    TruthRow expected = 0;
                    for (int b = 0; b < blocks; b++) {
                        if (FoldOfRow(body[r * size_t(blocks) + size_t(b)], blocks, fold))
                            expected = TruthRow(expected | 1u << b);
                    }
                    ASSERT_EQ(dst[r], expected) << "row " << r;
                }
            }
        }
    }
}

// Runs of every length below the limit fold row by row across the blocks, whole rows, bits
// above the block count included; rows beyond the runs are left alone.
TEST(TruthRowsTest, FoldRunsFoldsEachRowAcrossTheBlocks)
{
    std::mt19937 random(1027);
    for (int blocks = 0; blocks <= 16; blocks++) {
        for (TruthFold fold : kFolds) {
            for (size_t run = 1; run < kTruthShortRun; run++) {
                size_t outer = 1 + random() % 5;
                SCOPED_TRACE(std::to_string(blocks) + " blocks, " + FoldName(fold) + ", run " +
                             std::to_string(run) + ", " + std::to_string(outer) + " places");
                std::vector<TruthRow> body =
                    RandomRows(random, run * outer * size_t(blocks), blocks);
                std::vector<TruthRow> dst(run * outer + 1, 0xABCD);
                FoldRunsAs(fold, dst.data(), body.data(), run, outer, blocks);
                for (size_t h = 0; h < outer; h++) {
                    for (size_t i = 0; i < run; i++) {
                        unsigned once = fold == TruthFoldAll ? 0xFFFF : 0;
                        unsigned twice = 0;
                        for (int b = 0; b < blocks; b++) {
                            unsigned row = body[(h * size_t(blocks) + size_t(b)) * run + i];
                            twice |= once & row;
                            once = fold == TruthFoldAll ? once & row : once | row;
                        }
                        TruthRow expected = TruthRow(fold == TruthFoldOne ? once & ~twice : once);
                        ASSERT_EQ(dst[h * run + i], expected) << "place " << h << " row " << i;
                    }
                }
                EXPECT_EQ(dst[run * outer], 0xABCD);
            }
        }
    }
}

// Each of the blocks rows meets all ones or none by its bit; the row after them stays.
TEST(TruthRowsTest, SpreadMeetsEachRowWithItsBit)
{
    std::mt19937 random(5);
    for (int blocks = 0; blocks <= 16; blocks++) {
        for (int i = 0; i < 20; i++) {
            SCOPED_TRACE(std::to_string(blocks) + " blocks");
            unsigned bits = random() & 0xFFFF;
            std::vector<TruthRow> before = RandomRows(random, size_t(blocks) + 1, blocks);
            std::vector<TruthRow> anded = before;
            std::vector<TruthRow> ored = before;
            TruthRowsSpread<TruthAndOp>(anded.data(), bits, blocks);
            TruthRowsSpread<TruthOrNotOp>(ored.data(), bits, blocks);
            for (int b = 0; b < blocks; b++) {
                TruthRow lane = TruthRow((bits >> b & 1) ? 0xFFFF : 0);
                EXPECT_EQ(anded[b], TruthRow(before[b] & lane)) << "row " << b;
                EXPECT_EQ(ored[b], TruthRow(before[b] | ~lane)) << "row " << b;
            }
            EXPECT_EQ(anded[blocks], before[blocks]);
            EXPECT_EQ(ored[blocks], before[blocks]);
        }
    }
}

// Each of runs runs of blocks rows meets all ones or none by its bit, the same bits for every
// run, as the single spread does it; the row after them stays.
TEST(TruthRowsTest, SpreadRunsMeetsEveryRunAsOneSpread)
{
    std::mt19937 random(7);
    for (int blocks = 0; blocks <= 16; blocks++) {
        for (size_t runs = 0; runs <= 13; runs++) {
            SCOPED_TRACE(std::to_string(blocks) + " blocks, " + std::to_string(runs) + " runs");
            unsigned bits = random() & 0xFFFF;
            size_t rows = runs * size_t(blocks);
            std::vector<TruthRow> before = RandomRows(random, rows + 1, blocks);
            std::vector<TruthRow> same = before;
            std::vector<TruthRow> ored = before;
            TruthRowsSpreadRuns<TruthSameOp>(same.data(), bits, blocks, runs);
            TruthRowsSpreadRuns<TruthOrNotOp>(ored.data(), bits, blocks, runs);
            for (size_t i = 0; i < rows; i++) {
                TruthRow lane = TruthRow((bits >> (i % size_t(blocks)) & 1) ? 0xFFFF : 0);
                EXPECT_EQ(same[i], TruthRow(~(before[i] ^ lane))) << "row " << i;
                EXPECT_EQ(ored[i], TruthRow(before[i] | ~lane)) << "row " << i;
            }
            EXPECT_EQ(same[rows], before[rows]);
            EXPECT_EQ(ored[rows], before[rows]);
        }
    }
}

// Short runs meet one row, or rows of their own, row by row; the row after them stays.
TEST(TruthRowsTest, MeetTakesEachRowOfTheRun)
{
    std::mt19937 random(12);
    for (size_t count = 0; count <= 40; count++) {
        SCOPED_TRACE(std::to_string(count) + " rows");
        std::vector<TruthRow> before = RandomRows(random, count + 1, 16);
        std::vector<TruthRow> rows = RandomRows(random, count, 16);
        TruthRow one = TruthRow(random());
        std::vector<TruthRow> metOne = before;
        std::vector<TruthRow> met = before;
        TruthRowsMeetOne<TruthOrNotOp>(metOne.data(), one, count);
        TruthRowsMeet<TruthAndOp>(met.data(), rows.data(), count);
        for (size_t i = 0; i < count; i++) {
            EXPECT_EQ(metOne[i], TruthRow(before[i] | ~one)) << "row " << i;
            EXPECT_EQ(met[i], TruthRow(before[i] & rows[i])) << "row " << i;
        }
        EXPECT_EQ(metOne[count], before[count]);
        EXPECT_EQ(met[count], before[count]);
    }
}

}  // namespace
