// What a world window keeps in its extra data: its WorldView in a document block (locked
// while a message is handled, shell/doclock.h) and its World. The layout is the one every
// document window shares (shell/docwindows.h).
#pragma once

#include "foundation/win/win.h"
#include "shell/doclock.h"
#include "world/world.h"
#include "world/worldview.h"

World* WorldWindowWorld(HWND hwnd);
// The World shown by the head of WorldWindows, or null.
World* CurrentWorld();
// Locks the window's view for the scope (shell/doclock.h); get() is null for a window
// without one.
using WorldViewLock = DocLockOf<WorldView>;
