// The sentence window: an MDI child that shows and edits one SentenceList as a numbered
// column of wrapped sentences with their truth marks, and a status strip naming the world
// it is verified in. Painting is in sentencepaint.h, the line table in sentencelines.h,
// editing in sentenceedit.h and sentencekeys.h, selections and the mouse in
// sentenceselect.h, the Edit commands in sentencecommands.h, files in sentencefilewin.h and
// printing in sentenceprint.h.
#pragma once

#include "foundation/win/win.h"
#include "sentences/window/sentenceview.h"

// Fills the class data, builds the symbol table and the registries, registers the class.
BOOL RegisterSentenceClass(HINSTANCE instance);
// Releases the class data (the sentence clipboard too) and the symbol table.
void SentenceClassCleanup();
LRESULT SWSENTENCEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Links the list to the world of WorldWindows (or none) and repaints the status strip.
void RelinkToCurrentWorld(HWND hwnd, SentenceView* view);
// The Edit menu's Paste item: enabled while the sentence clipboard or the desktop's
// clipboard holds something to paste.
void UpdatePasteItem();
