/*
 * Checks how the cache shifts its bytes, using a start pattern whose head and last two bytes are
 * known, so that a shift shows at both ends.
 */
#include "sentences/truthcache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Head(const TruthCache& cache, int count)
{
    std::string text;
    for (int i = 0; i < count; i++)
        text += char('0' + cache.truth[i]);
    return text;
}

// Gives 0 1 0 1 0 at the front, 0 1 in bytes 97 and 98, and 2 between, so the first six read
// 010102.
TruthCache Numbered()
{
    TruthCache cache;
    TruthCacheReset(&cache);
    for (int i = 0; i < 5; i++)
        TruthCacheSet(&cache, i, uint8_t(i % 2));
    cache.truth[97] = 0;
    cache.truth[98] = 1;
    return cache;
}

TEST(TruthCache, GapsOpenAndCloseAtEveryPlace)
{
    // At index 0, opening puts a 2 in front of 01010, byte 97 takes the 2 from 96 and byte 98 the
    // 0 from 97. At index 98 nothing moves and the last byte alone becomes 2.
    struct Case {
        int index;
        const char* opened;  // first six bytes after TruthCacheOpenGap
        const char* closed;  // after TruthCacheCloseGap
        int opened97, opened98, closed97, closed98;
    } cases[] = {
        {0, "201010", "101022", 2, 0, 1, 2},  {2, "012010", "011022", 2, 0, 1, 2},
        {5, "010102", "010102", 2, 0, 1, 2},  {97, "010102", "010102", 2, 0, 1, 2},
        {98, "010102", "010102", 0, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        TruthCache opened = Numbered();
        TruthCacheOpenGap(&opened, c.index);
        EXPECT_EQ(Head(opened, 6), c.opened);
        EXPECT_EQ(opened.truth[97], c.opened97);
        EXPECT_EQ(opened.truth[98], c.opened98);
        TruthCache closed = Numbered();
        TruthCacheCloseGap(&closed, c.index);
        EXPECT_EQ(Head(closed, 6), c.closed);
        EXPECT_EQ(closed.truth[97], c.closed97);
        EXPECT_EQ(closed.truth[98], c.closed98);
    }
}

TEST(TruthCache, PositionsOutsideTheCacheChangeNothing)
{
    for (int index : {-1, 99, 1000}) {
        SCOPED_TRACE(index);
        TruthCache cache = Numbered();
        TruthCacheOpenGap(&cache, index);
        TruthCacheCloseGap(&cache, index);
        TruthCacheSet(&cache, index, 0);
        EXPECT_EQ(TruthCacheGet(&cache, index), 2);
        TruthCache untouched = Numbered();
        // Compares the whole row, so a stray write at any place shows.
        EXPECT_EQ(std::string(cache.truth, cache.truth + 99),
                  std::string(untouched.truth, untouched.truth + 99));
    }
}

}  // namespace
