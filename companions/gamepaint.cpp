// The game window's metrics, its picture of the world and its painting.
#include "companions/gamepaint.h"

#include <algorithm>
#include <cstring>

#include "companions/gamedoc.h"
#include "companions/gametranscript.h"
#include "companions/gamewindow.h"
#include "logic/alphabetsigns.h"
#include "shell/app.h"
#include "world/block.h"
#include "world/viewgeom.h"
#include "world/window/worlddraw.h"

namespace {

constexpr char kButtonSample[] = "  Close  ";
constexpr char kColumnSample[] = "  Commitment  ";

// GetTextExtent packs the width in the low word and the height in the high word. The text is
// measured in whatever font hdc holds, so the caller selects it first.
int TextWidth(HDC hdc, const char* text, int count)
{
    return LOWORD(GetTextExtent(hdc, text, count));
}

int LineHeightOf(HDC hdc)
{
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

// Fills the square first and writes the name last, so the name lies on top of the block. A square
// without an outline gets neither.
void PaintSquare(HDC hdc, const GameDocument* doc, int square)
{
    const SquareView& sq = doc->squares[square];
    if (sq.outline == 0)
        return;
    // The highlight replaces the block's own colours, so once another square is chosen, a repaint
    // brings them back.
    if (doc->blockChosen && doc->chosenSquare == square) {
        GameHighlightSquare(hdc, doc, square);
    } else if (doc->view3D) {
        for (int k = 0; k < sq.faceCount; ++k)
            FillRgn(hdc, sq.faces[k], FaceColourBrush(FaceColourIndex(sq.shape, k)));
    } else {
        FillRgn(hdc, sq.outline, FaceColour2D(sq.shape));
        FrameRgn(hdc, sq.outline, GetStockObject(WHITE_BRUSH), 1, 1);
    }
    char name[kBlockDisplayNameSize];
    BlockDisplayName(sq.block, name, sizeof name);
    if (sq.block == nullptr || name[0] == '\0')
        return;
    RECT label = LabelRect(sq.outline, GameMetrics.sysLineHeight);
    // The name gets a ground in the background colour GamePaint set, which keeps it readable over
    // the black picture and its lines.
    SetBkMode(hdc, OPAQUE);
    DrawText(hdc, name, -1, &label, DT_SINGLELINE | DT_BOTTOM | DT_CENTER);
}

void PaintPicture(HDC hdc, const GameDocument* doc)
{
    DcStateSaver saved(hdc);
    SelectObject(hdc, GameMetrics.framePen);
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(hdc, 0, 0, doc->clientWidth, doc->viewHeight);
    SelectObject(hdc, GetStockObject(WHITE_PEN));
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    if (doc->view3D) {
        PaintGridLines(hdc, doc->gridPoints);
    } else {
        const ViewRect& board = doc->board2D;
        for (int j = 0; j <= 8; ++j) {
            const int x = board.left + (j * doc->boardWidth2D) / 8;
            MoveTo(hdc, x, board.top);
            // LineTo leaves out its end point, so the extra pixel makes the lines meet at the
            // corner.
            LineTo(hdc, x, board.bottom + 1);
            const int y = board.top + (j * doc->boardHeight2D) / 8;
            MoveTo(hdc, board.left, y);
            LineTo(hdc, board.right + 1, y);
        }
    }
    // Later squares cover earlier ones where they overlap, so row 0 ends up on top.
    for (int row = 7; row >= 0; --row)
        for (int col = 0; col < 8; ++col)
            PaintSquare(hdc, doc, SquareNumber(Square{int8_t(col), int8_t(row)}));
}

}  // namespace

// Measures with the window's DC. scrollWidth goes into buttonRight but is not set here, so it must
// be filled before the call.
void GameMetricsFill(HWND hwnd)
{
    HDC hdc = GetDC(hwnd);
    {
        // The inner block ends before ReleaseDC, so the DC has its old font back when it is
        // released.
        DcStateSaver saved(hdc);
        GameMetrics.ready = 1;
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        GameMetrics.sysLineHeight = int16_t(LineHeightOf(hdc));
        const DWORD button = GetTextExtent(hdc, kButtonSample, int(strlen(kButtonSample)));
        GameMetrics.buttonWidth = int16_t(LOWORD(button));
        GameMetrics.buttonHeight = int16_t(HIWORD(button));

        if (TextFont != 0)
            SelectObject(hdc, TextFont);
        GameMetrics.lineHeight = int16_t(std::max(1, LineHeightOf(hdc)));
        GameMetrics.columnWidth =
            int16_t(TextWidth(hdc, kColumnSample, int(strlen(kColumnSample))));
        // Centres the buttons in a column that ends at the scroll bar. With column 100, button 50
        // and scroll bar 16 this gives 91, leaving 25 pixels on either side.
        GameMetrics.buttonRight = int16_t(GameMetrics.columnWidth / 2 +
                                          GameMetrics.buttonWidth / 2 + GameMetrics.scrollWidth);
        // The two rises differ by buttonHeight + 1, which puts Back above OK with one pixel
        // between. For a button height of 16 and a line height of 14 they are 27 and 10.
        GameMetrics.backRise =
            int16_t(2 * GameMetrics.buttonHeight - GameMetrics.lineHeight / 2 + 2);
        GameMetrics.okRise = int16_t(GameMetrics.buttonHeight - GameMetrics.lineHeight / 2 + 1);
        for (int c = 0; c < 256; ++c) {
            const char one = char(c);
            GameMetrics.charWidth[c] = int16_t(TextWidth(hdc, &one, 1));
        }
        // Measured before the symbol font is selected, so this width comes from the text font.
        GameMetrics.charWidth[31] = int16_t(TextWidth(hdc, "?", 1));
        if (SymbolFont != 0)
            SelectObject(hdc, SymbolFont);
        // The logic characters take the widths of the glyphs they are drawn as.
        for (int c = 0; c < 256; ++c)
            if (const uint8_t glyph = SymbolWidthGlyphOf(char(c))) {
                const char shown = char(glyph);
                GameMetrics.charWidth[c] = int16_t(TextWidth(hdc, &shown, 1));
            }
    }
    ReleaseDC(hwnd, hdc);
}

// Builds outlines and faces for the current view mode. failed is only ever set to true, so the
// caller clears it first; on a checked failure the remaining squares keep the regions they had.
void GameRebuildRegions(GameDocument* doc, bool checkFailure, bool* failed)
{
    for (int square = 0; square < kBoardSquares; ++square) {
        SquareView& sq = doc->squares[square];
        // A square with no shape but a leftover outline still goes to the builder.
        if (sq.shape == 0 && sq.outline == 0)
            continue;
        if (doc->view3D)
            BuildSquareRegions3D(doc->squares, square, doc->offsetX, doc->offsetY, doc->viewScale);
        else
            BuildSquareRegions2D(doc->squares, square, SquareRect2D(square, doc->board2D));
        if (checkFailure && sq.shape != 0 && sq.outline == 0) {
            if (failed != nullptr)
                *failed = true;
            return;
        }
    }
}

void GameHighlightSquare(HDC hdc, const GameDocument* doc, int square)
{
    const SquareView& sq = doc->squares[square];
    if (sq.outline == 0)
        return;
    FillRgn(hdc, sq.outline, GetStockObject(WHITE_BRUSH));
    if (!doc->view3D)
        return;
    for (int k = 0; k < sq.faceCount; ++k)
        FrameRgn(hdc, sq.faces[k], GetStockObject(LTGRAY_BRUSH), 1, 1);
}

void GamePlaceButtons(const GameDocument* doc, bool show)
{
    // The top of the last transcript line, in client coordinates. With 12 lines, topLine 6, line
    // height 14 and viewHeight 200 it is 5 * 14 + 200 = 270. It moves with topLine, so the buttons
    // must be placed again after a scroll.
    const int y = (doc->lineCount - doc->topLine - 1) * GameMetrics.lineHeight + doc->viewHeight;
    const int x = doc->clientWidth - GameMetrics.buttonRight;
    MoveWindow(doc->backButton, x, y - GameMetrics.backRise, GameMetrics.buttonWidth,
               GameMetrics.buttonHeight, TRUE);
    MoveWindow(doc->okButton, x, y - GameMetrics.okRise, GameMetrics.buttonWidth,
               GameMetrics.buttonHeight, TRUE);
    // Passing false moves the buttons but does not hide them.
    if (show) {
        ShowWindow(doc->backButton, SW_SHOW);
        ShowWindow(doc->okButton, SW_SHOW);
    }
}

// BeginPaint and EndPaint run even without a document; otherwise the window would stay invalid and
// be asked to paint again and again.
void GamePaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    GameDocLock lock(hwnd);
    const GameDocument* doc = lock.get();
    if (doc != nullptr) {
        DcStateSaver saved(hdc);
        if (WorldPalette() != 0) {
            SelectPalette(hdc, WorldPalette(), FALSE);
            RealizePalette(hdc);
        }
        SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        // rcPaint.bottom is exclusive. With viewHeight 200, rows 0 to 200 repaint just the
        // picture, 200 to 300 just the transcript, and 190 to 210 both.
        if (ps.rcPaint.top < doc->viewHeight)
            PaintPicture(hdc, doc);
        if (ps.rcPaint.bottom > doc->viewHeight)
            TranscriptPaint(hdc, doc, ps.rcPaint);
    }
    EndPaint(hwnd, &ps);
}
