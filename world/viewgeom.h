// View geometry: board space, the one camera every world window shares, the layout of a
// world window's client area, and the mappings between squares, board points and pixels.
// Board space: x grows with col, y with row (towards the back), z upwards; the square
// (col, row) is the unit square centred on (col, row, 0). The camera never moves: rotating
// turns the world, so blocks are always seen from the front right and above.
#pragma once

#include <cstdint>

#include "world/worldview.h"

struct ViewTransform {
    uint16_t dirty;       // derived must be recomputed before the next projection
    float matrix[4][4];   // row-major viewing matrix; points are columns (x, y, z, 1)
    float derived[4][4];  // the projection computed from matrix
    float scale;          // 1.0
    float perspective;
};

struct BoardPoint {
    float x;
    float y;
    float z;
};

struct BoardPoint2 {
    float x;
    float y;
};

struct ProjectedPoint {
    float px;
    float py;
};

ViewTransform* ViewTransformCreate(BoardPoint eye);
void ViewTransformDestroy(ViewTransform* camera);
void ViewRotateX(ViewTransform* camera, float angle);  // radians; applied after what is there
void ViewRotateY(ViewTransform* camera, float angle);
void ViewRotateZ(ViewTransform* camera, float angle);
void ViewSetPerspective(ViewTransform* camera, float perspective);

// The program's camera, built on first use with the fixed eye, angles and perspective.
ViewTransform* ViewSharedCamera();

void ViewProjectPoints(ViewTransform* camera, const BoardPoint* points, int count,
                       ProjectedPoint* out);
void ViewProjectPlanePoints(ViewTransform* camera, const BoardPoint2* points, int count, float z,
                            ProjectedPoint* out);
// The board points at height z that project onto the given points.
void ViewUnprojectPoints(ViewTransform* camera, const ProjectedPoint* points, int count, float z,
                         BoardPoint* out);

// The 18 grid lines of the board at z = 0, as 36 end points: the lines of constant y, then
// of constant x.
void BoardGridPoints(BoardPoint2 (&points)[kViewGridPoints]);

// Fills the palette boxes, the 2-D board, the 3-D mapping and the grid points for a client
// area of width by height, using the shared camera. Icon points and regions are left to
// the drawing code.
void WorldLayout(WorldView* view, int16_t width, int16_t height, int16_t textHeight);
ViewPoint ScreenFromProjected(const WorldView* view, ProjectedPoint point);
// A pixel back to projected coordinates, the inverse of ScreenFromProjected before rounding.
ProjectedPoint ProjectedFromScreen(const WorldView* view, float x, float y);

ViewRect SquareRect2D(int square, ViewRect board);  // square = row * 8 + col, 0 to 63
int SquareAt2D(ViewPoint point, ViewRect board);    // 0 when no square holds the point
bool PointInRect(ViewPoint point, ViewRect rect);
bool OnBoard3D(BoardPoint2 point);
int SquareAt3D(BoardPoint2 point);  // meaningful only where OnBoard3D holds
// The square under a pixel of the 3-D view, or -1 off the board.
int SquareAtPixel3D(const WorldView* view, ViewTransform* camera, float x, float y);
