/*
 * Keeps a row of truth bytes in step with a sentence list as positions open and close; an index
 * outside the row is ignored or answered with unknown.
 */
#include "sentences/truthcache.h"

#include <cstring>

#include "eval/sentence.h"

namespace {

bool InCache(int index) { return index >= 0 && index < kTruthCacheSize; }

}  // namespace

void TruthCacheReset(TruthCache* cache)
{
    std::memset(cache->truth, TruthUnknown, sizeof cache->truth);
}

void TruthCacheOpenGap(TruthCache* cache, int index)
{
    if (!InCache(index))
        return;
    // The ranges overlap, hence memmove. The count leaves out the byte that falls off: index 97
    // moves one byte, 98 none.
    std::memmove(cache->truth + index + 1, cache->truth + index,
                 size_t(kTruthCacheSize - 1 - index));
    cache->truth[index] = TruthUnknown;
}

void TruthCacheCloseGap(TruthCache* cache, int index)
{
    if (!InCache(index))
        return;
    std::memmove(cache->truth + index, cache->truth + index + 1,
                 size_t(kTruthCacheSize - 1 - index));
    cache->truth[kTruthCacheSize - 1] = TruthUnknown;
}

uint8_t TruthCacheGet(const TruthCache* cache, int index)
{
    return InCache(index) ? cache->truth[index] : uint8_t(TruthUnknown);
}

void TruthCacheSet(TruthCache* cache, int index, uint8_t truth)
{
    if (InCache(index))
        cache->truth[index] = truth;
}
