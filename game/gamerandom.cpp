#include "game/gamerandom.h"

namespace {

constexpr uint32_t kStartState = 1;

GameRandom gShared = {kStartState};

}  // namespace

GameRandom GameRandomStart() { return GameRandom{kStartState}; }

int GameRandomPick(GameRandom* random, int count)
{
    if (count <= 0)
        return 0;
    // A 32-bit linear congruential step in unsigned arithmetic, defined alike everywhere.
    // Its low bits repeat quickly, so the index is scaled from the high sixteen.
    random->state = random->state * 1664525u + 1013904223u;
    return int((uint64_t(random->state >> 16) * uint64_t(count)) >> 16);
}

GameRandom* GameRandomShared() { return &gShared; }

void GameRandomRestart() { gShared.state = kStartState; }
