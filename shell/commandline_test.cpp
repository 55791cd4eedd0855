// The command line: files in order, the layer's options passed by, help, version, usage.
#include "shell/commandline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds word lists to the command line parser and checks the action, files, bad option, exit code
// and printed texts that come back. Parse puts a program name in front, as a real argv has, and
// passes pointers into its own strings, so the result must not refer to argv after it returns.
CommandLine Parse(std::vector<std::string> words)
{
    words.insert(words.begin(), "vornix");
    std::vector<char*> argv;
    // The loop needs a reference: pointers into copies would dangle. The insertion comes first
    // because it can move the strings.
    for (std::string& word : words)
        argv.push_back(word.data());
    return CommandLineParse(int(argv.size()), argv.data());
}

TEST(CommandLine, FilesComeInOrderPastTheLayersOptions)
{
    // After "--" a word with leading dashes is a file, and a lone "-" counts as a file too.
    const CommandLine line =
        Parse({"a.wld", "--instance=test", "dir/B.SEN", "--show=7", "--", "--odd.wld", "-"});
    EXPECT_EQ(line.action, CommandLineAction::Run);
    EXPECT_EQ(line.files, (std::vector<std::string>{"a.wld", "dir/B.SEN", "--odd.wld", "-"}));
    EXPECT_TRUE(Parse({}).files.empty());
}

TEST(CommandLine, HelpVersionAndUnknownOptions)
{
    struct Case {
        std::vector<std::string> words;
        CommandLineAction action;
        int exitCode;
    };
    // A file before an option does not hide it, as "a.wld" with "-h" shows.
    const Case cases[] = {
        {{"--help"}, CommandLineAction::Help, 0},
        {{"a.wld", "-h"}, CommandLineAction::Help, 0},
        {{"--version", "a.wld"}, CommandLineAction::Version, 0},
        {{"--verbose"}, CommandLineAction::Usage, 2},
        {{"a.wld", "-x", "--help"}, CommandLineAction::Usage, 2},  // the first option decides
        {{"--instance=../x"}, CommandLineAction::Usage, 2},  // would leave the private folder
        {{"--instance="}, CommandLineAction::Usage, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        const CommandLine line = Parse(c.words);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(CommandLineExitCode(line.action), c.exitCode);
    }
    EXPECT_EQ(Parse({"-x"}).badOption, "-x");
    EXPECT_EQ(Parse({"--instance=a/b"}).badOption, "--instance=a/b");
}

TEST(CommandLine, TextsSayWhatUsersLookFor)
{
    // rfind from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(CommandLineHelpText().rfind("Usage: vornix ", 0), 0u);
    EXPECT_NE(CommandLineHelpText().find("--version"), std::string::npos);
    EXPECT_EQ(CommandLineVersionText(), "vornix 4.1\n");
    EXPECT_EQ(CommandLineUsageText("--verbose"),
              "vornix: unknown option --verbose\n"
              "Usage: vornix [--help] [--version] [FILE.wld | FILE.sen]...\n");
}

}  // namespace
