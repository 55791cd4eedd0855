// The evaluation game: the player commits to the truth or falsity of a sentence in a world,
// and the system plays against that commitment. Each OK takes the current step's sentence
// apart by its main symbol; the game ends at an atomic sentence, whose value decides who
// wins. The game window owns the GameState and the world it is played in; the state owns
// its steps, their sentences and the prompts built for them. The system's own choices come
// from witness-keeping evaluation, and from the never-seeded GameRandomShared() when it
// cannot win.
#pragma once

#include <cstdint>

#include "eval/sentence.h"
#include "foundation/dynarray.h"

struct Block;
struct World;

struct GameStep {
    Block* block;               // picked for the previous step's quantifier (states c and d)
    DynArray* sentences;        // Sentence*: this step's sentence, or in state b the parts
    const char* prompt;         // the line shown above the sentences
    int16_t selected;           // index of the sentence the game went on with; -1 until resolved
    char variable;              // code of the quantified variable (states c and d)
    char state;                 // a, b, c, d or i; a blank while the step is being built
    uint8_t commit : 1;         // 1 = committed to the truth of this step's sentence
    uint8_t truth : 1;          // value of the sentence the game went on with
    uint8_t labelAssigned : 1;  // picking block gave it a new temporary label
    uint8_t promptOwned : 1;    // prompt was allocated for this step
};

struct GameState {
    TruthStatus initialTruth;  // the sentence's value when the game started
    int16_t outcome;           // 0..3: which verdict text the end shows
    World* world;              // the game's world, owned by the game window
    DynArray* steps;           // GameStep*, the last one current
    Block* releasedBlock;      // whose label the last Back removed; null after a move
};

// A game about a copy of sentence in world, evaluated there afresh; commit 1 = the player
// holds it true. The window starts games only for sentences that verified true or false.
GameState* GameStart(const Sentence* sentence, int commit, World* world);
// Frees every step, clears the world's temporary labels and frees the game. Null is ignored.
void GameFree(GameState* game);

// The player's OK: goes on from the current step with the selected part (state b) or block
// (state c). Ignored in state i, and when the selection the state needs is missing.
void GameMove(GameState* game, int selected, Block* block);
// Takes the last step back, releasing a label it gave; ignored with two steps or fewer.
void GameBack(GameState* game);

char GameCurrentState(const GameState* game);
int GameCurrentCommitment(const GameState* game);
const char* GameCurrentPrompt(const GameState* game);
DynArray* GameCurrentFormulas(const GameState* game);  // Sentence*
// The sentence the previous step went on with (step 0's own before the first move); null
// while that step is unresolved.
Sentence* GameSettledFormula(const GameState* game);
Block* GamePickedBlock(const GameState* game);
const char* GameVerdictText(const GameState* game);
int GameCurrentIndex(const GameState* game);
Block* GameReleasedBlock(const GameState* game);
