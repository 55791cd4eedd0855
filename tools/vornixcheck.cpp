// vornix-check [--json] [--] WORLD.wld SENTENCES.sen: the batch checker teachers run over
// sentence files; after "--" a file name may start with "-". vornix-check --compare KEY.sen
// STUDENT.sen ...: the students' lists against the key's, with a counterexample world for
// each pair that differs. vornix-check --picture WORLD.wld OUT.svg|OUT.png [--2d]: a world
// drawn as SVG or PNG. Exit status 0 when the files were read and every result was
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

std::string HelpText()
{
    return Usage() +
           "\nChecks sentence files of Vornix, the program for learning first-order logic.\n"
           "\nWith a world and a sentence file: verifies every sentence in the world, as the\n"
           "sentence window does, and prints its number, mark, text and message.\n" +
           CheckHelp() +
           "\n--compare: sentence i of each student's list against sentence i of the key,\n"
           "searching the legal worlds for one that tells them apart; each such world is\n"
           "written to DIR/<student>/<file>-<i>.wld.\n" +
           CompareHelp() +
           "\n--picture: a world drawn as the world window draws it, as an SVG file, or as a\n"
           "PNG file when its name ends in .png.\n" +
           PictureHelp() +
           "\n  -h, --help  this help\n"
           "  --version   the program's version\n"
           "\nExit status: 0 when every file was read and every result written, 1 when a file\n"
           "was refused or a result could not be written, 2 for a command line it does not\n"
           "understand.\n";
}

// A command line that makes no command: what is wrong, then the usage.
int UsageError(const std::string& error)
{
    std::fprintf(stderr, "vornix-check: %s\n%s", error.c_str(), Usage().c_str());
    return CheckExitUsage;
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
    std::string error;
    if (!CompareParseArguments(argc, argv, &options, &error))
        return UsageError(error);
    return CheckFinish(CompareRun(options, stdout, stderr));
}

int PictureCommand(int argc, char** argv)
{
    PictureOptions options;
    std::string error;
    if (!PictureParseArguments(argc, argv, &options, &error))
        return UsageError(error);
    return PictureRun(options, stderr);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(HelpText().c_str(), stdout);
        return CheckExitOk;
    }
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
        std::fputs("vornix-check " VORNIX_VERSION "\n", stdout);
        return CheckExitOk;
    }
    if (argc > 1 && !std::strcmp(argv[1], "--compare"))
        return CompareCommand(argc - 2, argv + 2);
    if (argc > 1 && !std::strcmp(argv[1], "--picture"))
        return PictureCommand(argc - 2, argv + 2);
    CheckOptions options;
    std::string error;
    if (!CheckParseArguments(argc - 1, argv + 1, &options, &error))
        return UsageError(error);
    return CheckFinish(CheckRun(options.worldPath.c_str(), options.sentencesPath.c_str(),
                                options.json, stdout, stderr));
}
