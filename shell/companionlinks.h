// The calls one window kind makes into the companion windows (the inspector and the game
// window) without including them. Each companion fills in its links when its class is
// registered; until then every call reaches no window and does nothing.
#pragma once

#include "foundation/win/win.h"

struct SentenceList;

struct InspectorLinks {
    // Shows sentence index of the list on the Sentence page: caption and claim boxes.
    void (*showSentence)(SentenceList* list, int index) = nullptr;
    // Repaints the check and X marks at once when the Sentence page is shown.
    void (*repaintMarks)() = nullptr;
    // Enables or disables a claim row (5617, 5620) and sets its boxes' check states.
    void (*setRow)(int row, BOOL enable, int yesState, int noState) = nullptr;
};

struct GameLinks {
    // Opens a game window with that title on the current sentence and world; nonzero: made.
    BOOL (*createGameWindow)(LPCSTR title) = nullptr;
};

void InspectorLinksSet(const InspectorLinks& links);
void GameLinksSet(const GameLinks& links);

void InspectorShowSentence(SentenceList* list, int index);
void InspectorRepaintMarks();
void InspectorSetRow(int row, BOOL enable, int yesState, int noState);
// The game window itself is made by CreateGameWindow (shell/children.h), which a second
// function of that name here would clash with at link time.
