#include "foundation/safesave.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <sys/resource.h>
#include <unistd.h>

#include "foundation/testfiles.h"
#include "foundation/testusers.h"

namespace fs = std::filesystem;

namespace {

class SafeSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vornix-safesave-XXXXXX";
        dir = mkdtemp(pattern);
        target = dir / "A.WLD";
        std::ofstream(target) << "old contents";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Hidden copies of the save left in the folder.
    int LeftOver() const
    {
        int count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            count += entry.path().filename().string().rfind(kSafeSavePrefix, 0) == 0;
        return count;
    }
    size_t FilesInDir() const
    {
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::path dir, target;
};

TEST_F(SafeSaveTest, CommitReplacesTargetAndLeavesNoTemporary)
{
    SafeSave save;
    ASSERT_TRUE(SafeSaveBegin(&save, target.c_str()));
    std::fputs("new contents", save.stream);
    EXPECT_EQ(FileBytes(target), "old contents");  // untouched until the commit
    EXPECT_TRUE(SafeSaveCommit(&save));
    EXPECT_EQ(FileBytes(target), "new contents");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(SafeSaveTest, FailedOrAbandonedWriteKeepsOldFile)
{
    SafeSave save;
    ASSERT_TRUE(SafeSaveBegin(&save, target.c_str()));
    std::fputs("half", save.stream);
    SafeSaveAbandon(&save);
    EXPECT_EQ(FileBytes(target), "old contents");
    EXPECT_EQ(FilesInDir(), 1u);

    // A stream whose error flag is set (a write that failed) must not replace the target.
    ASSERT_TRUE(SafeSaveBegin(&save, target.c_str()));
    std::fputs("broken", save.stream);
    close(fileno(save.stream));  // the write below fails and sets the error indicator
    std::fflush(save.stream);
    ASSERT_TRUE(std::ferror(save.stream));
    EXPECT_FALSE(SafeSaveCommit(&save));
    EXPECT_EQ(FileBytes(target), "old contents");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(SafeSaveTest, FullDiskLeavesOldFileWhole)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    SafeSave save;
    ASSERT_TRUE(SafeSaveBegin(&save, target.c_str()));
    // Point the stream at a device that refuses every write, as a full disk does.
    FILE* full = std::freopen("/dev/full", "wb", save.stream);
    ASSERT_NE(full, nullptr);
    save.stream = full;
    std::fputs("will not fit", save.stream);
    EXPECT_FALSE(SafeSaveCommit(&save));
    EXPECT_EQ(FileBytes(target), "old contents");
}

// The complete copy is on the disk, then the rewrite of a hard-linked file stops halfway (its
// file may grow no further): the file, under both its names, is the old one again.
TEST_F(SafeSaveTest, RewriteInPlaceFailingHalfwayPutsTheOldContentsBack)
{
    fs::create_hard_link(target, dir / "B.WLD");
    const int result = TestRunAs({geteuid(), getegid()}, [&] {
        SafeSave save;
        if (!SafeSaveBegin(&save, target.c_str()) || !save.inPlace)
            return 2;
        std::fputs(std::string(300, 'n').c_str(), save.stream);
        if (std::fflush(save.stream) != 0)
            return 3;
        signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        return SafeSaveCommit(&save) ? 1 : 0;
    });
    EXPECT_EQ(result, 0) << "the save must fail";
    EXPECT_EQ(FileBytes(target), "old contents");
    EXPECT_EQ(FileBytes(dir / "B.WLD"), "old contents");
    EXPECT_EQ(fs::hard_link_count(target), 2u);
    EXPECT_EQ(LeftOver(), 0);
}

// What the save flushes, in order: whether it was a folder, which one, and what the target
// and its folder held at that moment.
struct Flush {
    bool folder;
    ino_t inode;
    std::string target;
    int copies;
};

class SafeSaveFlushTest : public SafeSaveTest {
protected:
    void SetUp() override
    {
        SafeSaveTest::SetUp();
        seen = this;
        SafeSaveSync = Record;
    }
    void TearDown() override
    {
        SafeSaveSync = kSystemSync;
        seen = nullptr;
        SafeSaveTest::TearDown();
    }
    static int Record(int fd)
    {
        struct stat st;
        fstat(fd, &st);
        int copies = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(seen->dir))
            copies += entry.path().filename().string().rfind(kSafeSavePrefix, 0) == 0;
        seen->flushes.push_back({S_ISDIR(st.st_mode), st.st_ino, FileBytes(seen->target), copies});
        return kSystemSync(fd);
    }
    static ino_t InodeOf(const fs::path& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    void Save(const fs::path& path)
    {
        SafeSave save;
        ASSERT_TRUE(SafeSaveBegin(&save, path.c_str()));
        std::fputs("new contents", save.stream);
        EXPECT_TRUE(SafeSaveCommit(&save));
    }

    static inline int (*const kSystemSync)(int) = SafeSaveSync;
    static inline SafeSaveFlushTest* seen = nullptr;
    std::vector<Flush> flushes;
};

// Saved through a link into another folder: that folder is flushed, once the file is there.
TEST_F(SafeSaveFlushTest, RenameIsFlushedInTheFolderOfTheLinksFile)
{
    fs::create_directory(dir / "real");
    fs::rename(target, dir / "real" / "A.WLD");
    fs::create_symlink("real/A.WLD", target);
    target = dir / "real" / "A.WLD";
    Save(dir / "A.WLD");
    ASSERT_FALSE(flushes.empty());
    EXPECT_FALSE(flushes.front().folder) << "the copy first";
    EXPECT_EQ(flushes.front().target, "old contents");
    EXPECT_TRUE(flushes.back().folder);
    EXPECT_EQ(flushes.back().inode, InodeOf(dir / "real"));
    EXPECT_EQ(flushes.back().target, "new contents");
    EXPECT_EQ(flushes.back().copies, 0);
}

// Before a hard-linked file is rewritten, the complete copy's name is on the disk too: a power
// cut during the rewrite still leaves that whole version.
TEST_F(SafeSaveFlushTest, CopyIsFlushedIntoItsFolderBeforeARewriteInPlace)
{
    fs::create_hard_link(target, dir / "B.WLD");
    Save(target);
    EXPECT_EQ(FileBytes(dir / "B.WLD"), "new contents");
    bool copyNamed = false;
    for (const Flush& flush : flushes) {
        if (flush.target != "old contents")
            break;
        if (flush.folder && flush.inode == InodeOf(dir) && flush.copies == 1)
            copyNamed = true;
    }
    EXPECT_TRUE(copyNamed) << "no flush of the folder holding the copy before the rewrite";
}

// A folder its user may add to but not list cannot be opened to be flushed: the file, flushed
// itself, is saved all the same, and the save says so.
TEST_F(SafeSaveTest, FolderThatCannotBeListedStillSaves)
{
    TestUser user;
    if (!TestOrdinaryUser(&user))
        GTEST_SKIP() << "running as root, and there is no user nobody to save as";
    const fs::path box = dir / "box";
    fs::create_directory(box);
    std::ofstream(box / "A.WLD") << "old contents";
    if (TestRunsAsRoot()) {
        ASSERT_EQ(chown(dir.c_str(), user.uid, user.gid), 0);
        ASSERT_EQ(chown(box.c_str(), user.uid, user.gid), 0);
        ASSERT_EQ(chown((box / "A.WLD").c_str(), user.uid, user.gid), 0);
    }
    chmod(box.c_str(), 0300);
    const int result = TestRunAs(user, [&] {
        SafeSave save;
        if (!SafeSaveBegin(&save, (box / "A.WLD").c_str()))
            return 2;
        std::fputs("new contents", save.stream);
        return SafeSaveCommit(&save) ? 0 : 1;
    });
    chmod(box.c_str(), 0700);
    EXPECT_EQ(result, 0) << "the save is reported as failed";
    EXPECT_EQ(FileBytes(box / "A.WLD"), "new contents");
}

// Saving a new file leaves the file mode mask alone: a file another thread makes meanwhile
// gets the mode it asks for less the mask, never more.
TEST_F(SafeSaveTest, NewFileSaveLeavesTheFileModeMaskAlone)
{
    const mode_t mask = umask(022);
    // Many saves, quickly, each giving the other thread its chance.
    int (*const sync)(int) = SafeSaveSync;
    SafeSaveSync = [](int) { return 0; };
    std::atomic<bool> done{false};
    std::atomic<int> wider{0};
    fs::create_directory(dir / "other");
    std::thread other([&] {
        const fs::path probe = dir / "other" / "PROBE";
        while (!done) {
            const int fd = open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            struct stat st;
            if (fd >= 0 && fstat(fd, &st) == 0 && (st.st_mode & 0777) != 0644)
                wider++;
            if (fd >= 0)
                close(fd);
            unlink(probe.c_str());
        }
    });
    const fs::path path = dir / "NEW.WLD";
    bool saved = true;
    for (int i = 0; i < 3000 && saved && wider == 0; i++) {
        fs::remove(path);
        SafeSave save;
        saved = SafeSaveBegin(&save, path.c_str());
        if (saved) {
            std::fputs("new contents", save.stream);
            saved = SafeSaveCommit(&save);
        }
    }
    done = true;
    other.join();
    SafeSaveSync = sync;
    umask(mask);
    EXPECT_TRUE(saved);
    EXPECT_EQ(wider, 0) << "a file made during a save was given a wider mode";
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Relative links are read from the folder each link sits in, however many folders the chain
// passes through; the links stay links and the copy never lands beside one of them.
TEST_F(SafeSaveTest, ChainOfRelativeLinksThroughOtherFoldersSavesTheFileAtItsEnd)
{
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b" / "c");
    fs::rename(target, dir / "b" / "c" / "F.WLD");
    fs::create_symlink("c/F.WLD", dir / "b" / "L2");
    fs::create_symlink("../b/L2", dir / "a" / "L1");
    fs::create_symlink("a/L1", dir / "L0.WLD");
    // The same chain ending at a file still to be made.
    fs::create_symlink("c/NEW.WLD", dir / "b" / "M2");
    fs::create_symlink("../b/M2", dir / "a" / "M1");
    for (const char* name : {"L0.WLD", "a/M1"}) {
        SCOPED_TRACE(name);
        SafeSave save;
        ASSERT_TRUE(SafeSaveBegin(&save, (dir / name).c_str()));
        EXPECT_TRUE(fs::equivalent(fs::path(save.temporary).parent_path(), dir / "b" / "c"));
        std::fputs("new contents", save.stream);
        EXPECT_TRUE(SafeSaveCommit(&save));
    }
    EXPECT_EQ(FileBytes(dir / "b" / "c" / "F.WLD"), "new contents");
    EXPECT_EQ(FileBytes(dir / "b" / "c" / "NEW.WLD"), "new contents");
    for (const char* link : {"L0.WLD", "a/L1", "b/L2", "a/M1", "b/M2"})
        EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string().rfind(kSafeSavePrefix, 0), 0u)
            << "left behind: " << entry.path();
}

// An access list the user gave the file (here: another user may write it too) stays on it.
TEST_F(SafeSaveTest, AccessListOfTheFileIsKept)
{
    // The list in the system's own layout: version 2, then tag, permissions, id per entry.
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    struct {
        uint32_t version = 2;
        Entry entries[5] = {
            {0x01, 6, ~0u}, {0x02, 6, 65534}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
    } list;
    constexpr char kName[] = "system.posix_acl_access";
    if (setxattr(target.c_str(), kName, &list, sizeof list, 0) != 0)
        GTEST_SKIP() << "this file system keeps no access lists";
    std::string before(sizeof list, '\0');
    ASSERT_EQ(getxattr(target.c_str(), kName, before.data(), before.size()),
              ssize_t(before.size()));
    SafeSave save;
    ASSERT_TRUE(SafeSaveBegin(&save, target.c_str()));
    std::fputs("new contents", save.stream);
    ASSERT_TRUE(SafeSaveCommit(&save));
    EXPECT_EQ(FileBytes(target), "new contents");
    std::string after(sizeof list, '\0');
    EXPECT_EQ(getxattr(target.c_str(), kName, after.data(), after.size()), ssize_t(after.size()));
    EXPECT_EQ(after, before);
}

TEST_F(SafeSaveTest, UnwritableDirectoryRefusesToBegin)
{
    SafeSave save;
    EXPECT_FALSE(SafeSaveBegin(&save, (dir / "missing" / "B.WLD").c_str()));
    EXPECT_EQ(save.stream, nullptr);
}

}  // namespace
