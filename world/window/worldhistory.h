// The world window's Undo and Redo: its history (foundation/edithistory.h) over the world's
// blocks in their order, noted after every message that may change the blocks (the mouse,
// keys, commands: adding, moving, deleting a block and the inspector's Block page). A step
// taken back puts the blocks back exactly and drops the selection; opening a file starts a
// fresh history.
#pragma once

#include "foundation/edithistory.h"
#include "foundation/win/win.h"
#include "world/worldview.h"

// The world's blocks, one line each (shape, size, square, names).
EditState WorldHistoryState(HWND hwnd);
void WorldHistoryStart(HWND hwnd);
void WorldHistoryReset(HWND hwnd);
void WorldHistoryFree(HWND hwnd);

bool WorldHistoryMayEdit(UINT message);
void WorldHistoryNote(HWND hwnd);

// Undo (5828) and Redo (5829), with the view locked.
void WorldUndo(HWND hwnd, WorldView* view, bool redo);
LRESULT WorldUndoState(HWND hwnd);
