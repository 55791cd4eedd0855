/*
 * Prints one world window as one page by replaying the window's own view data, its grid points,
 * outlines and face regions, onto a printer DC. PrintWorld owns the job: it opens the DC, makes
 * the grey brushes, holds the view lock while PrintWorldPage draws, then ends the job and deletes
 * the brushes. The brushes live in a file-wide array, so CreatePrintBrushes has to run before any
 * square is filled in the 3D view.
 */
#include "world/window/worldprint.h"

#include "foundation/win/print.h"
#include "shell/children.h"
#include "shell/printjob.h"
#include "world/window/worlddata.h"
#include "world/window/worlddraw.h"

namespace {

HBRUSH printBrushes[kFaceColourCount] = {};

void PrintHeader(HDC dc, HWND hwnd)
{
    const int width = GetDeviceCaps(dc, HORZRES);
    char title[kDocPathSize];
    const int titleLength = GetWindowText(hwnd, title, sizeof title);
    TextOut(dc, 0, 0, title, titleLength);
    const char* page = "Page 1 of 1";
    // GetTextExtent packs the width in the low word. On a page 2400 wide, a text 300 wide starts
    // at 1200 - 150 = 1050.
    TextOut(dc, width / 2 - LOWORD(GetTextExtent(dc, page, lstrlen(page))) / 2, 0, page,
            lstrlen(page));
    char date[16];
    PrintJobDate(date);
    TextOut(dc, width - LOWORD(GetTextExtent(dc, date, lstrlen(date))), 0, date, lstrlen(date));
}

void PrintBoardLines(HDC dc, const WorldView* view)
{
    if (view->view3D) {
        for (int line = 0; line < kViewGridPoints / 2; ++line) {
            MoveTo(dc, int(view->gridPoints[2 * line].x), int(view->gridPoints[2 * line].y));
            LineTo(dc, int(view->gridPoints[2 * line + 1].x),
                   int(view->gridPoints[2 * line + 1].y));
        }
        return;
    }
    const ViewRect& board = view->board2D;
    for (int j = 0; j <= kBoardSide; ++j) {
        // Multiplying before dividing keeps rounding from adding up, so the last line falls
        // exactly on left + boardWidth2D.
        const int x = board.left + (view->boardWidth2D * j) / kBoardSide;
        MoveTo(dc, x, board.top);
        LineTo(dc, x, board.bottom);
        const int y = board.top + (view->boardHeight2D * j) / kBoardSide;
        MoveTo(dc, board.left, y);
        LineTo(dc, board.right, y);
    }
}

void PrintSquare(HDC dc, const WorldView* view, int square)
{
    const SquareView& sq = view->squares[square];
    // No outline means no block stands here.
    if (sq.outline == 0)
        return;
    if (view->view3D) {
        for (int k = 0; k < sq.faceCount; ++k)
            FillRgn(dc, sq.faces[k], printBrushes[FaceColourIndex(sq.shape, k)]);
    } else {
        FillRgn(dc, sq.outline, GetStockObject(LTGRAY_BRUSH));
    }
    if (view->showLabels) {
        RECT label = LabelRect(sq.outline, view->textHeight);
        DrawText(dc, LabelText(view, square), -1, &label, DT_SINGLELINE | DT_CENTER);
    }
}

}  // namespace

void CreatePrintBrushes()
{
    for (int i = 0; i < kFaceColourCount; ++i) {
        const int grey = FaceColourOf(i).grey;
        printBrushes[i] = CreateSolidBrush(RGB(grey, grey, grey));
    }
}

void DeletePrintBrushes()
{
    for (HBRUSH& brush : printBrushes) {
        if (brush != 0)
            DeleteObject(brush);
        // Cleared so that a second call finds nothing to delete.
        brush = 0;
    }
}

void PrintWorldPage(HDC dc, HWND hwnd, const WorldView* view)
{
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Drawn before the mapping mode changes, because the header is placed in device pixels, not
    // window units.
    PrintHeader(dc, hwnd);
    const int width = GetDeviceCaps(dc, HORZRES);
    const int height = GetDeviceCaps(dc, VERTRES);
    SetMapMode(dc, MM_ISOTROPIC);
    // The isotropic mode takes the smaller of the two scales, so the picture is at most a page
    // wide and its client height at most a third of the page's.
    SetWindowExt(dc, view->clientWidth, 3 * view->clientHeight);
    SetViewportExt(dc, width, height);
    SetViewportOrg(dc, 0, height / 5);
    PrintBoardLines(dc, view);
    // Back row first, so nearer blocks cover farther ones as on the screen.
    for (int row = kBoardSide - 1; row >= 0; --row)
        for (int col = 0; col < kBoardSide; ++col)
            PrintSquare(dc, view, SquareNumber(Square{int8_t(col), int8_t(row)}));
}

void PrintWorld(HWND hwnd)
{
    HDC dc = PrintJobBegin(hwnd);
    if (dc == 0)
        return;
    CreatePrintBrushes();
    {
        // The inner scope releases the view before the job ends.
        WorldViewLock lock(hwnd);
        if (lock.get() != nullptr)
            PrintWorldPage(dc, hwnd, lock.get());
    }
    PrintJobEnd(hwnd, dc, 0);
    DeletePrintBrushes();
}
