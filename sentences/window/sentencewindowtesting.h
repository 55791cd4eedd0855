// For the sentence window tests: a test kit frame with sentence windows as MDI children, a
// stand-in world window (a titled window holding a registered World, at the head of
// WorldWindows) and a stand-in inspector that records what it is sent, message boxes
// recorded and answered, and helpers to reach a window's view, to point at a character
// and to compare the screen with a fresh paint.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/win/testkit.h"
#include "foundation/win/win.h"
#include "sentences/window/sentenceview.h"
#include "world/world.h"

// The refusal of a 100th sentence, as the student reads it.
inline constexpr const char* kTooMany = "Sorry, you cannot have more than \n99 sentences.";

struct SentenceReceived {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class SentenceWindowTest : public ::testing::Test {
public:
    // Message boxes shown since SetUp, each answered with the front of `answers` (IDOK
    // when it is empty); onBox runs inside the box's loop before it is answered.
    static std::vector<std::string> boxes;
    static std::vector<std::string> captions;
    static std::vector<UINT> boxFlags;
    static std::deque<int> answers;
    static std::function<void()> onBox;
    static int dialogs;
    static int dialogAnswer;

protected:
    void SetUp() override;
    void TearDown() override;

    // A sentence window of that client size at (x, y) in the MDI client, active.
    HWND NewSentenceWindow(LPCSTR title = "NEW0.SEN", int clientWidth = 600,
                           int clientHeight = 300, int x = 0, int y = 0);
    // A stand-in world window with a world of the blocks, at the head of WorldWindows, and
    // the sentence windows told of it (5000).
    HWND AddWorld(LPCSTR title = "NEW0.WLD", bool withBlocks = true);
    World* WorldOf(HWND world);
    void AddInspector();

    SentenceView* View(HWND hwnd);
    std::string Text(HWND hwnd, int sentence);
    int Count(HWND hwnd);
    // Sets the texts as a file read would, then rewraps the window.
    void SetTexts(HWND hwnd, const std::vector<std::string>& texts);

    void Type(LPCSTR text);
    void Key(UINT key, UINT modifiers = 0);
    void Command(HWND hwnd, WPARAM command);
    // The client point of a character boundary: x at offset's left edge, y in the middle
    // of the line's row.
    POINT PointAt(HWND hwnd, int line, int offset);
    int RowMiddle(HWND hwnd, int line);

    // The line table keeps its invariants.
    void ExpectLines(HWND hwnd);
    // The lines are those a fresh layout of the texts at this width gives.
    void ExpectLinesAreAFreshLayout(HWND hwnd);
    // The text area as shown equals a paint of the whole window from nothing.
    void ExpectScreenIsFreshPaint(HWND hwnd);

    std::vector<SentenceReceived> SentToInspector(UINT message, WPARAM command = 0) const;

    HWND inspector = 0;

private:
    std::vector<std::pair<HWND, World*>> worlds_;
};

#define EXPECT_LINES(hwnd)     \
    do {                       \
        SCOPED_TRACE("lines"); \
        ExpectLines(hwnd);     \
    } while (0)
