#include "eval/counterexample.h"

#include <cstring>

#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

// A world to try, as plain values: names are a bit mask, bit k for the letter 'a' + k.
struct TrialBlock {
    int8_t shape;
    int8_t size;
    int8_t col;
    int8_t row;
    uint8_t names;
};

struct Trial {
    int count;
    TrialBlock blocks[kWorldMaxBlocks];
};

// The generator of the random worlds: splitmix64, the same numbers on every machine.
struct TrialRandom {
    uint64_t state;
};

uint64_t RandomNext(TrialRandom* random)
{
    uint64_t z = (random->state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// 0 to count - 1.
int RandomPick(TrialRandom* random, int count)
{
    return int((RandomNext(random) >> 33) % uint64_t(count));
}

// What the two sentences talk about: bit masks of names (bit k = 'a' + k), of shape codes
// and of size codes (bit c for code c).
struct Mentions {
    uint8_t names;
    uint8_t shapes;
    uint8_t sizes;
};

void MentionsCollect(const FormulaNode* node, Mentions* mentions)
{
    for (; node; node = node->next) {
        const SymbolEntry* symbol = node->symbol;
        if (symbol->kind == KindName)
            mentions->names |= uint8_t(1u << (symbol->code - 'a'));
        switch (symbol->code) {
        case CodeTet: mentions->shapes |= 1u << kShapeTet; break;
        case CodeCube: mentions->shapes |= 1u << kShapeCube; break;
        case CodeDodec: mentions->shapes |= 1u << kShapeDodec; break;
        case CodeSmall: mentions->sizes |= 1u << kSizeSmall; break;
        case CodeMedium: mentions->sizes |= 1u << kSizeMedium; break;
        case CodeLarge: mentions->sizes |= 1u << kSizeLarge; break;
        default: break;
        }
        MentionsCollect(node->child, mentions);
    }
}

struct Search {
    EvalContext* context;
    Sentence* sentences[2];
    Mentions mentions;
    World* world;                  // holds the trial being evaluated
    Block* pool[kWorldMaxBlocks];  // the world's blocks, reused for every trial
    long tried;
    TruthStatus truths[2];  // of the last trial evaluated
};

void SearchClear(Search* search)
{
    DynPtrArray<Block> blocks = {WorldBlocks(search->world)};
    for (int i = int(blocks.Count()) - 1; i >= 0; i--)
        WorldRemoveBlock(search->world, blocks.Get(uint16_t(i)));
}

void NamesText(uint8_t names, char out[kBlockMaxNames + 1])
{
    int at = 0;
    for (int k = 0; k < kBlockMaxNames; k++)
        if (names & (1u << k))
            out[at++] = char('a' + k);
    out[at] = '\0';
}

// Puts the trial into the search's world through the model's own placing rule; false when
// the trial breaks a rule of the world model or leaves a used name without its block.
bool TrialPlace(Search* search, const Trial& trial)
{
    SearchClear(search);
    if (trial.count < 1 || trial.count > kWorldMaxBlocks)
        return false;
    uint8_t borne = 0;
    for (int i = 0; i < trial.count; i++) {
        const TrialBlock& wanted = trial.blocks[i];
        Square square = {wanted.col, wanted.row};
        if ((borne & wanted.names) || !WorldCanPlace(search->world, wanted.size, square))
            return false;
        borne |= wanted.names;
        Block* block = search->pool[i];
        char names[kBlockMaxNames + 1];
        NamesText(wanted.names, names);
        BlockSetShape(block, wanted.shape);
        BlockSetSize(block, wanted.size);
        BlockSetNames(block, names);
        BlockSetPosition(block, square);
        WorldAddBlock(search->world, block);
    }
    return (borne & search->mentions.names) == search->mentions.names;
}

// The truth the sentence window would show in the search's world.
TruthStatus SearchTruth(Search* search, Sentence* sentence)
{
    SentenceSetTruth(sentence, TruthUnknown);  // the world is the same record every time
    SentenceSetClaims(sentence, kStatusAllYes);
    int code = VerifyNothingToReport;
    char letters[kLetterBufferSize];
    SentenceVerify(sentence, search->world, &code, letters, search->context);
    return code == VerifyNothingToReport ? StatusGet(SentenceAnswers(sentence), StatusTrue)
                                         : TruthUnknown;
}

// True when the trial is legal and tells the sentences apart; search->truths get the values.
// Only legal trials count as worlds tried.
bool SearchTry(Search* search, const Trial& trial)
{
    if (!TrialPlace(search, trial))
        return false;
    search->tried++;
    search->truths[0] = SearchTruth(search, search->sentences[0]);
    search->truths[1] = SearchTruth(search, search->sentences[1]);
    return search->truths[0] != TruthUnknown && search->truths[1] != TruthUnknown &&
           search->truths[0] != search->truths[1];
}

// Every one-block world: every square, shape and size, the block bearing every used name.
bool SearchOneBlock(Search* search, Trial* found)
{
    Trial trial = {};
    trial.count = 1;
    for (int8_t row = 0; row < kBoardSide; row++)
        for (int8_t col = 0; col < kBoardSide; col++)
            for (int8_t shape = kShapeTet; shape <= kShapeDodec; shape++)
                for (int8_t size = kSizeSmall; size <= kSizeLarge; size++) {
                    trial.blocks[0] = {shape, size, col, row, search->mentions.names};
                    if (SearchTry(search, trial)) {
                        *found = trial;
                        return true;
                    }
                }
    return false;
}

// Two blocks: no predicate tells apart two offsets beyond one square in the same direction,
// so the second block stands within two squares of the first in each direction. Every way of
// sharing the used names between the two comes first, all on the first block leading.
bool SearchTwoBlocks(Search* search, Trial* found)
{
    constexpr int8_t kFirst = 2;
    long last = search->tried + kCounterexampleTwoBlockBudget;
    uint8_t names = search->mentions.names;
    Trial trial = {};
    trial.count = 2;
    for (uint8_t share = names;; share = uint8_t((share - 1) & names)) {
        for (int kinds = 0; kinds < 81; kinds++)
            for (int8_t dr = -2; dr <= 2; dr++)
                for (int8_t dc = -2; dc <= 2; dc++) {
                    if (dr == 0 && dc == 0)
                        continue;
                    int a = kinds / 9;
                    int b = kinds % 9;
                    trial.blocks[0] = {int8_t(1 + a / 3), int8_t(1 + a % 3), kFirst, kFirst,
                                       share};
                    trial.blocks[1] = {int8_t(1 + b / 3), int8_t(1 + b % 3), int8_t(kFirst + dc),
                                       int8_t(kFirst + dr), uint8_t(names & ~share)};
                    if (SearchTry(search, trial)) {
                        *found = trial;
                        return true;
                    }
                    if (search->tried >= last)
                        return false;
                }
        if (share == 0)
            return false;
    }
}

// A code from the mask of mentioned codes three times in four, else any of 1 to 3.
int8_t RandomCode(TrialRandom* random, uint8_t mentioned)
{
    int count = 0;
    int8_t codes[3];
    for (int8_t code = 1; code <= 3; code++)
        if (mentioned & (1u << code))
            codes[count++] = code;
    if (count > 0 && RandomPick(random, 4) != 0)
        return codes[RandomPick(random, count)];
    return int8_t(1 + RandomPick(random, 3));
}

// A random legal world: few blocks more often than many, packed into a corner of 3 to 8
// squares a side so that they come to stand beside, behind and between each other.
void TrialRandomMake(Search* search, TrialRandom* random, Trial* trial)
{
    static const int kSides[] = {3, 4, 5, kBoardSide};
    int first = RandomPick(random, kWorldMaxBlocks);
    int second = RandomPick(random, kWorldMaxBlocks);
    int wanted = 1 + (first < second ? first : second);
    int side = kSides[RandomPick(random, 4)];
    SearchClear(search);
    trial->count = 0;
    for (int i = 0; i < wanted; i++) {
        TrialBlock block = {RandomCode(random, search->mentions.shapes),
                            RandomCode(random, search->mentions.sizes), 0, 0, 0};
        bool placed = false;
        for (int attempt = 0; attempt < 8 && !placed; attempt++) {
            if (attempt == 4 && block.size == kSizeLarge)
                block.size = kSizeMedium;
            block.col = int8_t(RandomPick(random, side));
            block.row = int8_t(RandomPick(random, side));
            placed = WorldCanPlace(search->world, block.size, Square{block.col, block.row});
        }
        if (!placed)
            break;  // the corner is full: the blocks so far make the world
        Block* held = search->pool[trial->count];
        BlockSetNames(held, nullptr);
        BlockSetSize(held, block.size);
        BlockSetPosition(held, Square{block.col, block.row});
        WorldAddBlock(search->world, held);
        trial->blocks[trial->count++] = block;
    }
    for (int k = 0; k < kBlockMaxNames; k++)
        if (search->mentions.names & (1u << k))
            trial->blocks[RandomPick(random, trial->count)].names |= uint8_t(1u << k);
}

bool SearchRandom(Search* search, long worlds, uint64_t seed, Trial* found)
{
    TrialRandom random = {seed};
    for (long i = 0; i < worlds; i++) {
        TrialRandomMake(search, &random, found);
        if (SearchTry(search, *found))
            return true;
    }
    return false;
}

// Shrinking: each step is kept only while the two truth values stay apart.
bool ShrinkTake(Search* search, Trial* trial, const Trial& candidate)
{
    if (!SearchTry(search, candidate))
        return false;
    *trial = candidate;
    return true;
}

Trial TrialWithout(const Trial& trial, int index)
{
    Trial smaller = trial;
    for (int i = index; i + 1 < trial.count; i++)
        smaller.blocks[i] = trial.blocks[i + 1];
    smaller.count--;
    return smaller;
}

// Removes block index, handing the used names it bears to another block when it has any.
bool ShrinkRemove(Search* search, Trial* trial, int index)
{
    uint8_t names = trial->blocks[index].names & search->mentions.names;
    if (names == 0)
        return ShrinkTake(search, trial, TrialWithout(*trial, index));
    for (int other = 0; other < trial->count; other++) {
        if (other == index)
            continue;
        Trial candidate = *trial;
        candidate.blocks[other].names |= names;
        if (ShrinkTake(search, trial, TrialWithout(candidate, index)))
            return true;
    }
    return false;
}

bool ShrinkNames(Search* search, Trial* trial, int index)
{
    uint8_t kept = trial->blocks[index].names & search->mentions.names;
    if (kept == trial->blocks[index].names)
        return false;
    Trial candidate = *trial;
    candidate.blocks[index].names = kept;
    return ShrinkTake(search, trial, candidate);
}

// Towards the corner (0, 0): straight there, along a side, or one square at a time.
bool ShrinkMove(Search* search, Trial* trial, int index)
{
    int8_t col = trial->blocks[index].col;
    int8_t row = trial->blocks[index].row;
    const Square targets[] = {{0, 0},
                              {0, row},
                              {col, 0},
                              {int8_t(col - 1), int8_t(row - 1)},
                              {int8_t(col - 1), row},
                              {col, int8_t(row - 1)}};
    for (const Square& target : targets) {
        if (target.col < 0 || target.row < 0 || target.col + target.row >= col + row)
            continue;
        Trial candidate = *trial;
        candidate.blocks[index].col = target.col;
        candidate.blocks[index].row = target.row;
        if (ShrinkTake(search, trial, candidate))
            return true;
    }
    return false;
}

bool ShrinkSize(Search* search, Trial* trial, int index)
{
    if (trial->blocks[index].size <= kSizeSmall)
        return false;
    Trial candidate = *trial;
    candidate.blocks[index].size--;
    return ShrinkTake(search, trial, candidate);
}

// Every step lowers the blocks, names, squares or sizes, so the loop ends.
void TrialShrink(Search* search, Trial* trial)
{
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 0; i < trial->count && trial->count > 1;) {
            if (ShrinkRemove(search, trial, i))
                changed = true;
            else
                i++;
        }
        for (int i = 0; i < trial->count; i++) {
            changed |= ShrinkNames(search, trial, i);
            while (ShrinkMove(search, trial, i))
                changed = true;
            while (ShrinkSize(search, trial, i))
                changed = true;
        }
    }
}

World* TrialWorld(const Trial& trial)
{
    World* world = WorldCreate();
    for (int i = 0; i < trial.count; i++) {
        const TrialBlock& wanted = trial.blocks[i];
        char names[kBlockMaxNames + 1];
        NamesText(wanted.names, names);
        Block* block = BlockCreate();
        BlockSetShape(block, wanted.shape);
        BlockSetSize(block, wanted.size);
        BlockSetNames(block, names);
        BlockSetPosition(block, Square{wanted.col, wanted.row});
        WorldAddBlock(world, block);
    }
    return world;
}

}  // namespace

namespace {

void SearchBegin(Search* search, EvalContext* context, Sentence* key, Sentence* other)
{
    *search = Search{};
    search->context = context;
    search->sentences[0] = key;
    search->sentences[1] = other;
    SentenceParse(key, context);
    SentenceParse(other, context);
    MentionsCollect(key->tree, &search->mentions);
    MentionsCollect(other->tree, &search->mentions);
    search->world = WorldCreate();
    for (Block*& block : search->pool)
        block = BlockCreate();
}

// The record of a search that found trial, or found nothing; trial is shrunk first.
Counterexample* SearchEnd(Search* search, bool found, Trial* trial, long worldsTried)
{
    auto* result = new Counterexample{};
    result->verdict = found ? CounterexampleFound : CounterexampleNoneFound;
    result->worldsTried = worldsTried;
    result->keyTruth = TruthUnknown;
    result->otherTruth = TruthUnknown;
    if (found) {
        TrialShrink(search, trial);
        SearchTry(search, *trial);  // the kept world's truth values
        result->world = TrialWorld(*trial);
        result->keyTruth = search->truths[0];
        result->otherTruth = search->truths[1];
    }
    SearchClear(search);
    for (Block* block : search->pool)
        BlockDestroy(block);
    WorldDestroy(search->world);
    for (Sentence* sentence : search->sentences)
        SentenceSetTruth(sentence, TruthUnknown);
    return result;
}

}  // namespace

Counterexample* CounterexampleSearch(EvalContext* context, Sentence* key, Sentence* other,
                                     long randomWorlds, uint64_t seed)
{
    Search search;
    SearchBegin(&search, context, key, other);
    Trial trial = {};
    bool found = SearchOneBlock(&search, &trial) || SearchTwoBlocks(&search, &trial) ||
                 SearchRandom(&search, randomWorlds, seed, &trial);
    return SearchEnd(&search, found, &trial, search.tried);
}

Counterexample* CounterexampleFromWorld(EvalContext* context, Sentence* key, Sentence* other,
                                        World* world, long worldsTried)
{
    Search search;
    SearchBegin(&search, context, key, other);
    Trial trial = {};
    DynPtrArray<Block> blocks = {WorldBlocks(world)};
    for (uint16_t i = 0; i < blocks.Count() && trial.count < kWorldMaxBlocks; i++) {
        const Block* block = blocks.Get(i);
        uint8_t names = 0;
        for (int k = 0; k < block->nameCount && k < kBlockMaxNames; k++)
            names |= uint8_t(1u << (block->names[k] - 'a'));
        trial.blocks[trial.count++] = {int8_t(block->shape), int8_t(block->size), block->col,
                                       block->row, names};
    }
    bool found = blocks.Count() <= kWorldMaxBlocks && SearchTry(&search, trial);
    Counterexample* result = SearchEnd(&search, found, &trial, worldsTried);
    if (!found) {
        CounterexampleDestroy(result);
        return nullptr;
    }
    return result;
}

void CounterexampleDestroy(Counterexample* found)
{
    if (!found)
        return;
    WorldDestroy(found->world);
    delete found;
}
