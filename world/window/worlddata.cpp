#include "world/window/worlddata.h"

#include "shell/docwindows.h"

World* WorldWindowWorld(HWND hwnd)
{
    return reinterpret_cast<World*>(GetWindowLong(hwnd, DOC_MODEL));
}

World* CurrentWorld()
{
    return WindowListHasMembers(WorldWindows) ? WorldWindowWorld(WorldWindows) : nullptr;
}

HGLOBAL WorldWindowViewBlock(HWND hwnd) { return HGLOBAL(GetWindowLong(hwnd, DOC_BLOCK)); }

WorldViewLock::WorldViewLock(HWND hwnd)
    : hwnd_(hwnd), block_(WorldWindowViewBlock(hwnd)), view_(nullptr)
{
    if (block_ != 0)
        view_ = static_cast<WorldView*>(GlobalLock(block_));
}

void WorldViewLock::Release()
{
    if (view_ != nullptr && IsWindow(hwnd_) && WorldWindowViewBlock(hwnd_) == block_)
        GlobalUnlock(block_);
    view_ = nullptr;
}

void WorldSetModified(HWND hwnd) { SetWindowWord(hwnd, DOC_MODIFIED, 1); }
