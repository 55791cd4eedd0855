/*
 * Carries out the --picture mode: parses its arguments, words its help and usage, and draws a
 * world file to an SVG or PNG file. One table of option rows feeds the parser, the help and the
 * usage alike. PictureRun loads the world, makes the picture and saves it, and returns
 * CheckExitRefused with a message on err when loading or saving fails.
 */
#include "tools/picturerun.h"

#include <vector>

#include "tools/checkmessages.h"
#include "tools/checkrun.h"
#include "tools/optionrows.h"
#include "world/world.h"
#include "world/worldfile.h"
#include "world/worldpicture.h"
#include "world/worldraster.h"
#include "world/worldsvg.h"

namespace {

constexpr OptionRow<PictureOptions> kPictureOptionRows[] = {
    {"--2d", OptionFlag, nullptr, "the 2-D view from above instead of the 3-D view",
     &PictureOptions::view2D, 0, 0},
};

}  // namespace

// Resets options first, so flags from an earlier call do not linger. error must point to a string,
// since the check on the files writes to it directly.
bool PictureParseArguments(int argc, char** argv, PictureOptions* options, std::string* error)
{
    *options = PictureOptions{};
    std::vector<std::string> files;
    if (!OptionsParse<PictureOptions>(kPictureOptionRows, argc, argv, false, options, &files,
                                      error))
        return false;
    // An empty argument counts as a file for OptionsParse, so an empty output name has to be
    // refused here.
    if (files.size() != 2 || files[1].empty()) {
        *error = "--picture takes two files, WORLD.wld and OUT.svg or OUT.png";
        return false;
    }
    options->worldPath = files[0];
    options->outPath = files[1];
    return true;
}

std::string PictureHelp() { return OptionsHelp<PictureOptions>(kPictureOptionRows); }

std::string PictureUsage(const std::string& lead)
{
    std::vector<std::string> words = {"WORLD.wld", "OUT.svg|OUT.png"};
    for (const std::string& word : OptionsSynopsis<PictureOptions>(kPictureOptionRows))
        words.push_back(word);
    // Further lines start under --picture, one column past the lead.
    return OptionWordsWrap(lead + " --picture", words, lead.size() + 1);
}

int PictureRun(const PictureOptions& options, FILE* err)
{
    World* world = WorldCreate();
    int exit = CheckExitOk;
    // WorldLoad returns null on success and otherwise the refusal's text.
    if (const char* refusal = WorldLoad(world, options.worldPath.c_str())) {
        std::fprintf(err, "vornix-check: %s\n",
                     RefusalText(refusal, options.worldPath.c_str(), false).c_str());
        exit = CheckExitRefused;
    } else {
        WorldPictureOptions layout;
        layout.view3D = !options.view2D;
        const WorldPicture picture = WorldPictureMake(world, layout);
        const std::string& out = options.outPath;
        // The extension needs a name in front: "a.png" gives PNG, while a bare ".png", "a.Png" and
        // any other ending give SVG.
        const bool png = out.size() > 4 && (out.compare(out.size() - 4, 4, ".png") == 0 ||
                                            out.compare(out.size() - 4, 4, ".PNG") == 0);
        const DocSaveResult saved = png ? WorldPictureSavePng(picture, out.c_str())
                                        : WorldPictureSaveSvg(picture, out.c_str());
        if (saved != DocSaveResult::Ok) {
            const char* why = saved == DocSaveResult::WriteFailed ? kCheckMessages.writeFailed
                                                                  : kWorldFileMessages.saveFailed;
            std::fprintf(err, "vornix-check: %s\n",
                         RefusalText(why, options.outPath.c_str(), false).c_str());
            exit = CheckExitRefused;
        }
    }
    WorldDestroy(world);
    return exit;
}
