#include "foundation/docio.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/testfiles.h"

namespace {

TEST(DocHeader, WrittenWithCrLfAndAcceptedForItsKindOnly)
{
    FILE* f = std::tmpfile();
    WriteDocHeader(f, kDocTags.world);
    EXPECT_EQ(StreamBytes(f), "4.0 \r\nWNDS\r\nWrld\r\n");
    std::rewind(f);
    EXPECT_EQ(CheckDocHeader(f, kDocTags.world), 0);
    std::rewind(f);
    EXPECT_EQ(CheckDocHeader(f, kDocTags.sentences), kDocFormatError);
    std::fclose(f);
}

TEST(DocHeader, CheckTable)
{
    struct Case {
        const char* bytes;
        int result;
    } cases[] = {
        {"4.0 \nWNDS\nSent\n", 0},
        {"4.0 \r\nWNDS\r\nSent\r\n", 0},
        {"4.0 \nab12\nSent\n", 0},     // any four letters or digits
        {"4.0\nWNDS\nSent\n", 127},    // version without its trailing blank
        {"3.0 \nWNDS\nSent\n", 127},   // another version
        {"4.0  \nWNDS\nSent\n", 127},  // a longer first line
        {"4.0 \nWND\nSent\n", 127},    // three characters
        {"4.0 \nWN-S\nSent\n", 127},   // a hyphen
        {"4.0 \nWNDS\nWrld\n", 127},   // a world header read as sentences
        {"4.0 \nWNDS\nSentx\n", 127},  // a longer kind line
        {"4.0 \nWNDS\n", 127},         // truncated
        {"", 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        FILE* f = StreamOf(c.bytes);
        EXPECT_EQ(CheckDocHeader(f, kDocTags.sentences), c.result);
        std::fclose(f);
    }
}

TEST(ReadIntLine, AcceptsDigitsOnlyUpToEight)
{
    struct Case {
        const char* bytes;
        int result;
        int value;
    } cases[] = {
        {"12\n", 0, 12},
        {"12\r\n", 0, 12},
        {"00000007\n", 0, 7},      // eight digits fit
        {"-12\n", 127, -1},        // sign
        {" 12\n", 127, -1},        // leading blank
        {"12 \n", 127, -1},        // trailing blank
        {"123456789\n", 127, -1},  // the line break does not fit the buffer
        {"\n", 127, -1},           // only the line break
        {"12", 127, -1},           // no line break at the end of the file
        {"", 127, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        FILE* f = StreamOf(c.bytes);
        int16_t value = -1;
        EXPECT_EQ(ReadIntLine(f, &value), c.result);
        EXPECT_EQ(value, c.value);
        std::fclose(f);
    }
}

TEST(ReadIntLine, CountLineKeepsTheWholeValue)
{
    FILE* f = StreamOf("65537\n65537\n");
    int32_t whole = 0;
    EXPECT_EQ(ReadCountLine(f, &whole), 0);
    EXPECT_EQ(whole, 65537);  // a 16-bit read would make this 1
    int16_t word = 0;
    EXPECT_EQ(ReadIntLine(f, &word), 0);
    EXPECT_EQ(word, 1);
    std::fclose(f);
}

TEST(DocIo, BinaryProbeLeavesStreamInPlace)
{
    FILE* text = StreamOf("4.0 \n");
    EXPECT_FALSE(IsBinaryDoc(text));
    EXPECT_EQ(std::getc(text), '4');
    std::fclose(text);

    FILE* binary = StreamOf(std::string("\0\0\0\2", 4));
    EXPECT_TRUE(IsBinaryDoc(binary));
    uint32_t n = 0;
    EXPECT_EQ(ReadBigEndian32(binary, &n), 0);
    EXPECT_EQ(n, 2u);
    std::fclose(binary);

    FILE* empty = StreamOf("");
    EXPECT_TRUE(IsBinaryDoc(empty));
    std::fclose(empty);
}

TEST(DocIo, LineEndsFoldOnReadAndExpandOnWrite)
{
    FILE* f = StreamOf("a\r\nb\rc\n");
    std::string read;
    for (int c; (c = DocGetc(f)) != EOF;)
        read += char(c);
    EXPECT_EQ(read, "a\nb\rc\n");  // a lone CR stays
    std::fclose(f);

    FILE* out = std::tmpfile();
    DocPrintf(out, "%d\n%s%c", 3, "x\ny", 0x0C);
    EXPECT_EQ(StreamBytes(out), "3\r\nx\r\ny\x0C");
    std::fclose(out);
}

}  // namespace
