// Runs the built vornix-check on the files in testdata/ and compares what it prints and its
// exit status with what the .out and .json files there expect.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/safesave.h"
#include "tools/checkertesting.h"

namespace {

const char kUsage[] =
    "usage: vornix-check [--json] [--] WORLD.wld SENTENCES.sen\n"
    "       vornix-check --compare KEY.sen STUDENT.sen [STUDENT.sen ...] [--out DIR]\n"
    "                    [--worlds N] [--seed S] [--jobs N] [--proof-budget N]\n"
    "                    [--no-proof] [--json] [--report DIR] [--by-name]\n"
    "       vornix-check --picture WORLD.wld OUT.svg|OUT.png [--2d]\n";

// What a command line it does not understand gets: what is wrong, then the usage.
std::string UsageAfter(const std::string& error)
{
    return "vornix-check: " + error + "\n" + kUsage;
}

const std::string kTwoFiles = UsageAfter("a check takes two files, WORLD.wld and SENTENCES.sen");

TEST(VornixCheck, PrintsWhatTheFixturesExpect)
{
    struct Case {
        std::vector<std::string> args;
        const char* expectedOut;  // a file in testdata/, or null for nothing on stdout
        std::string expectedErr;
        int exit;
    } cases[] = {
        {{"testdata/blocks.wld", "testdata/kinds.sen"}, "kinds-blocks.out", "", 0},
        {{"--json", "testdata/blocks.wld", "testdata/kinds.sen"}, "kinds-blocks.json", "", 0},
        // Nothing stops at the empty world: every sentence gets its own result.
        {{"--json", "testdata/empty.wld", "testdata/kinds.sen"}, "kinds-empty.json", "", 0},
        {{"--json", "testdata/bad.wld", "testdata/kinds.sen"}, "bad-world.json", "", 1},
        {{"--json", "testdata/missing.wld", "testdata/kinds.sen"}, "missing-world.json", "", 1},
        {{"--json", "testdata/bad.wld", "testdata/bad.sen"}, "bad-world.json", "", 1},
        // A quote, a backslash and a Latin-1 byte in the name: the name's one escape (the
        // backslash doubled, the byte as \xE9), then JSON's.
        {{"--json", "testdata/no \"such\" \\ fil\xe9.wld", "testdata/kinds.sen"},
         "odd-name-world.json",
         "",
         1},
        {{"--json", "testdata/blocks.wld", "testdata/bad.sen"}, "bad-sentences.json", "", 1},
        {{"--json", "testdata/blocks.wld", "testdata/empty-list.sen"}, "no-sentences.json", "", 1},
        {{"--json", "testdata/blocks.wld", "testdata"}, "directory-sentences.json", "", 1},
        {{"testdata/blocks.wld", "testdata/bad.sen"},
         nullptr,
         "vornix-check: Can't find any sentence information.  The file may not be a sentence "
         "file.\n",
         1},
        {{"testdata/missing.wld", "testdata/kinds.sen"},
         nullptr,
         "vornix-check: Cannot open testdata/missing.wld.\n",
         1},
        // The terminal gets the same escape: UTF-8 as it is, other bytes and controls as \xNN.
        {{"testdata/no fil\xe9.wld", "testdata/kinds.sen"},
         nullptr,
         "vornix-check: Cannot open testdata/no fil\\xE9.wld.\n",
         1},
        {{"testdata/a\nvornix-check: forged.wld", "testdata/kinds.sen"},
         nullptr,
         "vornix-check: Cannot open testdata/a\\x0Avornix-check: forged.wld.\n",
         1},
        {{"testdata/caf\xc3\xa9 \x9b\x1b.wld", "testdata/kinds.sen"},
         nullptr,
         "vornix-check: Cannot open testdata/caf\xc3\xa9 \\x9B\\x1B.wld.\n",
         1},
        {{"--", "testdata/blocks.wld", "testdata/kinds.sen"}, "kinds-blocks.out", "", 0},
        {{"--json", "--", "testdata/blocks.wld", "testdata/kinds.sen"},
         "kinds-blocks.json",
         "",
         0},
        {{"--", "-missing.wld", "testdata/kinds.sen"},
         nullptr,
         "vornix-check: Cannot open -missing.wld.\n",
         1},
        {{"--", "testdata/blocks.wld", "--json"},
         nullptr,
         "vornix-check: Cannot open --json.\n",
         1},
        {{"-missing.wld", "testdata/kinds.sen"},
         nullptr,
         UsageAfter("unknown option -missing.wld"),
         2},
        {{"--", "testdata/blocks.wld"}, nullptr, kTwoFiles, 2},
        {{"--", "--", "testdata/blocks.wld", "testdata/kinds.sen"}, nullptr, kTwoFiles, 2},
        {{}, nullptr, kTwoFiles, 2},
        {{"testdata/blocks.wld"}, nullptr, kTwoFiles, 2},
        {{"--json", "testdata/blocks.wld"}, nullptr, kTwoFiles, 2},
        {{"testdata/blocks.wld", "testdata/kinds.sen", "extra"}, nullptr, kTwoFiles, 2},
        {{"--xml", "testdata/blocks.wld", "testdata/kinds.sen"},
         nullptr,
         UsageAfter("unknown option --xml"),
         2},
        {{"testdata/blocks.wld", "--json", "testdata/kinds.sen"},
         nullptr,
         UsageAfter("the option --json comes after a file"),
         2},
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

// After "--" names starting with "-" are files like any other.
TEST(VornixCheck, NamesStartingWithADashAfterTheEndOfTheOptions)
{
    char pattern[] = "/tmp/vornix-check-dash-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::ofstream(dir + "/-blocks.wld", std::ios::binary) << FileBytes("testdata/blocks.wld");
    std::ofstream(dir + "/-kinds.sen", std::ios::binary) << FileBytes("testdata/kinds.sen");
    CheckerRun run = RunChecker({"--", "-blocks.wld", "-kinds.sen"}, nullptr, dir.c_str());
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, FileBytes("testdata/kinds-blocks.out"));
    EXPECT_EQ(run.err, "");
    std::filesystem::remove_all(dir);
}

// A FIFO, a folder or a device in either place is refused at once, never waited on or read.
TEST(VornixCheck, WhatIsNotAFileIsRefusedAtOnce)
{
    char pattern[] = "/tmp/vornix-check-fifo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string fifo = std::string(pattern) + "/f.wld";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& odd : {fifo, std::string("testdata"), std::string("/dev/zero")}) {
        SCOPED_TRACE(odd);
        CheckerRun world = RunChecker({odd, "testdata/kinds.sen"});
        EXPECT_EQ(world.exit, 1) << (world.exit == -1 ? "hung" : "");
        EXPECT_EQ(world.err, "vornix-check: Cannot open " + odd + ".\n");
        CheckerRun sentences = RunChecker({"--json", "testdata/blocks.wld", odd});
        EXPECT_EQ(sentences.exit, 1) << (sentences.exit == -1 ? "hung" : "");
        EXPECT_EQ(sentences.out,
                  "{\"error\": \"sentences\", \"message\": \"Cannot open " + odd + ".\"}\n");
    }
    std::filesystem::remove_all(pattern);
}

// A file whose save was cut short in its rewrite (the complete copy of the version being
// saved stands beside it and differs from it) may be torn: it is refused in either place,
// saying why, and the copy stays for the program to put back. A copy that equals the file
// is what a finished save left, and the file is checked as usual.
TEST(VornixCheck, AFileWhoseSaveWasCutShortIsRefused)
{
    char pattern[] = "/tmp/vornix-check-cut-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string world = dir + "/w.wld";
    const std::string sentences = dir + "/s.sen";
    std::ofstream(world, std::ios::binary) << FileBytes("testdata/blocks.wld");
    std::ofstream(sentences, std::ios::binary) << FileBytes("testdata/kinds.sen");
    const std::string saved = dir + "/" + SafeSaveCopyName("s.sen", "saving");
    std::ofstream(saved, std::ios::binary) << FileBytes("testdata/kinds.sen");
    CheckerRun finished = RunChecker({world, sentences});
    EXPECT_EQ(finished.exit, 0);
    EXPECT_EQ(finished.out, FileBytes("testdata/kinds-blocks.out"));

    std::ofstream(saved, std::ios::binary) << "the version being saved";
    const std::string why = "Saving " + sentences +
                            " was cut short while the file was being rewritten, so it may hold "
                            "parts of two versions. Open it in Vornix to put a whole version "
                            "back.";
    CheckerRun plain = RunChecker({world, sentences});
    EXPECT_EQ(plain.exit, 1);
    EXPECT_EQ(plain.out, "");
    EXPECT_EQ(plain.err, "vornix-check: " + why + "\n");
    CheckerRun json = RunChecker({"--json", world, sentences});
    EXPECT_EQ(json.exit, 1);
    EXPECT_EQ(json.out, "{\"error\": \"sentences\", \"message\": \"" + why + "\"}\n");
    EXPECT_EQ(FileBytes(saved), "the version being saved") << "the checker only reads";
    std::filesystem::remove_all(dir);
}

// The help starts with the usage and says what every option does and what the exit codes
// mean; the version is the program's.
TEST(VornixCheck, HelpAndVersionGoToStandardOutput)
{
    for (const char* help : {"--help", "-h"}) {
        CheckerRun run = RunChecker({help});
        EXPECT_EQ(run.exit, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind(kUsage, 0), 0u) << run.out;
        const char* lines[] = {
            "  --json  one JSON object per sentence\n",
            "  --out DIR         the folder the counterexample worlds are written to\n",
            "  --worlds N        random worlds tried per pair\n",
            "  --seed S          where the random worlds' generator starts\n",
            "  --jobs N          threads sharing the searches and the saves\n",
            "  --proof-budget N  the solver's resource units for each way round\n",
            "  --no-proof        the search alone, without the solver\n",
            "  --json            one JSON object per pair\n",
            "  --report DIR      a class report in DIR: index.html, results.csv and the worlds\n",
            "  --by-name         the report's students by name instead of as given\n",
            "  --2d  the 2-D view from above instead of the 3-D view\n",
            "  --version   the program's version\n",
            "Exit status: 0 ",
            " 1 when a file\nwas refused ",
            " 2 for a command line",
        };
        for (const char* line : lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << line;
    }
    CheckerRun run = RunChecker({"--version"});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, "vornix-check 4.1\n");
}

TEST(VornixCheck, ResultsThatCannotBeWrittenAreNoSuccess)
{
    // On Linux every write to /dev/full fails as if the disk were full; systems without it skip
    // the test.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full on this machine";
    CheckerRun run =
        RunChecker({"--json", "testdata/blocks.wld", "testdata/kinds.sen"}, "/dev/full");
    // Both files are good, so the status comes from the writing alone. Output to a file is
    // buffered and the error may not show until the last flush, which is why the program flushes
    // and checks the stream before it settles its exit status.
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "vornix-check: cannot write the results\n");
}

}  // namespace
