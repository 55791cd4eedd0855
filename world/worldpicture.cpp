/*
 * Turns a world's blocks into a list of grid lines and painting steps, without drawing anything.
 * WorldPictureMake lays out a temporary WorldView, takes the grid from it, then visits the squares
 * in painting order and hands the occupied ones to AddBlock, which appends a block's shapes and
 * then its label. The order of the shapes list carries the depth, so a consumer must paint it from
 * first to last.
 */
#include "world/worldpicture.h"

#include <algorithm>
#include <cstring>

#include "world/viewgeom.h"
#include "world/world.h"

namespace {

ViewRect BoxOf(const PixelPolygon* polygons, int count)
{
    // The box starts inside out, so the first corner replaces all four sides; with no corners it
    // would stay that way, and AddBlock returns before that can happen.
    ViewRect box{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
    for (int k = 0; k < count; ++k)
        for (int v = 0; v < polygons[k].count; ++v) {
            const ViewPoint& p = polygons[k].corners[v];
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
    return box;
}

void AddGrid(const WorldView& view, bool view3D, std::vector<PictureLine>* grid)
{
    auto at = [](int x, int y) { return ViewPoint{int16_t(x), int16_t(y)}; };
    if (view3D) {
        for (int line = 0; line < kViewGridPoints / 2; ++line) {
            const FloatPoint& from = view.gridPoints[2 * line];
            const FloatPoint& to = view.gridPoints[2 * line + 1];
            grid->push_back({at(int(from.x), int(from.y)), at(int(to.x), int(to.y))});
        }
        return;
    }
    const ViewRect& board = view.board2D;
    const int side = view.boardWidth2D;
    for (int j = 0; j <= kBoardSide; ++j) {
        // Multiplying before dividing spreads the remainder and puts the last line exactly on the
        // far edge: a side of 290 gives steps at 36, 72, 108 and so on up to 290, not 288.
        const int x = board.left + (side * j) / kBoardSide;
        grid->push_back({at(x, board.top), at(x, board.bottom + 1)});
        const int y = board.top + (side * j) / kBoardSide;
        grid->push_back({at(board.left, y), at(board.right + 1, y)});
    }
}

void AddBlock(const WorldView& view, const Block* block, int square, bool view3D, bool showLabels,
              std::vector<PictureShape>* shapes)
{
    const int16_t shape = BlockShape(block);
    PixelPolygon polygons[kShapeMaxFaces];
    int count = 0;
    if (view3D) {
        count = BlockFaces3D(shape, BlockSize(block), square, view.offsetX, view.offsetY,
                             view.viewScale, polygons);
        for (int k = 0; k < count; ++k) {
            PictureShape face{};
            face.kind = PictureShape::Face;
            face.polygon = polygons[k];
            face.colour = FaceColourIndex(shape, k);
            shapes->push_back(face);
        }
    } else {
        if (!BlockOutline2D(shape, BlockSize(block), SquareRect2D(square, view.board2D),
                            &polygons[0]))
            return;
        count = 1;
        PictureShape outline{};
        outline.kind = PictureShape::Outline2D;
        outline.polygon = polygons[0];
        outline.colour = FaceColour2DIndex(shape);
        shapes->push_back(outline);
    }
    if (!showLabels || count == 0)
        return;
    int16_t flags[kBlockMaxNames] = {};
    const char* names = block->names;
    // Going through flags puts the letters in alphabetical order and drops repeats; the range test
    // keeps the index inside the array.
    for (int i = 0; i < BlockNameCount(block); ++i)
        if (names[i] >= 'a' && names[i] < 'a' + kBlockMaxNames)
            flags[names[i] - 'a'] = 1;
    PictureShape label{};
    label.kind = PictureShape::Label;
    LabelTextFromFlags(flags, label.text);
    if (label.text[0] == '\0')
        return;
    label.labelRect = LabelRectFromBox(BoxOf(polygons, count), view.textHeight);
    shapes->push_back(label);
}

}  // namespace

WorldPicture WorldPictureMake(const World* world, const WorldPictureOptions& options)
{
    WorldView* view = WorldViewCreate();
    WorldLayout(view, options.width, options.height, options.textHeight);
    WorldPicture picture;
    // The palette boxes end at x 77 in the default layout, so the picture starts at 78;
    // coordinates stay those of the whole window.
    picture.area =
        ViewRect{int16_t(view->paletteBox[0].right + 1), 0, options.width, options.height};
    picture.textHeight = options.textHeight;
    AddGrid(*view, options.view3D, &picture.grid);
    // The 3-D view paints from the back row to the front so that nearer blocks hide farther
    // ones; the 2-D view square by square.
    for (int i = 0; i < kBoardSquares; ++i) {
        // With eight squares a side, the 3-D order is 56 to 63, then 48 to 55, down to 0 to 7.
        const int square =
            options.view3D ? (kBoardSide - 1 - i / kBoardSide) * kBoardSide + i % kBoardSide : i;
        const Block* block = WorldBlockAt(world, SquareFromNumber(square));
        if (block != nullptr)
            AddBlock(*view, block, square, options.view3D, options.showLabels, &picture.shapes);
    }
    WorldViewDestroy(view);
    return picture;
}
