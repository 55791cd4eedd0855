/*
 * Checks the picture made from a small world, and the SVG written from it, against hand-worked
 * lists of steps, colours and sizes. The fixture builds three blocks on different rows, and the
 * tests paint them in the 3-D view, in the 2-D view and as a file. A last test, outside the
 * fixture, covers a world with no blocks.
 */
#include "world/worldpicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>

#include "world/block.h"
#include "world/testblocks.h"
#include "world/world.h"
#include "world/worldsvg.h"

namespace {

// Restarts the search one character after each hit, so overlapping occurrences would count too.
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The blocks go in from the front row to the back, the reverse of the 3-D painting order, so a
// picture that merely kept the order of adding would fail. The Dodec has no names and must yield
// no label.
class WorldPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = WorldCreate();
        TestWorldAdd(world, {2, 1, kShapeTet, kSizeLarge, "ac"});
        TestWorldAdd(world, {5, 6, kShapeCube, kSizeMedium, "b"});
        TestWorldAdd(world, {0, 7, kShapeDodec, kSizeSmall, nullptr});
    }
    void TearDown() override { WorldDestroy(world); }
    World* world = nullptr;
};

TEST_F(WorldPictureTest, TheThreeDViewPaintsFacesFromTheBackRowAndLabelsTheNamedBlocks)
{
    const WorldPicture picture = WorldPictureMake(world, WorldPictureOptions{});
    // Laid out as a 600 x 400 window, less the palette column (boxes 75 wide from x 2).
    EXPECT_EQ(picture.area.left, 78);
    EXPECT_EQ(picture.area.right, 600);
    EXPECT_EQ(picture.area.bottom, 400);
    EXPECT_EQ(picture.grid.size(), 18u);
    // The Dodec on row 7 first, then the Cube on row 6 and its label, the Tet and its label.
    struct Step {
        PictureShape::Kind kind;
        int colour;
        const char* text;
    };
    // Six Dodec faces, three Cube faces and two Tet faces, with two labels, make 13 steps. A
    // label's colour is not compared.
    const Step steps[] = {
        {PictureShape::Face, 5, ""},      {PictureShape::Face, 6, ""},
        {PictureShape::Face, 7, ""},      {PictureShape::Face, 8, ""},
        {PictureShape::Face, 9, ""},      {PictureShape::Face, 10, ""},
        {PictureShape::Face, 2, ""},      {PictureShape::Face, 3, ""},
        {PictureShape::Face, 4, ""},      {PictureShape::Label, 0, "b "},
        {PictureShape::Face, 0, ""},      {PictureShape::Face, 1, ""},
        {PictureShape::Label, 0, "a,c "},
    };
    // An assertion that ends the test, since the loop below indexes steps by the picture's own
    // count.
    ASSERT_EQ(picture.shapes.size(), std::size(steps));
    for (size_t i = 0; i < picture.shapes.size(); ++i) {
        SCOPED_TRACE(i);
        const PictureShape& shape = picture.shapes[i];
        EXPECT_EQ(shape.kind, steps[i].kind);
        if (shape.kind == PictureShape::Label)
            EXPECT_STREQ(shape.text, steps[i].text);
        else
            EXPECT_EQ(shape.colour, steps[i].colour);
    }
    // A label's line lies under its block: below every corner of the Tet's faces.
    const PictureShape& label = picture.shapes.back();
    // Steps 10 and 11 are the Tet's two faces in the list above; step 12 is its label.
    for (int k : {10, 11})
        for (int v = 0; v < picture.shapes[k].polygon.count; ++v)
            EXPECT_LE(picture.shapes[k].polygon.corners[v].y, label.labelRect.top);
    EXPECT_EQ(label.labelRect.right - label.labelRect.left, 80);
}

TEST_F(WorldPictureTest, TheTwoDViewHasOneOutlinePerBlockInSquareOrder)
{
    WorldPictureOptions options;
    options.view3D = false;
    options.showLabels = false;
    const WorldPicture picture = WorldPictureMake(world, options);
    ASSERT_EQ(picture.shapes.size(), 3u);
    // A block has a single colour in this view, taken from within its range of 3-D face colours: 0
    // to 1, 2 to 4 and 5 to 10.
    const int colours[] = {1, 3, 9};  // Tet on row 1, Cube on row 6, Dodec on row 7
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(picture.shapes[i].kind, PictureShape::Outline2D);
        EXPECT_EQ(picture.shapes[i].colour, colours[i]);
    }
    EXPECT_EQ(picture.grid.size(), 18u);
    // The first vertical grid line runs along the board's left edge, one pixel past its foot.
    EXPECT_EQ(picture.grid[0].from.x, picture.grid[0].to.x);
    // The line's end is not drawn, so the extra pixel makes it cover the board's bottom row.
    EXPECT_EQ(picture.grid[0].to.y - picture.grid[0].from.y, (350 - 60) + 1);
}

TEST_F(WorldPictureTest, TheSvgHoldsEveryShapeInItsColourAndSavesWhole)
{
    const WorldPicture picture = WorldPictureMake(world, WorldPictureOptions{});
    const std::string svg = WorldPictureSvg(picture);
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // test of the prefix. The width is 600 - 78 = 522, and the viewBox keeps the window's
    // coordinates.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"522\" height=\"400\" "
                        "viewBox=\"78 0 522 400\">",
                        0),
              0u);
    // The same 6 + 3 + 2 faces as in the 3-D steps; the labels add no polygons.
    EXPECT_EQ(Count(svg, "<polygon "), 11);
    EXPECT_EQ(Count(svg, "fill=\"#7f7fff\""), 1);  // the Tet's right face, colour 1
    EXPECT_EQ(Count(svg, "fill=\"#9f3f5f\""), 2);  // Dodec colours 6 and 7 are one
    // The label text in the picture ends with a space, \"a,c \", which the SVG text does not have.
    EXPECT_EQ(Count(svg, ">a,c</text>"), 1);
    EXPECT_EQ(Count(svg, ">b</text>"), 1);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");

    // mkdtemp replaces the X's in place, so this must be a writable array, and from then on it
    // holds the directory's real name.
    char pattern[] = "/tmp/vornix-picture-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path path = std::filesystem::path(pattern) / "world.svg";
    ASSERT_EQ(WorldPictureSaveSvg(picture, path.c_str()), DocSaveResult::Ok);
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), svg);
    // The directory \"none\" does not exist, so no file can be created there.
    EXPECT_EQ(WorldPictureSaveSvg(picture, (path.parent_path() / "none" / "x.svg").c_str()),
              DocSaveResult::CannotCreate);
    std::filesystem::remove_all(pattern);
}

TEST(WorldPicture, AnEmptyWorldIsTheGridAlone)
{
    World* world = WorldCreate();
    // The grid has nine lines each way in both views, whether or not there are blocks.
    for (bool view3D : {true, false}) {
        WorldPictureOptions options;
        options.view3D = view3D;
        const WorldPicture picture = WorldPictureMake(world, options);
        EXPECT_TRUE(picture.shapes.empty());
        EXPECT_EQ(picture.grid.size(), 18u);
    }
    WorldDestroy(world);
}

}  // namespace
