// The program's command line: files to open, and the options every desktop program answers.
//   vornix [--help] [--version] [--] [FILE...]
// The window layer's own options (--show=N, --instance=NAME) pass through untouched.
#pragma once

#include <string>
#include <vector>

enum class CommandLineAction { Run, Help, Version, Usage };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    std::vector<std::string> files;  // as given, in order
    std::string badOption;           // the first unknown option (Usage)
};

CommandLine CommandLineParse(int argc, char** argv);
// What --help and --version print, and the line an unknown option gets (on standard error).
std::string CommandLineHelpText();
std::string CommandLineVersionText();
std::string CommandLineUsageText(const std::string& badOption);
// The exit code of each action that ends the program before it starts.
int CommandLineExitCode(CommandLineAction action);
