// The rules of the evaluation game as tables: which move follows from the main symbol of a
// step's sentence and the player's commitment, and the texts each step and verdict show.
#pragma once

#include <cstdint>

// Step states, and the two moves of the system that end in states a and d.
enum : char {
    GameStateBuilding = ' ',     // a step not yet built
    GameStateCommitted = 'a',    // the player confirms a sentence
    GameStatePickPart = 'b',     // the player picks a conjunct or disjunct
    GameStatePickBlock = 'c',    // the player picks a block for the variable
    GameStateSystemBlock = 'd',  // the system has picked a block
    GameStateOver = 'i',         // atomic: the game is decided
    GameMoveSystemPart = 'g',    // the system picks a conjunct or disjunct, then a
    GameMoveSystemBlock = 'h',   // the system picks a block, then d
};

// The move for a sentence whose root has this symbol code, given the commitment
// (1 = to its truth, 0 = to its falsity): one of a, b, c, g, h, i.
char GameMoveFor(uint8_t rootCode, int commit);

// The fixed prompt of a step in state a, b, d or i (won = whether the player won; only
// read in state i); null for state c, whose prompt names the variable (GamePickPromptCreate).
const char* GamePromptFor(char state, int commit, int won);
// "Pick an object for x that you think satisfies:" and the like, for the variable code
// (the extra variable shows as x1). A new string, freed with delete[].
char* GamePickPromptCreate(char variable, int commit);

// The text shown after the final atomic sentence, for outcome 0 to 3; "" outside.
const char* GameOutcomeText(int outcome);
