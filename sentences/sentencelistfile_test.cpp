/*
 * Checks the sentence file's reader and writer against byte strings, fixture files and streams
 * made to fail. Helpers turn a list into bytes or into a bracketed description, so results are
 * compared as plain strings. Lists are handed to the fixture with Keep, which has them destroyed
 * at tear-down; some loops release theirs early with Drop. The fixture paths are relative, so the
 * tests must run from the directory that holds testdata.
 */
#include "sentences/sentencelistfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/docio.h"
#include "foundation/testfiles.h"
#include "sentences/sentencetesting.h"

namespace fs = std::filesystem;

namespace {

// EXPECT is used because ASSERT needs a function returning void; after a failed write the bytes
// are still returned.
std::string Written(const SentenceList* list)
{
    FILE* f = std::tmpfile();
    EXPECT_EQ(SentenceListWrite(list, f), 0);
    std::string s = StreamBytes(f);
    std::fclose(f);
    return s;
}

int ReadBytes(SentenceList* list, const std::string& bytes)
{
    FILE* f = StreamOf(bytes);
    int result = SentenceListRead(list, f);
    std::fclose(f);
    return result;
}

// The texts as the .expect files hold them: one a line, in brackets, line breaks as \n.
std::string Describe(const SentenceList* list)
{
    std::string text;
    for (int i = 0; i < SentenceListCount(list); i++) {
        const char* t = SentenceText(SentenceListGet(list, i));
        std::string line = t ? t : "";
        // The search ends because the replacement is a backslash and the letter n, which holds no
        // line break to find again.
        for (size_t at; (at = line.find('\n')) != std::string::npos;)
            line.replace(at, 1, "\\n");
        text += "[" + line + "]\n";
    }
    return text;
}

// Skips blank lines and # notes. An empty sentence is not lost by this, since Describe gives it as
// [] and not as a blank line.
std::string ExpectedDescription(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line, text;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            text += line + "\n";
    return text;
}

using SentenceFile = SentenceListFixture;

TEST_F(SentenceFile, WrittenByteForByte)
{
    // The null text still counts as a sentence: it adds nothing but its form feed, which gives the
    // two in a row between P and Q.
    SentenceList* list = Keep(TestListOf({"P", nullptr, "Q"}));
    EXPECT_EQ(Written(list), "4.0 \r\nWNDS\r\nSent\r\n3\r\nP\x0c\x0cQ\x0c");
    EXPECT_EQ(Written(list), FileBytes("testdata/good/three.sen"));
}

TEST_F(SentenceFile, ALineBreakGoesToDiskAsCrLfAndComesBackAsOne)
{
    SentenceList* list = Keep(TestListOf({"Cube(a) &\nTet(b)"}));
    std::string bytes = Written(list);
    EXPECT_NE(bytes.find("Cube(a) &\r\nTet(b)\x0c"), std::string::npos);
    SentenceList* back = Keep(SentenceListCreate(false));
    ASSERT_EQ(ReadBytes(back, bytes), 0);
    EXPECT_EQ(SentenceText(SentenceListGet(back, 0)), std::string("Cube(a) &\nTet(b)"));
}

TEST_F(SentenceFile, FullDiskIsReported)
{
    FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full on this machine";
    // Without a buffer the bytes go to the device during SentenceListWrite, so the failure shows
    // in its result and not first at fclose.
    std::setvbuf(full, nullptr, _IONBF, 0);
    SentenceList* list = Keep(TestListOf({"Cube(a)"}));
    EXPECT_EQ(SentenceListWrite(list, full), kDocReadError);
    std::fclose(full);
}

TEST_F(SentenceFile, GoodFilesGiveTheirExpectedTexts)
{
    int files = 0;
    for (const auto& entry : fs::directory_iterator("testdata/good")) {
        if (entry.path().extension() != ".sen")
            continue;
        SCOPED_TRACE(entry.path().string());
        files++;
        fs::path expect = entry.path();
        expect.replace_extension(".expect");
        ASSERT_TRUE(fs::exists(expect));
        SentenceList* list = Keep(SentenceListCreate(true));
        EXPECT_EQ(ReadBytes(list, FileBytes(entry.path())), 0);
        EXPECT_EQ(Describe(list), ExpectedDescription(expect));
        for (int i = 0; i < SentenceListCount(list); i++)
            EXPECT_EQ(SentenceAnswers(SentenceListGet(list, i)), kStatusUnknown);
        Drop(list);
    }
    EXPECT_GE(files, 10);
}

TEST_F(SentenceFile, MalformedFilesAreRefusedAndLeaveNoSentence)
{
    std::ifstream notes("testdata/malformed/NOTES");
    std::string line;
    int listed = 0;
    while (std::getline(notes, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::string name = line.substr(0, line.find(' '));
        SCOPED_TRACE(line);
        listed++;
        // Starts with two sentences, so a count of 0 afterwards shows that the failed read emptied
        // the list.
        SentenceList* list = Keep(TestListOf({"Cube(a)", "Tet(b)"}));
        EXPECT_EQ(ReadBytes(list, FileBytes("testdata/malformed/" + name)), kDocFormatError);
        EXPECT_EQ(SentenceListCount(list), 0);
        Drop(list);
    }
    // Each comparison adds 0 or 1. The match with listed catches a malformed file that the loop
    // above, driven by NOTES, would not read.
    int files = 0;
    for (const auto& entry : fs::directory_iterator("testdata/malformed"))
        files += entry.path().extension() == ".sen";
    EXPECT_EQ(listed, files) << "every malformed file carries a note";
}

TEST_F(SentenceFile, EveryTruncationIsRefused)
{
    // The first byte tells the two fixtures apart below: the older layout opens with the number 2
    // in big-endian form, 00 00 00 02, while the text layout opens with a printable character.
    for (const char* name : {"testdata/good/blocks.sen", "testdata/good/old-layout.sen"}) {
        const std::string whole = FileBytes(name);
        ASSERT_GT(whole.size(), 4u) << "missing fixture: the cut lengths below would wrap";
        // The older layout may end after any record; the text layout only after the count.
        const size_t complete = whole.size() - (whole[0] == '\0' ? 4 : 0);
        for (size_t length = 0; length < complete; length++) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(length));
            SentenceList* list = Keep(SentenceListCreate(true));
            int result = ReadBytes(list, whole.substr(0, length));
            if (result == 0) {
                // Only an empty file, or an older-layout cut before the magic or at a
                // record's end, reads; and an empty file reads as the older layout does.
                EXPECT_TRUE(length == 0 || whole[0] == '\0');
                EXPECT_LT(SentenceListCount(list), 2);
            } else {
                EXPECT_EQ(result, kDocFormatError);
                EXPECT_EQ(SentenceListCount(list), 0);
            }
            Drop(list);
        }
    }
}

TEST_F(SentenceFile, AfterReadingNothingIsVerified)
{
    World* world = OpenWorld();
    SentenceList* list = Keep(TestListOf({"Cube(a)", "Tet(a)"}));
    SentenceListLink(list, world);
    TestVerifyAll(list);
    // Cube(a) holds in this world and Tet(a) does not, hence 1 and 0. Without known answers here,
    // the twos after the read would prove nothing.
    ASSERT_EQ(TestCacheText(SentenceListLinkedCache(list), 2), "10");
    ASSERT_EQ(ReadBytes(list, FileBytes("testdata/good/blocks.sen")), 0);
    EXPECT_EQ(TestCacheText(SentenceListLinkedCache(list), 99), std::string(99, '2'));
    EXPECT_EQ(TestTruthText(list), std::string(11, '2'));
}

TEST_F(SentenceFile, ReadErrorGives32AndNoSentence)
{
    std::string whole = FileBytes("testdata/good/blocks.sen");
    std::string old = FileBytes("testdata/good/old-layout.sen");
    // Each part stops short and the stream then reports an error instead of an end; a plain end
    // inside a record would give kDocFormatError.
    for (const std::string& part : {whole.substr(0, 40), old.substr(0, 20)}) {
        FailingSource source = {part, 0};
        FILE* f = StreamFailingAfter(&source);
        ASSERT_NE(f, nullptr);
        SentenceList* list = Keep(SentenceListCreate(true));
        EXPECT_EQ(SentenceListRead(list, f), kDocReadError);
        EXPECT_EQ(SentenceListCount(list), 0);
        std::fclose(f);
    }
}

// Gives each save test a fresh directory holding one old file, so a test can tell whether that
// file was replaced, kept or joined by a leftover.
class SentenceSave : public SentenceListFixture {
public:
    void SetUp() override
    {
        SentenceListFixture::SetUp();
        char pattern[] = "/tmp/vornix-sentsave-XXXXXX";
        dir = mkdtemp(pattern);
        target = dir / "OLD.SEN";
        // The unnamed stream is destroyed at the end of the statement, which puts the bytes on
        // disk before a test looks.
        std::ofstream(target, std::ios::binary) << "old sentences";
        list = Keep(TestListOf({"Cube(a)", "@x Tet(x)"}));
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        SentenceListFixture::TearDown();
    }
    size_t FilesInDir() const
    {
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::path dir, target;
    SentenceList* list = nullptr;
};

TEST_F(SentenceSave, SaveReplacesTheFileWithTheWrittenBytes)
{
    EXPECT_EQ(SentenceListSaveToPath(list, target.c_str()), SentenceSaveResult::Ok);
    EXPECT_EQ(FileBytes(target), Written(list));
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(SentenceSave, VanishedDirectoryCannotBeCreated)
{
    fs::path gone = dir / "gone";
    fs::create_directory(gone);
    fs::remove(gone);
    EXPECT_EQ(SentenceListSaveToPath(list, (gone / "A.SEN").c_str()),
              SentenceSaveResult::CannotCreate);
    EXPECT_EQ(FileBytes(target), "old sentences");
}

TEST_F(SentenceSave, WriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    // Files may grow to 20 bytes only: the write fails partway, as on a full disk.
    const int result = ExitCodeUnderFileSizeLimit(
        20, [this] { return int(SentenceListSaveToPath(list, target.c_str())); });
    // The header takes 18 bytes and the count line, 2 with CR LF, three more, so a limit of 20
    // cuts the file off before the count line's line feed.
    EXPECT_EQ(result, int(SentenceSaveResult::WriteFailed));
    EXPECT_EQ(FileBytes(target), "old sentences");
    EXPECT_EQ(FilesInDir(), 1u);
}

}  // namespace
