/*
 * Plays the evaluation game as a growing list of steps, each owning its sentences, its commitment
 * and its prompt. GameStart evaluates a private copy of the sentence and makes the first step.
 * GameMove then checks the input, settles the current step's value and builds the next step from
 * the chosen sentence, with the system's own picks made during that build. An atomic sentence ends
 * the play and fixes the outcome. GameBack removes the last step, and GameFree releases them all
 * together with the labels placed in the world.
 */
#include "game/gamestate.h"

#include "game/gamerandom.h"
#include "game/gamerules.h"
#include "game/gamesentence.h"
#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

GameStep* GameStepCreate(int commit)
{
    auto* step = new GameStep{};
    step->sentences = DynArrayCreate(sizeof(Sentence*), false);
    // No sentence has been gone on with yet; StepSentence turns the -1 into null.
    step->selected = -1;
    step->state = GameStateBuilding;
    step->commit = commit ? 1 : 0;
    return step;
}

void GameStepDestroy(GameStep* step)
{
    for (uint16_t i = 0; i < DynArrayCount(step->sentences); i++)
        SentenceDestroy(DynPtrArray<Sentence>{step->sentences}.Get(i));
    DynArrayDestroy(step->sentences);
    // Only the prompt that names a variable is allocated; the others point to constant texts.
    if (step->promptOwned)
        delete[] step->prompt;
    delete step;
}

uint16_t StepCount(const GameState* game) { return DynArrayCount(game->steps); }

GameStep* StepAt(const GameState* game, uint16_t index)
{
    return DynPtrArray<GameStep>{game->steps}.Get(index);
}

// Needs at least one step, since a count of 0 would wrap to index 65535. GameStart adds the first
// and GameBack never removes it.
GameStep* CurrentStep(const GameState* game)
{
    return StepAt(game, uint16_t(StepCount(game) - 1));
}

Sentence* StepSentence(const GameStep* step, int index)
{
    if (index < 0)
        return nullptr;
    return DynPtrArray<Sentence>{step->sentences}.Get(uint16_t(index));
}

void DestroySentences(DynArray* sentences)
{
    for (uint16_t i = 0; i < DynArrayCount(sentences); i++)
        SentenceDestroy(DynPtrArray<Sentence>{sentences}.Get(i));
    DynArrayDestroy(sentences);
}

// A sentence copied from another world's list carries witnesses that point into that
// world; the game must never bind or label those blocks.
void ClearWitnesses(FormulaNode* node)
{
    for (; node != nullptr; node = node->next) {
        if (node->quant != nullptr)
            node->quant->witness = nullptr;
        ClearWitnesses(node->child);
    }
}

// An unknown value counts as 0 here, so it compares like false with a commitment.
int IsTrue(TruthStatus truth) { return truth == TruthYes ? 1 : 0; }

// Runs after the step is built, because it reads the final state, commitment, variable and truth.
// For a finished game it also sets the outcome.
void StepSetPrompt(GameState* game, GameStep* step)
{
    if (step->state == GameStatePickBlock) {
        step->prompt = GamePickPromptCreate(step->variable, step->commit);
        step->promptOwned = 1;
        return;
    }
    if (step->state != GameStateOver) {
        step->prompt = GamePromptFor(step->state, step->commit, 0);
        return;
    }
    // Negations may have flipped the commitment on the way, so the win is judged by this step's
    // commitment and not by the first claim.
    int won = step->truth == step->commit;
    step->prompt = GamePromptFor(GameStateOver, step->commit, won);
    game->outcome = step->truth;
    // The first claim was right and the play went wrong: say so.
    if (!won && StepAt(game, 0)->commit == game->initialTruth)
        game->outcome += 2;
}

void StepRewrite(GameStep* step, Sentence* t)
{
    switch (SentenceRootCode(t)) {
    case CodeExistsUnique: SentenceExpandUnique(t); break;
    case CodeIf: SentenceExpandConditional(t); break;
    case CodeIff: SentenceExpandBiconditional(t); break;
    case CodeNot:
        SentenceDropNegation(t);
        // Being committed to the truth of ~A means being committed to the falsity of A, so the
        // commitment turns with the sentence.
        step->commit ^= 1;
        break;
    }
}

// The part the system goes on with: the first whose value contradicts the commitment, or
// any one when none does.
Sentence* SystemPickPart(GameState* game, DynArray* parts, int commit)
{
    uint16_t count = DynArrayCount(parts);
    for (uint16_t i = 0; i < count; i++) {
        auto* part = DynPtrArray<Sentence>{parts}.Get(i);
        // The system argues against the player: with commitment 1 it takes the first part that is
        // not true, with 0 the first that is.
        if (IsTrue(SentenceTruthKeepWitnesses(part, game->world)) != commit)
            return part;
    }
    // No part refutes the player, so the choice cannot win by itself and is left to chance.
    int pick = GameRandomPick(GameRandomShared(), count);
    return DynPtrArray<Sentence>{parts}.Get(uint16_t(pick));
}

// Takes over t: the step owns it from here and frees it in GameStepDestroy.
void StepEnd(GameState* game, GameStep* step, Sentence* t)
{
    DynArrayAppend(step->sentences, t);
    step->state = GameStateOver;
    step->truth = IsTrue(SentenceTruthKeepWitnesses(t, game->world));
}

// Builds step q from s, the sentence the previous step went on with; s stays the caller's.
void StepBuild(GameState* game, GameStep* q, const Sentence* s)
{
    // A private copy, because the cases below cut up or rewrite the tree while the previous step
    // still shows s.
    Sentence* t = SentenceCopy(s);
    switch (GameMoveFor(uint8_t(SentenceRootCode(t)), q->commit)) {
    case GameStateCommitted:
        StepRewrite(q, t);
        DynArrayAppend(q->sentences, t);
        q->state = GameStateCommitted;
        break;
    case GameStatePickPart:
        // The empty array from GameStepCreate is replaced by the one the split returns, so it is
        // freed first.
        DynArrayDestroy(q->sentences);
        q->sentences = SentenceSplitJunction(t);
        SentenceDestroy(t);
        q->state = GameStatePickPart;
        break;
    case GameStatePickBlock:
        // Stripping frees the variable node, so its code is saved first; GameMove needs it to
        // substitute the player's block.
        q->variable = SentenceRootVariable(t);
        SentenceStripQuantifier(t);
        DynArrayAppend(q->sentences, t);
        q->state = GameStatePickBlock;
        break;
    case GameMoveSystemPart: {
        DynArray* parts = SentenceSplitJunction(t);
        SentenceDestroy(t);
        Sentence* choice = SystemPickPart(game, parts, q->commit);
        // DestroySentences frees the chosen part with the rest, so the step keeps a copy.
        if (choice != nullptr)
            DynArrayAppend(q->sentences, SentenceCopy(choice));
        DestroySentences(parts);
        q->state = GameStateCommitted;
        break;
    }
    case GameMoveSystemBlock: {
        // Picked while the quantifier is still the root, since its witness is lost with it.
        Block* block = SentencePickObject(t);
        if (block == nullptr) {
            // A world without blocks leaves nothing to pick: the quantifier's own value
            // decides.
            StepEnd(game, q, t);
            break;
        }
        q->variable = SentenceRootVariable(t);
        q->block = block;
        SentenceStripQuantifier(t);
        q->labelAssigned = SentenceInstantiate(t, q->variable, block) ? 1 : 0;
        DynArrayAppend(q->sentences, t);
        q->state = GameStateSystemBlock;
        break;
    }
    default: StepEnd(game, q, t); break;
    }
}

// Whether the current step has what the player's OK needs.
bool MoveAllowed(const GameState* game, const GameStep* p, int selected, const Block* block)
{
    switch (p->state) {
    case GameStateCommitted:
    case GameStateSystemBlock: return StepSentence(p, 0) != nullptr;
    case GameStatePickPart: return StepSentence(p, selected) != nullptr;
    case GameStatePickBlock:
        return StepSentence(p, 0) != nullptr && block != nullptr && block->world == game->world;
    default: return false;
    }
}

}  // namespace

GameState* GameStart(const Sentence* sentence, int commit, World* world)
{
    auto* game = new GameState{};
    game->world = world;
    game->steps = DynArrayCreate(sizeof(GameStep*), false);
    // The caller's sentence keeps its own witnesses and answers; only the copy is cleared and
    // evaluated.
    Sentence* copy = SentenceCopy(sentence);
    ClearWitnesses(copy->tree);
    // Evaluated afresh so that every witness belongs to the game's world.
    SentenceSetTruth(copy, TruthUnknown);
    // Kept for the whole game, so that the end can tell whether the first claim was right.
    game->initialTruth = SentenceTruth(copy, world);

    GameStep* first = GameStepCreate(commit);
    first->state = GameStateCommitted;
    first->truth = IsTrue(game->initialTruth);
    DynArrayAppend(first->sentences, copy);
    DynArrayAppend(game->steps, first);
    StepSetPrompt(game, first);
    return game;
}

void GameFree(GameState* game)
{
    if (game == nullptr)
        return;
    for (uint16_t i = 0; i < StepCount(game); i++)
        GameStepDestroy(StepAt(game, i));
    DynArrayDestroy(game->steps);
    // This touches the world, which must therefore outlive the game.
    if (game->world != nullptr)
        WorldClearLabels(game->world);
    delete game;
}

// Invalid input returns before a step is added. Otherwise the current step receives its truth and
// selection, and the new one starts from its commitment.
void GameMove(GameState* game, int selected, Block* block)
{
    GameStep* p = CurrentStep(game);
    if (!MoveAllowed(game, p, selected, block))
        return;
    GameStep* q = GameStepCreate(p->commit);
    DynArrayAppend(game->steps, q);

    Sentence* s = nullptr;
    Sentence* instantiated = nullptr;
    if (p->state == GameStatePickBlock) {
        q->block = block;
        // The step keeps its body with the variable in it, so another block can be picked after a
        // Back.
        instantiated = SentenceCopy(StepSentence(p, 0));
        q->labelAssigned = SentenceInstantiate(instantiated, p->variable, block) ? 1 : 0;
        s = instantiated;
        p->truth = IsTrue(SentenceTruth(s, game->world));
        p->selected = 0;
    } else if (p->state == GameStateSystemBlock) {
        // The witnesses inside were found for the outer variable's last block, which need
        // not be the one just picked: evaluate afresh, as after the player's pick.
        s = StepSentence(p, 0);
        p->truth = IsTrue(SentenceTruth(s, game->world));
        p->selected = 0;
    } else {
        int index = p->state == GameStatePickPart ? selected : 0;
        s = StepSentence(p, index);
        // The value is settled before StepBuild copies s, because the system's block pick reads
        // the witnesses found in evaluation.
        p->truth = IsTrue(SentenceTruthKeepWitnesses(s, game->world));
        p->selected = int16_t(index);
    }

    StepBuild(game, q, s);
    // StepBuild worked on its own copy, so the temporary instance can go.
    if (instantiated != nullptr)
        SentenceDestroy(instantiated);
    StepSetPrompt(game, q);
    game->releasedBlock = nullptr;
}

void GameBack(GameState* game)
{
    uint16_t count = StepCount(game);
    // The first two steps always remain: the opening claim and the first step built from it.
    if (count <= 2)
        return;
    GameStep* last = StepAt(game, uint16_t(count - 1));
    // Only the Back that removes a label names a block.
    game->releasedBlock = nullptr;
    if (last->labelAssigned && last->block != nullptr) {
        // Done while the step still exists, as it alone records which block received the label.
        BlockClearLabel(last->block);
        game->releasedBlock = last->block;
    }
    GameStepDestroy(last);
    DynArrayDropLast(game->steps);
}

char GameCurrentState(const GameState* game) { return CurrentStep(game)->state; }

int GameCurrentCommitment(const GameState* game) { return CurrentStep(game)->commit; }

const char* GameCurrentPrompt(const GameState* game) { return CurrentStep(game)->prompt; }

DynArray* GameCurrentFormulas(const GameState* game) { return CurrentStep(game)->sentences; }

// The sentence the previous step went on with. With a single step that step itself is read, and
// the result is null while nothing has been selected.
Sentence* GameSettledFormula(const GameState* game)
{
    uint16_t count = StepCount(game);
    const GameStep* step = StepAt(game, count >= 2 ? uint16_t(count - 2) : 0);
    return StepSentence(step, step->selected);
}

Block* GamePickedBlock(const GameState* game) { return CurrentStep(game)->block; }

const char* GameVerdictText(const GameState* game) { return GameOutcomeText(game->outcome); }

// Counts from 0, so the opening claim has index 0.
int GameCurrentIndex(const GameState* game) { return StepCount(game) - 1; }

Block* GameReleasedBlock(const GameState* game) { return game->releasedBlock; }
