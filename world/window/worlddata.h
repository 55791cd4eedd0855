// What a world window keeps in its extra data: its WorldView in a movable global block
// (locked while a message is handled) and its World. The layout is the one every document
// window shares (shell/docwindows.h).
#pragma once

#include "foundation/win/win.h"
#include "world/world.h"
#include "world/worldview.h"

World* WorldWindowWorld(HWND hwnd);
// The World shown by the head of WorldWindows, or null.
World* CurrentWorld();
HGLOBAL WorldWindowViewBlock(HWND hwnd);

// Locks the window's view for the scope. The block may be freed meanwhile (the window
// destroyed itself): then nothing is unlocked.
class WorldViewLock {
public:
    explicit WorldViewLock(HWND hwnd);
    ~WorldViewLock() { Release(); }
    WorldViewLock(const WorldViewLock&) = delete;
    WorldViewLock& operator=(const WorldViewLock&) = delete;

    WorldView* get() const { return view_; }
    void Release();

private:
    HWND hwnd_;
    HGLOBAL block_;
    WorldView* view_;
};

// The document flags of the window's extra data.
void WorldSetModified(HWND hwnd);
