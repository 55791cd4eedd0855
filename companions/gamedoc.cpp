// The game document's metrics record, the window's game and document block, and the lock.
#include "companions/gamedoc.h"

#include "shell/docwindows.h"

GameMetricsRecord GameMetrics;

GameState* GameWindowGame(HWND hwnd)
{
    return reinterpret_cast<GameState*>(GetWindowLong(hwnd, DOC_MODEL));
}

HGLOBAL GameWindowDocBlock(HWND hwnd) { return HGLOBAL(GetWindowLong(hwnd, DOC_BLOCK)); }

GameDocLock::GameDocLock(HWND hwnd) : hwnd_(hwnd), block_(GameWindowDocBlock(hwnd)), doc_(nullptr)
{
    if (block_ != 0)
        doc_ = static_cast<GameDocument*>(GlobalLock(block_));
}

void GameDocLock::Release()
{
    if (doc_ != nullptr && IsWindow(hwnd_) && GameWindowDocBlock(hwnd_) == block_)
        GlobalUnlock(block_);
    doc_ = nullptr;
}
