// The transcript in the lower two thirds of a game window: one record per step and one per
// displayed line, word-wrapped left of the commitment column, scrolled with the window's
// scroll bar and painted line by line. Every text it shows is its own copy: the engine
// re-renders a game sentence's text and frees the steps it takes back, so the transcript
// never draws from the engine's memory.
//
// Line kinds: 'a' separator; 'b' first line of a prompt, 'c' its continuation; 'd' first
// line of a formula, 'e' its continuation; 'f' first line of the verdict, 'g' its
// continuation. The table begins and ends with a separator, a separator ends every step,
// and line L is drawn at y = (L - topLine) * lineHeight + viewHeight.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/win/win.h"

struct GameDocument;

struct TranscriptStep {
    int16_t commitment = 0;  // held during the step (1 True, 0 False); set when it is left
    std::string prompt;
    std::vector<std::string> formulas;  // display texts
};

struct TranscriptLine {
    int16_t step;
    char kind;
    int16_t formula;  // index within the step ('d' and 'e')
    int16_t first;    // first character of the line in its text
    int16_t count;
};

struct Transcript {
    std::vector<TranscriptStep> steps;
    std::vector<TranscriptLine> lines;
    std::string verdict;
};

// One step in four lines: separator, the prompt, the formula, separator.
void TranscriptStart(HWND hwnd, GameDocument* doc, const std::string& prompt,
                     const std::string& formula);
void TranscriptFree(GameDocument* doc);

int TranscriptFirstLine(const GameDocument* doc, int step);
void TranscriptInsert(HWND hwnd, GameDocument* doc, int position, int count);
void TranscriptDelete(HWND hwnd, GameDocument* doc, int position, int count);
// Word wrap from that line to the line before the last.
void TranscriptWrap(HWND hwnd, GameDocument* doc, int from);
// After a size change: everything rewrapped, visible lines and scroll range anew.
void TranscriptLayout(HWND hwnd, GameDocument* doc);

// The player's OK left step s, held with commitment, settled on text.
void TranscriptSettleStep(HWND hwnd, GameDocument* doc, int step, int commitment,
                          const std::string& text);
// The new current step; over adds the verdict (doc's verdict must be set).
void TranscriptAddStep(HWND hwnd, GameDocument* doc, const std::string& prompt,
                       const std::vector<std::string>& formulas, bool over);
// Back: the last step goes, the one before is current again.
void TranscriptDropStep(HWND hwnd, GameDocument* doc, int step);
void TranscriptReopenStep(HWND hwnd, GameDocument* doc, int step, const std::string& prompt,
                          const std::vector<std::string>& formulas);

void TranscriptScroll(HWND hwnd, GameDocument* doc, int lines);
void TranscriptMakeVisible(HWND hwnd, GameDocument* doc, int line);
void TranscriptPaint(HDC hdc, const GameDocument* doc, const RECT& update);

struct TranscriptHit {
    bool found;
    int formula;
    int firstLine;
    int lastLine;
};
// The current step's formula under y, or none; nothing above the transcript.
TranscriptHit TranscriptFormulaAt(const GameDocument* doc, int y);
// The current step's formula that holds the line, or none; wherever it is scrolled.
TranscriptHit TranscriptFormulaAtLine(const GameDocument* doc, int line);
void TranscriptInvert(HWND hwnd, const GameDocument* doc, int first, int last);

// y of line L's top.
int TranscriptLineY(const GameDocument* doc, int line);
