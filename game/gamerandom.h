// The game's own pseudo-random source for the choices the system makes when it cannot win.
// It is never seeded: every run starts from the same state and so makes the same choices,
// whatever the platform's rand() would do.
#pragma once

#include <cstdint>

struct GameRandom {
    uint32_t state;
};

// A generator in the fixed start state.
GameRandom GameRandomStart();
// An index in 0 .. count - 1; 0 when count is 0 or less.
int GameRandomPick(GameRandom* random, int count);

// The one generator every game of the run draws from.
GameRandom* GameRandomShared();
// Puts the shared generator back into its start state, as at the beginning of a run.
void GameRandomRestart();
