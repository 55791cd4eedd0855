// Export Picture: the SVG the core's picture writer makes for the window as it is shown,
// and a PNG image of it that matches what the window paints.
#include "world/window/worldexport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/win/testkit.h"
#include "resources/ids.h"
#include "world/window/worldtesting.h"
#include "world/worldsvg.h"

namespace {

// Binary mode keeps every byte as stored, which the exact SVG comparison and the PNG signature
// check rely on.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Allows each channel to differ by up to 24, since the window and the PNG are drawn by different
// renderers: 200 against 224 passes, 200 against 225 does not.
bool Near(COLORREF a, COLORREF b)
{
    auto close = [](int x, int y) { return std::abs(x - y) <= 24; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}

// Gives each test its own temporary directory next to the base fixture's window setup. The base is
// torn down first, then the directory goes with everything written in it.
class WorldExportTest : public WorldWindowTest {
protected:
    void SetUp() override
    {
        WorldWindowTest::SetUp();
        char pattern[] = "/tmp/vornix-export-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        WorldWindowTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // A known world: every shape and size, names and none.
    HWND KnownWorld()
    {
        HWND w = NewWorldWindow();
        PutBlock(w, 0, 0, kShapeCube, kSizeLarge, "a");
        PutBlock(w, 3, 1, kShapeTet, kSizeSmall, "bc");
        PutBlock(w, 5, 3, kShapeDodec, kSizeMedium);
        PutBlock(w, 2, 5, kShapeDodec, kSizeLarge, "e");
        PutBlock(w, 7, 7, kShapeTet, kSizeMedium);
        // Lets pending window work finish, so that pixels read later come from a painted window.
        TestKitRunUntilIdle();
        return w;
    }
    std::string dir;
};

TEST_F(WorldExportTest, AnSvgIsThePictureWritersDocumentForTheWindowAsShown)
{
    HWND w = KnownWorld();
    Command(w, CMD_VIEW_2D);
    const WorldPicture picture = WorldExportPictureOf(w, View(w));
    EXPECT_FALSE(picture.shapes.empty());
    // "known.txt" shows that SVG is the fallback for an ending that is not ".png", and "known.SVG"
    // that its case does not matter.
    for (const char* name : {"known.svg", "known.SVG", "known.txt"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(WorldExportWrite(picture, dir + "/" + name));
        EXPECT_EQ(ReadFile(dir + "/" + name), WorldPictureSvg(picture));
    }
    EXPECT_TRUE(boxes.empty());
}

// The PNG holds the window's picture: outside the labels' lines (the picture writes their
// letters in a font of its own) every pixel away from an edge of the window's drawing has
// the window's colour, in both views.
TEST_F(WorldExportTest, APngOfAKnownWorldMatchesTheWindowsPicture)
{
    HWND w = KnownWorld();
    for (bool view3D : {true, false}) {
        SCOPED_TRACE(view3D ? "3-D" : "2-D");
        if (!view3D) {
            Command(w, CMD_VIEW_2D);
            TestKitRunUntilIdle();
        }
        const WorldPicture picture = WorldExportPictureOf(w, View(w));
        const std::string path = dir + (view3D ? "/known3d.png" : "/known2d.PNG");
        ASSERT_TRUE(WorldExportWrite(picture, path));
        // The first eight bytes are the PNG signature; this proves that the upper-case ".PNG" of
        // the 2-D round also selects the image encoder.
        EXPECT_EQ(ReadFile(path).compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
        int width = 0;
        int height = 0;
        std::vector<COLORREF> png;
        ASSERT_TRUE(TestKitReadPng(path.c_str(), &width, &height, &png));
        // The picture's area may begin right of the window's left edge, so PNG column x is window
        // column left + x.
        const int left = picture.area.left;
        ASSERT_EQ(width, picture.area.right - left);
        ASSERT_EQ(height, picture.area.bottom - picture.area.top);
        std::vector<RECT> labels;
        // Each label's rectangle grows by two pixels on every side, so letter strokes that spill
        // slightly past it are left out too.
        for (const PictureShape& shape : picture.shapes)
            if (shape.kind == PictureShape::Label)
                labels.push_back(RECT{shape.labelRect.left - 2, shape.labelRect.top - 2,
                                      shape.labelRect.right + 2, shape.labelRect.bottom + 2});
        // Three of the five blocks have names, and "bc" puts two names on one block but makes one
        // label.
        EXPECT_EQ(labels.size(), 3u);
        // The mask drops the high byte, leaving only red, green and blue to compare.
        auto shown = [&](int x, int y) { return TestKitPixel(w, left + x, y) & 0xFFFFFFu; };
        int compared = 0;
        int differing = 0;
        // The two-pixel margin keeps the neighbour search below inside the picture: at x = 2 it
        // reaches back to column 0.
        for (int y = 2; y < height - 2; ++y)
            for (int x = 2; x < width - 2; ++x) {
                const POINT at{left + x, y};
                bool inLabel = false;
                for (const RECT& r : labels)
                    inLabel = inLabel || PtInRect(&r, at);
                const COLORREF c = shown(x, y);
                bool edge = false;
                // A pixel counts as an edge when anything in the 5 by 5 square around it has
                // another colour. Smoothing may shift colours there, so only flat areas are
                // compared.
                for (int dy = -2; dy <= 2 && !edge; ++dy)
                    for (int dx = -2; dx <= 2 && !edge; ++dx)
                        edge = shown(x + dx, y + dy) != c;
                if (inLabel || edge)
                    continue;
                ++compared;
                // Pixels are stored row by row from the top, so (x, y) is at y * width + x; with a
                // width of 100, (5, 2) is element 205.
                differing += !Near(c, png[size_t(y) * width + x]);
            }
        // Guards against an empty success: if labels and edges excluded half the picture or more,
        // zero differences would prove little.
        EXPECT_GT(compared, width * height / 2);
        EXPECT_EQ(differing, 0);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WorldExportTest, AFileThatCannotBeWrittenIsReported)
{
    HWND w = KnownWorld();
    // The "missing" folder is never created, so the save cannot succeed whatever the picture
    // holds.
    const std::string path = dir + "/missing/known.png";
    EXPECT_FALSE(WorldExportWrite(WorldExportPictureOf(w, View(w)), path));
    // Exactly one box: a failure is reported once, with the full path in the message.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Export as " + path + " failed.");
}

}  // namespace
