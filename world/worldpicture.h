// A picture of a world as a world window paints it (the board grid, the blocks from the
// back row to the front in the 3-D view or square by square in the 2-D view, their labels),
// made from the world model alone, for a file or a page rather than a window. It is laid
// out as a world window of the given client size and keeps the part right of the palette
// boxes. The colours are the palette's, as on a palette display. A writer turns it into a
// file: worldsvg.h.
#pragma once

#include <cstdint>
#include <vector>

#include "world/blockshapes.h"
#include "world/worldview.h"

struct World;

struct WorldPictureOptions {
    int16_t width = 600;  // the client area the picture is laid out for
    int16_t height = 400;
    bool view3D = true;
    bool showLabels = true;
    int16_t textHeight = 16;  // the labels' line height
};

// A line of one pixel, from `from` up to but not including `to`, as LineTo draws it.
struct PictureLine {
    ViewPoint from;
    ViewPoint to;
};

// One step of the painting, in the order the window paints.
struct PictureShape {
    enum Kind { Face, Outline2D, Label } kind;
    PixelPolygon polygon;       // Face and Outline2D: filled with the colour; Outline2D is
    int colour;                 // framed inside with one white pixel
    ViewRect labelRect;         // Label: the 80-pixel line under the block
    char text[kLabelTextSize];  // Label: "a,c "
};

struct WorldPicture {
    ViewRect area;  // the part of the client area shown
    int16_t textHeight;
    std::vector<PictureLine> grid;  // drawn first, white on black
    std::vector<PictureShape> shapes;
};

WorldPicture WorldPictureMake(const World* world, const WorldPictureOptions& options);
