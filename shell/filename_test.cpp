/*
 * Pins the name and path functions to examples, several of them in tables that one loop walks,
 * with the input traced so a failure tells its row. Most tests work on text alone. The two about
 * existing files and nearest folders build a temporary folder of their own and remove it at the
 * end, so the tests share nothing but a constant table and can run in any order.
 */
#include "shell/filename.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The name is a std::string and not a const char* so that a row can hold a zero byte and still
// keep its full length.
struct NameCase {
    std::string name;
    FileNameProblem problem;
};

// What a name can be on this system: any bytes but "/" and zero, up to 255 of them, and
// neither "." nor "..".
const NameCase NameCases[] = {
    {"homework-week3.wld", FileNameProblem::None},
    {"ABCDEFGHI.WLD", FileNameProblem::None},  // once too long for the 8.3 rule
    {"A.B.WLD", FileNameProblem::None},
    {"ABCD.WXYZ", FileNameProblem::None},
    {"notes with blanks", FileNameProblem::None},
    {"\xce\xa3\xcf\x8d\xce\xbd\xce\xbf\xce\xbb\xce\xbf.wld", FileNameProblem::None},
    {".hidden", FileNameProblem::None},
    {"...", FileNameProblem::None},
    {std::string(255, 'n'), FileNameProblem::None},
    {"", FileNameProblem::Empty},
    {".", FileNameProblem::Dots},
    {"..", FileNameProblem::Dots},
    {"sub/a.wld", FileNameProblem::Slash},
    {"/home/a.wld", FileNameProblem::Slash},
    {std::string("a\0b.wld", 7), FileNameProblem::Zero},
    {std::string(256, 'n'), FileNameProblem::TooLong},
    // 128 two-byte letters: 128 characters but 256 bytes.
    {[] {
         std::string g;
         for (int i = 0; i < 128; ++i)
             g += "\xce\xa3";
         return g;
     }(),
     FileNameProblem::TooLong},
};

TEST(FileNameTest, ANameIsWhatThisFileSystemHolds)
{
    for (const NameCase& c : NameCases) {
        SCOPED_TRACE(c.name);
        // EXPECT and not ASSERT, so one wrong row doesn't hide the rows after it.
        EXPECT_EQ(FileNameProblemOf(c.name), c.problem);
    }
}

// The texts are compared whole, line breaks included, so any change of wording in
// FileNameProblemText or FilePathTooLongText has to be made here too.
TEST(FileNameTest, EachProblemSaysWhatIsWrongHere)
{
    const std::string head = "Invalid filename\n\n";
    EXPECT_EQ(FileNameProblemText(FileNameProblem::None, "a"), "");
    EXPECT_EQ(FileNameProblemText(FileNameProblem::Empty, ""), head + "Type a name for the file.");
    EXPECT_EQ(FileNameProblemText(FileNameProblem::Dots, ".."),
              head + "\"..\" names a folder, not a file.");
    EXPECT_EQ(FileNameProblemText(FileNameProblem::Slash, "a/b"),
              head +
                  "A file name cannot contain \"/\", which separates folders. Choose the "
                  "folder in the Directories list.");
    // The length 3 is given because a string built from the literal alone would end at the zero
    // byte.
    EXPECT_EQ(FileNameProblemText(FileNameProblem::Zero, std::string("a\0b", 3)),
              head + "A file name cannot contain a zero byte.");
    // The message reports the size of the name passed in, here 300, and doesn't quote the name.
    EXPECT_EQ(FileNameProblemText(FileNameProblem::TooLong, std::string(300, 'n')),
              head +
                  "A file name can have at most 255 bytes here; this one has 300. A letter "
                  "outside English takes two to four bytes.");
    EXPECT_EQ(FilePathTooLongText(std::string(5000, 'p')),
              head +
                  "The folder and the file name together can have at most 4095 bytes "
                  "here; they would have 5000.");
}

// The rows where the name has an ending show that the kind is then ignored, even if the ending
// belongs to neither kind. "name." counts as having one, since its extension is the lone dot.
TEST(FileNameTest, ANameWithoutAnEndingTakesTheKinds)
{
    struct Case {
        const char* name;
        bool isWorld;
        const char* named;
    };
    const Case cases[] = {
        {"homework", true, "homework.wld"},
        {"homework", false, "homework.sen"},
        {"homework.wld", true, "homework.wld"},
        {"homework.WLD", true, "homework.WLD"},
        {"homework.txt", true, "homework.txt"},  // an ending of its own stays
        {"week 3.v2", false, "week 3.v2"},
        {".hidden", true, ".hidden.wld"},  // a leading dot is no ending
        {"name.", true, "name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileNameWithEnding(c.name, c.isWorld), c.named);
    }
}

TEST(FileNameTest, Wildcards)
{
    EXPECT_TRUE(HasWildcard("*.wld"));
    EXPECT_TRUE(HasWildcard("a?c"));
    EXPECT_FALSE(HasWildcard("/home/a.wld"));
}

// The last field is what FileReplaceName gives for the path when the new name is "*.wld".
struct PathCase {
    const char* path;
    const char* name;
    const char* replaced;
};

// The extension is expected in the letter case of the input, although the kind is found without
// regard to case. "/w.wld/list.sen" checks that a dot in a folder's name plays no part.
TEST(FileNameTest, KindsByExtensionInAnyLetterCase)
{
    struct Case {
        const char* path;
        FileKind kind;
        const char* extension;
    };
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

// None of these folders has to exist, since the disk is not consulted: in "/a/./b/../c.wld" the
// ".." cancels "b" and leaves "/a/c.wld".
TEST(FileNameTest, AbsolutePathsResolveDotsByTheirText)
{
    EXPECT_EQ(FilePathAbsolute("/a/./b/../c.wld"), "/a/c.wld");
    EXPECT_EQ(FilePathAbsolute("/a//b/"), "/a/b");
    EXPECT_EQ(FilePathAbsolute("/"), "/");
    EXPECT_EQ(FilePathAbsolute("x.wld"), FileCurrentDirectory() + "/x.wld");
    // The literal is split after \xBC because a hex escape takes in every hex digit that follows,
    // and the "b" of "bung" is one.
    EXPECT_EQ(FilePathAbsolute("/\xC3\xBC"
                               "bung/../\xC3\xBC.wld"),
              "/\xC3\xBC.wld");
}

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

// The second case shows that no second slash is added after "/", the third that a name may itself
// lead into a subfolder.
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
    // The process number in the folder's name keeps test runs going on at the same time out of
    // each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornix-filename-" + std::to_string(getpid()));
    // A folder with a world's ending, to show that the ending alone doesn't make something a file.
    std::filesystem::create_directories(dir / "sub.wld");
    const std::string file = (dir / "a.wld").string();
    std::FILE* f = std::fopen(file.c_str(), "w");
    // ASSERT ends the test here on failure, as fclose must not be given a null pointer.
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_FALSE(FileExists((dir / "A.WLD").string().c_str()));  // another name here
    EXPECT_FALSE(FileExists((dir / "sub.wld").string().c_str()));
    EXPECT_FALSE(FileExists((dir / "none.wld").string().c_str()));
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would wait for
    // ever and the test would hang instead of failing.
    ASSERT_EQ(mkfifo((dir / "f.wld").c_str(), 0644), 0);
    EXPECT_FALSE(FileExists((dir / "f.wld").string().c_str())) << "a FIFO, at once";
    // A device can be opened and read without end, so being readable is not enough to count as a
    // file.
    EXPECT_FALSE(FileExists("/dev/zero"));
    std::filesystem::remove_all(dir);
}

// Only "sub" is created. From "sub/gone/deeper" the search climbs two steps, past "deeper" and
// "gone", before it meets a folder that exists.
TEST(FileNameTest, TheNearestFolderThatIsStillThere)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornix-nearest-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "sub");
    const std::string d = dir.string();
    EXPECT_EQ(FileNearestFolder(d + "/sub"), d + "/sub");
    EXPECT_EQ(FileNearestFolder(d + "/sub/"), d + "/sub");
    EXPECT_EQ(FileNearestFolder(d + "/sub/gone/deeper"), d + "/sub");
    // Nothing of this path may exist at the root, so that the climb goes all the way to "/".
    EXPECT_EQ(FileNearestFolder("/no-such-folder-here/x"), "/");
    EXPECT_EQ(FileNearestFolder("/"), "/");
    // FileParentFolder works on the text alone, so these three results don't depend on what is on
    // the disk.
    EXPECT_EQ(FileParentFolder(d + "/sub"), d);
    EXPECT_EQ(FileParentFolder("/tmp"), "/");
    EXPECT_EQ(FileParentFolder("/"), "/");
    std::filesystem::remove_all(dir);
}

}  // namespace
