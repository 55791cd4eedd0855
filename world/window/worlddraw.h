// Block drawing: the regions that stand for every block of a world window (one polygon per
// visible face and their union in the 3-D view, one polygon in the 2-D view), the eleven
// face colours, the palette icons, the labels and the painting of the window. Regions are
// built when the window is sized, the view changes or a block changes, and are then reused
// for painting, the selection, hit testing and printing. The camera never moves, so each
// shape has a fixed list of visible faces and painting the back row first hides the rest.
#pragma once

#include "foundation/win/win.h"
#include "world/blockshapes.h"
#include "world/worldview.h"

constexpr int kNamesTextSize = 7;  // "abcdef" and its NUL

// The palette (on a palette device only) and the 11 face-colour brushes, made once when the
// world window class is registered and deleted by the game window class's clean-up.
BOOL CreateFaceColours();
void DeleteFaceColours();
HBRUSH FaceColourBrush(int index);
HPALETTE WorldPalette();              // 0 when the screen is not a palette device
COLORREF FaceColourEntry(int index);  // the palette entry's colour (blockshapes.h)

// The brush that fills a block in the 2-D view, in the world window and the game window
// alike: colour FaceColour2DIndex (shape), or the stock light grey off a palette device.
HBRUSH FaceColour2D(int16_t shape);

// The lines of the 3-D board, in the world window and the game window alike: each pair of
// grid points (in pixels) joined with the pen selected.
void PaintGridLines(HDC hdc, const FloatPoint (&gridPoints)[kViewGridPoints]);

// The builders make regions of the polygons of blockshapes.h, on a board mirror of 64
// squares (a world window's, or a game window's own); square = row * 8 + col.
void BuildSquareRegions3D(SquareView* squares, int square, float offsetX, float offsetY,
                          float viewScale);
void BuildSquareRegions2D(SquareView* squares, int square, ViewRect rect);
inline void BuildSquareRegions3D(WorldView* view, int square, float offsetX, float offsetY,
                                 float viewScale)
{
    BuildSquareRegions3D(view->squares, square, offsetX, offsetY, viewScale);
}
inline void BuildSquareRegions2D(WorldView* view, int square, ViewRect rect)
{
    BuildSquareRegions2D(view->squares, square, rect);
}
// Rebuilds a square in the view that is current (view3D).
void BuildSquareRegions(WorldView* view, int square);
// True when every occupied square got its outline; stops at the first that did not.
bool RebuildAllRegions(WorldView* view);
void FreeAllRegions(SquareView* squares);
inline void FreeAllRegions(WorldView* view) { FreeAllRegions(view->squares); }

void ComputeIconPoints(WorldView* view);
// shape 1 Tet, 2 Cube, 3 Dodec; a pressed box shows its icon all white.
void DrawPaletteIcon(HDC hdc, const WorldView* view, int shape, bool pressed);

RECT LabelRect(HRGN region, int textHeight);
// "a,c " for a block named a and c, "" without names. One static buffer, overwritten.
const char* LabelText(const WorldView* view, int square);
// The letters whose name flags are set, a to f, without separators.
void NamesFromFlags(const WorldView* view, int square, char* buffer);

// A block drawn selected (white, its faces framed light grey in 3-D) and the ghost it leaves
// where a drag starts (light grey, its faces framed dark grey in 3-D).
void PaintSelectedBlock(HDC hdc, const WorldView* view, int square);
void PaintGhostBlock(HDC hdc, const WorldView* view, int square);

// WM_PAINT of a world window.
void PaintWorld(HWND hwnd);
