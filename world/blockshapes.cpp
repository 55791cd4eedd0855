/*
 * Turns a block's shape and size into pixel polygons for both views and supplies the matching
 * colours and label text. The 3-D path picks a shape's faces from a fixed table, scales and shifts
 * their corners to the square, projects them through the shared camera and clamps the results to
 * 16 bits. The 2-D path computes one polygon straight from the square's rectangle. A face's slot
 * ties polygon to colour: it is both the index in the caller's array and the offset into the
 * shape's run of colours.
 */
#include "world/blockshapes.h"

namespace {

// One visible face: its corners relative to the centre of the block's square at size 1.
struct FaceSpec {
    int16_t shape;
    // Independent of the row's place in the table: the Cube's first row fills slot 2.
    int slot;
    int count;
    BoardPoint corners[kFaceMaxCorners];
};

// In the order the faces are built.
constexpr FaceSpec kFaces[] = {
    {kShapeTet, 1, 3, {{0, -0.942809f, 0}, {0, 0, 1.333333f}, {0.8164966f, 0.4714045f, 0}}},
    {kShapeTet, 0, 3, {{0, -0.942809f, 0}, {0, 0, 1.333333f}, {-0.8164966f, 0.4714045f, 0}}},
    {kShapeCube,
     2,
     4,
     {{0.6666667f, 0.6666667f, 0},
      {0.6666667f, 0.6666667f, 1.333333f},
      {0.6666667f, -0.6666667f, 1.333333f},
      {0.6666667f, -0.6666667f, 0}}},
    {kShapeCube,
     0,
     4,
     {{0.6666667f, -0.6666667f, 0},
      {0.6666667f, -0.6666667f, 1.333333f},
      {-0.6666667f, -0.6666667f, 1.333333f},
      {-0.6666667f, -0.6666667f, 0}}},
    {kShapeCube,
     1,
     4,
     {{0.6666667f, 0.6666667f, 1.333333f},
      {0.6666667f, -0.6666667f, 1.333333f},
      {-0.6666667f, -0.6666667f, 1.333333f},
      {-0.6666667f, 0.6666667f, 1.333333f}}},
    {kShapeDodec,
     1,
     5,
     {{-0.7837137f, -0.254644f, 0.509288f},
      {-0.7837136f, 0.254644f, 0.8240453f},
      {-0.4843617f, 0.1573787f, 1.333333f},
      {-0.299352f, -0.4120227f, 1.333333f},
      {-0.4843617f, -0.6666667f, 0.8240453f}}},
    {kShapeDodec,
     0,
     5,
     {{-0.4843617f, -0.6666667f, 0.8240453f},
      {0, -0.8240454f, 0.509288f},
      {0, -0.509288f, 0},
      {-0.4843617f, -0.1573787f, 0},
      {-0.7837137f, -0.254644f, 0.509288f}}},
    {kShapeDodec,
     2,
     5,
     {{0.4843617f, -0.6666667f, 0.8240453f},
      {0.7837137f, -0.254644f, 0.509288f},
      {0.4843617f, -0.1573787f, 0},
      {0, -0.509288f, 0},
      {0, -0.8240454f, 0.509288f}}},
    {kShapeDodec,
     3,
     5,
     {{0, -0.8240454f, 0.509288f},
      {-0.4843617f, -0.6666667f, 0.8240453f},
      {-0.299352f, -0.4120227f, 1.333333f},
      {0.299352f, -0.4120227f, 1.333333f},
      {0.4843617f, -0.6666667f, 0.8240453f}}},
    {kShapeDodec,
     5,
     5,
     {{0.7837137f, -0.254644f, 0.509288f},
      {0.4843617f, -0.6666667f, 0.8240453f},
      {0.299352f, -0.4120227f, 1.333333f},
      {0.4843617f, 0.1573787f, 1.333333f},
      {0.7837137f, 0.254644f, 0.8240453f}}},
    {kShapeDodec,
     4,
     5,
     {{0, 0.5092881f, 1.333333f},
      {0.4843617f, 0.1573787f, 1.333333f},
      {0.299352f, -0.4120227f, 1.333333f},
      {-0.299352f, -0.4120227f, 1.333333f},
      {-0.4843617f, 0.1573787f, 1.333333f}}},
};

constexpr float kSizeFactor3D[4] = {0.0f, 0.3535534f, 0.7071068f, 1.0f};
// Times half the square's width, these give the radius of the circle through the outline's
// corners.
constexpr double kSizeFactor2D[4] = {0.0, 1.06, 1.5, 2.12132};

constexpr FaceColour kFaceColours[kFaceColourCount] = {
    {95, 63, 191, 128}, {127, 127, 255, 224}, {63, 159, 95, 128}, {63, 191, 95, 192},
    {63, 223, 95, 224}, {95, 63, 95, 64},     {159, 63, 95, 96},  {159, 63, 95, 128},
    {191, 63, 95, 160}, {223, 63, 95, 192},   {255, 63, 95, 224},
};

// Any size outside Small to Large, kSizeNone included, counts as Small, which keeps lookups in
// range and an unsized block from shrinking to a point.
int SizeIndex(int16_t size) { return size >= kSizeSmall && size <= kSizeLarge ? size : 1; }

// Clamps first because casting a float beyond the int16_t range is undefined; 10.9 gives 10, 40000
// gives 32767.
int16_t Pixel(float value)
{
    // Negated so that a NaN, which fails the comparison, ends here instead of reaching the cast.
    if (!(value > -32768.0f))
        return -32768;
    if (!(value < 32767.0f))
        return 32767;
    return int16_t(value);
}

// Offsets of the 2-D shapes are truncated toward zero before they are added.
int Offset(double value) { return int(value); }

ViewPoint At(int x, int y) { return ViewPoint{int16_t(x), int16_t(y)}; }

}  // namespace

const FaceColour& FaceColourOf(int index) { return kFaceColours[index]; }

// The runs are 0 to 1, 2 to 4 and 5 to 10. Any shape other than Tet and Cube lands in the last
// one, kShapeNone too.
int FaceColourIndex(int16_t shape, int slot)
{
    switch (shape) {
    case kShapeTet: return slot;
    case kShapeCube: return 2 + slot;
    default: return 5 + slot;
    }
}

int FaceCountOf(int16_t shape)
{
    switch (shape) {
    case kShapeTet: return 2;
    case kShapeCube: return 3;
    case kShapeDodec: return 6;
    default: return 0;
    }
}

// For Cube and Dodec this is the top face's colour, 2 + slot 1 and 5 + slot 4: the faces with
// every corner at z = 1.333333.
int FaceColour2DIndex(int16_t shape)
{
    switch (shape) {
    case kShapeTet: return 1;
    case kShapeCube: return 3;
    default: return 9;
    }
}

int BlockFaces3D(int16_t shape, int16_t size, int square, float offsetX, float offsetY,
                 float viewScale, PixelPolygon (&faces)[kShapeMaxFaces])
{
    const float factor = kSizeFactor3D[SizeIndex(size)];
    const float col = float(SquareFromNumber(square).col);
    const float row = float(SquareFromNumber(square).row);
    ViewTransform* camera = ViewSharedCamera();
    for (const FaceSpec& face : kFaces) {
        if (face.shape != shape)
            continue;
        BoardPoint corners[kFaceMaxCorners];
        // Scaling z as well keeps every size standing on z = 0. A Small Cube's corner at x
        // 0.6666667 on col 3 goes to 0.6666667 x 0.3535534 + 3, about 3.236.
        for (int v = 0; v < face.count; ++v)
            corners[v] = BoardPoint{face.corners[v].x * factor + col,
                                    face.corners[v].y * factor + row, face.corners[v].z * factor};
        ProjectedPoint projected[kFaceMaxCorners];
        ViewProjectPoints(camera, corners, face.count, projected);
        // Slots the shape lacks keep what the caller had in them, so only the first FaceCountOf
        // entries are meaningful.
        PixelPolygon& out = faces[face.slot];
        out.count = face.count;
        // Projected y grows upwards but pixel y downwards, hence the minus.
        for (int v = 0; v < face.count; ++v)
            out.corners[v] = ViewPoint{Pixel(offsetX + viewScale * projected[v].px),
                                       Pixel(offsetY - viewScale * projected[v].py)};
    }
    return FaceCountOf(shape);
}

bool BlockOutline2D(int16_t shape, int16_t size, ViewRect square, PixelPolygon* outline)
{
    const int cx = (square.left + square.right) / 2;
    const int cy = (square.top + square.bottom) / 2;
    // Only the width sets the scale. With left 10 and right 51, cx is 30 and h is 20, so a Medium
    // block gets rho 30.
    const int h = cx - square.left;
    const double rho = h * kSizeFactor2D[SizeIndex(size)];
    ViewPoint* p = outline->corners;
    switch (shape) {
    case kShapeTet:
        // Truncating the offset, not the sum, keeps the triangle symmetrical: at cx 30 and rho 30
        // the corners are 55 and 5, where truncating the sums would give 55 and 4.
        p[0] = At(cx + Offset(0.8660254 * rho), cy + Offset(-0.5 * rho));
        p[1] = At(cx + Offset(-0.8660254 * rho), cy + Offset(-0.5 * rho));
        p[2] = At(cx, cy + Offset(rho));
        outline->count = 3;
        return true;
    case kShapeCube: {
        const int a = Offset(-0.707 * rho);
        const int b = Offset(0.707 * rho);
        p[0] = At(cx + a, cy - a);
        p[1] = At(cx + b, cy - a);
        p[2] = At(cx + b, cy - b);
        p[3] = At(cx + a, cy - b);
        outline->count = 4;
        return true;
    }
    case kShapeDodec:
        p[0] = At(cx + Offset(0.5877853 * rho), cy + Offset(-0.809017 * rho));
        p[1] = At(cx + Offset(-0.5877853 * rho), cy + Offset(-0.809017 * rho));
        p[2] = At(cx + Offset(-0.9510565 * rho), cy + Offset(0.309017 * rho));
        p[3] = At(cx, cy + Offset(rho));
        p[4] = At(cx + Offset(0.9510565 * rho), cy + Offset(0.309017 * rho));
        outline->count = 5;
        return true;
    default: outline->count = 0; return false;
    }
}

ViewRect LabelRectFromBox(ViewRect box, int textHeight)
{
    const int cx = (box.left + box.right) / 2;
    return ViewRect{int16_t(cx - kLabelHalfWidth), box.bottom, int16_t(cx + kLabelHalfWidth),
                    int16_t(box.bottom + textHeight)};
}

void LabelTextFromFlags(const int16_t (&nameFlags)[kBlockMaxNames], char (&text)[kLabelTextSize])
{
    int length = 0;
    for (int k = 0; k < kBlockMaxNames; ++k) {
        if (!nameFlags[k])
            continue;
        if (length > 0)
            text[length++] = ',';
        text[length++] = char('a' + k);
    }
    // Without names the text stays empty, with no space. With all six, length is 12 after the
    // space and the NUL takes the last byte.
    if (length > 0)
        text[length++] = ' ';
    text[length] = '\0';
}
