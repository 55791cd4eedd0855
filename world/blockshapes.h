// How the three shapes are drawn: the faces each shape turns towards the camera in the 3-D
// view (corners at size 1 around the centre of its square), the size factors of both views,
// the outline of each shape in the 2-D view, the eleven face colours and the text of a
// block's label. Everything is given in window pixels: the world window turns the polygons
// into its regions, the picture writer (worldpicture.h) into its own drawing.
#pragma once

#include <cstdint>

#include "world/viewgeom.h"
#include "world/worldview.h"

constexpr int kFaceColourCount = 11;
constexpr int kShapeMaxFaces = 6;         // the Dodec's
constexpr int kFaceMaxCorners = 5;        // the Dodec's faces and the 2-D pentagon
constexpr int kLabelHalfWidth = 40;       // labels are written in an 80-pixel line under a block
constexpr int kLabelTextSize = 13;        // "a,b,c,d,e,f " and its NUL
constexpr uint8_t kLightGreyLevel = 192;  // R = G = B of the stock light grey brush

struct FaceColour {
    uint8_t red;  // the palette entry
    uint8_t green;
    uint8_t blue;
    uint8_t grey;  // R = G = B without a palette, and on paper
};

// One polygon in pixels, corners in drawing order.
struct PixelPolygon {
    int count;
    ViewPoint corners[kFaceMaxCorners];
};

// Colour index 0 to 10.
const FaceColour& FaceColourOf(int index);
// The colour of a shape's face slot: Tet from 0, Cube from 2, Dodec from 5.
int FaceColourIndex(int16_t shape, int slot);
int FaceCountOf(int16_t shape);  // visible faces in the 3-D view: 2, 3 or 6; 0 for no shape
// The colour a block is filled with in the 2-D view on a palette display: 1, 3 or 9. Without
// a palette every block is filled with the stock light grey (kLightGreyLevel) instead.
int FaceColour2DIndex(int16_t shape);

// The visible faces of a block of that shape and size on a square, in the order they are
// built; faces[k] is face slot k (the one coloured FaceColourIndex (shape, k)). The corners
// are projected with the shared camera and mapped to pixels as ScreenFromProjected does.
// Returns the face count (0 for no shape).
int BlockFaces3D(int16_t shape, int16_t size, int square, float offsetX, float offsetY,
                 float viewScale, PixelPolygon (&faces)[kShapeMaxFaces]);
// The block's polygon in the 2-D view, inside the square's rectangle (a Large block reaches
// beyond it). False for no shape.
bool BlockOutline2D(int16_t shape, int16_t size, ViewRect square, PixelPolygon* outline);

// The rectangle of a label under a block whose outline has the given bounding box.
ViewRect LabelRectFromBox(ViewRect box, int textHeight);
// "a,c " for a block bearing a and c (flags of a to f), "" without names.
void LabelTextFromFlags(const int16_t (&nameFlags)[kBlockMaxNames], char (&text)[kLabelTextSize]);
