// The metrics record all game windows share, and the window's game.
#include "companions/gamedoc.h"

#include "shell/docwindows.h"

GameMetricsRecord GameMetrics;

GameState* GameWindowGame(HWND hwnd)
{
    return reinterpret_cast<GameState*>(GetWindowLong(hwnd, DOC_MODEL));
}
