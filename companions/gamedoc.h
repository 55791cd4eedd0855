// What a game window keeps: the metrics all game windows share, and per window the game
// document in a movable global block (locked while a message is handled) with its own
// board mirror, the game's copy of the world, the modes of play and the transcript's state.
// The window's extra data is the document windows' layout; its model is the GameState.
#pragma once

#include <cstdint>

#include "foundation/win/win.h"
#include "shell/doclock.h"
#include "world/worldview.h"

struct GameState;
struct Transcript;
struct World;

// "No block" and "no formula" in the selection fields.
constexpr int16_t kGameNone = 999;

struct GameMetricsRecord {
    int16_t ready;          // 0 until the first game window filled the fields below
    HPEN framePen;          // frame of the world picture, made at registration
    int16_t lineHeight;     // one transcript line in TextFont
    int16_t sysLineHeight;  // one line of the system font, for block labels
    int16_t scrollWidth;
    int16_t buttonWidth;  // extent of "  Close  " in the system font
    int16_t buttonHeight;
    int16_t columnWidth;  // "  Commitment  " in TextFont: the commitment column
    int16_t buttonRight;  // buttons' left edge from the client's right edge
    int16_t backRise;
    int16_t okRise;
    int16_t charWidth[256];  // TextFont advances, logic characters as their glyphs
};

extern GameMetricsRecord GameMetrics;

struct GameDocument {
    // Laid out as the head of WorldView so that the region builders work on it; squares 0
    // to 63 are used, block points into worldCopy.
    SquareView squares[kViewSquares];
    int16_t clientWidth;
    int16_t clientHeight;
    int16_t textRight;   // x where the commitment column starts
    int16_t viewHeight;  // height of the world picture; the transcript starts here
    int16_t topLine;
    int16_t visibleLines;
    int16_t lineCount;
    int16_t stepCount;
    int16_t verdictLength;
    HWND scrollBar;
    HWND okButton;
    HWND backButton;
    World* worldCopy;  // the game's world, made at creation and destroyed with the window
    int16_t blockCount;
    int16_t view3D;
    int16_t showLabels;  // always 1
    int16_t pickingBlock;
    int16_t blockChosen;
    int16_t chosenSquare;
    int16_t choosingFormula;
    int16_t formulaChosen;
    int16_t chosenFormula;
    int16_t chosenFirstLine;
    int16_t chosenLastLine;
    int16_t nameSquare[6];
    int16_t boardWidth2D;
    int16_t boardHeight2D;
    ViewRect board2D;
    float offsetX;
    float offsetY;
    float viewScale;
    FloatPoint gridPoints[kViewGridPoints];
    Transcript* transcript;  // the step and line tables, with copies of every text shown
};

GameState* GameWindowGame(HWND hwnd);
// Locks the window's document for the scope (shell/doclock.h); get() is null for a window
// without one.
using GameDocLock = DocLockOf<GameDocument>;
