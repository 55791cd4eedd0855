// The document save over every kind of file a user may name, and the open that never waits.
#include "foundation/docfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/safesave.h"
#include "foundation/testfiles.h"
#include "foundation/testusers.h"

namespace fs = std::filesystem;

namespace {

const char kOld[] = "old contents\n";
const std::string kNew(300, 'n');  // longer than the full-disk case's limit

int WriteText(const void* document, FILE* stream)
{
    std::fputs(static_cast<const std::string*>(document)->c_str(), stream);
    return std::ferror(stream) ? 32 : 0;
}

// Who owns a file, or saves: the one who saves, or someone else.
enum class Who { Saver, Other };

struct Outcome {
    DocSaveResult result;
    const char* contents;  // of the file the saved name leads to; null: no such file
    mode_t mode;
    Who owner;
    nlink_t links;
};

// A scratch folder the saver may write in; under root it belongs to the ordinary user.
class DocSaveCases : public ::testing::Test {
public:  // the cases' set-up functions use the helpers
    void SetUp() override
    {
        char pattern[] = "/tmp/vornix-docsave-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        chmod(pattern, 0755);  // so that a second user can reach the folders inside
    }
    void TearDown() override { fs::remove_all(dir); }

    void Own(const fs::path& path, const TestUser& owner)
    {
        if (TestRunsAsRoot()) {
            ASSERT_EQ(lchown(path.c_str(), owner.uid, owner.gid), 0) << path;
        }
    }
    void MakeFile(const fs::path& path, mode_t mode, const TestUser& owner)
    {
        std::ofstream(path, std::ios::binary) << kOld;
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        Own(path, owner);
    }
    void MakeFolder(const fs::path& path, mode_t mode, const TestUser& owner)
    {
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        Own(path, owner);
    }

    // Saves kNew under path as `saver` in a child, then holds the files to `expected`.
    void SaveAndExpect(const TestUser& saver, const TestUser& other, const fs::path& path,
                       const Outcome& expected, rlim_t sizeLimit = 0)
    {
        const int result = TestRunAs(saver, [&] {
            if (sizeLimit != 0) {
                signal(SIGXFSZ, SIG_IGN);
                struct rlimit limit = {sizeLimit, sizeLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            return int(DocFileSave(path.c_str(), WriteText, &kNew));
        });
        ASSERT_NE(result, kTestChildDidNotExit) << "the save hung";
        EXPECT_EQ(result, int(expected.result));
        struct stat st;
        const bool there = stat(path.c_str(), &st) == 0;
        if (!expected.contents) {
            EXPECT_FALSE(there && S_ISREG(st.st_mode)) << "no file may appear";
        } else {
            ASSERT_TRUE(there);
            EXPECT_EQ(FileBytes(path), expected.contents);
            EXPECT_EQ(st.st_mode & 07777, expected.mode);
            const TestUser& owner = expected.owner == Who::Saver ? saver : other;
            EXPECT_EQ(st.st_uid, owner.uid);
            EXPECT_EQ(st.st_gid, owner.gid);
            EXPECT_EQ(st.st_nlink, expected.links);
        }
        ExpectNoCopyLeft();
    }

    void ExpectNoCopyLeft()
    {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name.rfind(kSafeSavePrefix, 0), 0u) << "left behind: " << entry.path();
        }
    }

    fs::path dir;
};

// A test user and the other party: under root the ordinary user and root, else the test's
// own user for both (nothing here depends on a second user).
TEST_F(DocSaveCases, AsAnOrdinaryUser)
{
    TestUser user;
    if (!TestOrdinaryUser(&user))
        GTEST_SKIP() << "running as root, and there is no user nobody to save as";
    Own(dir, user);
    const std::string newContents = kNew;
    struct Case {
        const char* what;
        std::function<fs::path(DocSaveCases*, const TestUser&)> setup;  // the name to save
        Outcome expected;
        rlim_t sizeLimit;
    } cases[] = {
        {"an ordinary file",
         [](DocSaveCases* t, const TestUser& u) {
             t->MakeFile(t->dir / "A.WLD", 0640, u);
             return t->dir / "A.WLD";
         },
         {DocSaveResult::Ok, newContents.c_str(), 0640, Who::Saver, 1}, 0},
        {"a read-only file (mode 0444)",
         [](DocSaveCases* t, const TestUser& u) {
             t->MakeFile(t->dir / "RO.WLD", 0444, u);
             return t->dir / "RO.WLD";
         },
         {DocSaveResult::CannotCreate, kOld, 0444, Who::Saver, 1}, 0},
        {"a writable file in a read-only folder: no copy can be made beside it",
         [](DocSaveCases* t, const TestUser& u) {
             t->MakeFolder(t->dir / "ro", 0755, u);
             t->MakeFile(t->dir / "ro" / "A.WLD", 0644, u);
             chmod((t->dir / "ro").c_str(), 0555);
             return t->dir / "ro" / "A.WLD";
         },
         {DocSaveResult::CannotCreate, kOld, 0644, Who::Saver, 1}, 0},
        {"a symbolic link: saved through it, the copy beside the file it names",
         [](DocSaveCases* t, const TestUser& u) {
             t->MakeFolder(t->dir / "real", 0755, u);
             t->MakeFile(t->dir / "real" / "A.WLD", 0600, u);
             fs::create_symlink("real/A.WLD", t->dir / "LINK.WLD");
             t->Own(t->dir / "LINK.WLD", u);
             return t->dir / "LINK.WLD";
         },
         {DocSaveResult::Ok, newContents.c_str(), 0600, Who::Saver, 1}, 0},
        {"a symbolic link to a missing file: the file is made where it points",
         [](DocSaveCases* t, const TestUser& u) {
             t->MakeFolder(t->dir / "real", 0755, u);
             fs::create_symlink(t->dir / "real" / "NEW.WLD", t->dir / "LINK.WLD");
             t->Own(t->dir / "LINK.WLD", u);
             return t->dir / "LINK.WLD";
         },
         {DocSaveResult::Ok, newContents.c_str(), 0644, Who::Saver, 1}, 0},
        {"two links leading to each other",
         [](DocSaveCases* t, const TestUser& u) {
             fs::create_symlink("B.WLD", t->dir / "A.WLD");
             fs::create_symlink("A.WLD", t->dir / "B.WLD");
             t->Own(t->dir / "A.WLD", u);
             t->Own(t->dir / "B.WLD", u);
             return t->dir / "A.WLD";
         },
         {DocSaveResult::CannotCreate, nullptr, 0, Who::Saver, 0}, 0},
        {"a hard link: both names see the new contents",
         [](DocSaveCases* t, const TestUser& u) {
             t->MakeFile(t->dir / "A.WLD", 0600, u);
             fs::create_hard_link(t->dir / "A.WLD", t->dir / "B.WLD");
             return t->dir / "A.WLD";
         },
         {DocSaveResult::Ok, newContents.c_str(), 0600, Who::Saver, 2}, 0},
        {"a FIFO",
         [](DocSaveCases* t, const TestUser& u) {
             mkfifo((t->dir / "F.WLD").c_str(), 0644);
             t->Own(t->dir / "F.WLD", u);
             return t->dir / "F.WLD";
         },
         {DocSaveResult::CannotCreate, nullptr, 0, Who::Saver, 0}, 0},
        {"a folder",
         [](DocSaveCases* t, const TestUser& u) {
             t->MakeFolder(t->dir / "D.WLD", 0755, u);
             t->MakeFile(t->dir / "D.WLD" / "KEEP", 0644, u);
             return t->dir / "D.WLD";
         },
         {DocSaveResult::CannotCreate, nullptr, 0, Who::Saver, 0}, 0},
        {"a name of 255 bytes",
         [](DocSaveCases* t, const TestUser& u) {
             const fs::path path = t->dir / (std::string(251, 'N') + ".WLD");
             t->MakeFile(path, 0644, u);
             return path;
         },
         {DocSaveResult::Ok, newContents.c_str(), 0644, Who::Saver, 1}, 0},
        {"a new file of 255 bytes' name",
         [](DocSaveCases* t, const TestUser&) {
             return t->dir / (std::string(251, 'M') + ".WLD");
         },
         {DocSaveResult::Ok, newContents.c_str(), 0644, Who::Saver, 1}, 0},
        {"a full disk: the write fails halfway",
         [](DocSaveCases* t, const TestUser& u) {
             t->MakeFile(t->dir / "A.WLD", 0640, u);
             return t->dir / "A.WLD";
         },
         {DocSaveResult::WriteFailed, kOld, 0640, Who::Saver, 1}, 64},
        {"a full disk under a hard link",
         [](DocSaveCases* t, const TestUser& u) {
             t->MakeFile(t->dir / "A.WLD", 0640, u);
             fs::create_hard_link(t->dir / "A.WLD", t->dir / "B.WLD");
             return t->dir / "A.WLD";
         },
         {DocSaveResult::WriteFailed, kOld, 0640, Who::Saver, 2}, 64},
        {"a vanished folder",
         [](DocSaveCases* t, const TestUser&) {
             fs::create_directory(t->dir / "gone");
             fs::remove(t->dir / "gone");
             return t->dir / "gone" / "A.WLD";
         },
         {DocSaveResult::CannotCreate, nullptr, 0, Who::Saver, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = c.setup(this, user);
        SaveAndExpect(user, user, path, c.expected, c.sizeLimit);
        // The file's other names see what the saved name sees.
        for (const char* other : {"B.WLD", "real/A.WLD"}) {
            if (c.expected.contents && fs::exists(dir / other) &&
                fs::equivalent(dir / other, path)) {
                EXPECT_EQ(FileBytes(dir / other), c.expected.contents) << other;
            }
        }
        if (fs::exists(fs::symlink_status(dir / "LINK.WLD"))) {
            EXPECT_TRUE(fs::is_symlink(dir / "LINK.WLD")) << "the link stays a link";
        }
        chmod((dir / "ro").c_str(), 0755);
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
    }
}

// Cases that need a second user: root saving, and files of another owner.
TEST_F(DocSaveCases, AsRootAndOverAnotherUsersFile)
{
    TestUser user;
    if (!TestRunsAsRoot() || !TestOrdinaryUser(&user))
        GTEST_SKIP() << "these cases need root (to make files of a second user); run the "
                        "tests as root to try them";
    const TestUser root = {0, 0};
    const std::string newContents = kNew;
    struct Case {
        const char* what;
        bool rootSaves;  // else the ordinary user saves
        std::function<fs::path(DocSaveCases*, const TestUser&)> setup;
        Outcome expected;
    } cases[] = {
        {"root saving a read-only file (mode 0444)", true,
         [](DocSaveCases* t, const TestUser&) {
             t->MakeFile(t->dir / "RO.WLD", 0444, {0, 0});
             return t->dir / "RO.WLD";
         },
         {DocSaveResult::CannotCreate, kOld, 0444, Who::Saver, 1}},
        {"root saving another user's file keeps its owner and group", true,
         [](DocSaveCases* t, const TestUser& u) {
             t->MakeFile(t->dir / "A.WLD", 0664, u);
             return t->dir / "A.WLD";
         },
         {DocSaveResult::Ok, newContents.c_str(), 0664, Who::Other, 1}},
        {"a user saving a file of root's that it may not write", false,
         [](DocSaveCases* t, const TestUser& u) {
             t->Own(t->dir, u);
             t->MakeFile(t->dir / "A.WLD", 0644, {0, 0});
             return t->dir / "A.WLD";
         },
         {DocSaveResult::CannotCreate, kOld, 0644, Who::Other, 1}},
        {"a user saving root's writable file in a sticky folder: rewritten in place", false,
         [](DocSaveCases* t, const TestUser&) {
             t->MakeFolder(t->dir / "sticky", 01777, {0, 0});
             t->MakeFile(t->dir / "sticky" / "A.WLD", 0666, {0, 0});
             return t->dir / "sticky" / "A.WLD";
         },
         {DocSaveResult::Ok, newContents.c_str(), 0666, Who::Other, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = c.setup(this, user);
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        SaveAndExpect(c.rootSaves ? root : user, c.rootSaves ? user : root, path, c.expected);
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        if (!c.rootSaves && c.expected.result == DocSaveResult::Ok) {
            EXPECT_EQ(after.st_ino, before.st_ino) << "the very file, rewritten";
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        ASSERT_EQ(chown(dir.c_str(), 0, 0), 0);
    }
}

TEST(DocFileOpen, OpensARegularFileForReading)
{
    char pattern[] = "/tmp/vornix-docopen-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "A.WLD", std::ios::binary) << "4.0 \r\n";
    chmod((dir / "A.WLD").c_str(), 0444);
    FILE* stream = DocFileOpen((dir / "A.WLD").c_str());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(StreamBytes(stream), "4.0 \r\n");
    std::fclose(stream);
    EXPECT_EQ(DocFileOpen((dir / "NONE.WLD").c_str()), nullptr);
    fs::remove_all(dir);
}

// Each would block a plain open or read for ever, or hand back endless bytes.
TEST(DocFileOpen, RefusesAFifoAFolderAndADeviceAtOnce)
{
    char pattern[] = "/tmp/vornix-docopen-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    ASSERT_EQ(mkfifo((dir / "F.WLD").c_str(), 0644), 0);
    for (const fs::path& path : {dir / "F.WLD", dir, fs::path("/dev/zero")}) {
        SCOPED_TRACE(path);
        const int result = TestRunAs({geteuid(), getegid()}, [&] {
            FILE* stream = DocFileOpen(path.c_str());
            return stream == nullptr ? 0 : 1;
        }, 5);
        EXPECT_EQ(result, 0) << (result == kTestChildDidNotExit ? "the open hung" : "opened");
    }
    fs::remove_all(dir);
}

}  // namespace
