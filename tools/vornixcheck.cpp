// vornix-check [--json] [--] WORLD.wld SENTENCES.sen: the batch checker teachers run over
// sentence files; after "--" a file name may start with "-". vornix-check --compare KEY.sen
// STUDENT.sen ...: the students' lists against the key's, with a counterexample world for
// each pair that differs. vornix-check --picture WORLD.wld OUT.svg [--2d]: a world drawn as
// SVG. Exit status 0 when the files were read and every result was
// written, 1 when a file was refused or the results could not be written, 2 for a command
// line it does not understand.
#include <cstdio>
#include <cstring>

#include "tools/checkrun.h"
#include "tools/comparerun.h"
#include "tools/picturerun.h"

namespace {

const char kUsage[] =
    "usage: vornix-check [--json] [--] WORLD.wld SENTENCES.sen\n"
    "       vornix-check --compare KEY.sen STUDENT.sen [STUDENT.sen ...] [--out DIR]\n"
    "                    [--worlds N] [--seed S] [--jobs N] [--json]\n"
    "       vornix-check --picture WORLD.wld OUT.svg [--2d]\n";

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
        std::fputs(kUsage, stderr);
        return CheckExitUsage;
    }
    return CheckFinish(CompareRun(options, stdout, stderr));
}

int PictureCommand(int argc, char** argv)
{
    PictureOptions options;
    if (!PictureParseArguments(argc, argv, &options)) {
        std::fputs(kUsage, stderr);
        return CheckExitUsage;
    }
    return PictureRun(options, stderr);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        return CheckExitOk;
    }
    if (argc > 1 && !std::strcmp(argv[1], "--compare"))
        return CompareCommand(argc - 2, argv + 2);
    if (argc > 1 && !std::strcmp(argv[1], "--picture"))
        return PictureCommand(argc - 2, argv + 2);
    bool json = argc > 1 && !std::strcmp(argv[1], "--json");
    int first = json ? 2 : 1;
    const bool optionsEnded = first < argc && !std::strcmp(argv[first], "--");
    if (optionsEnded)
        first++;
    if (argc - first != 2 ||
        (!optionsEnded && (argv[first][0] == '-' || argv[first + 1][0] == '-'))) {
        std::fputs(kUsage, stderr);
        return CheckExitUsage;
    }
    return CheckFinish(CheckRun(argv[first], argv[first + 1], json, stdout, stderr));
}
