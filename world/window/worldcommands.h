// The world window's commands (worldcommands.cpp): from the frame's menu, from the inspector,
// from itself and from the file reader, and the block edits they share with the mouse and the
// keys.
#pragma once

#include "foundation/win/win.h"
#include "world/worldview.h"

LRESULT WorldOnCommand(HWND hwnd, WorldView* view, WPARAM command, LPARAM lParam);

// The mirror record and the letters of square `from` go to the empty square `to`; the
// regions stay with their squares.
void MirrorMoveBlock(WorldView* view, int from, int to);
// The selected block leaves the world (keyboard, arrow moves, drops off the board).
void DeleteSelectedBlock(HWND hwnd, WorldView* view);
// The square's letters go to its block; the label and the inspector follow.
void ApplyNameFlags(HWND hwnd, WorldView* view, int square);
