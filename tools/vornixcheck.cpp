// vornix-check [--json] [--] WORLD.wld SENTENCES.sen: the batch checker teachers run over
// sentence files; after "--" a file name may start with "-". vornix-check --compare KEY.sen
// STUDENT.sen ...: the students' lists against the key's, with a counterexample world for
// each pair that differs. vornix-check --picture WORLD.wld OUT.svg [--2d]: a world drawn as
// SVG. Exit status 0 when the files were read and every result was
// written, 1 when a file was refused or the results could not be written, 2 for a command
// line it does not understand.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/checkrun.h"
#include "tools/comparerun.h"
#include "tools/picturerun.h"

namespace {

// Every mode's lines, from their option rows.
std::string Usage()
{
    const std::string lead = "       vornix-check";
    return CheckUsage("usage: vornix-check") + CompareUsage(lead) + PictureUsage(lead);
}

// Results that never reached their file (a full disk, a closed pipe) are no success.
int CheckFinish(int exit)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("vornix-check: cannot write the results\n", stderr);
        return CheckExitRefused;
    }
    return exit;
}

int CompareCommand(int argc, char** argv)
{
    CompareOptions options;
    if (!CompareParseArguments(argc, argv, &options)) {
        std::fputs(Usage().c_str(), stderr);
        return CheckExitUsage;
    }
    return CheckFinish(CompareRun(options, stdout, stderr));
}

int PictureCommand(int argc, char** argv)
{
    PictureOptions options;
    if (!PictureParseArguments(argc, argv, &options)) {
        std::fputs(Usage().c_str(), stderr);
        return CheckExitUsage;
    }
    return PictureRun(options, stderr);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(Usage().c_str(), stdout);
        return CheckExitOk;
    }
    if (argc > 1 && !std::strcmp(argv[1], "--compare"))
        return CompareCommand(argc - 2, argv + 2);
    if (argc > 1 && !std::strcmp(argv[1], "--picture"))
        return PictureCommand(argc - 2, argv + 2);
    CheckOptions options;
    if (!CheckParseArguments(argc - 1, argv + 1, &options)) {
        std::fputs(Usage().c_str(), stderr);
        return CheckExitUsage;
    }
    return CheckFinish(CheckRun(options.worldPath.c_str(), options.sentencesPath.c_str(),
                                options.json, stdout, stderr));
}
