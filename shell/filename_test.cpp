#include "shell/filename.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

struct NameCase {
    const char* text;
    bool valid;
    int dots;
};

const NameCase NameCases[] = {
    {"ABC", true, 0},             // no extension
    {"ABC.", true, 1},            // an empty extension
    {"NEW0.WLD", true, 1},
    {"ABCDEFGH.SEN", true, 1},    // 8 and 3: the most
    {"abcdefgh.sen", true, 1},    // letter case does not count
    {"ABCDEFGHI.WLD", false, 1},  // 9 before the dot
    {"A.B.WLD", false, 2},        // two dots
    {"ABCD.WXYZ", false, 1},      // 4 after the dot
    {"*.WLD", false, 0},          // a wildcard
    {"A?.WLD", false, 0},
    {"SUB/A.WLD", true, 1},       // the directory part counts towards the 8
    {"WORLDS/A.WLD", true, 1},    // ... here exactly 8
    {"MYWORLDS/A.WLD", false, 1}, // ... and here 10
    {"", true, 0},
};

TEST(FileNameTest, TheEightThreeRule)
{
    for (const NameCase& c : NameCases) {
        SCOPED_TRACE(c.text);
        const FileNameCheck check = IsValidFileName(c.text);
        EXPECT_EQ(check.valid, c.valid);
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

struct PathCase {
    const char* path;
    const char* name;
    const char* replaced;
};

TEST(FileNameTest, NamePartsOfPaths)
{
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
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("vornix-filename-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "sub.wld");
    const std::string file = (dir / "a.wld").string();
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_FALSE(FileExists((dir / "A.WLD").string().c_str()));  // another name here
    EXPECT_FALSE(FileExists((dir / "sub.wld").string().c_str()));
    EXPECT_FALSE(FileExists((dir / "none.wld").string().c_str()));
    ASSERT_EQ(mkfifo((dir / "f.wld").c_str(), 0644), 0);
    EXPECT_FALSE(FileExists((dir / "f.wld").string().c_str())) << "a FIFO, at once";
    EXPECT_FALSE(FileExists("/dev/zero"));
    std::filesystem::remove_all(dir);
}

TEST(FileNameTest, TheNearestFolderThatIsStillThere)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("vornix-nearest-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "sub");
    const std::string d = dir.string();
    EXPECT_EQ(FileNearestFolder(d + "/sub"), d + "/sub");
    EXPECT_EQ(FileNearestFolder(d + "/sub/"), d + "/sub");
    EXPECT_EQ(FileNearestFolder(d + "/sub/gone/deeper"), d + "/sub");
    EXPECT_EQ(FileNearestFolder("/no-such-folder-here/x"), "/");
    EXPECT_EQ(FileNearestFolder("/"), "/");
    EXPECT_EQ(FileParentFolder(d + "/sub"), d);
    EXPECT_EQ(FileParentFolder("/tmp"), "/");
    EXPECT_EQ(FileParentFolder("/"), "/");
    std::filesystem::remove_all(dir);
}

}  // namespace
