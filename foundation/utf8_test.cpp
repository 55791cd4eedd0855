// Walking, measuring and cutting the file system's bytes as UTF-8 characters.
#include "foundation/utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Utf8, WellFormedSequencesAndLoneBytes)
{
    struct Case {
        const char* bytes;
        int sequence;  // 0: the first byte stands alone
        char32_t code;
    };
    const Case cases[] = {
        {"a", 1, U'a'},
        {"\xC3\xBC", 2, U'\u00FC'},
        {"\xCE\xA3", 2, U'\u03A3'},
        {"\xE2\x88\x80", 3, U'\u2200'},
        {"\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"\xE9t\xE9", 0, 0},         // Latin-1 e-acute: not UTF-8
        {"\xBC", 0, 0},              // a continuation byte alone
        {"\xC3", 0, 0},              // cut short
        {"\xC0\xAF", 0, 0},          // overlong slash
        {"\xED\xA0\x80", 0, 0},      // a surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
        {"\xE2\x88"
         "a",
         0, 0},  // cut by another character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const size_t length = std::strlen(c.bytes);
        EXPECT_EQ(Utf8SequenceLength(c.bytes, length), c.sequence);
        EXPECT_EQ(Utf8CharLength(c.bytes, length), c.sequence ? c.sequence : 1);
        if (c.sequence) {
            EXPECT_EQ(Utf8Decode(c.bytes, c.sequence), c.code);
            EXPECT_EQ(Utf8Encode(c.code), std::string(c.bytes, size_t(c.sequence)));
        }
    }
}

TEST(Utf8, CutsNeverSplitACharacter)
{
    const std::string text = "ab\xC3\xBC\xE2\x88\x80x";  // a b u-umlaut for-all x
    const size_t fits[] = {0, 1, 2, 2, 4, 4, 4, 7, 8, 8};
    for (size_t limit = 0; limit < std::size(fits); ++limit) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(Utf8FitLength(text.data(), text.size(), limit), fits[limit]);
    }
    EXPECT_EQ(Utf8PreviousBoundary(text.data(), text.size(), 7), 4u);
    EXPECT_EQ(Utf8PreviousBoundary(text.data(), text.size(), 4), 2u);
    EXPECT_EQ(Utf8PreviousBoundary(text.data(), text.size(), 0), 0u);
    EXPECT_EQ(Utf8CharCount(text.data(), text.size()), 5u);
    // Lone bytes count one each and cut anywhere.
    EXPECT_EQ(Utf8CharCount("caf\xE9\xE9", 5), 5u);
    EXPECT_EQ(Utf8FitLength("caf\xE9\xE9", 5, 4), 4u);
}

}  // namespace
