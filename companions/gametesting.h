// For the game window tests: the world window fixture with the game class registered, the
// program's fonts, a world window holding a small world, games started on sentences built
// and verified in it, and the player's input: OK, Back, a click on a formula or a block,
// and keys. Texts are read back from the transcript as the window shows them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companions/gamedoc.h"
#include "companions/gametranscript.h"
#include "world/window/worldtesting.h"

struct GameState;
struct Sentence;

// What the current step shows: the prompt and each formula, continuation lines joined.
struct ShownStep {
    std::string prompt;
    std::vector<std::string> formulas;
};

class GameWindowTest : public WorldWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The world window (NEW0.WLD, active, 3-D) with a: small tet on (0, 0), b: large cube
    // on (3, 3), an unnamed medium cube on (0, 6) and an unnamed small dodec on (6, 6).
    HWND OpenBoardWorld(LPCSTR title = "NEW0.WLD");
    // A game about text, verified in the head world window, with the True? claim given
    // (0 no, 1 yes, 2 none). 0 when the window was refused.
    HWND StartGame(const char* text, int trueClaim);

    GameDocument* Doc(HWND game);  // locked until the test ends
    GameState* Game(HWND game);
    char State(HWND game);

    void ClickOk(HWND game);
    void ClickBack(HWND game);
    // A click on the first line of formula index of the current step.
    void ClickFormula(HWND game, int index);
    void ClickTranscriptLine(HWND game, int line);
    void PickSquare(HWND game, int square);
    POINT PointInSquare(HWND game, int square);
    // The key with modifiers to the window with the focus (the game takes it first).
    void GameKey(HWND game, UINT key, UINT modifiers = 0);

    ShownStep Current(HWND game);
    // The settled formula of step, continuation lines joined.
    std::string Settled(HWND game, int step);
    std::string Verdict(HWND game);
    std::string OkText(HWND game);
    bool OkEnabled(HWND game) { return IsWindowEnabled(Doc(game)->okButton) != 0; }
    bool BackEnabled(HWND game) { return IsWindowEnabled(Doc(game)->backButton) != 0; }
    // Line index of formula index's 'd' line in the current step, or -1.
    int FormulaLine(HWND game, int index);

    // The transcript's tables agree with themselves: separators first, last and after
    // every step; every line within its text; continuation lines follow their head.
    void ExpectTranscriptSound(HWND game);

    HWND world = 0;
    std::vector<Sentence*> sentences;

private:
    std::vector<HGLOBAL> lockedDocs_;
};
