// Runs the built vornix-check on the files in testdata/ and compares what it prints and its
// exit status with what the .out and .json files there expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "tools/checkertesting.h"

namespace {

const char kUsage[] =
    "usage: vornix-check [--json] WORLD.wld SENTENCES.sen\n"
    "       vornix-check --compare KEY.sen STUDENT.sen [STUDENT.sen ...] [--out DIR]\n"
    "                    [--worlds N] [--seed S] [--jobs N] [--json]\n";

TEST(VornixCheck, PrintsWhatTheFixturesExpect)
{
    struct Case {
        std::vector<std::string> args;
        const char* expectedOut;  // a file in testdata/, or null for nothing on stdout
        const char* expectedErr;
        int exit;
    } cases[] = {
        {{"testdata/blocks.wld", "testdata/kinds.sen"}, "kinds-blocks.out", "", 0},
        {{"--json", "testdata/blocks.wld", "testdata/kinds.sen"}, "kinds-blocks.json", "", 0},
        // Nothing stops at the empty world: every sentence gets its own result.
        {{"--json", "testdata/empty.wld", "testdata/kinds.sen"}, "kinds-empty.json", "", 0},
        {{"--json", "testdata/bad.wld", "testdata/kinds.sen"}, "bad-world.json", "", 1},
        {{"--json", "testdata/missing.wld", "testdata/kinds.sen"}, "missing-world.json", "", 1},
        {{"--json", "testdata/bad.wld", "testdata/bad.sen"}, "bad-world.json", "", 1},
        // A quote, a backslash and a Latin-1 byte in the name: escaped, and sent as UTF-8.
        {{"--json", "testdata/no \"such\" \\ fil\xe9.wld", "testdata/kinds.sen"},
         "odd-name-world.json", "", 1},
        {{"--json", "testdata/blocks.wld", "testdata/bad.sen"}, "bad-sentences.json", "", 1},
        {{"--json", "testdata/blocks.wld", "testdata/empty-list.sen"}, "no-sentences.json", "",
         1},
        {{"--json", "testdata/blocks.wld", "testdata"}, "directory-sentences.json", "", 1},
        {{"testdata/blocks.wld", "testdata/bad.sen"}, nullptr,
         "vornix-check: Can't find any sentence information.  The file may not be a sentence "
         "file.\n",
         1},
        {{"testdata/missing.wld", "testdata/kinds.sen"}, nullptr,
         "vornix-check: Cannot open testdata/missing.wld.\n", 1},
        {{}, nullptr, kUsage, 2},
        {{"testdata/blocks.wld"}, nullptr, kUsage, 2},
        {{"--json", "testdata/blocks.wld"}, nullptr, kUsage, 2},
        {{"testdata/blocks.wld", "testdata/kinds.sen", "extra"}, nullptr, kUsage, 2},
        {{"--xml", "testdata/blocks.wld", "testdata/kinds.sen"}, nullptr, kUsage, 2},
        {{"testdata/blocks.wld", "--json", "testdata/kinds.sen"}, nullptr, kUsage, 2},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& a : c.args)
            trace += a + " ";
        SCOPED_TRACE(trace);
        CheckerRun run = RunChecker(c.args);
        EXPECT_EQ(run.exit, c.exit);
        EXPECT_EQ(run.out, c.expectedOut ? FileBytes(std::string("testdata/") + c.expectedOut)
                                         : std::string());
        EXPECT_EQ(run.err, c.expectedErr);
    }
}

TEST(VornixCheck, HelpGoesToStandardOutput)
{
    CheckerRun run = RunChecker({"--help"});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, kUsage);
}

TEST(VornixCheck, ResultsThatCannotBeWrittenAreNoSuccess)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full on this machine";
    CheckerRun run = RunChecker({"--json", "testdata/blocks.wld", "testdata/kinds.sen"},
                                "/dev/full");
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "vornix-check: cannot write the results\n");
}

}  // namespace
