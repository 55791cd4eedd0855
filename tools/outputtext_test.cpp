#include "tools/outputtext.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputText, Latin1BecomesUtf8)
{
    EXPECT_EQ(Latin1ToUtf8("caf\xe9"), "caf\xc3\xa9");
    EXPECT_EQ(Latin1ToUtf8("\xa0\xff~"), "\xc2\xa0\xc3\xbf~");
}

TEST(OutputText, BytesKeepTheirUtf8AndTheRestIsLatin1)
{
    struct Case {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"caf\xc3\xa9", "caf\xc3\xa9"},                // already UTF-8
        {"caf\xe9", "caf\xc3\xa9"},                    // a lone Latin-1 byte
        {"\xc3", "\xc3\x83"},                          // a sequence cut short
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},              // an overlong slash is no UTF-8
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},  // a surrogate is no UTF-8
        {"\xf0\x9f\x99\x82", "\xf0\x9f\x99\x82"},      // four bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(BytesToUtf8(c.bytes), c.utf8);
    }
}

TEST(OutputText, JsonEscapesQuotesBackslashesAndControls)
{
    struct Case {
        std::string text;
        const char* json;
    } cases[] = {
        {"", "\"\""},
        {"Cube(a)", "\"Cube(a)\""},
        {"say \"T\"", "\"say \\\"T\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"line\nbreak\ttab\rcr", "\"line\\nbreak\\ttab\\rcr\""},
        {"\b\f", "\"\\b\\f\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("nul\0end", 7), "\"nul\\u0000end\""},
        {"\x7f\xc2\x85", "\"\\u007f\\u0085\""},  // DEL and a C1 control
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"caf\xe9", "\"caf\xc3\xa9\""},  // not UTF-8: taken as Latin-1
        {"~@?&|$%#=", "\"~@?&|$%#=\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonString(c.text), c.json);
    }
}

TEST(OutputText, PlainKeepsLinesAndTabsAndShowsOtherControls)
{
    EXPECT_EQ(PlainText("a\n\tb"), "a\n\tb");
    EXPECT_EQ(PlainText("\x1b[2J"), "\\x1B[2J");  // no escape sequence reaches the terminal
    EXPECT_EQ(PlainText("\r\xc2\x9b"), "\\x0D\\x9B");
    EXPECT_EQ(PlainText("caf\xc3\xa9"), "caf\xc3\xa9");
}

// Reads FileNameText's escapes back, as a user or a script would to find the file.
std::string Unescape(const std::string& text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            bytes += '\\';
            i++;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            bytes += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

TEST(OutputText, AFileNameKeepsItsUtf8AndEscapesEveryOtherByte)
{
    struct Case {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"caf\xc3\xa9.wld", "caf\xc3\xa9.wld"},  // UTF-8 as it is
        {"fil\xe9.wld", "fil\\xE9.wld"},         // a Latin-1 byte, not UTF-8
        {"a\nb.sen", "a\\x0Ab.sen"},             // a line feed forges no line
        {"a\tb", "a\\x09b"},                     // nor a tab a column
        {"\x9b"
         "2J",
         "\\x9B2J"},                               // a C1 control to a Latin-1 terminal
        {"\xc2\x9b\x1b", "\\xC2\\x9B\\x1B"},       // C1 in UTF-8, and ESC: their bytes
        {"a\\x41.wld", "a\\\\x41.wld"},            // a backslash of the name's own
        {"\xf0\x9f\x99\x82", "\xf0\x9f\x99\x82"},  // four bytes of UTF-8
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},       // a surrogate is no UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FileNameText(c.bytes), c.text);
        EXPECT_EQ(Unescape(FileNameText(c.bytes)), c.bytes) << "maps back to the file";
        EXPECT_EQ(BytesToUtf8(FileNameText(c.bytes)), FileNameText(c.bytes)) << "valid UTF-8";
    }
}

// Every byte, in every place: the escape maps back, and different names never print alike.
TEST(OutputText, EveryNameMapsBackFromItsText)
{
    for (int a = 1; a < 256; a++) {
        for (const int b : {0x41, 0x5C, 0x80, 0xA9, 0xC3, 0xFF}) {
            const std::string name = {char(a), char(b), char(a)};
            ASSERT_EQ(Unescape(FileNameText(name)), name) << a << " " << b;
        }
    }
}

}  // namespace
