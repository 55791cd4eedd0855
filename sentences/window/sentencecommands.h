// The Edit commands of a sentence window (Cut, Copy, Paste, Delete, Select All, Add After,
// Add Before, Delete Sent, Verify All), its File commands (Save, Save As, Print) and the
// two clipboards: the desktop's for text, the program's sentence clipboard for whole
// sentences. Paste takes whichever was filled last.
#pragma once

#include "foundation/win/win.h"
#include "sentences/window/sentenceview.h"

LRESULT SentenceOnCommand(HWND hwnd, SentenceView* view, WPARAM command, LPARAM lParam);
// Replaces the sentence clipboard (null empties it).
void SentenceClipboardSet(SentenceList* list);
