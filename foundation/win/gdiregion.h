// Regions of the window layer: sets of pixels built from rectangles and polygons, combined,
// moved, hit-tested and painted. Rules:
// - A region is exactly the pixels it fills: PtInRegion and FillRgn agree pixel by pixel.
// - A polygon region (alternate fill: a point is inside when a ray from it crosses the
//   outline an odd number of times) holds its interior and its left and top edges, not its
//   right and bottom edges; a rectangle region (l, t, r, b) holds x in [l, r), y in [t, b).
// - Region coordinates given to FillRgn, FrameRgn, PaintRgn and InvertRgn are logical and go
//   through the DC's mapping; a clip region (SelectClipRgn) is in device pixels.
// - The destination of CombineRgn must already exist (for example CreateRectRgn(0,0,0,0)).
#pragma once

#include "foundation/win/wintypes.h"

// Region kinds, returned by CombineRgn, OffsetRgn, GetRgnBox, SelectClipRgn.
constexpr int RGN_ERROR = 0;
#ifndef ERROR
constexpr int ERROR = RGN_ERROR;
#endif
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// CombineRgn modes.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
void SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT* box);  // an empty region gives (0, 0, 0, 0)
BOOL PtInRegion(HRGN region, int x, int y);
BOOL EqualRgn(HRGN a, HRGN b);

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
BOOL PaintRgn(HDC hdc, HRGN region);  // with the selected brush
// Paints the part of the region that lies within `width` units of its outside
// horizontally or `height` units vertically: a border drawn inside the region.
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN region);

// Clipping, in device pixels. A null region removes the DC's own clip region.
int SelectClipRgn(HDC hdc, HRGN region);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);  // logical
int GetClipBox(HDC hdc, RECT* box);                                        // logical
