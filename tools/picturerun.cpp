#include "tools/picturerun.h"

#include <cstring>
#include <vector>

#include "tools/checkrun.h"
#include "world/world.h"
#include "world/worldfile.h"
#include "world/worldpicture.h"
#include "world/worldsvg.h"

bool PictureParseArguments(int argc, char** argv, PictureOptions* options)
{
    *options = PictureOptions{};
    bool optionsEnd = false;
    bool seen2D = false;
    std::vector<std::string> files;
    for (int i = 0; i < argc; i++) {
        const char* arg = argv[i];
        if (optionsEnd || arg[0] != '-') {
            files.push_back(arg);
        } else if (!std::strcmp(arg, "--")) {
            optionsEnd = true;
        } else if (!std::strcmp(arg, "--2d") && !seen2D) {
            seen2D = true;
        } else {
            return false;
        }
    }
    if (files.size() != 2 || files[1].empty())
        return false;
    options->worldPath = files[0];
    options->outPath = files[1];
    options->view2D = seen2D;
    return true;
}

int PictureRun(const PictureOptions& options, FILE* err)
{
    World* world = WorldCreate();
    int exit = CheckExitOk;
    if (const char* refusal = WorldLoad(world, options.worldPath.c_str())) {
        std::fprintf(err, "vornix-check: %s\n",
                     RefusalText(refusal, options.worldPath.c_str(), false).c_str());
        exit = CheckExitRefused;
    } else {
        WorldPictureOptions layout;
        layout.view3D = !options.view2D;
        const WorldPicture picture = WorldPictureMake(world, layout);
        if (WorldPictureSaveSvg(picture, options.outPath.c_str()) != DocSaveResult::Ok) {
            std::fprintf(err, "vornix-check: %s\n",
                         RefusalText(kWorldFileMessages.saveFailed, options.outPath.c_str(), false)
                             .c_str());
            exit = CheckExitRefused;
        }
    }
    WorldDestroy(world);
    return exit;
}
