// Undo and Redo, for the world and sentence windows: which window they act on, and the
// Edit menu's two items, which are grey when that window has nothing to take back or do
// again. The windows keep their own histories and answer MSG_UNDO_STATE.
#pragma once

#include "foundation/win/win.h"

// The active document window when it is a world or sentence window; otherwise (a tool or
// game window active) the head of SentenceWindows, as the Edit menu's commands go.
HWND UndoTarget();
// The items follow the target's answer: after each edit or activation, when the Edit menu
// opens, and before a key reaches the accelerators.
void UndoItemsUpdate();
// MSG_UNDO_STATE's answer from whether a history can undo and redo.
inline LRESULT UndoStateAnswer(bool canUndo, bool canRedo)
{
    return (canUndo ? 1 : 0) | (canRedo ? 2 : 0);
}
