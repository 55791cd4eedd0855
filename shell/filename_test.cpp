/*
 * Checks the name and path functions, first on text alone and then against real files and folders.
 * The text tests run tables of cases, with SCOPED_TRACE naming the row that failed. The tests that
 * touch the disk build a folder of their own under the system's temporary directory, with the
 * process id in its name so that runs side by side do not meet, and remove it at the end.
 */
#include "shell/filename.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

// A typed text with the verdict and dot count expected for it.
struct NameCase {
    const char* text;
    bool valid;
    int dots;
};

const NameCase NameCases[] = {
    {"ABC", true, 0},   // no extension
    {"ABC.", true, 1},  // an empty extension
    {"NEW0.WLD", true, 1},
    {"ABCDEFGH.SEN", true, 1},    // 8 and 3: the most
    {"abcdefgh.sen", true, 1},    // letter case does not count
    {"ABCDEFGHI.WLD", false, 1},  // 9 before the dot
    {"A.B.WLD", false, 2},        // two dots
    {"ABCD.WXYZ", false, 1},      // 4 after the dot
    {"*.WLD", false, 0},          // a wildcard
    {"A?.WLD", false, 0},
    {"SUB/A.WLD", true, 1},        // the directory part counts towards the 8
    {"WORLDS/A.WLD", true, 1},     // ... here exactly 8
    {"MYWORLDS/A.WLD", false, 1},  // ... and here 10
    {"", true, 0},
    // UTF-8 letters count one each, not by their bytes.
    {"\xCE\xA3\xCF\x8D\xCE\xBD\xCE\xBF\xCE\xBB\xCE\xBF.wld", true, 1},  // 6 Greek
    {"\xC3\xBC"
     "bungswe.wld",
     true, 1},  // 8 with u-umlaut
    {"\xC3\xBC"
     "bungswel.wld",
     false, 1},                    // 9
    {"welt.w\xC3\xB6r", true, 1},  // 3 after the dot
    {"caf\xE9.wld", true, 1},      // a byte that is no UTF-8: one
};

TEST(FileNameTest, TheEightThreeRule)
{
    for (const NameCase& c : NameCases) {
        SCOPED_TRACE(c.text);
        const FileNameCheck check = IsValidFileName(c.text);
        EXPECT_EQ(check.valid, c.valid);
        // The dot count is compared for valid names only. For a refused one it depends on where
        // the scan stopped: in "A?.WLD" it ends at the "?" before any dot is seen.
        if (c.valid) {
            EXPECT_EQ(check.dots, c.dots);
        }
    }
}

TEST(FileNameTest, Wildcards)
{
    EXPECT_TRUE(HasWildcard("*.wld"));
    EXPECT_TRUE(HasWildcard("a?c"));
    EXPECT_FALSE(HasWildcard("/home/a.wld"));
}

// A path, its name part, and the path after that name has been replaced by "*.wld".
struct PathCase {
    const char* path;
    const char* name;
    const char* replaced;
};

TEST(FileNameTest, KindsByExtensionInAnyLetterCase)
{
    struct Case {
        const char* path;
        FileKind kind;
        const char* extension;
    };
    // Only the name part counts: the folder "/w.wld" does not make its list.sen a world, and in
    // "a.wld.bak" the last dot decides.
    const Case cases[] = {
        {"/w/Board.wld", FileKind::World, ".wld"},
        {"BOARD.WLD", FileKind::World, ".WLD"},
        {"a.Sen", FileKind::Sentence, ".Sen"},
        {"/w.wld/list.sen", FileKind::Sentence, ".sen"},
        {"notes.txt", FileKind::Other, ".txt"},
        {"/w/wld", FileKind::Other, ""},
        {".wld", FileKind::Other, ""},  // a hidden file's name, no extension
        {"a.wld.bak", FileKind::Other, ".bak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileKindOf(c.path), c.kind);
        EXPECT_EQ(FileExtension(c.path), c.extension);
    }
}

TEST(FileNameTest, AbsolutePathsResolveDotsByTheirText)
{
    // None of these folders has to exist, since ".." simply removes the part before it.
    EXPECT_EQ(FilePathAbsolute("/a/./b/../c.wld"), "/a/c.wld");
    EXPECT_EQ(FilePathAbsolute("/a//b/"), "/a/b");
    EXPECT_EQ(FilePathAbsolute("/"), "/");
    EXPECT_EQ(FilePathAbsolute("x.wld"), FileCurrentDirectory() + "/x.wld");
    EXPECT_EQ(FilePathAbsolute("/\xC3\xBC"
                               "bung/../\xC3\xBC.wld"),
              "/\xC3\xBC.wld");
}

TEST(FileNameTest, NamePartsOfPaths)
{
    // A path that ends in "/" has an empty name, so replacing it appends the pattern.
    const PathCase cases[] = {
        {"NEW0.WLD", "NEW0.WLD", "*.wld"},
        {"/home/user/Worlds/a.wld", "a.wld", "/home/user/Worlds/*.wld"},
        {"/", "", "/*.wld"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNamePart(c.path), c.name);
        EXPECT_EQ(FileReplaceName(c.path, "*.wld"), c.replaced);
    }
}

TEST(FileNameTest, JoiningKeepsLetterCaseAndTakesAFullPathAsItIs)
{
    EXPECT_EQ(FilePathJoin("/home/user", "Board.WLD"), "/home/user/Board.WLD");
    EXPECT_EQ(FilePathJoin("/", "a.sen"), "/a.sen");
    EXPECT_EQ(FilePathJoin("/home/user", "sub/b.wld"), "/home/user/sub/b.wld");
    EXPECT_EQ(FilePathJoin("/home/user", "/tmp/c.wld"), "/tmp/c.wld");
}

TEST(FileNameTest, PatternsOfTheTwoKinds)
{
    EXPECT_STREQ(FilePattern(true), "*.wld");
    EXPECT_STREQ(FilePattern(false), "*.sen");
}

TEST(FileNameTest, ExistingFilesButNotDirectories)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornix-filename-" + std::to_string(getpid()));
    // A folder with a world's extension shows that FileExists goes by what the entry is, not by
    // its name.
    std::filesystem::create_directories(dir / "sub.wld");
    const std::string file = (dir / "a.wld").string();
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_FALSE(FileExists((dir / "A.WLD").string().c_str()));  // another name here
    EXPECT_FALSE(FileExists((dir / "sub.wld").string().c_str()));
    EXPECT_FALSE(FileExists((dir / "none.wld").string().c_str()));
    // Opening a FIFO for reading normally waits for a writer. None comes here, so an ordinary
    // blocking open would hang the test.
    ASSERT_EQ(mkfifo((dir / "f.wld").c_str(), 0644), 0);
    EXPECT_FALSE(FileExists((dir / "f.wld").string().c_str())) << "a FIFO, at once";
    EXPECT_FALSE(FileExists("/dev/zero"));
    std::filesystem::remove_all(dir);
}

TEST(FileNameTest, TheNearestFolderThatIsStillThere)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornix-nearest-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "sub");
    const std::string d = dir.string();
    EXPECT_EQ(FileNearestFolder(d + "/sub"), d + "/sub");
    EXPECT_EQ(FileNearestFolder(d + "/sub/"), d + "/sub");
    // Two missing levels are climbed, from "deeper" past "gone" to "sub".
    EXPECT_EQ(FileNearestFolder(d + "/sub/gone/deeper"), d + "/sub");
    // With nothing of the path on disk, the search ends at the root.
    EXPECT_EQ(FileNearestFolder("/no-such-folder-here/x"), "/");
    EXPECT_EQ(FileNearestFolder("/"), "/");
    EXPECT_EQ(FileParentFolder(d + "/sub"), d);
    EXPECT_EQ(FileParentFolder("/tmp"), "/");
    EXPECT_EQ(FileParentFolder("/"), "/");
    std::filesystem::remove_all(dir);
}

}  // namespace
