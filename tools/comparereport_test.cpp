// Runs the built vornix-check --compare --report on the class in benchdata/class (a folder per
// student, one file name) and one more student whose folder's name needs escaping, and holds
// the report to the text output: the table cell by cell, the CSV read back, the texts escaped,
// the order by name; then the page in a real browser and through an HTML checker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tools/checkertesting.h"
#include "tools/testpng.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStudents = 31;  // the class's thirty and the odd one
constexpr int kSentences = 20;

// What the text output says of each student's sentences, in the report's words.
struct TextResult {
    std::string verdict;
    std::string truths;  // "true,false" for a counterexample
    std::string world;   // the path it was written to
};
using TextResults = std::vector<std::pair<std::string, std::map<int, TextResult>>>;

TextResults ParseText(const std::string& out)
{
    TextResults students;
    const std::regex differs(R"re(differs: key ([TF]), student ([TF]) in (.*) \(\d+ blocks?\))re");
    for (const std::string& line : Lines(out)) {
        if (line.empty() || line.rfind("     ", 0) == 0)
            continue;
        if (line[0] != ' ' && !std::isdigit(static_cast<unsigned char>(line[0]))) {
            students.push_back({line, {}});
            continue;
        }
        const int number = std::atoi(line.substr(0, 2).c_str());
        const std::string rest = line.substr(3);
        TextResult& result = students.back().second[number];
        std::smatch m;
        if (rest.rfind("same in ", 0) == 0) {
            result.verdict = "right";
        } else if (std::regex_search(rest, m, differs)) {
            result.verdict = "wrong";
            auto word = [](const std::string& t) { return t == "T" ? "true" : "false"; };
            result.truths = word(m[1]) + std::string(",") + word(m[2]);
            result.world = m[3];
        } else if (rest.rfind("missing:", 0) == 0) {
            result.verdict = "missing";
        } else if (rest.rfind("extra:", 0) == 0) {
            result.verdict = "extra";
        } else {
            result.verdict = "not a sentence";  // "* key, ...", "  student, ..."
        }
    }
    return students;
}

// The fields of one CSV line, quotes undone.
std::vector<std::string> CsvFields(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            i++;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

class ClassReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/vornix-report-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The odd student: a folder whose name holds the page's special characters, and an
        // answer whose comment holds them too.
        odd = (dir / "class" / "o'n & <co>" / "answers.sen").string();
        fs::create_directories(fs::path(odd).parent_path());
        const std::string bytes =
            "4.0 \r\nWNDS\r\nSent\r\n2\r\n"
            "Cube(a) | Large(a) ; \"quoted\" <b>\f~Tet(b) $ Small(b)\f";
        FILE* file = std::fopen(odd.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        // The report is what these tests hold, so the search alone decides the pairs: the
        // solver would make the class a matter of many seconds on one thread.
        args = {"--compare", "benchdata/class/key.sen", "--no-proof"};
        for (int i = 1; i <= 30; i++) {
            char name[64];
            std::snprintf(name, sizeof name, "benchdata/class/student%02d/answers.sen", i);
            args.push_back(name);
        }
        args.push_back(odd);
        std::vector<std::string> run = args;
        run.insert(run.end(), {"--report", (dir / "report").string()});
        const CheckerRun result = RunChecker(run);
        exit = result.exit;
        out = result.out;
        err = result.err;
        html = FileBytes((dir / "report" / "index.html").string());
        csv = FileBytes((dir / "report" / "results.csv").string());
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    static fs::path dir;
    static std::string odd;
    static std::vector<std::string> args;
    static int exit;
    static std::string out, err, html, csv;
};

fs::path ClassReportTest::dir;
std::string ClassReportTest::odd;
std::vector<std::string> ClassReportTest::args;
int ClassReportTest::exit = -1;
std::string ClassReportTest::out, ClassReportTest::err, ClassReportTest::html,
    ClassReportTest::csv;

TEST_F(ClassReportTest, TheTableSaysWhatTheTextSaysCellByCell)
{
    ASSERT_EQ(exit, 0) << err;
    const TextResults text = ParseText(out);
    ASSERT_EQ(text.size(), size_t(kStudents));
    const std::regex row(R"re(<tr><th class="student" title="([^"]*)">([^<]*)</th>(.*?)</tr>)re");
    const std::regex cell(
        R"re(<td class="cell \w+" title="sentence (\d+): ([^"(]*[^"( ])(?: \([^"]*\))?">)re");
    const std::regex score(R"re(<td class="score">(\d+)/20</td>)re");
    size_t student = 0;
    for (auto r = std::sregex_iterator(html.begin(), html.end(), row); r != std::sregex_iterator();
         ++r, ++student) {
        ASSERT_LT(student, text.size());
        const auto& [path, results] = text[student];
        SCOPED_TRACE(path);
        const std::string cells = (*r)[3];
        int n = 0, right = 0;
        for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell);
             c != std::sregex_iterator(); ++c) {
            ++n;
            EXPECT_EQ(std::stoi((*c)[1]), n);
            const std::string expected =
                n <= kSentences && !results.count(n) ? "missing" : results.at(n).verdict;
            EXPECT_EQ((*c)[2], expected) << "sentence " << n;
            right += expected == "right";
        }
        EXPECT_EQ(n, kSentences);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(cells, m, score));
        EXPECT_EQ(std::stoi(m[1]), right);
    }
    EXPECT_EQ(student, text.size());
    // The cases the class holds, by what the text says of them.
    EXPECT_NE(out.find("student08/answers.sen\n"), std::string::npos);
    EXPECT_NE(out.find(" 4 * student, not well formed: ?x (Tet(x) & Large(x)\n"),
              std::string::npos);
    EXPECT_NE(out.find(" 2 * student, free variable x: ~Tet(x) $ Small(b)\n"), std::string::npos);
    EXPECT_NE(out.find(" 6   student, empty sentence:\n"), std::string::npos);
    EXPECT_NE(out.find("20 missing: the student's list has no sentence 20\n"), std::string::npos);
    EXPECT_NE(html.find("(not well formed)"), std::string::npos);
    EXPECT_NE(html.find("(free variable x)"), std::string::npos);
    EXPECT_NE(html.find("(empty sentence)"), std::string::npos);
}

TEST_F(ClassReportTest, TheCsvReadsBackAsTheTextSays)
{
    ASSERT_EQ(exit, 0) << err;
    const TextResults text = ParseText(out);
    const std::vector<std::string> lines = Lines(csv);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "student,number,verdict,key truth,answer truth,world file\r");
    std::map<std::pair<std::string, int>, std::vector<std::string>> rows;
    std::vector<std::string> order;
    for (size_t i = 1; i < lines.size(); i++) {
        const std::vector<std::string> fields = CsvFields(lines[i]);
        ASSERT_EQ(fields.size(), 6u) << lines[i];
        rows[{fields[0], std::stoi(fields[1])}] = fields;
        if (order.empty() || order.back() != fields[0])
            order.push_back(fields[0]);
    }
    ASSERT_EQ(order.size(), size_t(kStudents));
    EXPECT_EQ(order[0], "student01");
    EXPECT_EQ(order.back(), "o'n & <co>");  // quoted in the file, whole when read back
    size_t expectedRows = 0;
    for (size_t s = 0; s < text.size(); s++) {
        for (const auto& [number, result] : text[s].second) {
            SCOPED_TRACE(order[s] + " " + std::to_string(number));
            ++expectedRows;
            const std::vector<std::string>& fields = rows.at({order[s], number});
            EXPECT_EQ(fields[2], result.verdict);
            EXPECT_EQ(fields[3] + (fields[3].empty() ? "" : ",") + fields[4], result.truths);
            if (!result.world.empty()) {
                EXPECT_EQ((dir / "report" / fields[5]).string(), result.world);
                EXPECT_TRUE(fs::exists(result.world));
            } else {
                EXPECT_EQ(fields[5], "");
            }
        }
    }
    EXPECT_EQ(rows.size(), expectedRows);
}

TEST_F(ClassReportTest, WhatComesFromFilesIsEscaped)
{
    ASSERT_EQ(exit, 0) << err;
    // The folder's name in the table and as a link, percent-encoded in the address.
    EXPECT_NE(html.find(">o&#39;n &amp; &lt;co&gt;</th>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"o%27n%20%26%20%3Cco%3E/answers-1.wld\">"), std::string::npos);
    // The sentence in the logic signs, its comment's markup as text.
    EXPECT_NE(html.find("Cube(a) \u2228 Large(a) ; &quot;quoted&quot; &lt;b&gt;"),
              std::string::npos);
    EXPECT_NE(html.find("Cube(a) \u2228 Large(a) ; a&lt;b&gt; \u2227 c"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<co>"), std::string::npos);
    // Self-contained: no scripts and nothing fetched from anywhere.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    EXPECT_EQ(html.find("url("), std::string::npos);
}

TEST_F(ClassReportTest, ByNameTheRowsAreSorted)
{
    std::vector<std::string> run = args;
    run.insert(run.end(), {"--report", (dir / "by-name").string(), "--by-name", "--worlds", "0"});
    ASSERT_EQ(RunChecker(run).exit, 0);
    const std::string page = FileBytes((dir / "by-name" / "index.html").string());
    const std::regex row(R"re(<tr><th class="student" title="[^"]*">([^<]*)</th>)re");
    std::vector<std::string> names;
    for (auto r = std::sregex_iterator(page.begin(), page.end(), row); r != std::sregex_iterator();
         ++r)
        names.push_back((*r)[1]);
    ASSERT_EQ(names.size(), size_t(kStudents));
    EXPECT_EQ(names[0], "o&#39;n &amp; &lt;co&gt;");  // "o" before "s"
    EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end()));
}

// A program that may not be installed: its path, or empty.
std::string Found(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "";
    for (size_t start = 0; start <= paths.size();) {
        size_t end = paths.find(':', start);
        if (end == std::string::npos)
            end = paths.size();
        const fs::path candidate = fs::path(paths.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return "";
}

TEST_F(ClassReportTest, TheHtmlCheckerFindsNoError)
{
    ASSERT_EQ(exit, 0) << err;
    const std::string tidy = Found("tidy");
    if (tidy.empty())
        GTEST_SKIP() << "tidy is not installed (scripts/setup --test installs it)";
    const std::string command =
        tidy + " -e -q '" + (dir / "report" / "index.html").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        said += buffer;
    const int status = pclose(pipe);
    // 0: nothing to say, 1: warnings, 2: errors.
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    EXPECT_EQ(said, "");
}

TEST_F(ClassReportTest, ABrowserShowsTheTableAndThePicturesInTheirColours)
{
    ASSERT_EQ(exit, 0) << err;
    const std::string chromium = Found("chromium");
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed (scripts/setup --test installs it)";
    const std::string shot = (dir / "page.png").string();
    const std::string command = chromium +
                                " --headless --no-sandbox --disable-gpu --hide-scrollbars"
                                " --user-data-dir='" +
                                (dir / "profile").string() + "' --window-size=1100,2200" +
                                " --screenshot='" + shot + "' 'file://" +
                                (dir / "report" / "index.html").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    TestImage page;
    ASSERT_TRUE(TestPngRead(shot, &page));
    ASSERT_EQ(page.width, 1100);

    // The table stands below the 96-pixel header inside the 16-pixel margin: its top left
    // corner is the first grey border pixel from there.
    const uint32_t border = 0x808080;
    int top = -1;
    for (int y = 100; y < 130 && top < 0; y++)
        if (page.At(20, y) == border)
            top = y;
    ASSERT_GE(top, 0);
    // Rows of 26 pixels under the heading row; the name column 180 wide, cells 30.
    struct Cell {
        int student;  // 1-based, as given
        int number;
        uint32_t colour;
    };
    const Cell cells[] = {
        {1, 1, 0xa5d6a7},  {1, 2, 0xef9a9a},  // right, wrong
        {8, 4, 0xffe082},                     // not well formed
        {11, 2, 0xffe082},                    // a free variable
        {17, 6, 0xffe082},                    // empty
        {5, 20, 0xd0d0d0},                    // missing
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << "student " << c.student << " sentence " << c.number);
        const int x = 16 + 180 + 30 * (c.number - 1) + 5;
        const int y = top + 26 * c.student + 5;
        EXPECT_EQ(page.At(x, y), c.colour) << std::hex << page.At(x, y);
    }

    // The first picture, 392 by 300: the first run of black about as wide (its edges are
    // smoothed) on a row below the table; in it the white grid and the faces of its blocks.
    int pictureTop = -1, pictureLeft = -1;
    for (int y = top + 26 * (kStudents + 2); y < page.height && pictureTop < 0; y++) {
        int run = 0;
        for (int x = 0; x < page.width && pictureTop < 0; x++) {
            run = page.At(x, y) == 0 ? run + 1 : 0;
            if (run == 388) {
                pictureTop = y;
                pictureLeft = x - run + 1;
            }
        }
    }
    ASSERT_GE(pictureTop, 0) << "no picture";
    std::map<uint32_t, int> colours;
    for (int y = pictureTop; y < pictureTop + 296 && y < page.height; y++)
        for (int x = pictureLeft; x < pictureLeft + 388; x++)
            colours[page.At(x, y)]++;
    EXPECT_GT(colours[0x000000], 388 * 296 / 2);  // the ground
    int light = 0;  // the grid's lines, smoothed to greys, and the label's ground
    for (const auto& [colour, count] : colours)
        if ((colour >> 16) == (colour & 0xFF) && (colour & 0xFF) == ((colour >> 8) & 0xFF) &&
            (colour & 0xFF) >= 128)
            light += count;
    EXPECT_GT(light, 1000);
    // Student 01's first wrong answer (sentence 2) is told apart by one Tet: its two faces.
    EXPECT_GT(colours[0x7f7fff] + colours[0x5f3fbf], 20);
}

// A student's file the reader refuses still has its row, saying so, and its line in the
// CSV; the run tells it and is no success.
TEST(ClassReport, ARefusedFileHasItsRow)
{
    char pattern[] = "/tmp/vornix-report-refused-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "caf\xc3\xa9");
    const std::string broken = (dir / "caf\xc3\xa9" / "answers.sen").string();
    std::ofstream(broken, std::ios::binary) << "4.0 \r\nWNDS\r\nSent\r\n2\r\nCube(a)\f";
    const CheckerRun run = RunChecker(
        {"--compare", "benchdata/class/key.sen", "benchdata/class/student02/answers.sen", broken,
         "--no-proof", "--report", (dir / "report").string(), "--worlds", "0"});
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(run.err.find("Can't find any sentence information."), std::string::npos);
    const std::string page = FileBytes((dir / "report" / "index.html").string());
    EXPECT_NE(page.find(">caf\xc3\xa9</th><td class=\"refused\" colspan=\"21\">Can&#39;t find any "
                        "sentence information."),
              std::string::npos);
    const std::string table = FileBytes((dir / "report" / "results.csv").string());
    EXPECT_NE(table.find("\r\ncaf\xc3\xa9,,refused,,,\r\n"), std::string::npos) << table;
    EXPECT_NE(table.find("\r\nstudent02,20,right,,,\r\n"), std::string::npos) << table;
    fs::remove_all(dir);
}

// With the solver, a pair it shows the same in every legal world is proved, and told so in
// its cell and the legend; one it could not decide stays right, with the reason.
TEST(ClassReport, AProofOfAgreementIsShownAsSuch)
{
    char pattern[] = "/tmp/vornix-report-proof-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    auto write = [&](const char* name, const std::string& texts, int count) {
        std::ofstream(dir / name, std::ios::binary)
            << "4.0 \r\nWNDS\r\nSent\r\n" + std::to_string(count) + "\r\n" + texts;
    };
    write("key.sen", "Cube(a)\fTet(b)\f", 2);
    write("first.sen", "~~Cube(a)\fDodec(b)\f", 2);
    const CheckerRun run =
        RunChecker({"--compare", (dir / "key.sen").string(), (dir / "first.sen").string(),
                    "--report", (dir / "report").string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_NE(run.out.find(" 1 same in every legal world\n"), std::string::npos) << run.out;
    const std::string page = FileBytes((dir / "report" / "index.html").string());
    EXPECT_NE(page.find("<td class=\"cell proved\" title=\"sentence 1: proved\">"),
              std::string::npos);
    EXPECT_NE(page.find("<td class=\"cell wrong\" title=\"sentence 2: wrong\">"),
              std::string::npos);
    EXPECT_NE(page.find("</span> proved</li>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"score\">1/2</td>"), std::string::npos);
    const std::string table = FileBytes((dir / "report" / "results.csv").string());
    EXPECT_NE(table.find("\r\nfirst,1,proved,,,\r\n"), std::string::npos) << table;
    fs::remove_all(dir);
}

}  // namespace
