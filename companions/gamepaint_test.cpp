// What the game window shows, read back from its pixels: a picked block's highlight, a
// temporary name under a block, an inverted formula, the bullet, the commitment column;
// and the transcript scrolled by line and by page with the scroll bar.
#include <algorithm>
#include <string>
#include <vector>

#include "companions/gametesting.h"
#include "companions/gamewindow.h"
#include "game/gamestate.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "world/block.h"
#include "world/window/worlddraw.h"

namespace {

constexpr int kSquareB = 27;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);

class GamePaintTest : public GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        OpenBoardWorld();
    }

    int Count(HWND game, const RECT& box, COLORREF colour)
    {
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                n += TestKitPixel(game, x, y) == colour;
        return n;
    }

    RECT OutlineBox(HWND game, int square)
    {
        RECT box{};
        GetRgnBox(Doc(game)->squares[square].outline, &box);
        return box;
    }

    int LineMiddle(HWND game, int line)
    {
        return TranscriptLineY(Doc(game), line) + GameMetrics.lineHeight / 2;
    }
};

TEST_F(GamePaintTest, APickedBlockIsWhiteWithLightGreyFacesInThreeD)
{
    const HWND game = StartGame("@x Tet(x)", 0);
    ClickOk(game);
    const POINT inside = PointInSquare(game, kSquareB);
    const RECT box = OutlineBox(game, kSquareB);
    EXPECT_NE(TestKitPixel(game, inside.x, inside.y), kWhite);
    EXPECT_EQ(Count(game, box, kLightGrey), 0);
    PickSquare(game, kSquareB);
    EXPECT_EQ(TestKitPixel(game, inside.x, inside.y), kWhite);
    EXPECT_GT(Count(game, box, kLightGrey), 0) << "the faces are framed";
    // Another block picked: b is painted in its colours again.
    PickSquare(game, 54);
    TestKitRunUntilIdle();
    EXPECT_NE(TestKitPixel(game, inside.x, inside.y), kWhite);
    EXPECT_EQ(Count(game, box, kLightGrey), 0);
}

TEST_F(GamePaintTest, APickedBlockInTwoDIsWhiteWithoutFaceFrames)
{
    const HWND game = StartGame("@x Tet(x)", 0);
    Command(game, CMD_VIEW_2D);
    ClickOk(game);
    const POINT inside = PointInSquare(game, kSquareB);
    PickSquare(game, kSquareB);
    EXPECT_EQ(TestKitPixel(game, inside.x, inside.y), kWhite);
    EXPECT_EQ(Count(game, OutlineBox(game, kSquareB), kLightGrey), 0);
}

// The game's 2-D picture is filled as the world window's: colours 1, 3 and 9 on a palette
// display, and one light grey for every shape without one.
TEST_F(GamePaintTest, TwoDBlocksTakeTheWorldWindowsColoursWithAndWithoutAPalette)
{
    struct Case {
        int square;
        COLORREF palette;
    };
    const Case cases[] = {
        {0, RGB(127, 127, 255)}, {kSquareB, RGB(63, 191, 95)}, {54, RGB(223, 63, 95)}};
    for (int paletteDevice : {1, 0}) {
        SCOPED_TRACE(paletteDevice);
        PaletteDevice = int16_t(paletteDevice);
        const HWND game = StartGame("@x Tet(x)", 0);
        Command(game, CMD_VIEW_2D);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.square);
            const POINT inside = PointInSquare(game, c.square);
            EXPECT_EQ(TestKitPixel(game, inside.x, inside.y),
                      paletteDevice ? c.palette : kLightGrey);
        }
        SendMessage(game, WM_CLOSE, 0, 0);
        TestKitRunUntilIdle();
    }
    PaletteDevice = 1;
}

TEST_F(GamePaintTest, ATemporaryNameAppearsUnderTheBlockTheSystemPicks)
{
    const HWND game = StartGame("@x Cube(x)", 1);
    auto labelBox = [&](int square) {
        return LabelRect(Doc(game)->squares[square].outline, GameMetrics.sysLineHeight);
    };
    // Under the unnamed blocks the picture is black but for grid lines.
    const std::vector<int> unnamed = {48, 54};
    std::vector<int> whiteBefore;
    for (int square : unnamed)
        whiteBefore.push_back(Count(game, labelBox(square), kWhite));
    ClickOk(game);
    ASSERT_EQ(State(game), 'd');
    Block* picked = GamePickedBlock(Game(game));
    ASSERT_NE(picked, nullptr);
    ASSERT_NE(picked->label, kNoLabel);
    const int square = picked->row * 8 + picked->col;
    ASSERT_EQ(square, 54) << "the one block that is no cube";
    EXPECT_GT(Count(game, labelBox(54), kWhite), whiteBefore[1] + 20) << "n1 on its ground";
    EXPECT_GT(Count(game, labelBox(54), kBlack), 5);
    EXPECT_EQ(Count(game, labelBox(48), kWhite), whiteBefore[0]) << "the cube stays unnamed";
    EXPECT_EQ(Current(game).formulas[0], "Cube(n1)");
}

TEST_F(GamePaintTest, LabelsAreShownEvenWhenTheWorldWindowHidesThem)
{
    Command(world, CMD_HIDE_LABELS);
    ASSERT_EQ(View(world)->showLabels, 0);
    const HWND game = StartGame("Cube(b)", 1);
    EXPECT_EQ(Doc(game)->showLabels, 1);
    const RECT label = LabelRect(Doc(game)->squares[kSquareB].outline, GameMetrics.sysLineHeight);
    EXPECT_GT(Count(game, label, kWhite), 20) << "b on its ground";
    EXPECT_GT(Count(game, label, kBlack), 3);
}

// However the window's width makes the transcript wrap, no text reaches the commitment
// column's rule: the two columns left of it stay the window's ground on every text row.
TEST_F(GamePaintTest, NoTranscriptTextRunsAcrossTheCommitmentColumn)
{
    const HWND game = StartGame(
        "?!u ?!v ?!w ?!x ?!y ?!z (Cube(u) & Cube(v) & Cube(w) & Cube(x) & Cube(y) & Cube(z))", 1);
    ASSERT_NE(game, 0);
    ClickOk(game);
    const COLORREF ground = GetSysColor(COLOR_WINDOW);
    RECT frame;
    GetWindowRect(game, &frame);
    POINT at{frame.left, frame.top};
    ScreenToClient(MdiClientWnd, &at);
    int rowsSeen = 0;
    for (int width = 300; width <= 700; width += 9) {
        SCOPED_TRACE(width);
        MoveWindow(game, at.x, at.y, width, frame.bottom - frame.top, TRUE);
        TestKitRunUntilIdle();
        const GameDocument* doc = Doc(game);
        const int last = std::min(doc->topLine + doc->visibleLines, int(doc->lineCount));
        for (int line = doc->topLine; line < last; ++line) {
            if (doc->transcript->lines[size_t(line)].kind == 'a')
                continue;  // a separator's rule runs across the whole width
            const int top = TranscriptLineY(doc, line);
            for (int y = top; y < top + GameMetrics.lineHeight; ++y)
                for (int x = doc->textRight - 2; x < doc->textRight; ++x)
                    ASSERT_EQ(TestKitPixel(game, x, y), ground) << "line " << line << " at "
                                                                 << x << "," << y;
            ++rowsSeen;
        }
    }
    EXPECT_GT(rowsSeen, 100);
}

TEST_F(GamePaintTest, AChosenFormulaIsInvertedLeftOfTheColumn)
{
    const HWND game = StartGame("Cube(a) & Small(a)", 0);
    ClickOk(game);
    ASSERT_EQ(State(game), 'b');
    const int line = FormulaLine(game, 1);
    const int y = LineMiddle(game, line) + GameMetrics.lineHeight / 2 - 1;  // below the text
    const int textRight = Doc(game)->textRight;
    const COLORREF ground = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(TestKitPixel(game, 1, y), ground);
    EXPECT_EQ(TestKitPixel(game, textRight - 2, y), ground);
    ClickFormula(game, 1);
    EXPECT_EQ(TestKitPixel(game, 1, y), kBlack);
    EXPECT_EQ(TestKitPixel(game, textRight - 2, y), kBlack);
    EXPECT_EQ(TestKitPixel(game, textRight + 3, y), ground) << "the column is not inverted";
    const int other = LineMiddle(game, FormulaLine(game, 0));
    EXPECT_EQ(TestKitPixel(game, 1, other), ground);
    ClickFormula(game, 0);
    EXPECT_EQ(TestKitPixel(game, 1, y), ground) << "inverted back";
    EXPECT_EQ(TestKitPixel(game, 1, other), kBlack);
    // A repaint keeps the selection shown once.
    InvalidateRect(game, nullptr, TRUE);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitPixel(game, 1, other), kBlack);
    EXPECT_EQ(TestKitPixel(game, 1, y), ground);
}

TEST_F(GamePaintTest, OneFormulaHasABulletAndSeveralAreNumbered)
{
    const HWND game = StartGame("Cube(a) & Small(a)", 0);
    const int bulletY = LineMiddle(game, FormulaLine(game, 0));
    EXPECT_EQ(TestKitPixel(game, 13, bulletY), kBlack) << "the bullet";
    EXPECT_EQ(Count(game, RECT{0, bulletY - 6, 10, bulletY + 6}, kBlack), 0);
    ClickOk(game);
    const int first = FormulaLine(game, 0);
    const RECT number{0, TranscriptLineY(Doc(game), first), 18,
                      TranscriptLineY(Doc(game), first + 1)};
    const COLORREF ground = GetSysColor(COLOR_WINDOW);
    const int area = (number.right - number.left) * (number.bottom - number.top);
    EXPECT_GT(area - Count(game, number, ground), 3) << "1. ends at x = 18";
    EXPECT_EQ(Count(game, RECT{0, number.top, 3, number.bottom}, ground),
              3 * (number.bottom - number.top));
    EXPECT_NE(TestKitPixel(game, 13, LineMiddle(game, first)), kBlack) << "no bullet";
}

TEST_F(GamePaintTest, SettledStepsShowTheirCommitmentInTheColumn)
{
    const HWND game = StartGame("Cube(a) & Small(a)", 0);
    ClickOk(game);
    const GameDocument* doc = Doc(game);
    const RECT column{doc->textRight + 1, TranscriptLineY(doc, 1),
                      doc->clientWidth - GameMetrics.scrollWidth, TranscriptLineY(doc, 2)};
    const RECT below{column.left, TranscriptLineY(doc, 2), column.right, TranscriptLineY(doc, 3)};
    EXPECT_GT(Count(game, column, kBlack), 10) << "Commitment";
    EXPECT_GT(Count(game, below, kBlack), 5) << "False";
    // The column rule.
    EXPECT_EQ(TestKitPixel(game, doc->textRight, TranscriptLineY(doc, 2)), kBlack);
    const RECT current{column.left, TranscriptLineY(doc, 4), column.right,
                       TranscriptLineY(doc, 5)};
    EXPECT_EQ(Count(game, current, kBlack), 0) << "the current step holds no commitment";
}

// A selected formula scrolled above the transcript is inverted back there, not over the
// picture when another formula is chosen.
TEST_F(GamePaintTest, AFormulaScrolledAboveTheTranscriptNeverInvertsThePicture)
{
    const HWND game = StartGame(
        "(Cube(a) & Small(a)) | (Tet(b) & Small(a)) | (Cube(b) & Large(a))"
        " | (Tet(a) & Large(b)) | (Dodec(a) & Small(b)) | (Tet(a) & Large(a))",
        1);
    TestKitSizeForClient(game, 0, 0, 210, 200);
    TestKitRunUntilIdle();
    GameKey(game, VK_RETURN);  // OK lies below the last line shown
    ASSERT_EQ(State(game), 'b');
    GameDocument* doc = Doc(game);
    const HWND bar = doc->scrollBar;
    RECT r{};
    GetClientRect(bar, &r);
    const int first = FormulaLine(game, 0);
    for (int k = 0; k < 40 && doc->topLine > first; ++k) {
        TestKitMouseClick(bar, 1, r.right / 2, 2);
        TestKitRunUntilIdle();
    }
    GameKey(game, '1', TESTKIT_CTRL);
    ASSERT_TRUE(doc->formulaChosen);
    const int chosenLast = doc->chosenLastLine;
    for (int k = 0; k < 40 && doc->topLine <= chosenLast; ++k) {
        TestKitMouseClick(bar, 1, r.right / 2, r.bottom - 2);
        TestKitRunUntilIdle();
    }
    ASSERT_GT(doc->topLine, chosenLast) << "formula 1 lies above the transcript";
    std::vector<COLORREF> picture;
    for (int x = 0; x < doc->textRight; ++x)
        picture.push_back(TestKitPixel(game, x, doc->viewHeight - 4));
    GameKey(game, '6', TESTKIT_CTRL);
    ASSERT_EQ(doc->chosenFormula, 5);
    for (int x = 0; x < doc->textRight; ++x)
        ASSERT_EQ(TestKitPixel(game, x, doc->viewHeight - 4), picture[size_t(x)]) << x;
}

// A long game in a low window: the scroll bar moves the transcript by lines and pages and
// keeps the top line between 0 and lineCount - visibleLines.
TEST_F(GamePaintTest, ALongTranscriptScrollsByLineAndPage)
{
    const HWND game = StartGame("~~~~~~~~~~~~Tet(a)", 1);
    TestKitSizeForClient(game, 0, 0, 400, 330);
    TestKitRunUntilIdle();
    for (int k = 0; k < 20 && State(game) != 'i'; ++k)
        ClickOk(game);
    ASSERT_EQ(State(game), 'i');
    GameDocument* doc = Doc(game);
    const int most = doc->lineCount - doc->visibleLines;
    ASSERT_GT(most, doc->visibleLines) << "more than two pages of lines";
    EXPECT_GE(doc->topLine, most - 1) << "the last line was made visible";
    const HWND bar = doc->scrollBar;
    RECT r{};
    GetClientRect(bar, &r);
    const int arrow = GetSystemMetrics(SM_CYVSCROLL);
    auto click = [&](int y) {
        TestKitMouseClick(bar, 1, r.right / 2, y);
        TestKitRunUntilIdle();
    };
    auto top = [&] { return int(doc->topLine); };
    while (top() < most)
        click(r.bottom - 2);
    EXPECT_EQ(top(), most);
    click(r.bottom - 2);
    EXPECT_EQ(top(), most) << "never beyond lineCount - visibleLines";
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), most);
    click(2);
    EXPECT_EQ(top(), most - 1);
    click(arrow + 2);  // above the thumb, which sits at the bottom
    EXPECT_EQ(top(), most - 1 - doc->visibleLines);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), top());
    for (int k = 0; k < 10; ++k)
        click(arrow + 2);
    EXPECT_EQ(top(), 0) << "never above 0";
    click(2);
    EXPECT_EQ(top(), 0);
    click(r.bottom - arrow - 2);  // below the thumb: a page down
    EXPECT_EQ(top(), doc->visibleLines);
    // The buttons come back after each scroll, at the last line's new place.
    EXPECT_TRUE(IsWindowVisible(doc->okButton));
    RECT ok{};
    GetWindowRect(doc->okButton, &ok);
    POINT at{ok.left, ok.top};
    ScreenToClient(game, &at);
    EXPECT_EQ(at.y, TranscriptLineY(doc, doc->lineCount - 1) - GameMetrics.okRise);
    // What is painted follows: the first transcript line shown is line topLine.
    ExpectTranscriptSound(game);
}

// Settling a step of six formulas takes more lines away than the next step adds: the top
// line comes back within range instead of leaving blank lines under the last one.
TEST_F(GamePaintTest, AShorterTranscriptAfterOkKeepsTheTopLineWithinRange)
{
    const HWND game = StartGame("Cube(a) | Tet(a) | Dodec(a) | Large(a) | Medium(a) | Cube(b)", 1);
    TestKitSizeForClient(game, 0, 0, 500, 9 * GameMetrics.lineHeight);
    TestKitRunUntilIdle();
    GameDocument* doc = Doc(game);
    ASSERT_EQ(doc->visibleLines, 6);
    ClickOk(game);
    ASSERT_EQ(State(game), 'b');
    ASSERT_EQ(doc->lineCount, 12) << "no formula wraps";
    ASSERT_EQ(doc->topLine, doc->lineCount - doc->visibleLines);
    ClickFormula(game, 1);
    ClickOk(game);
    ASSERT_EQ(State(game), 'i');
    EXPECT_LE(doc->topLine, std::max(0, doc->lineCount - doc->visibleLines));
    EXPECT_EQ(GetScrollPos(doc->scrollBar, SB_CTL), doc->topLine);
    // The last line is the last one shown, and a line up moves up by one.
    const int top = doc->topLine;
    RECT r{};
    GetClientRect(doc->scrollBar, &r);
    TestKitMouseClick(doc->scrollBar, 1, r.right / 2, 2);
    TestKitRunUntilIdle();
    EXPECT_EQ(doc->topLine, top - 1);
}

// Back from a step of six formulas to one of a single formula does the same.
TEST_F(GamePaintTest, AShorterTranscriptAfterBackKeepsTheTopLineWithinRange)
{
    const HWND game =
        StartGame("~(Tet(a) & Small(a) & Cube(b) & Large(b) & Tet(b) & Dodec(a))", 1);
    TestKitSizeForClient(game, 0, 0, 500, 20 * GameMetrics.lineHeight);
    TestKitRunUntilIdle();
    GameDocument* doc = Doc(game);
    ASSERT_EQ(doc->visibleLines, 13);
    ClickOk(game);
    ClickOk(game);
    ASSERT_EQ(State(game), 'b');
    ASSERT_EQ(Current(game).formulas.size(), 6u);
    ASSERT_EQ(doc->lineCount, 15) << "no formula wraps";
    ASSERT_EQ(doc->topLine, 2);
    ClickBack(game);
    ASSERT_EQ(State(game), 'a');
    ASSERT_EQ(doc->lineCount, 7);
    EXPECT_LE(doc->topLine, std::max(0, doc->lineCount - doc->visibleLines));
    EXPECT_EQ(GetScrollPos(doc->scrollBar, SB_CTL), doc->topLine);
    // What is painted moved with it: the first and the last separator where they belong.
    for (int line : {0, 3, 6})
        EXPECT_EQ(TestKitPixel(game, 5, LineMiddle(game, line)), kBlack) << line;
    EXPECT_NE(TestKitPixel(game, 5, LineMiddle(game, 7)), kBlack) << "nothing below";
}

TEST_F(GamePaintTest, AResizeKeepsTheTopLineWithinRange)
{
    const HWND game = StartGame("~~~~~~~~~~~~Tet(a)", 1);
    TestKitSizeForClient(game, 0, 0, 400, 330);
    TestKitRunUntilIdle();
    for (int k = 0; k < 20 && State(game) != 'i'; ++k)
        ClickOk(game);
    GameDocument* doc = Doc(game);
    ASSERT_GT(doc->topLine, 0);
    TestKitSizeForClient(game, 0, 0, 400, 900);
    TestKitRunUntilIdle();
    EXPECT_LE(doc->topLine, std::max(0, doc->lineCount - doc->visibleLines));
    EXPECT_GE(doc->topLine, 0);
}

}  // namespace
