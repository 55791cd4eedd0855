#include "foundation/safesave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Before a hard-linked file is rewritten, the names of the complete copies (the version saved
// and the one before) are on the disk too: a power cut during the rewrite still leaves both.
TEST_F(SafeSaveFlushTest, CopyIsFlushedIntoItsFolderBeforeARewriteInPlace)
{
    fs::create_hard_link(target, dir / "B.WLD");
    Save(target);
    EXPECT_EQ(FileBytes(dir / "B.WLD"), "new contents");
    bool copyNamed = false;
    for (const Flush& flush : flushes) {
        if (flush.target != "old contents")
            break;
        if (flush.folder && flush.inode == InodeOf(dir) && flush.copies == 2)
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

// Saves `contents` over the path; true when the save said it was done.
bool SaveBytes(const fs::path& path, const std::string& contents)
{
    SafeSave save;
    if (!SafeSaveBegin(&save, path.c_str()))
        return false;
    std::fwrite(contents.data(), 1, contents.size(), save.stream);
    return SafeSaveCommit(&save);
}

// The names in the folder that begin as the save's copies do.
std::vector<std::string> CopiesIn(const fs::path& dir)
{
    std::vector<std::string> copies;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(kSafeSavePrefix, 0) == 0)
            copies.push_back(entry.path().filename().string());
    std::sort(copies.begin(), copies.end());
    return copies;
}

// A text of `size` bytes that tells its own bytes apart from another's made with `letter`.
std::string Text(size_t size, char letter)
{
    std::string text;
    for (size_t i = 0; text.size() < size; i++)
        text += letter + std::to_string(i) + "\n";
    text.resize(size);
    return text;
}

class SafeSaveInterruptTest : public SafeSaveTest {
protected:
    void TearDown() override
    {
        SafeSaveStopAfterBytes = -1;
        SafeSaveTest::TearDown();
    }
};

// The rewrite of a hard-linked file is stopped after k bytes, for k over the whole new text
// and for both a longer and a shorter old one: the file may be torn, but the copies name it
// and say they are complete; the answer puts either version back whole, under both names,
// and no copy outlives it.
TEST_F(SafeSaveInterruptTest, ARewriteStoppedAfterAnyByteIsPutBackWholeEitherWay)
{
    fs::create_hard_link(target, dir / "B.WLD");
    struct Case {
        size_t oldSize, newSize;
    };
    for (const Case c : {Case{150000, 100000}, Case{60000, 150000}, Case{3000, 3000}}) {
        const std::string oldText = Text(c.oldSize, 'o');
        const std::string newText = Text(c.newSize, 'n');
        int torn = 0;
        std::vector<size_t> stops;
        for (size_t k = 0; k < c.newSize; k += k < 9000 ? 997 : 7919)
            stops.push_back(k);
        stops.push_back(c.newSize);  // every byte written, the file not yet cut to size
        for (const size_t stop : stops) {
            SCOPED_TRACE("old " + std::to_string(c.oldSize) + ", new " +
                         std::to_string(c.newSize) + ", stopped after " + std::to_string(stop));
            SafeSaveStopAfterBytes = -1;
            ASSERT_TRUE(SaveBytes(target, oldText));
            SafeSaveStopAfterBytes = (long long)stop;
            EXPECT_FALSE(SaveBytes(target, newText));
            SafeSaveStopAfterBytes = -1;
            const std::string left = FileBytes(target);
            torn += left != oldText && left != newText;
            if (left == newText) {
                // Nothing was left to do but remove the copies: no question to ask.
                EXPECT_EQ(SafeSaveFindInterrupted(target.c_str(), true), SafeSaveLeftover::None);
                EXPECT_TRUE(CopiesIn(dir).empty());
                continue;
            }
            EXPECT_EQ(SafeSaveFindInterrupted(target.c_str(), false),
                      SafeSaveLeftover::SavedBefore);
            EXPECT_EQ(CopiesIn(dir).size(), 2u) << "the version saved and the one before";
            EXPECT_FALSE(SaveBytes(target, "other")) << "no save over a torn file";
            const bool takeNew = (stop / 997) % 2 == 0;
            ASSERT_TRUE(SafeSaveRestore(target.c_str(), takeNew ? SafeSaveVersion::Saved
                                                                : SafeSaveVersion::Before));
            EXPECT_EQ(FileBytes(target), takeNew ? newText : oldText);
            EXPECT_EQ(FileBytes(dir / "B.WLD"), takeNew ? newText : oldText);
            EXPECT_EQ(fs::hard_link_count(target), 2u);
            EXPECT_TRUE(CopiesIn(dir).empty());
            EXPECT_EQ(SafeSaveFindInterrupted(target.c_str(), false), SafeSaveLeftover::None);
        }
        EXPECT_GT(torn, 0) << "the stops fell where the file was torn";
    }
}

// A restore cut short leaves the file torn again and the copies still there: asked once
// more, the same answer puts the version back.
TEST_F(SafeSaveInterruptTest, ARestoreStoppedHalfwayCanBeDoneAgain)
{
    fs::create_hard_link(target, dir / "B.WLD");
    const std::string oldText = Text(40000, 'o');
    const std::string newText = Text(50000, 'n');
    ASSERT_TRUE(SaveBytes(target, oldText));
    SafeSaveStopAfterBytes = 20000;
    EXPECT_FALSE(SaveBytes(target, newText));
    SafeSaveStopAfterBytes = 30000;
    EXPECT_FALSE(SafeSaveRestore(target.c_str(), SafeSaveVersion::Before));
    SafeSaveStopAfterBytes = -1;
    EXPECT_EQ(SafeSaveFindInterrupted(target.c_str(), true), SafeSaveLeftover::SavedBefore);
    ASSERT_TRUE(SafeSaveRestore(target.c_str(), SafeSaveVersion::Before));
    EXPECT_EQ(FileBytes(dir / "B.WLD"), oldText);
    EXPECT_TRUE(CopiesIn(dir).empty());
}

// Stopped once every byte is written but before the file is cut to size, and with the
// rewrite done but the copies not yet removed: only the first is an interruption; the
// second is tidied away when the file is next looked at.
TEST_F(SafeSaveInterruptTest, AFinishedRewriteWhoseCopiesStayIsNoInterruption)
{
    fs::create_hard_link(target, dir / "B.WLD");
    const std::string newText = Text(9000, 'n');
    ASSERT_TRUE(SaveBytes(target, Text(12000, 'o')));
    SafeSaveStopAfterBytes = 9000;
    EXPECT_FALSE(SaveBytes(target, newText));
    SafeSaveStopAfterBytes = -1;
    EXPECT_EQ(FileBytes(target), newText + Text(12000, 'o').substr(9000)) << "the old tail";
    EXPECT_EQ(SafeSaveFindInterrupted(target.c_str(), true), SafeSaveLeftover::SavedBefore);
    // As a kill after the rewrite left it: the file is the version saved.
    fs::resize_file(target, 9000);
    EXPECT_EQ(SafeSaveFindInterrupted(target.c_str(), false), SafeSaveLeftover::None);
    EXPECT_EQ(CopiesIn(dir).size(), 2u) << "looking without tidying changes nothing";
    EXPECT_EQ(SafeSaveFindInterrupted(target.c_str(), true), SafeSaveLeftover::None);
    EXPECT_TRUE(CopiesIn(dir).empty());
}

// A name of 255 bytes, in letters of two bytes: its copies fit, cut where a letter ends,
// and say whose they are; its rewrite is recovered as any other's.
TEST_F(SafeSaveInterruptTest, AFileWithTheLongestNameIsRecoveredToo)
{
    std::string name;
    while (name.size() < 250)
        name += "\xc3\xbc";  // ü
    name += "a.WLD";
    ASSERT_EQ(name.size(), 255u);
    const fs::path longTarget = dir / name;
    std::ofstream(longTarget) << "old";
    fs::create_hard_link(longTarget, dir / "B.WLD");
    SafeSaveStopAfterBytes = 2;
    EXPECT_FALSE(SaveBytes(longTarget, "new contents"));
    SafeSaveStopAfterBytes = -1;
    const std::vector<std::string> copies = CopiesIn(dir);
    ASSERT_EQ(copies.size(), 2u);
    for (const std::string& copy : copies) {
        SCOPED_TRACE(copy);
        EXPECT_LE(copy.size(), 255u);
        EXPECT_EQ(copy.size() % 2, 1u) << "no letter cut in two";
        EXPECT_NE(copy.find("_\xc3\xbc\xc3\xbc"), std::string::npos) << "the file's name";
    }
    EXPECT_EQ(SafeSaveFindInterrupted(target.c_str(), false), SafeSaveLeftover::None)
        << "another file's copies are not A.WLD's";
    EXPECT_EQ(SafeSaveFindInterrupted(longTarget.c_str(), false), SafeSaveLeftover::SavedBefore);
    ASSERT_TRUE(SafeSaveRestore(longTarget.c_str(), SafeSaveVersion::Saved));
    EXPECT_EQ(FileBytes(dir / "B.WLD"), "new contents");
    EXPECT_TRUE(CopiesIn(dir).empty());
}

// What stands under a copy's name but is not the program's own copy is never taken for one:
// a link (to a file of the right contents even), a folder, a file with a second name.
TEST_F(SafeSaveInterruptTest, ALinkOrFolderUnderACopysNameIsNotFollowed)
{
    const fs::path saved = dir / SafeSaveCopyName("A.WLD", "saving");
    std::ofstream(dir / "elsewhere") << "planted";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link", [&] { fs::create_symlink(dir / "elsewhere", saved); }},
        {"a folder", [&] { fs::create_directory(saved); }},
        {"a second name", [&] { fs::create_hard_link(dir / "elsewhere", saved); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_EQ(SafeSaveFindInterrupted(target.c_str(), true), SafeSaveLeftover::None);
        EXPECT_FALSE(SafeSaveRestore(target.c_str(), SafeSaveVersion::Saved));
        EXPECT_TRUE(SaveBytes(target, "saved"));
        EXPECT_EQ(FileBytes(target), "saved");
        EXPECT_EQ(FileBytes(dir / "elsewhere"), "planted");
        EXPECT_TRUE(fs::exists(fs::symlink_status(saved))) << "not the save's to remove";
        fs::remove(saved);
    }
}

// A file its user may write but not read: no version before can be kept, so the one saved
// is the only one offered.
TEST_F(SafeSaveInterruptTest, AFileThatCannotBeReadOffersOnlyTheVersionSaved)
{
    fs::create_hard_link(target, dir / "B.WLD");
    TestUser user;
    if (!TestOrdinaryUser(&user))
        GTEST_SKIP() << "running as root, and there is no user nobody to save as";
    ASSERT_EQ(chown(dir.c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(chown(target.c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(chmod(target.c_str(), 0200), 0);
    const int result = TestRunAs(user, [&] {
        SafeSaveStopAfterBytes = 4;
        if (SaveBytes(target, "new contents"))
            return 1;
        SafeSaveStopAfterBytes = -1;
        if (SafeSaveFindInterrupted(target.c_str(), false) != SafeSaveLeftover::SavedOnly)
            return 2;
        if (SafeSaveRestore(target.c_str(), SafeSaveVersion::Before))
            return 3;
        return SafeSaveRestore(target.c_str(), SafeSaveVersion::Saved) ? 0 : 4;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FileBytes(dir / "B.WLD"), "new contents");
    EXPECT_TRUE(CopiesIn(dir).empty());
}

// Copies whose saves were cut short pile up no more: the next save of the same file removes
// them, and leaves alone a save still writing, another file's copies and names of the
// same beginning that are not the program's own.
TEST_F(SafeSaveInterruptTest, ASaveRemovesTheCopiesItsFilesEarlierSavesLeft)
{
    SafeSave cut[5];
    for (SafeSave& save : cut) {
        ASSERT_TRUE(SafeSaveBegin(&save, target.c_str()));
        std::fputs("cut short", save.stream);
    }
    for (SafeSave& save : cut) {
        std::fclose(save.stream);  // as the process ending would: the copy stays, unheld
        std::free(save.target);
        std::free(save.temporary);
    }
    SafeSave other;
    ASSERT_TRUE(SafeSaveBegin(&other, (dir / "C.WLD").c_str()));
    std::fclose(other.stream);
    std::free(other.target);
    std::free(other.temporary);
    std::ofstream(dir / ".vnxQWERTY") << "not ours";
    std::ofstream(dir / SafeSaveCopyName("A.WLD", "before")) << "a lone version before";
    ASSERT_EQ(CopiesIn(dir).size(), 8u);

    SafeSave writing;
    ASSERT_TRUE(SafeSaveBegin(&writing, target.c_str()));
    EXPECT_EQ(CopiesIn(dir).size(), 3u) << "C.WLD's, the stranger and the save writing";
    ASSERT_TRUE(SaveBytes(target, "saved while another save writes")) << "its own copy";
    EXPECT_EQ(CopiesIn(dir).size(), 3u) << "the save still writing keeps its copy";
    std::fputs("last", writing.stream);
    EXPECT_TRUE(SafeSaveCommit(&writing));
    EXPECT_EQ(FileBytes(target), "last");
    const std::vector<std::string> left = CopiesIn(dir);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], ".vnxQWERTY");
    EXPECT_NE(left[1].find("_C.WLD"), std::string::npos);
}

}  // namespace
