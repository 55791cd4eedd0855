// The calls one window kind makes into the inspector without including it. The inspector
// fills in its links when its class is registered; until then every call reaches no window
// and does nothing. A game window is made by the shell's CreateGameWindow (children.h),
// which makes none while the program has no game kind.
#pragma once

#include "foundation/win/win.h"

struct SentenceList;

struct InspectorLinks {
    // Shows sentence index of the list on the Sentence page: caption and claim boxes.
    void (*showSentence)(SentenceList* list, int index) = nullptr;
    // Repaints the check and X marks at once when the Sentence page is shown.
    void (*repaintMarks)() = nullptr;
    // All three claim boxes Yes, both lower rows enabled, Verify and Game... enabled.
    void (*showAllYes)() = nullptr;
};

void InspectorLinksSet(const InspectorLinks& links);

void InspectorShowSentence(SentenceList* list, int index);
void InspectorRepaintMarks();
void InspectorShowAllYes();
