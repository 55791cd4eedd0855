// For the world window tests: a test kit frame with world windows as MDI children, a
// stand-in sentence window and inspector that record what they are sent, and helpers to
// reach a window's view and to press at the pixels of a square or a palette box.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/win/win.h"
#include "foundation/win/testkit.h"
#include "world/world.h"
#include "world/worldview.h"

// One message a stand-in window received.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class WorldWindowTest : public ::testing::Test {
public:
    // Message boxes shown since SetUp (their texts), each answered with `answer`.
    static std::vector<std::string> boxes;
    static std::vector<std::string> captions;
    static std::vector<UINT> boxFlags;
    static int answer;
    // Dialogs shown since SetUp; each ends at once with dialogAnswer (nonzero).
    static int dialogs;
    static int dialogAnswer;

protected:
    void SetUp() override;
    void TearDown() override;

    // A world window of the given client size at (x, y) in the MDI client, active.
    HWND NewWorldWindow(LPCSTR title = "NEW0.WLD", int clientWidth = 600, int clientHeight = 400,
                        int x = 0, int y = 0);
    // The stand-ins become the current sentence window and the inspector.
    void AddSentenceWindow();
    void AddInspector();

    WorldView* View(HWND hwnd);  // stays locked until the test ends; the block never moves
    World* ModelOf(HWND hwnd);
    const SquareView& Square(HWND hwnd, int square) { return View(hwnd)->squares[square]; }

    // A point inside the block's outline, favouring its middle.
    POINT PointInBlock(HWND hwnd, int square);
    POINT PaletteCentre(HWND hwnd, int box);  // box 0 Tet, 1 Cube, 2 Dodec
    // The 2-D pixel of a square's centre, and the 3-D pixel of a board point at height 0.
    POINT Centre2D(HWND hwnd, int square);
    POINT Pixel3D(HWND hwnd, float x, float y);

    void Click(HWND hwnd, POINT at);
    void Drag(HWND hwnd, POINT from, POINT to, int steps = 4);
    void Key(UINT key, UINT modifiers = 0);
    void Command(HWND hwnd, WPARAM command, LPARAM lParam = 0);

    // A block added to the window's world and mirror the way the world file reader does.
    void PutBlock(HWND hwnd, int col, int row, int16_t shape, int16_t size,
                  const char* names = "");

    // The view's board mirror, letter table and count agree with the world, and every
    // occupied square has its outline.
    void ExpectMirrorMatchesWorld(HWND hwnd);

    std::vector<Received> SentToSentence(UINT message) const;
    std::vector<Received> SentToInspector(UINT message, WPARAM command = 0) const;
    void ClearReceived();

    HWND sentence = 0;
    HWND inspector = 0;

private:
    std::vector<HGLOBAL> locked_;
};

// A world window open and active beside the stand-ins, which have received nothing yet.
class ActiveWorldWindowTest : public WorldWindowTest {
protected:
    void SetUp() override;

    // The block on (col, row) in the window's world, or null.
    Block* BlockOn(HWND hwnd, int col, int row);
    Block* BlockOn(int col, int row) { return BlockOn(w, col, row); }

    HWND w = 0;
};

// Takes every free handle of the object table while it lives.
class GdiFiller {
public:
    GdiFiller()
    {
        for (HRGN r = CreateRectRgn(0, 0, 1, 1); r != 0; r = CreateRectRgn(0, 0, 1, 1))
            regions_.push_back(r);
    }
    ~GdiFiller()
    {
        for (HRGN r : regions_)
            DeleteObject(r);
    }
    bool Full() const { return !regions_.empty(); }

private:
    std::vector<HRGN> regions_;
};

// A point inside a square's outline, favouring its middle; a failure when it has no pixel.
POINT PointInOutline(HRGN outline, int square);

// Square number of (col, row).
constexpr int Sq(int col, int row) { return SquareNumber(::Square{int8_t(col), int8_t(row)}); }
