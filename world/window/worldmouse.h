// Mouse editing of a world window: a press on a palette box adds a block, a press on a block
// selects it and arms a drag, the drag shows a ghost where the block stood and an inverted
// silhouette under the mouse, and the release drops the block on a square (or deletes it
// off the board). Ctrl+H and Ctrl+N come here as synthetic presses with wParam 4 and 8.
#pragma once

#include "foundation/win/win.h"

constexpr WPARAM kPressSelectNext = 4;
constexpr WPARAM kPressAddTet = 8;

// What painting reads (and the tests watch).
extern short TetBoxPressed;  // the box shows its icon pressed (all white)
extern short CubeBoxPressed;
extern short DodecBoxPressed;
extern short DragPending;  // the press hit a block; the drag starts at the next move
extern short Dragging;

// Back to no press, no drag, no box pressed.
void WorldMouseReset();

LRESULT WorldOnLButtonDown(HWND hwnd, WPARAM keys, int x, int y);
LRESULT WorldOnMouseMove(HWND hwnd, WPARAM keys, int x, int y);
LRESULT WorldOnLButtonUp(HWND hwnd, WPARAM keys, int x, int y);
