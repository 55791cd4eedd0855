/*
 * Tests the world file in both directions and the save to a path. Written and ReadBytes wrap the
 * stream functions so that tests can work with plain strings, AddBlock fills the worlds to be
 * written, and Describe turns a world that was read into text for comparison. Refused input is
 * also checked for its effect on the world, which must stay as it was. The data files are found by
 * relative path, so the tests have to run from the directory that holds testdata.
 */
#include "world/worldfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/docio.h"
#include "foundation/testfiles.h"
#include "world/block.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

// Expects the write to succeed as well, so a test that calls this needs no check of its own for
// that. The temporary file vanishes when it is closed.
std::string Written(const World* world)
{
    FILE* f = std::tmpfile();
    EXPECT_EQ(WorldWrite(world, f), 0);
    std::string s = StreamBytes(f);
    std::fclose(f);
    return s;
}

// The world takes the block over, and the returned pointer is only for looking at it. The square
// must be free and on the board, since a refused block would be left without an owner. Null names
// give a block without letters.
Block* AddBlock(World* world, int16_t shape, int16_t size, int col, int row, const char* names)
{
    Block* block = BlockCreate();
    BlockSetShape(block, shape);
    BlockSetSize(block, size);
    BlockSetPosition(block, Square{int8_t(col), int8_t(row)});
    BlockSetNames(block, names);
    WorldAddBlock(world, block);
    return block;
}

// One line per block, in the order of the world's blocks, as the .expect files hold them.
std::string Describe(const World* world)
{
    // Shapes and sizes count from 1, so index 0 is only a filler that keeps the numbers usable as
    // indexes.
    static const char* const shapes[] = {"?", "Tet", "Cube", "Dodec"};
    static const char* const sizes[] = {"?", "Small", "Medium", "Large"};
    std::string text;
    for (uint16_t i = 0; i < WorldBlockCount(world); i++) {
        const Block* b = static_cast<const Block*>(DynArrayGet(WorldBlocks(world), i));
        std::string names(b->names, b->nameCount);
        text += std::string(shapes[b->shape]) + " " + sizes[b->size] + " " +
                std::to_string(b->col) + " " + std::to_string(b->row) + " " +
                (names.empty() ? "-" : names) + "\n";
    }
    return text;
}

std::string ExpectedDescription(const fs::path& path)
{
    // A file that cannot be opened gives an empty text, just as an empty world does, so the caller
    // checks first that it exists.
    std::ifstream in(path);
    std::string line, text;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            text += line + "\n";
    return text;
}

int ReadBytes(World* world, const std::string& bytes)
{
    FILE* f = StreamOf(bytes);
    int result = WorldRead(world, f);
    std::fclose(f);
    return result;
}

TEST(WorldWrite, ExampleWorldByteForByte)
{
    World* world = WorldCreate();
    AddBlock(world, kShapeTet, kSizeSmall, 0, 0, "a");
    AddBlock(world, kShapeDodec, kSizeLarge, 5, 7, nullptr);
    // The Dodec was added last and so is written first.
    EXPECT_EQ(Written(world),
              "4.0 \r\nWNDS\r\nWrld\r\n2\r\n3 3\r\n5 7\r\n'\r\n"
              "1 1\r\n0 0\r\n'a\r\n1\r\n");
    // Ties the bytes above to the data file, which other tests use as input for the reader.
    EXPECT_EQ(Written(world), FileBytes("testdata/good/two.wld"));
    WorldDestroy(world);
}

TEST(WorldWrite, EmptyWorldAndTailWord)
{
    World* world = WorldCreate();
    EXPECT_EQ(Written(world), "4.0 \r\nWNDS\r\nWrld\r\n0\r\n1\r\n");
    world->tailWord = 7;
    EXPECT_EQ(Written(world), "4.0 \r\nWNDS\r\nWrld\r\n0\r\n7\r\n");
    WorldDestroy(world);
}

TEST(WorldWrite, FullDiskIsReported)
{
    // Opening this device succeeds, but writing to it fails as on a full disk.
    FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full on this machine";
    // Without a buffer each write reaches the device at once. Otherwise these few bytes could wait
    // until fclose, and WorldWrite would see no error. The call must come before any output on the
    // stream.
    std::setvbuf(full, nullptr, _IONBF, 0);
    World* world = WorldCreate();
    AddBlock(world, kShapeCube, kSizeMedium, 1, 2, "b");
    // The constant named for read errors is the stream's error value 32, which a failed write
    // gives too.
    EXPECT_EQ(WorldWrite(world, full), kDocReadError);
    std::fclose(full);
    WorldDestroy(world);
}

TEST(WorldRead, SaveAndReloadReversesOrderAndKeepsEverythingElse)
{
    World* world = WorldCreate();
    AddBlock(world, kShapeTet, kSizeSmall, 0, 0, "abcdef");
    AddBlock(world, kShapeCube, kSizeMedium, 4, 2, nullptr);
    // An empty string and a null pointer must come back alike, as a block without names.
    AddBlock(world, kShapeDodec, kSizeLarge, 6, 7, "");
    World* back = WorldCreate();
    ASSERT_EQ(ReadBytes(back, Written(world)), 0);
    EXPECT_EQ(Describe(back), "Dodec Large 6 7 -\nCube Medium 4 2 -\nTet Small 0 0 abcdef\n");
    // Of three blocks the middle one keeps index 1 when the order is reversed.
    EXPECT_EQ(WorldBlockAt(back, Square{4, 2}),
              static_cast<Block*>(DynArrayGet(WorldBlocks(back), 1)));
    WorldDestroy(world);
    WorldDestroy(back);
}

TEST(WorldRead, GoodFilesGiveTheirExpectedBlocks)
{
    int files = 0;
    for (const auto& entry : fs::directory_iterator("testdata/good")) {
        if (entry.path().extension() != ".wld")
            continue;
        SCOPED_TRACE(entry.path().string());
        files++;
        fs::path expect = entry.path();
        expect.replace_extension(".expect");
        ASSERT_TRUE(fs::exists(expect));
        World* world = WorldCreate();
        EXPECT_EQ(ReadBytes(world, FileBytes(entry.path())), 0);
        EXPECT_EQ(Describe(world), ExpectedDescription(expect));
        EXPECT_EQ(world->tailWord, 1);  // the tail line is never read
        WorldDestroy(world);
    }
    // Guards against a loop that found few files or none and so passed without testing much.
    EXPECT_GE(files, 6);
}

TEST(WorldRead, MalformedFilesAreRefusedAndChangeNothing)
{
    std::ifstream notes("testdata/malformed/NOTES");
    std::string line;
    int listed = 0;
    while (std::getline(notes, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // The file name is the first word of the note; a line without a space is taken whole.
        std::string name = line.substr(0, line.find(' '));
        SCOPED_TRACE(line);
        listed++;
        World* world = WorldCreate();
        // Gives the world something to lose. Comparing the written bytes before and after covers
        // blocks, order, names and tail word in one step.
        AddBlock(world, kShapeCube, kSizeSmall, 7, 7, "f");
        std::string before = Written(world);
        EXPECT_EQ(ReadBytes(world, FileBytes("testdata/malformed/" + name)), kDocFormatError);
        EXPECT_EQ(Written(world), before);
        WorldDestroy(world);
    }
    // Counting the directory as well catches a malformed file that was added without a note and
    // would otherwise go untested.
    int files = 0;
    for (const auto& entry : fs::directory_iterator("testdata/malformed"))
        files += entry.path().extension() == ".wld";
    EXPECT_EQ(listed, files) << "every malformed file carries a note";
}

TEST(WorldRead, BlocksAlreadyInTheWorldCountAgainstTheFile)
{
    World* world = WorldCreate();
    AddBlock(world, kShapeCube, kSizeSmall, 0, 0, "a");
    // The file's first block, on (5, 7) without names, would fit. Its second clashes with the
    // world in both square (0, 0) and letter a, and the count of 1 below shows that the first was
    // not added on its own.
    EXPECT_EQ(ReadBytes(world, FileBytes("testdata/good/two.wld")), kDocFormatError);
    EXPECT_EQ(WorldBlockCount(world), 1);
    WorldDestroy(world);
}

TEST(WorldRead, EveryTruncationBeforeTheLastBlockEndsIsRefused)
{
    const std::string whole = FileBytes("testdata/good/twelve.wld");
    const size_t lastNames = whole.rfind("'cde");
    ASSERT_NE(lastNames, std::string::npos);
    for (size_t length = 0; length <= whole.size(); length++) {
        SCOPED_TRACE(length);
        World* world = WorldCreate();
        int result = ReadBytes(world, whole.substr(0, length));
        // At this length the quote itself is cut off, so the last block is incomplete. One byte
        // more and the quote is there: lengths up to lastNames + 4 give the names "", "c", "cd"
        // and "cde", each ended by the end of the file.
        if (length <= lastNames) {
            EXPECT_EQ(result, kDocFormatError);
            EXPECT_EQ(WorldBlockCount(world), 0);
        } else if (length == lastNames + 5) {
            // A CR whose LF was cut off is not a line end but a stray character.
            EXPECT_EQ(result, kDocFormatError);
        } else {
            // Past the last quote only names and the tail can be missing.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(WorldBlockCount(world), 12);
        }
        WorldDestroy(world);
    }
}

TEST(WorldRead, ReadErrorInTheBodyGives32)
{
    // Reading fails after the second block's shape. Simply ending there would be malformed data,
    // so the result shows that the stream's error is asked for first. The first block was
    // complete, yet it must not be added.
    FailingSource source = {"4.0 \r\nWNDS\r\nWrld\r\n2\r\n1 1\r\n0 0\r\n'a\r\n1 ", 0};
    FILE* f = StreamFailingAfter(&source);
    ASSERT_NE(f, nullptr);
    World* world = WorldCreate();
    EXPECT_EQ(WorldRead(world, f), kDocReadError);
    EXPECT_EQ(WorldBlockCount(world), 0);
    std::fclose(f);
    WorldDestroy(world);
}

// Gives each test its own directory with an old file to replace and a world of one block to save.
// The file count shows whether a save left anything extra behind.
class WorldSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X characters.
        char pattern[] = "/tmp/vornix-worldsave-XXXXXX";
        dir = mkdtemp(pattern);
        target = dir / "OLD.WLD";
        // The unnamed stream closes at the end of the statement, so the old contents are in the
        // file before a test begins.
        std::ofstream(target, std::ios::binary) << "old world";
        world = WorldCreate();
        AddBlock(world, kShapeTet, kSizeLarge, 2, 5, "cd");
    }
    void TearDown() override
    {
        WorldDestroy(world);
        // Gives the owner full access again, which remove_all needs to list and empty the
        // directory.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    size_t FilesInDir() const
    {
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::path dir, target;
    World* world = nullptr;
};

TEST_F(WorldSaveTest, SaveReplacesTheFileWithTheWrittenBytes)
{
    EXPECT_EQ(WorldSaveToPath(world, target.c_str()), WorldSaveResult::Ok);
    EXPECT_EQ(FileBytes(target), Written(world));
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(WorldSaveTest, MissingDirectoryCannotBeCreated)
{
    // The parent directory does not exist, so the save fails before a byte is written and the
    // neighbouring file is untouched.
    fs::path nowhere = dir / "gone" / "A.WLD";
    EXPECT_EQ(WorldSaveToPath(world, nowhere.c_str()), WorldSaveResult::CannotCreate);
    EXPECT_EQ(FileBytes(target), "old world");
}

TEST_F(WorldSaveTest, WriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    // Files may grow to 16 bytes only: the world file is longer, so the write fails partway.
    const int result = ExitCodeUnderFileSizeLimit(
        16, [this] { return int(WorldSaveToPath(world, target.c_str())); });
    // The three header lines take 6 bytes each, 18 in all, so the limit of 16 is hit before the
    // block count can reach the disk.
    EXPECT_EQ(result, int(WorldSaveResult::WriteFailed));
    EXPECT_EQ(FileBytes(target), "old world");
    // Only the old file may remain: a partly written one must be gone after the failure.
    EXPECT_EQ(FilesInDir(), 1u);
}

}  // namespace
