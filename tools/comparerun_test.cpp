// Runs the built vornix-check --compare on key and student files written here, and checks
// each counterexample world it writes with the world reader and with the plain checker.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/checkertesting.h"
#include "world/world.h"
#include "world/worldfile.h"

namespace {

namespace fs = std::filesystem;

// A sentence file in the stored alphabet: header, count, each text ended by a form feed.
void WriteSentences(const fs::path& path, const std::vector<std::string>& texts)
{
    // The count comes from the number of texts, and an empty text still adds its form feed, so it
    // stays a record of its own. {"Cube(a)", ""} gives the count 2 and then "Cube(a)", a form feed
    // and another form feed.
    std::string bytes = "4.0 \r\nWNDS\r\nSent\r\n" + std::to_string(texts.size()) + "\r\n";
    for (const std::string& text : texts)
        bytes += text + "\f";
    FILE* file = std::fopen(path.c_str(), "wb");
    // A fatal assertion in a helper returns from the helper alone. After a failed open the calling
    // test goes on, with the failure already recorded.
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The value after "name": in a one-line JSON object; the text up to the next comma or brace.
std::string JsonField(const std::string& line, const std::string& name)
{
    // The opening quote is part of the label, so asking for "true" does not stop at "key_true".
    // The colon and the single space after it must match the checker's output exactly, and the
    // first match wins.
    std::string label = "\"" + name + "\": ";
    size_t at = line.find(label);
    if (at == std::string::npos)
        return "";
    at += label.size();
    // A quoted value runs to the next quote, and backslash escapes are not undone. From "verdict":
    // "same" the quotes are left out and same is returned.
    if (line[at] == '"')
        return line.substr(at + 1, line.find('"', at + 1) - at - 1);
    // A bare value stops before the comma or the brace, so "n": 3, gives the text 3. Numbers and
    // truth values are compared as text by the tests.
    return line.substr(at, line.find_first_of(",}", at) - at);
}

// Each test gets a fresh folder of its own, which holds the sentence files it writes and, through
// --out, the worlds the checker writes. Path turns a bare name into a full path there, in the same
// spelling the checker is given and is expected to print back.
class CompareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and dir
        // can be set only after the call.
        char pattern[] = "/tmp/vornix-compare-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

// One key sentence, the student's answer to it and the verdict expected in the JSON line. The
// verdict also decides whether a world file must exist or must be absent.
struct PairCase {
    const char* key;
    const char* student;
    const char* verdict;
};

// Equivalent in every legal world, though written differently.
const PairCase kSamePairs[] = {
    {"~@x Cube(x)", "?x ~Cube(x)", "same"},  // negation moved in
    {"~?x (Cube(x) & Small(x))", "@x (Cube(x) $ ~Small(x))", "same"},
    {"Cube(a) $ Small(b)", "~Cube(a) | Small(b)", "same"},  // conditional as disjunction
    {"@x ?y (Larger(x, y) | x = y)", "@z ?w (Larger(z, w) | z = w)", "same"},  // bound anew
    {"?!x Tet(x)", "?x (Tet(x) & @y (Tet(y) $ x = y))", "same"},               // ?! written out
    {"Larger(a, b)", "Smaller(b, a)", "same"},
    {"Between(a, b, c)", "Between(a, c, b)", "same"},
    {"Cube(a) % Tet(b)", "(Cube(a) $ Tet(b)) & (Tet(b) $ Cube(a))", "same"},
    {"~(Cube(a) & Tet(b))", "~Cube(a) | ~Tet(b)", "same"},
    // Nothing ever stands beside a Large block, so this holds in every world there is.
    {"@x @y (Large(x) $ ~Adjoins(x, y))", "Cube(a) | ~Cube(a)", "same"},
    // Between's geometry: neighbours have nothing between them.
    {"Between(a, b, c)", "Between(a, b, c) & ~Adjoins(b, c)", "same"},
    {"@x ?y (LeftOf(x, y) | RightOf(x, y) | FrontOf(x, y) | BackOf(x, y) | x = y)", "TRUE",
     "same"},  // the board: any two squares differ in a row or a column
};

// Told apart by some legal world.
const PairCase kDifferentPairs[] = {
    {"@x (Cube(x) $ Large(x))", "@x (Large(x) $ Cube(x))", "differs"},  // the converse
    {"@x ?y Adjoins(x, y)", "?y @x Adjoins(x, y)", "differs"},          // scopes swapped
    {"?x @y (x = y | Larger(x, y))", "@y ?x (x = y | Larger(x, y))", "differs"},
    {"Between(a, b, c)", "Between(b, a, c)", "differs"},  // arguments swapped
    {"Cube(a)", "Cube(b)", "differs"},                    // another name
    {"?x Cube(x)", "Cube(a)", "differs"},
    {"?!x Tet(x)", "?x Tet(x)", "differs"},
    {"a = b", "a # b", "differs"},
    // Needs three blocks in a line: only the random worlds can find it.
    {"?x ?y ?z Between(x, y, z)", "Cube(a) & ~Cube(a)", "differs"},
    // Needs six cubes in one row, which no search reaches: the solver finds them.
    {"~?u ?v ?w ?x ?y ?z (Cube(u) & Cube(v) & Cube(w) & Cube(x) & Cube(y) & Cube(z) & "
     "LeftOf(u, v) & LeftOf(v, w) & LeftOf(w, x) & LeftOf(x, y) & LeftOf(y, z) & "
     "~FrontOf(u, z) & ~BackOf(u, z) & ~FrontOf(v, z) & ~BackOf(v, z) & ~FrontOf(w, z) & "
     "~BackOf(w, z) & ~FrontOf(x, z) & ~BackOf(x, z) & ~FrontOf(y, z) & ~BackOf(y, z))",
     "@x (x = x)", "differs"},
    // Four Large blocks in one column.
    {"~?w ?x ?y ?z (Large(w) & Large(x) & Large(y) & Large(z) & FrontOf(w, x) & "
     "FrontOf(x, y) & FrontOf(y, z) & ~LeftOf(w, z) & ~RightOf(w, z) & ~LeftOf(x, z) & "
     "~RightOf(x, z) & ~LeftOf(y, z) & ~RightOf(y, z))",
     "TRUE", "differs"},
};

TEST_F(CompareTest, TellsEachPairSameOrGivesAWorldThatShowsTheDifference)
{
    std::vector<PairCase> cases(std::begin(kSamePairs), std::end(kSamePairs));
    cases.insert(cases.end(), std::begin(kDifferentPairs), std::end(kDifferentPairs));
    std::vector<std::string> keys;
    std::vector<std::string> answers;
    for (const PairCase& c : cases) {
        keys.push_back(c.key);
        answers.push_back(c.student);
    }
    WriteSentences(Path("key.sen"), keys);
    WriteSentences(Path("first.sen"), answers);

    CheckerRun run = RunChecker(
        {"--compare", Path("key.sen"), Path("first.sen"), "--out", dir.string(), "--json"});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); i++) {
        const PairCase& c = cases[i];
        const std::string& line = lines[i];
        SCOPED_TRACE(std::string(c.key) + "  against  " + c.student + "\n" + line);
        EXPECT_EQ(JsonField(line, "n"), std::to_string(i + 1));
        EXPECT_EQ(JsonField(line, "verdict"), c.verdict);
        EXPECT_GT(std::atol(JsonField(line, "worlds").c_str()), 0);
        std::string world = Path("first/first-" + std::to_string(i + 1) + ".wld");
        EXPECT_EQ(JsonField(line, "proved"), "true");
        if (std::string(c.verdict) == "same") {
            EXPECT_FALSE(fs::exists(world));
            continue;
        }
        EXPECT_EQ(JsonField(line, "path"), world);

        // The reader takes the world as it is, with the block count reported.
        FILE* stream = std::fopen(world.c_str(), "rb");
        ASSERT_NE(stream, nullptr);
        World* read = WorldCreate();
        EXPECT_EQ(WorldRead(read, stream), 0);
        std::fclose(stream);
        EXPECT_EQ(std::to_string(WorldBlockCount(read)), JsonField(line, "blocks"));
        WorldDestroy(read);

        // Verifying both sentences in it gives the truth values reported.
        std::string pair = Path("pair.sen");
        WriteSentences(pair, {c.key, c.student});
        CheckerRun check = RunChecker({"--json", world, pair});
        EXPECT_EQ(check.exit, 0);
        std::vector<std::string> marks = Lines(check.out);
        ASSERT_EQ(marks.size(), 2u);
        // The check gives 1 for true; the compare's JSON says true and false.
        auto truth = [](const std::string& field) { return field == "1" ? "true" : "false"; };
        EXPECT_EQ(truth(JsonField(marks[0], "true")), JsonField(line, "key_true"));
        EXPECT_EQ(truth(JsonField(marks[1], "true")), JsonField(line, "student_true"));
        EXPECT_NE(JsonField(line, "key_true"), JsonField(line, "student_true"));
    }
}

TEST_F(CompareTest, SaysWhetherSameIsProved)
{
    WriteSentences(Path("key.sen"), {"Larger(a, b)", "@x @y @z (LeftOf(x, y) | LeftOf(y, z))"});
    WriteSentences(Path("first.sen"),
                   {"Smaller(b, a)", "@z @y @x (RightOf(y, x) | RightOf(z, y))"});
    CheckerRun run = RunChecker({"--compare", Path("key.sen"), Path("first.sen"), "--out",
                                 dir.string(), "--worlds", "100"});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, Path("first.sen") +
                           "\n 1 same in every legal world\n 2 same in every legal world\n");

    run = RunChecker({"--compare", Path("key.sen"), Path("first.sen"), "--out", dir.string(),
                      "--worlds", "100", "--no-proof"});
    EXPECT_EQ(run.out, Path("first.sen") + "\n 1 same in 7012 worlds (not proved: --no-proof)\n" +
                           " 2 same in 2260 worlds (not proved: --no-proof)\n");

    // Too little budget to ground the second pair: said so, in both forms.
    run = RunChecker({"--compare", Path("key.sen"), Path("first.sen"), "--out", dir.string(),
                      "--worlds", "100", "--proof-budget", "100000"});
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_EQ(lines[2],
              " 2 same in 2260 worlds (not proved: too large to ground in 400 instances)");
    run = RunChecker({"--compare", Path("key.sen"), Path("first.sen"), "--out", dir.string(),
                      "--worlds", "100", "--proof-budget", "100000", "--json"});
    lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(JsonField(lines[0], "proved"), "true");
    EXPECT_EQ(JsonField(lines[1], "proved"), "false");
    EXPECT_EQ(JsonField(lines[1], "reason"), "too large to ground in 400 instances");
}

TEST_F(CompareTest, ShrinksTheConverseOfAConditionalToOneBlock)
{
    WriteSentences(Path("key.sen"), {"@x (Cube(x) $ Large(x))"});
    WriteSentences(Path("first.sen"), {"@x (Large(x) $ Cube(x))"});
    CheckerRun run =
        RunChecker({"--compare", Path("key.sen"), Path("first.sen"), "--out", dir.string()});
    EXPECT_EQ(run.exit, 0);
    std::string world = Path("first/first-1.wld");
    EXPECT_EQ(run.out, Path("first.sen") + "\n" + " 1 differs: key T, student F in " + world +
                           " (1 block)\n"
                           "     key:     @x (Cube(x) $ Large(x))\n"
                           "     student: @x (Large(x) $ Cube(x))\n");
    // A Large Tet in the corner: true of the key, false of the answer.
    EXPECT_EQ(FileBytes(world), "4.0 \r\nWNDS\r\nWrld\r\n1\r\n1 3\r\n0 0\r\n'\r\n1\r\n");
}

TEST_F(CompareTest, ShrinksAWorldOfManyBlocksToTheThreeInALine)
{
    WriteSentences(Path("key.sen"), {"?x ?y ?z Between(x, y, z)"});
    // This answer contradicts itself and is false everywhere, so any world where the key is true
    // is a counterexample. The key needs one block between two others, which makes 3 the smallest
    // count possible.
    WriteSentences(Path("first.sen"), {"Cube(a) & ~Cube(a)"});
    CheckerRun run = RunChecker(
        {"--compare", Path("key.sen"), Path("first.sen"), "--out", dir.string(), "--json"});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(JsonField(run.out, "blocks"), "3");
}

TEST_F(CompareTest, TheSameSeedGivesTheSameOutputAndWorlds)
{
    WriteSentences(Path("key.sen"), {"?x ?y ?z Between(x, y, z)", "@x ?y Adjoins(x, y)",
                                     "?x ?y (Cube(x) & Cube(y) & LeftOf(x, y) & x # y)"});
    WriteSentences(Path("first.sen"), {"?x ?y ?z (Between(x, y, z) & Cube(x))",
                                       "?y @x Adjoins(x, y)", "?x ?y (Cube(x) & LeftOf(x, y))"});
    std::vector<std::string> outputs;
    std::vector<std::string> worlds;
    // Each run writes to its own folder, so the second cannot overwrite the worlds of the first
    // before they are compared.
    for (const char* out : {"run1", "run2"}) {
        fs::create_directory(dir / out);
        // Seed and world count are fixed and equal in both runs. Only the output folder changes
        // between them.
        CheckerRun run = RunChecker({"--compare", Path("key.sen"), Path("first.sen"), "--out",
                                     Path(out), "--seed", "77", "--worlds", "5000"});
        EXPECT_EQ(run.exit, 0);
        // The folder is part of the text; the rest must match byte for byte.
        std::string text = run.out;
        // Each pass replaces one mention of the folder. The loop ends because "DIR" does not
        // contain the path being searched for.
        for (size_t at; (at = text.find(Path(out))) != std::string::npos;)
            text.replace(at, Path(out).size(), "DIR");
        outputs.push_back(text);
        std::string bytes;
        // The three worlds of a run are joined into one string, so a single comparison below
        // covers them all.
        for (int i = 1; i <= 3; i++)
            bytes += FileBytes(Path(std::string(out) + "/first-" + std::to_string(i) + ".wld"));
        worlds.push_back(bytes);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(worlds[0], worlds[1]);
    // Two outputs that reported no difference could also be equal, so at least one counterexample
    // must have been reported.
    EXPECT_NE(outputs[0].find("differs"), std::string::npos);
}

TEST_F(CompareTest, JobsSideBySidePrintTheSameAsOne)
{
    // The lists are chosen to bring different kinds of report into one run: pairs that differ,
    // pairs that are the same, a sentence missing from second.sen, a formula with a free variable
    // and a file that is refused.
    WriteSentences(Path("key.sen"),
                   {"?x ?y ?z Between(x, y, z)", "@x (Cube(x) $ Small(x))", "Cube(a) & Tet(b)"});
    WriteSentences(Path("first.sen"),
                   {"Cube(a) & ~Cube(a)", "@x (Small(x) $ Cube(x))", "Tet(b) & Cube(a)"});
    WriteSentences(Path("second.sen"), {"?x ?y ?z Between(x, z, y)", "Cube(x)"});
    FILE* bad = std::fopen(Path("third.sen").c_str(), "wb");
    std::fputs("4.0 \r\nWNDS\r\nWrld\r\n0\r\n1\r\n", bad);  // a world file
    std::fclose(bad);
    WriteSentences(Path("di.sen"), {"Between(a, b, c)", "~@x ~(Cube(x) $ Small(x))"});
    // The refused file stands between accepted ones, so a result printed in order of completion or
    // an error that shifts its neighbours would show up as a difference.
    std::vector<std::string> students = {Path("first.sen"), Path("second.sen"), Path("third.sen"),
                                         Path("di.sen")};
    std::vector<CheckerRun> runs;
    // The run with one job is the reference. Eight jobs are more than the four student files, so
    // that case covers more processes than files.
    for (const char* jobs : {"1", "3", "8"}) {
        std::vector<std::string> args = {"--compare", Path("key.sen")};
        args.insert(args.end(), students.begin(), students.end());
        // All runs share one folder, so the paths in their outputs are identical and need no
        // replacing. Later runs write over the worlds of earlier ones.
        args.insert(args.end(), {"--out", dir.string(), "--jobs", jobs, "--worlds", "3000"});
        runs.push_back(RunChecker(args));
    }
    EXPECT_EQ(runs[0].exit, 1);  // third.sen is refused
    // The student after the refused file must still be reported.
    EXPECT_NE(runs[0].out.find(Path("di.sen")), std::string::npos);
    // Exit code, results and error text must each match the single job byte for byte, so the
    // number of jobs may change nothing a caller can see.
    for (size_t i = 1; i < runs.size(); i++) {
        EXPECT_EQ(runs[i].exit, runs[0].exit);
        EXPECT_EQ(runs[i].out, runs[0].out);
        EXPECT_EQ(runs[i].err, runs[0].err);
    }
}

TEST_F(CompareTest, ReportsNonSentencesAndMissingAndExtraNumbers)
{
    WriteSentences(Path("key.sen"), {"Cube(a", "Cube(a)", "Tet(b)", "Small(a)"});
    WriteSentences(Path("second.sen"), {"Cube(a)", "Cube(x)"});
    WriteSentences(Path("third.sen"), {"Cube(a", "", "Tet(b)", "Small(a)", "Dodec(c)"});
    CheckerRun run = RunChecker({"--compare", Path("key.sen"), Path("second.sen"),
                                 Path("third.sen"), "--out", dir.string(), "--worlds", "100"});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = Lines(run.out);
    std::vector<std::string> expected = {
        Path("second.sen"),
        " 1 * key, not well formed: Cube(a",
        " 2 * student, free variable x: Cube(x)",
        "     Sentence #2: Formula is not a sentence.",
        "     Free variable: x.",
        " 3 missing: the student's list has no sentence 3",
        " 4 missing: the student's list has no sentence 4",
        Path("third.sen"),
        " 1 * key, not well formed: Cube(a",
        " 1 * student, not well formed: Cube(a",
        " 2   student, empty sentence:",
        "     Sentence #2: Can't evaluate an empty sentence.",
        "",  // the two "same" lines: their world counts are checked below
        "",
        " 5 extra: the key has no sentence 5",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); i++) {
        if (expected[i].empty())
            EXPECT_EQ(lines[i].rfind(" " + std::to_string(i - 9) + " same in ", 0), 0u)
                << lines[i];
        else
            EXPECT_EQ(lines[i], expected[i]);
    }
}

TEST_F(CompareTest, RefusedFilesGetTheReadersMessages)
{
    WriteSentences(Path("key.sen"), {"Cube(a)"});
    WriteSentences(Path("first.sen"), {"Cube(a)"});
    FILE* bad = std::fopen(Path("bad.sen").c_str(), "wb");
    // The header promises two records and only one follows, so the reader has to refuse the file
    // although its first sentence is complete.
    std::fputs("4.0 \r\nWNDS\r\nSent\r\n2\r\nCube(a)\f", bad);  // one record of two
    std::fclose(bad);
    const std::string notSentences =
        "Can't find any sentence information.  The file may not be a sentence file.";

    // Without a key there is nothing to compare against, so a refused key ends the run with no
    // results, even though the student file is good.
    CheckerRun run = RunChecker({"--compare", Path("bad.sen"), Path("first.sen")});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vornix-check: " + Path("bad.sen") + ": " + notSentences + "\n");

    // In the JSON form the same refusal moves to the output stream as an object. Its "error" field
    // tells whether the key or a student file was refused.
    run = RunChecker({"--compare", Path("bad.sen"), Path("first.sen"), "--json"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out, "{\"error\": \"key\", \"file\": \"" + Path("bad.sen") +
                           "\", \"message\": \"" + notSentences + "\"}\n");

    // A file that cannot be opened gets a message of its own, apart from one that opens but holds
    // no sentences.
    run = RunChecker({"--compare", Path("missing.sen"), Path("first.sen")});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "vornix-check: Cannot open " + Path("missing.sen") + ".\n");

    // A refused student file is told, and the others are still checked.
    run = RunChecker({"--compare", Path("key.sen"), Path("bad.sen"), Path("first.sen"), "--out",
                      dir.string(), "--worlds", "10"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "vornix-check: " + Path("bad.sen") + ": " + notSentences + "\n");
    // The good student's heading must be the very first output, so the refused file before it
    // leaves no heading of its own.
    EXPECT_EQ(run.out.rfind(Path("first.sen") + "\n 1 same in ", 0), 0u) << run.out;

    run = RunChecker({"--compare", Path("key.sen"), Path("bad.sen"), "--json"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "{\"error\": \"student\", \"file\": \"" + Path("bad.sen") +
                           "\", \"message\": \"" + notSentences + "\"}\n");
}

TEST_F(CompareTest, AWorldThatCannotBeWrittenIsNoSuccess)
{
    WriteSentences(Path("key.sen"), {"Cube(a)", "Small(a)"});
    WriteSentences(Path("first.sen"), {"Tet(a)", "Small(a)"});
    WriteSentences(Path("second.sen"), {"Cube(a)", "Large(a)"});
    // A file where the output folder should be: no folder can be made under it.
    std::string blocked = Path("a-file");
    std::fclose(std::fopen(blocked.c_str(), "wb"));
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        CheckerRun run = RunChecker({"--compare", Path("key.sen"), Path("first.sen"),
                                     Path("second.sen"), "--out", blocked, "--jobs", jobs});
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.err, "vornix-check: Save as " + blocked +
                               "/first/first-1.wld failed.\n"
                               "vornix-check: Save as " +
                               blocked + "/second/second-2.wld failed.\n");
        EXPECT_NE(run.out.find(" 1 differs: key F, student T in a world not written (1 block)"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find(" 2 differs: key T, student F in a world not written (1 block)"),
                  std::string::npos)
            << run.out;
    }
}

// A full disk: the world is not written, and the checker says so in its own words, in plain
// and in JSON output alike, naming the file; any file of that name stays as it was.
TEST_F(CompareTest, AFullDiskIsReportedInTheCheckersOwnWords)
{
    WriteSentences(Path("key.sen"), {"Cube(a)"});
    WriteSentences(Path("first.sen"), {"Tet(a)"});
    fs::create_directories(dir / "out/first");
    std::ofstream(dir / "out/first/first-1.wld") << "before";
    const std::string world = Path("out/first/first-1.wld");
    const std::string why = "Cannot write " + world +
                            ": the disk is full or the write failed. A file of that name that "
                            "was there before is as it was.";
    CheckerRun run = RunCheckerOnAFullDisk(
        {"--compare", Path("key.sen"), Path("first.sen"), "--out", Path("out")}, 16);
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "vornix-check: " + why + "\n");
    EXPECT_NE(run.out.find(" 1 differs: key F, student T in a world not written (1 block)"),
              std::string::npos)
        << run.out;
    run = RunCheckerOnAFullDisk(
        {"--compare", Path("key.sen"), Path("first.sen"), "--out", Path("out"), "--json"}, 16);
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(JsonField(run.out, "error"), why) << run.out;
    EXPECT_EQ(FileBytes(world), "before");
}

// A missing output folder is made, with the folders above it.
TEST_F(CompareTest, AMissingOutputFolderIsMade)
{
    WriteSentences(Path("key.sen"), {"Cube(a)"});
    WriteSentences(Path("first.sen"), {"Tet(a)"});
    CheckerRun run =
        RunChecker({"--compare", Path("key.sen"), Path("first.sen"), "--out", Path("new/deeper")});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir / "new/deeper/first/first-1.wld"));
    // The report's folder may be named by --out too, written alike or not.
    run = RunChecker({"--compare", Path("key.sen"), Path("first.sen"), "--report", Path("report"),
                      "--out", Path("./report/")});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir / "report/first/first-1.wld"));
    EXPECT_TRUE(fs::exists(dir / "report/index.html"));
}

// Each is told by what is wrong, naming the option and what it takes, then the usage.
TEST_F(CompareTest, CommandLinesItDoesNotUnderstand)
{
    WriteSentences(Path("key.sen"), {"Cube(a)"});
    std::string key = Path("key.sen");
    const std::string files = "--compare takes the key's file and at least one student's file";
    const std::string worlds = "--worlds takes N, a number from 0 to 1000000000";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--compare"}, files},
        {{"--compare", key}, files},                    // no student
        {{"--compare", key, key, "--worlds"}, worlds},  // no number
        {{"--compare", key, key, "--worlds", "many"}, worlds + ", not \"many\""},
        {{"--compare", key, key, "--worlds", "-5"}, worlds + ", not \"-5\""},
        {{"--compare", key, key, "--seed", "99999999999999999999"},  // beyond 64 bits
         "--seed takes S, a number from 0 to 18446744073709551615, not "
         "\"99999999999999999999\""},
        {{"--compare", key, key, "--out", ""}, "--out takes DIR, which may not be empty"},
        {{"--compare", key, key, "--json", "--json"}, "--json is given twice"},
        {{"--compare", key, key, "--xml"}, "unknown option --xml"},
        {{"--compare", key, key, "--jobs", "0"},
         "--jobs takes N, a number from 1 to 256, not \"0\""},
        {{"--compare", key, key, "--jobs", "1000"},
         "--jobs takes N, a number from 1 to 256, not \"1000\""},
        {{"--compare", key, key, "--report", Path("r"), "--out", Path("s")},
         "--out and --report name two folders; the report's worlds go under its own"},
        {{"--compare", key, key, "--proof-budget", "0"},
         "--proof-budget takes N, a number from 1 to 4000000000, not \"0\""},
        {{"--compare", key, key, "--proof-budget", "4000000001"},  // beyond the solver's count
         "--proof-budget takes N, a number from 1 to 4000000000, not \"4000000001\""},
        {{"--compare", key, key, "--no-proof", "--no-proof"}, "--no-proof is given twice"},
        {{"--compare", key, key, "--by-name"},
         "--by-name sorts the report, and there is no --report"},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& a : c.args)
            trace += a + " ";
        SCOPED_TRACE(trace);
        CheckerRun run = RunChecker(c.args);
        EXPECT_EQ(run.exit, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("vornix-check: " + c.error + "\nusage: vornix-check", 0), 0u)
            << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "r"));
}

// The usual download from a course platform: a folder per student, one file name.
TEST_F(CompareTest, StudentsOfOneFileNameAreNamedByTheirFolders)
{
    WriteSentences(Path("key.sen"), {"Cube(a)"});
    for (const char* folder : {"a/s1", "b/s1", "b/s2"}) {
        fs::create_directories(dir / folder);
        WriteSentences(Path(std::string(folder) + "/answers.sen"), {"Tet(a)"});
    }
    CheckerRun run = RunChecker({"--compare", Path("key.sen"), Path("a/s1/answers.sen"),
                                 Path("b/s1/answers.sen"), Path("b/s2/answers.sen"), "--out",
                                 Path("out"), "--json"});
    EXPECT_EQ(run.exit, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    const char* names[] = {"a/s1", "b/s1", "b/s2"};  // "s1" alone tells two apart from none
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(JsonField(lines[i], "name"), names[i]);
        EXPECT_EQ(JsonField(lines[i], "path"),
                  Path("out/" + std::string(names[i])) + "/answers-1.wld");
        EXPECT_TRUE(fs::exists(JsonField(lines[i], "path")));
    }

    // The same file twice is compared twice, under one name.
    run = RunChecker({"--compare", Path("key.sen"), Path("a/s1/answers.sen"),
                      Path("a/s1/answers.sen"), "--out", Path("twice"), "--json"});
    EXPECT_EQ(run.exit, 0);
    for (const std::string& line : Lines(run.out))
        EXPECT_EQ(JsonField(line, "name"), "answers");
}

// A name that is not UTF-8, or holds a line feed, prints in one escape that maps back to the
// file, the same in plain and JSON output; a line feed never starts a line of the report.
TEST_F(CompareTest, NamesArePrintedInOneEscapeThatMapsBackToTheFile)
{
    const struct {
        const char* name;  // the student's file, without ".sen"
        const char* shown;
    } cases[] = {
        {"caf\xe9", "caf\\xE9"},              // a Latin-1 e-acute
        {"two\n 1 same", "two\\x0A 1 same"},  // a line feed that would forge a report line
        {"back\\slash", "back\\\\slash"},     // a backslash of the name's own
        {"caf\xc3\xa9", "caf\xc3\xa9"},       // UTF-8 as it is
    };
    WriteSentences(Path("key.sen"), {"Cube(a)"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string name = std::string(c.name) + ".sen";
        const std::string shown = std::string(c.shown);
        WriteSentences(Path(name), {"Tet(a)"});
        CheckerRun run =
            RunChecker({"--compare", Path("key.sen"), Path(name), "--out", dir.string()});
        EXPECT_EQ(run.exit, 0);
        EXPECT_EQ(run.out, Path(shown + ".sen") + "\n 1 differs: key F, student T in " +
                               Path(shown + "/" + shown + "-1.wld") + " (1 block)\n" +
                               "     key:     Cube(a)\n     student: Tet(a)\n");
        EXPECT_TRUE(fs::exists(dir / c.name / (std::string(c.name) + "-1.wld")));
        run = RunChecker(
            {"--compare", Path("key.sen"), Path(name), "--out", dir.string(), "--json"});
        // JSON then escapes the text as any other: each backslash doubled.
        auto json = [](std::string text) {
            for (size_t at = 0; (at = text.find('\\', at)) != std::string::npos; at += 2)
                text.insert(at, 1, '\\');
            return text;
        };
        EXPECT_EQ(JsonField(run.out, "file"), json(Path(shown + ".sen"))) << run.out;
        EXPECT_EQ(JsonField(run.out, "path"), json(Path(shown + "/" + shown + "-1.wld")));
    }
}

TEST_F(CompareTest, FileNamesAfterTheDoubleDashAreFiles)
{
    WriteSentences(Path("key.sen"), {"Cube(a)"});
    WriteSentences(Path("-first.sen"), {"Tet(a)"});
    CheckerRun run = RunChecker(
        {"--compare", "--out", dir.string(), "--", Path("key.sen"), Path("-first.sen")});
    EXPECT_EQ(run.exit, 0);
    EXPECT_TRUE(fs::exists(dir / "-first/-first-1.wld"));
}

}  // namespace
