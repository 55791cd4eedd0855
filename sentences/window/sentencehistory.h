// The sentence window's Undo and Redo: its history (foundation/edithistory.h) over the
// texts of its list, noted after every message that may edit them, with the caret as the
// mark. A run of typed characters is one step; opening a file starts a fresh history.
#pragma once

#include "foundation/edithistory.h"
#include "foundation/win/win.h"
#include "sentences/window/sentenceview.h"

// The texts of the view's list, in order.
EditState SentenceHistoryState(const SentenceView* view);
// At creation (an empty list), after a file is read, and when the view goes.
void SentenceHistoryStart(SentenceView* view);
void SentenceHistoryReset(SentenceView* view);
void SentenceHistoryFree(SentenceView* view);

// Whether a message may edit the texts (keys, typing, the keyboard's buttons, commands and
// the mouse, which adds a sentence at a separator).
bool SentenceHistoryMayEdit(UINT message);
EditMark SentenceCaretMark(const SentenceView* view);
// After such a message: a change becomes a step from the caret `before` to where it is.
// Typing joins a run of typing; a caret movement, a click or a command ends the run.
void SentenceHistoryNote(SentenceView* view, UINT message, WPARAM wParam, EditMark before,
                         bool typing);

// Undo (5828) and Redo (5829): the list takes the texts back; sentences whose text the step
// did not touch keep their answers, the others start fresh, as after any edit.
void SentenceUndo(HWND hwnd, SentenceView* view, bool redo);
LRESULT SentenceUndoState(const SentenceView* view);
