/*
 * Turns the arguments into an action and a list of files, and supplies the texts and exit code for
 * the actions that end the program early. Nothing is printed here; the caller does that with the
 * returned strings.
 */
#include "shell/commandline.h"

#include "foundation/win/instance.h"

#include <cstring>

namespace {

constexpr const char* kUsage = "Usage: vornix [--help] [--version] [FILE.wld | FILE.sen]...";

}  // namespace

CommandLine CommandLineParse(int argc, char** argv)
{
    CommandLine line;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // An empty argument also lands here, since its first character is the terminating zero,
        // and so counts as a file, as does a lone "-".
        if (!options || argument[0] != '-' || std::strcmp(argument, "-") == 0) {
            line.files.emplace_back(argument);
        } else if (std::strcmp(argument, "--") == 0) {
            options = false;
        } else if (WinIsLayerOption(argument)) {
            // Must be tested before the unknown option case, which would otherwise end the run
            // with a usage error.
            continue;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            line.action = CommandLineAction::Help;
            // Parsing stops at the first deciding option; later arguments are not looked at,
            // though files already collected stay in the result.
            return line;
        } else if (std::strcmp(argument, "--version") == 0) {
            line.action = CommandLineAction::Version;
            return line;
        } else {
            line.action = CommandLineAction::Usage;
            line.badOption = argument;
            return line;
        }
    }
    return line;
}

std::string CommandLineHelpText()
{
    return std::string(kUsage) +
           "\n\n"
           "Builds worlds of blocks and sentences of first-order logic about them.\n"
           "Each FILE is opened in a window of its kind: worlds (.wld) and sentence lists\n"
           "(.sen). When Vornix is already running, the files open in that copy.\n\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n";
}

std::string CommandLineVersionText() { return std::string("vornix ") + VORNIX_VERSION + "\n"; }

std::string CommandLineUsageText(const std::string& badOption)
{
    return "vornix: unknown option " + badOption + "\n" + kUsage + "\n";
}

int CommandLineExitCode(CommandLineAction action)
{
    return action == CommandLineAction::Usage ? 2 : 0;
}
