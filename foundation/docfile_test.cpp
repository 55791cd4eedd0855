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

#include "foundation/testfiles.h"
#include "foundation/testsavecases.h"
#include "foundation/testusers.h"

namespace fs = std::filesystem;

namespace {

using namespace savecases;

const std::string kNew(300, 'n');

int WriteText(const void* document, FILE* stream)
{
    std::fputs(static_cast<const std::string*>(document)->c_str(), stream);
    // Any nonzero value makes the save report WriteFailed. So short a text may still sit in the
    // stream's buffer here, in which case a failed write shows only at the commit, which reports
    // the same result.
    return std::ferror(stream) ? 32 : 0;
}

class DocSaveCases : public ::testing::Test {
protected:
    void SetUp() override { scene.Begin(); }
    void TearDown() override { scene.End(); }

    // Sets the case up, saves as `saver` in a child, and holds the outcome to the case.
    void Run(const SaveCase& c, const TestUser& saver, const TestUser& other,
             const TestUser& folderOwner)
    {
        SCOPED_TRACE(c.what);
        scene.Clear(folderOwner);
        const fs::path path = c.setup(&scene, c.rootSaves ? other : saver);
        // Only the cases marked rewritten read this, so a stat that fails does not matter to the
        // others.
        struct stat before = {};
        stat(path.c_str(), &before);
        // The size limit is set inside the child, so it does not stay on the test process. The
        // enum comes back as an int.
        const int result = TestRunAs(saver, [&] {
            SaveCaseLimitFileSize(c.sizeLimit);
            return int(DocFileSave(path.c_str(), WriteText, &kNew));
        });
        ASSERT_NE(result, kTestChildDidNotExit) << "the save hung";
        EXPECT_EQ(result, int(c.expected.result));
        scene.ExpectFiles(path, kNew, saver, other, c.expected);
        struct stat after = {};
        // Replacing the file by renaming a new one over it would change the inode number; an
        // unchanged number shows that the old file itself was written.
        if (c.rewritten) {
            ASSERT_EQ(stat(path.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "the very file, rewritten in place";
        }
    }

    SaveScene scene;
};

TEST_F(DocSaveCases, AsAnOrdinaryUser)
{
    TestUser user;
    if (!TestOrdinaryUser(&user))
        GTEST_SKIP() << "running as root, and there is no user nobody to save as";
    for (const SaveCase& c : SaveCasesOfAnOrdinaryUser())
        Run(c, user, user, user);
}

TEST_F(DocSaveCases, AsRootAndOverAnotherUsersFile)
{
    TestUser user;
    if (!TestRunsAsRoot() || !TestOrdinaryUser(&user))
        GTEST_SKIP() << "these cases need root, to make the files of a second user; run the "
                        "tests as root to try them";
    const TestUser root = {0, 0};
    // Either way Run hands setup the ordinary user: as `other` when root saves, as `saver` when
    // not. The folder is the ordinary user's in both.
    for (const SaveCase& c : SaveCasesWithASecondUser())
        Run(c, c.rootSaves ? root : user, c.rootSaves ? user : root, user);
}

TEST(DocFileOpen, OpensARegularFileForReading)
{
    char pattern[] = "/tmp/vornix-docopen-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "A.WLD", std::ios::binary) << "4.0 \r\n";
    // Read-only for everyone: opening must not ask for write access.
    chmod((dir / "A.WLD").c_str(), 0444);
    FILE* stream = DocFileOpen((dir / "A.WLD").c_str());
    ASSERT_NE(stream, nullptr);
    // The CR must come through, as DocFileOpen does no line-end folding.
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
        // No writer ever opens the FIFO, so a blocking open would never return. In a child it is
        // reported as kTestChildDidNotExit instead of hanging the whole test.
        const int result = TestRunAs(
            {geteuid(), getegid()},
            [&] {
                FILE* stream = DocFileOpen(path.c_str());
                return stream == nullptr ? 0 : 1;
            },
            5);
        EXPECT_EQ(result, 0) << (result == kTestChildDidNotExit ? "the open hung" : "opened");
    }
    fs::remove_all(dir);
}

}  // namespace
