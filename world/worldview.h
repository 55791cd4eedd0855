// The record behind one world window: its layout, its mirror of the board and its drawing
// regions. Layout fields are filled by WorldLayout (viewgeom.h); the mirror, the flags and
// the regions by the world window and the block drawing code. The core never creates a
// region: handles are the window layer's small integers, kept here as plain numbers.
#pragma once

#include <cstdint>

#include "world/block.h"

using RegionHandle = uint16_t;  // a drawing region of the window layer, 0 = none

// Squares 0 to 63, and 64 as scratch for rotations.
constexpr int kViewSquares = kBoardSquares + 1;
constexpr int kViewGridPoints = 36;  // end points of the 18 board grid lines
constexpr int kViewIconPoints = 26;
constexpr int16_t kNoNameSquare = 99;

struct ViewPoint {
    int16_t x;
    int16_t y;
};

// left and top inside, right and bottom just outside.
struct ViewRect {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

struct FloatPoint {
    float x;
    float y;
};

struct SquareView {
    int16_t shape;  // shape code of the block on the square, 0 = empty
    int16_t size;
    int16_t nameFlags[kBlockMaxNames];  // 1 when the block bears a, b, ... f
    RegionHandle outline;               // the whole block in the current view, or 0
    RegionHandle faces[6];              // the visible faces in the 3-D view
    int16_t faceCount;                  // 2 Tet, 3 Cube, 6 Dodec; 0 in the 2-D view
    Block* block;
};

struct WorldView {
    SquareView squares[kViewSquares];
    int16_t clientWidth;
    int16_t clientHeight;
    int16_t textHeight;
    int16_t view3D;
    int16_t showLabels;
    int16_t nameSquare[kBlockMaxNames];  // square of the block bearing a ... f, or kNoNameSquare
    int16_t boardWidth2D;
    int16_t boardHeight2D;
    int16_t blockCount;
    ViewRect paletteBox[3];  // Tet, Cube, Dodec
    ViewRect board2D;
    float offsetX;
    float offsetY;
    float viewScale;
    FloatPoint gridPoints[kViewGridPoints];  // in pixels
    ViewPoint iconPoints[kViewIconPoints];
};

// Zero-filled, no block mirrored, every nameSquare kNoNameSquare, both views' flags set.
WorldView* WorldViewCreate();
void WorldViewDestroy(WorldView* view);  // frees the record only: regions are the caller's
