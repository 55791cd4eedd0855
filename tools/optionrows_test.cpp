/*
 * Drives the option templates with a small options record and three rows, one per kind of
 * argument. One test runs argument lists through the parser and compares the verdict, the number
 * and the count of files; the other checks the synopsis words and how they wrap.
 */
#include "tools/optionrows.h"

#include <gtest/gtest.h>

namespace {

struct Sample {
    std::string out;
    // The default lies inside the row's range and differs from the 40 parsed below, so an expected
    // 7 shows that the option was left alone.
    long count = 7;
    bool quiet = false;
};

constexpr OptionRow<Sample> kRows[] = {
    {"--out", OptionText, "DIR", "where", &Sample::out, 0, 0},
    {"--count", OptionNumber, "N", "how many", &Sample::count, 2, 40},
    {"--quiet", OptionFlag, nullptr, "say less", &Sample::quiet, 0, 0},
};

// count and files are compared only when parsing succeeds; the refused rows hold zeros there.
struct Case {
    std::vector<const char*> args;
    bool optionsFirst;
    bool parsed;
    long count;
    size_t files;
};

TEST(OptionRowsTest, TheRowsDecideWhatParses)
{
    const Case cases[] = {
        {{"a", "--count", "40", "b"}, false, true, 40, 2},
        {{"--quiet", "a"}, false, true, 7, 1},
        {{"--", "--quiet", "-a"}, false, true, 7, 2},  // files after the double dash
        {{"--quiet", "--", "-a", "b"}, true, true, 7, 2},
        {{"--count", "1"}, false, false, 0, 0},        // below the row's range
        {{"--count", "41"}, false, false, 0, 0},       // above it
        {{"--count", "4x"}, false, false, 0, 0},       // not a number
        {{"--count"}, false, false, 0, 0},             // no value
        {{"--out", ""}, false, false, 0, 0},           // an empty text
        {{"--quiet", "--quiet"}, false, false, 0, 0},  // given twice
        {{"--loud"}, false, false, 0, 0},              // no row
        {{"-"}, false, false, 0, 0},                   // no row either
        {{"a", "--quiet"}, true, false, 0, 0},         // an option after a file
        {{"a", "--", "b"}, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const char* arg : c.args)
            trace += std::string(arg) + " ";
        SCOPED_TRACE(trace);
        Sample sample;
        std::vector<std::string> files;
        std::vector<char*> argv;
        for (const char* arg : c.args)
            argv.push_back(const_cast<char*>(arg));
        // argv carries no program name, because OptionsParse reads from index 0.
        bool parsed = OptionsParse<Sample>(kRows, int(argv.size()), argv.data(), c.optionsFirst,
                                           &sample, &files);
        EXPECT_EQ(parsed, c.parsed);
        if (parsed && c.parsed) {
            EXPECT_EQ(sample.count, c.count);
            EXPECT_EQ(files.size(), c.files);
        }
    }
}

TEST(OptionRowsTest, TheSynopsisWrapsUnderEightyColumns)
{
    std::vector<std::string> words = OptionsSynopsis<Sample>(kRows);
    EXPECT_EQ(words, (std::vector<std::string>{"[--out DIR]", "[--count N]", "[--quiet]"}));
    std::vector<std::string> many(12, "[--count N]");
    // The lead is 13 columns and each word adds 12, so five words reach 73 and a sixth would reach
    // 85, past the limit of 79. The indent of 14 puts further lines under the first word, where
    // five words again end at 73.
    std::string text = OptionWordsWrap("usage: sample", many, 14);
    EXPECT_EQ(text,
              "usage: sample [--count N] [--count N] [--count N] [--count N] [--count N]\n"
              "              [--count N] [--count N] [--count N] [--count N] [--count N]\n"
              "              [--count N] [--count N]\n");
}

}  // namespace
