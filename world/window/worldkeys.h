// The world window's own keyboard shortcuts (worldkeys.cpp), tried after the program-wide
// ones it passes on.
#pragma once

#include "foundation/win/win.h"
#include "world/worldview.h"

LRESULT WorldOnKeyDown(HWND hwnd, WorldView* view, WPARAM key, LPARAM lParam);
