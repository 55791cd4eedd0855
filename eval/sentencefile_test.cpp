/*
 * Checks the sentence record format from both sides: exact bytes after a write, and text, status
 * and result code after a read. Each test works on the fixture's one sentence, so whatever an
 * earlier step or table row left in it is still there for the next. Text in memory breaks lines
 * with a lone LF while the stream holds CR LF, so expected bytes and expected text differ wherever
 * a line breaks.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "eval/sentence.h"
#include "eval/testworld.h"
#include "foundation/docio.h"
#include "foundation/testfiles.h"

namespace {

class SentenceFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SymbolTableInit();
        s = SentenceCreate();
    }
    void TearDown() override { SentenceDestroy(s); }
    Sentence* s = nullptr;
};

TEST_F(SentenceFileTest, WriteStoresTextAndFormFeed)
{
    struct Case {
        const char* text;
        std::string bytes;
    };
    // Null and empty text both give a lone form feed, so a reader can't tell them apart.
    const Case cases[] = {
        {"P", "P\f"},
        {nullptr, "\f"},
        {"", "\f"},
        {"Cube(a)\n& Tet(b)", "Cube(a)\r\n& Tet(b)\f"},  // line breaks go to disk as CR LF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no text)");
        // tmpfile opens in binary mode, so the C library adds no CR of its own to the bytes
        // compared below.
        FILE* stream = std::tmpfile();
        SentenceSetText(s, c.text);
        EXPECT_EQ(SentenceWrite(s, stream), 0);
        EXPECT_EQ(StreamBytes(stream), c.bytes);
        std::fclose(stream);
    }
}

TEST_F(SentenceFileTest, ReadTakesOneRecord)
{
    // Gives the sentence a tree, an answer and claims first, so the checks after the read can show
    // that the first two go and the claims stay.
    SentenceSetText(s, "Cube(a)");
    SentenceSetClaims(s, kStatusAllYes);
    ASSERT_EQ(SentenceParse(s), TruthYes);
    FILE* stream = StreamOf("Tet(a)\r\n| Tet(b)\fQ\f");
    EXPECT_EQ(SentenceRead(s, stream), 0);
    EXPECT_STREQ(SentenceText(s), "Tet(a)\n| Tet(b)");
    EXPECT_EQ(SentenceAnswers(s), kStatusUnknown);
    EXPECT_EQ(s->tree, nullptr);
    EXPECT_EQ(SentenceClaims(s), kStatusAllYes);
    EXPECT_EQ(SentenceRead(s, stream), 0);
    EXPECT_STREQ(SentenceText(s), "Q");
    // The stream ends before any form feed, and the text is replaced only once one is found, so
    // "Q" survives.
    EXPECT_EQ(SentenceRead(s, stream), kDocFormatError) << "nothing left";
    EXPECT_STREQ(SentenceText(s), "Q");
    std::fclose(stream);
}

TEST_F(SentenceFileTest, EmptyRecordGivesEmptyText)
{
    SentenceSetText(s, "  ");
    SentenceParse(s);
    ASSERT_EQ(s->emptyText, 1u);
    FILE* stream = StreamOf("\f");
    EXPECT_EQ(SentenceRead(s, stream), 0);
    EXPECT_STREQ(SentenceText(s), "");
    EXPECT_EQ(s->emptyText, 1u) << "kept until the next parse";
    std::fclose(stream);
}

TEST_F(SentenceFileTest, MalformedRecords)
{
    struct Case {
        std::string bytes;
        int result;
        const char* why;
    };
    // The NUL case passes its length, 7 + 1 + 6 + 1 = 15, because a string built from the bare
    // literal would stop at the NUL.
    const Case cases[] = {
        {std::string(kSentenceMaxText, 'x') + "\f", 0, "the longest record"},
        {std::string(kSentenceMaxText + 1, 'x') + "\f", kDocFormatError, "one too long"},
        {std::string(5000, 'x'), kDocFormatError, "far too long, no form feed"},
        {"Cube(a)", kDocFormatError, "last record without its form feed"},
        {"", kDocFormatError, "end of file"},
        // A NUL would end the text early and the rest would be lost on the next save.
        {std::string("Cube(a)\0Tet(b)\f", 15), kDocFormatError, "a NUL inside the record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set again for each case, since a successful read replaces the text.
        SentenceSetText(s, "old");
        FILE* stream = StreamOf(c.bytes);
        EXPECT_EQ(SentenceRead(s, stream), c.result);
        if (c.result == 0)
            EXPECT_EQ(std::string(SentenceText(s)), c.bytes.substr(0, c.bytes.size() - 1));
        else
            EXPECT_STREQ(SentenceText(s), "old");
        std::fclose(stream);
    }
}

TEST_F(SentenceFileTest, WrittenRecordsReadBack)
{
    const char* texts[] = {"@x (Cube(x) $ Small(x))", "", "a = b\n\n~(b # c)"};
    FILE* stream = std::tmpfile();
    for (const char* text : texts) {
        SentenceSetText(s, text);
        ASSERT_EQ(SentenceWrite(s, stream), 0);
    }
    // A stream open for update must be repositioned between writing and reading.
    std::rewind(stream);
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ASSERT_EQ(SentenceRead(s, stream), 0);
        EXPECT_STREQ(SentenceText(s), text);
    }
    EXPECT_EQ(DocGetc(stream), EOF) << "nothing follows the last form feed";
    std::fclose(stream);
}

}  // namespace
