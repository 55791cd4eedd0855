// A truth cache: for one open world, the truth answer of each sentence of a list as last
// evaluated there, one TruthStatus byte per sentence position. A list keeps one cache per open
// world, by value, so the caches move with the list's sentences when one is added or removed.
#pragma once

#include <cstdint>

constexpr int kTruthCacheSize = 99;

struct TruthCache {
    uint8_t truth[kTruthCacheSize];  // TruthStatus of sentence i; 2 when not known
};
static_assert(sizeof(TruthCache) == kTruthCacheSize);

// Every byte 2: nothing evaluated.
void TruthCacheReset(TruthCache* cache);
// Moves bytes index to 97 up one place (byte 98 falls off) and makes byte index 2.
void TruthCacheOpenGap(TruthCache* cache, int index);
// Moves bytes index + 1 to 98 down one place and makes byte 98 2.
void TruthCacheCloseGap(TruthCache* cache, int index);
// Byte index, or 2 for a position outside the cache.
uint8_t TruthCacheGet(const TruthCache* cache, int index);
// Does nothing for a position outside the cache.
void TruthCacheSet(TruthCache* cache, int index, uint8_t truth);
