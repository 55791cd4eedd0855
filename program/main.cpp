// The executable: the command line first (help, version and usage end here), then the
// window layer starts the desktop application and the one-copy lock and runs WinMain.
#include "foundation/win/instance.h"
#include "program/programkinds.h"
#include "shell/commandline.h"
#include "shell/startup.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const CommandLine line = CommandLineParse(argc, argv);
    switch (line.action) {
    case CommandLineAction::Help:
        std::fputs(CommandLineHelpText().c_str(), stdout);
        return CommandLineExitCode(line.action);
    case CommandLineAction::Version:
        std::fputs(CommandLineVersionText().c_str(), stdout);
        return CommandLineExitCode(line.action);
    case CommandLineAction::Usage:
        std::fputs(CommandLineUsageText(line.badOption).c_str(), stderr);
        return CommandLineExitCode(line.action);
    case CommandLineAction::Run: break;
    }
    StartupSetFiles(line.files);
    return WinRunProgram(argc, argv, "vornix", VornixWinMain);
}
