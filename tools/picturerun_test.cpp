// Runs the built vornix-check --picture on a world file: the SVG it writes is the core's
// picture of that world, in the view asked for; refused files and unwritable pictures are
// told and leave nothing behind.
#include "tools/picturerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/checkertesting.h"
#include "tools/checkrun.h"
#include "tools/testpng.h"
#include "world/world.h"
#include "world/worldpicture.h"
#include "world/worldraster.h"
#include "world/worldsvg.h"

namespace {

// Gives each test a fresh directory of its own and removes it afterwards, so a picture found
// there, or an empty directory, can only come from the runs of that one test.
class PictureRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp puts the directory's real name over the X's in place.
        char pattern[] = "/tmp/vornix-check-picture-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // What the core draws of testdata/blocks.wld in that view.
    static std::string Expected(bool view3D)
    {
        World* world = WorldCreate();
        // A fatal ASSERT can't be used here: it returns without a value, and this function returns
        // a string.
        EXPECT_EQ(WorldLoad(world, "testdata/blocks.wld"), nullptr);
        WorldPictureOptions options;
        options.view3D = view3D;
        const std::string svg = WorldPictureSvg(WorldPictureMake(world, options));
        WorldDestroy(world);
        return svg;
    }

    std::filesystem::path dir;
};

TEST_F(PictureRunTest, WritesTheWorldInTheViewAskedFor)
{
    struct Case {
        std::vector<std::string> options;
        bool view3D;
    };
    // With no option the view must be 3-D, so the first case checks the default and the second the
    // switch away from it.
    const Case cases[] = {{{}, true}, {{"--2d"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view3D ? "3-D" : "2-D");
        // Both cases write to the same name, so the second run also has to replace the picture
        // left by the first; a stale 3-D file would not equal the 2-D drawing.
        const std::string out = (dir / "world.svg").string();
        std::vector<std::string> args = {"--picture", "testdata/blocks.wld", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CheckerRun run = RunChecker(args);
        EXPECT_EQ(run.exit, 0);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        const std::string svg = FileBytes(out);
        EXPECT_EQ(svg, Expected(c.view3D));
        // Equality alone would also hold for two empty drawings; this shows that something was
        // drawn.
        EXPECT_NE(svg.find("<polygon "), std::string::npos);
    }
    // The option may stand first, and after "--" a name may start with a dash.
    const CheckerRun run =
        RunChecker({"--picture", "--2d", "--", "testdata/blocks.wld", (dir / "-2d.svg").string()});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(FileBytes((dir / "-2d.svg").string()), Expected(false));
}

// A name ending in .png gets the same drawing in whole pixels.
TEST_F(PictureRunTest, APngNameGetsThePixelsOfTheSameDrawing)
{
    for (bool view3D : {true, false}) {
        SCOPED_TRACE(view3D ? "3-D" : "2-D");
        // The upper-case ending checks that the choice of PNG doesn't depend on the case of the
        // letters.
        const std::string out = (dir / (view3D ? "world.png" : "flat.PNG")).string();
        std::vector<std::string> args = {"--picture", "testdata/blocks.wld", out};
        if (!view3D)
            args.push_back("--2d");
        const CheckerRun run = RunChecker(args);
        // Fatal, since without a written picture there is nothing to decode below.
        ASSERT_EQ(run.exit, 0) << run.err;
        TestImage image;
        ASSERT_TRUE(TestPngRead(out, &image));
        World* world = WorldCreate();
        ASSERT_EQ(WorldLoad(world, "testdata/blocks.wld"), nullptr);
        WorldPictureOptions options;
        options.view3D = view3D;
        const PictureRaster raster = WorldPictureRaster(WorldPictureMake(world, options));
        WorldDestroy(world);
        EXPECT_EQ(image.width, raster.width);
        EXPECT_EQ(image.height, raster.height);
        EXPECT_TRUE(image.pixels == raster.pixels);
        // Both blocks' colours are there: the Cube's front face, the Tet's 2-D fill.
        const uint32_t wanted = view3D ? 0x3f9f5f : 0x7f7fff;
        // Guards against two rasters that agree but are blank: 51 pixels of exactly this colour
        // pass, 50 do not.
        EXPECT_GT(std::count(image.pixels.begin(), image.pixels.end(), wanted), 50);
    }
}

TEST_F(PictureRunTest, ARefusedWorldOrAnUnwritablePictureIsToldAndWritesNothing)
{
    const std::string out = (dir / "world.svg").string();
    struct Case {
        std::string world;
        std::string out;
        std::string err;
    };
    const std::string noFolder = (dir / "none" / "world.svg").string();
    // The first two cases name a picture that could be written, so its absence is due to the
    // refused world; the third has a good world and fails only at saving, as the folder "none" is
    // never made.
    const Case cases[] = {
        {"testdata/missing.wld", out, "vornix-check: Cannot open testdata/missing.wld.\n"},
        {"testdata/bad.wld", out,
         "vornix-check: Can't find any block information.  The file may not be a world "
         "file.\n"},
        {"testdata/blocks.wld", noFolder, "vornix-check: Save as " + noFolder + " failed.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world + " " + c.out);
        const CheckerRun run = RunChecker({"--picture", c.world, c.out});
        // A failed run exits with 1, distinct from the 2 of a bad command line.
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(c.out));
    }
    // Nothing clears the directory between the cases, so this covers all three, and it also
    // catches a leftover under another name, which the check of c.out would miss.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// Each bad command line is told by what is wrong with it, then the usage.
TEST(PictureArguments, WhatMakesNoCommandSaysWhy)
{
    const std::string files = "--picture takes two files, WORLD.wld and OUT.svg or OUT.png";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{}, files},
        {{"w.wld"}, files},
        {{"w.wld", "p.svg", "extra"}, files},
        {{"w.wld", ""}, files},  // an empty name
        {{"--2d", "--2d", "w.wld", "p.svg"}, "--2d is given twice"},
        {{"--3d", "w.wld", "p.svg"}, "unknown option --3d"},
    };
    // Each case is tried twice: on the parser directly, for the bare message, then through the
    // built program, for the exit code and the printed text.
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& a : c.args)
            trace += a + " ";
        SCOPED_TRACE(trace);
        // Holds only what follows "--picture", so the first case passes a count of 0. The pointers
        // borrow the case's strings, which outlive the call.
        std::vector<char*> argv;
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        PictureOptions options;
        std::string error;
        EXPECT_FALSE(PictureParseArguments(int(argv.size()), argv.data(), &options, &error));
        EXPECT_EQ(error, c.error);
        std::vector<std::string> all = {"--picture"};
        all.insert(all.end(), c.args.begin(), c.args.end());
        const CheckerRun run = RunChecker(all);
        EXPECT_EQ(run.exit, 2);
        const std::string said = "vornix-check: " + c.error + "\nusage: vornix-check";
        // Searching backwards from position 0 can match only at the start, so the output must
        // begin with this text while the rest of the usage is left open.
        EXPECT_EQ(run.err.rfind(said, 0), 0u) << run.err;
    }
}

}  // namespace
