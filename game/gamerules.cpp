/*
 * Turns a sentence's main symbol and the player's commitment into the next move, and supplies the
 * wording shown with it. The letter from GameMoveFor settles the step's state, which selects a
 * fixed prompt in GamePromptFor or calls for GamePickPromptCreate when the variable must be named.
 * The tables are constant and nothing is remembered between calls.
 */
#include "game/gamerules.h"

#include <cstdio>
#include <cstring>

#include "logic/symbols.h"

namespace {

// The side that needs just one part or block to make its case does the picking: a conjunction held
// true falls to the system, which looks for one false conjunct; held false, it falls to the
// player.
struct MoveRow {
    uint8_t code;
    char onFalsity;
    char onTruth;
};

// Symbols not listed are atomic and end the game.
constexpr MoveRow kMoveTable[] = {
    {CodeAnd, GameStatePickPart, GameMoveSystemPart},
    {CodeOr, GameMoveSystemPart, GameStatePickPart},
    {CodeForAll, GameStatePickBlock, GameMoveSystemBlock},
    {CodeExists, GameMoveSystemBlock, GameStatePickBlock},
    {CodeExistsUnique, GameStateCommitted, GameStateCommitted},
    {CodeIf, GameStateCommitted, GameStateCommitted},
    {CodeIff, GameStateCommitted, GameStateCommitted},
    {CodeNot, GameStateCommitted, GameStateCommitted},
};

struct PromptRow {
    char state;
    const char* onFalsity;
    const char* onTruth;
};

// One row serves both junctions: kMoveTable leads to this state only from a conjunction held false
// or a disjunction held true, so the commitment alone tells conjunct from disjunct.
constexpr PromptRow kPromptTable[] = {
    {GameStateCommitted,
     "So you are committed to the falsity of:", "So you are committed to the truth of:"},
    {GameStateSystemBlock,
     "So you are committed to the falsity of:", "So you are committed to the truth of:"},
    {GameStatePickPart,
     "Pick a conjunct you think is false:", "Pick a disjunct you think is true:"},
};

constexpr const char* kWinPrompt = "You win.  The expression:";
constexpr const char* kLosePrompt = "You lose.  The expression:";

constexpr const char* kPickHead = "Pick an object for ";
constexpr const char* kPickTailFalsity = " that you think falsifies:";
constexpr const char* kPickTailTruth = " that you think satisfies:";

// Indexed by the final sentence's truth value, plus 2 for a loss after a correct first claim: a
// true sentence lost that way is 1 + 2 = 3.
constexpr const char* kOutcomeTexts[] = {
    "is FALSE.",
    "is TRUE.",
    "is FALSE.  But you could have won.",
    "is TRUE.  But you could have won.",
};

}  // namespace

char GameMoveFor(uint8_t rootCode, int commit)
{
    for (const MoveRow& row : kMoveTable)
        if (row.code == rootCode)
            return commit ? row.onTruth : row.onFalsity;
    return GameStateOver;
}

const char* GamePromptFor(char state, int commit, int won)
{
    if (state == GameStateOver)
        return won ? kWinPrompt : kLosePrompt;
    for (const PromptRow& row : kPromptTable)
        if (row.state == state)
            return commit ? row.onTruth : row.onFalsity;
    return nullptr;
}

char* GamePickPromptCreate(char variable, int commit)
{
    const char* tail = commit ? kPickTailTruth : kPickTailFalsity;
    // Two characters are reserved for the variable so that x1 fits: 19 + 2 + 26 + 1 = 48 bytes
    // with the truth wording.
    size_t size = std::strlen(kPickHead) + 2 + std::strlen(tail) + 1;
    char* prompt = new char[size];
    if (variable == char(CodeExtraVariable))
        std::snprintf(prompt, size, "%sx1%s", kPickHead, tail);
    else
        std::snprintf(prompt, size, "%s%c%s", kPickHead, variable, tail);
    return prompt;
}

const char* GameOutcomeText(int outcome)
{
    if (outcome < 0 || outcome > 3)
        return "";
    return kOutcomeTexts[outcome];
}
