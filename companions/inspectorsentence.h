// The inspector's Sentence page (inspectorsentence.cpp): the claims, the marks, Verify and
// Game..., and the links the sentence window calls.
#pragma once

#include "foundation/win/win.h"
#include "sentences/sentencelist.h"

void InspectorOnClaimClick(HWND hwnd, unsigned id);
// 5650 to 5652: a click on the row's Yes or No box, the focus left where it is.
void InspectorOnCycleClaim(HWND hwnd, UINT message);
void InspectorOnVerify(HWND hwnd);
void InspectorOnGame(HWND hwnd);
void InspectorPaintMarks(HWND hwnd);
// The current sentence of the head of SentenceWindows; false when there is no sentence window.
bool InspectorCurrentSentence(SentenceList** list, int* index);
// Forget the sentence last shown (its window may be gone).
void InspectorForgetSentence();
// The check and X bitmaps, loaded at creation and deleted at destruction.
void InspectorLoadMarkBitmaps(HINSTANCE instance);
void InspectorDeleteMarkBitmaps();

// The links the sentence window calls (shell/companionlinks.h).
// Caption "Sentence N" and the claim boxes from the sentence's claims; then the marks.
void InspectorPageShowSentence(SentenceList* list, int index);
// When the Sentence page is shown: the marks area is erased and repainted at once.
void InspectorPageRepaintMarks();
// Row INSPECTOR_SENTENCE_ROW or INSPECTOR_TRUE_ROW: label and boxes enabled or not, the
// boxes' states (0, 1, or 2 greyed, which shows as unchecked on systems from 3.95 on).
void InspectorPageSetRow(int row, BOOL enable, int yesState, int noState);
// The boxes as a claim of all three yes leaves them, Verify and Game... enabled.
void InspectorPageShowAllYes();
