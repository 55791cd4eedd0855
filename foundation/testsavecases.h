// Test support: the files a save may meet, as one table for the tests of the document save
// and of the windows' Save. Each case makes its files in a scratch folder and names the path
// to save; the expected outcome says what the save answers and what the file the path leads
// to holds afterwards: its contents, mode, owner and group, and link count. No case may leave
// the save's hidden copy behind. Cases with a second user need root to make that user's
// files; the saving itself is done by a child as an ordinary user (testusers.h).
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/docfile.h"
#include "foundation/safesave.h"
#include "foundation/testfiles.h"
#include "foundation/testusers.h"

namespace savecases {

namespace fs = std::filesystem;

inline constexpr char kOld[] = "old contents\n";
// A full disk: the saving child's files may grow this far only. Every new contents is longer.
constexpr rlim_t kFullDiskBytes = 16;

enum class Who { Saver, Other };            // the one who saves, or the case's other user
enum class Contents { Old, New, Nothing };  // Nothing: no regular file at the path

struct SaveOutcome {
    DocSaveResult result;
    Contents contents;
    mode_t mode;
    Who owner;
    nlink_t links;
};

// Called in the saving child before it saves.
inline void SaveCaseLimitFileSize(rlim_t bytes)
{
    if (bytes == 0)
        return;
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

class SaveScene {
public:
    // A scratch folder that a second user can reach into.
    void Begin()
    {
        char pattern[] = "/tmp/vornix-save-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        chmod(pattern, 0755);
    }
    void End() { fs::remove_all(dir); }
    // Empties the folder for the next case and gives it back to `owner`.
    void Clear(const TestUser& owner)
    {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_directory(error) && !entry.is_symlink(error))
                chmod(entry.path().c_str(), 0755);
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        Own(dir, owner);
    }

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
    void MakeLink(const fs::path& to, const fs::path& link, const TestUser& owner)
    {
        fs::create_symlink(to, link);
        Own(link, owner);
    }

    // Everything but the save's answer.
    void ExpectFiles(const fs::path& path, const std::string& newContents, const TestUser& saver,
                     const TestUser& other, const SaveOutcome& expected)
    {
        struct stat st;
        const bool there = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (expected.contents == Contents::Nothing) {
            EXPECT_FALSE(there) << "no file may appear";
        } else if (there) {
            const std::string contents = expected.contents == Contents::Old ? kOld : newContents;
            EXPECT_EQ(FileBytes(path), contents);
            EXPECT_EQ(st.st_mode & 07777, expected.mode);
            const TestUser& owner = expected.owner == Who::Saver ? saver : other;
            EXPECT_EQ(st.st_uid, owner.uid);
            EXPECT_EQ(st.st_gid, owner.gid);
            EXPECT_EQ(st.st_nlink, expected.links);
            // The file's other names see what the saved name sees.
            for (const char* name : {"B.WLD", "real/A.WLD"}) {
                std::error_code error;
                if (fs::exists(dir / name, error) && fs::equivalent(dir / name, path, error)) {
                    EXPECT_EQ(FileBytes(dir / name), contents) << name;
                }
            }
        } else {
            ADD_FAILURE() << "no file at " << path;
        }
        if (fs::exists(fs::symlink_status(dir / "LINK.WLD"))) {
            EXPECT_TRUE(fs::is_symlink(dir / "LINK.WLD")) << "the link stays a link";
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name.rfind(kSafeSavePrefix, 0), 0u) << "left behind: " << entry.path();
        }
    }

    fs::path dir;
};

struct SaveCase {
    const char* what;
    bool rootSaves;                                              // else the ordinary user saves
    std::function<fs::path(SaveScene*, const TestUser&)> setup;  // gives the path to save
    SaveOutcome expected;
    rlim_t sizeLimit = 0;    // kFullDiskBytes for a full disk
    bool rewritten = false;  // the very file (its inode) takes the new contents
};

using D = DocSaveResult;
using C = Contents;

// What an ordinary user meets, and a test run by anyone can make. `user` is that user.
inline std::vector<SaveCase> SaveCasesOfAnOrdinaryUser()
{
    return {
        {"an ordinary file",
         false,
         [](SaveScene* s, const TestUser& u) {
             s->MakeFile(s->dir / "A.WLD", 0640, u);
             return s->dir / "A.WLD";
         },
         {D::Ok, C::New, 0640, Who::Saver, 1}},
        {"a read-only file (mode 0444)",
         false,
         [](SaveScene* s, const TestUser& u) {
             s->MakeFile(s->dir / "RO.WLD", 0444, u);
             return s->dir / "RO.WLD";
         },
         {D::CannotCreate, C::Old, 0444, Who::Saver, 1}},
        {"a writable file in a read-only folder: no copy can be made beside it",
         false,
         [](SaveScene* s, const TestUser& u) {
             s->MakeFolder(s->dir / "ro", 0755, u);
             s->MakeFile(s->dir / "ro" / "A.WLD", 0644, u);
             chmod((s->dir / "ro").c_str(), 0555);
             return s->dir / "ro" / "A.WLD";
         },
         {D::CannotCreate, C::Old, 0644, Who::Saver, 1}},
        {"a symbolic link: saved through it, the copy beside the file it names",
         false,
         [](SaveScene* s, const TestUser& u) {
             s->MakeFolder(s->dir / "real", 0755, u);
             s->MakeFile(s->dir / "real" / "A.WLD", 0600, u);
             s->MakeLink("real/A.WLD", s->dir / "LINK.WLD", u);
             return s->dir / "LINK.WLD";
         },
         {D::Ok, C::New, 0600, Who::Saver, 1}},
        {"a symbolic link to a missing file: the file is made where it points",
         false,
         [](SaveScene* s, const TestUser& u) {
             s->MakeFolder(s->dir / "real", 0755, u);
             s->MakeLink(s->dir / "real" / "NEW.WLD", s->dir / "LINK.WLD", u);
             return s->dir / "LINK.WLD";
         },
         {D::Ok, C::New, 0644, Who::Saver, 1}},
        {"two links leading to each other",
         false,
         [](SaveScene* s, const TestUser& u) {
             s->MakeLink("B.WLD", s->dir / "A.WLD", u);
             s->MakeLink("A.WLD", s->dir / "B.WLD", u);
             return s->dir / "A.WLD";
         },
         {D::CannotCreate, C::Nothing, 0, Who::Saver, 0}},
        {"a hard link: both names see the new contents",
         false,
         [](SaveScene* s, const TestUser& u) {
             s->MakeFile(s->dir / "A.WLD", 0600, u);
             fs::create_hard_link(s->dir / "A.WLD", s->dir / "B.WLD");
             return s->dir / "A.WLD";
         },
         {D::Ok, C::New, 0600, Who::Saver, 2},
         0,
         true},
        {"a FIFO",
         false,
         [](SaveScene* s, const TestUser& u) {
             mkfifo((s->dir / "F.WLD").c_str(), 0644);
             s->Own(s->dir / "F.WLD", u);
             return s->dir / "F.WLD";
         },
         {D::CannotCreate, C::Nothing, 0, Who::Saver, 0}},
        {"a folder",
         false,
         [](SaveScene* s, const TestUser& u) {
             s->MakeFolder(s->dir / "D.WLD", 0755, u);
             s->MakeFile(s->dir / "D.WLD" / "KEEP", 0644, u);
             return s->dir / "D.WLD";
         },
         {D::CannotCreate, C::Nothing, 0, Who::Saver, 0}},
        {"a name of 255 bytes",
         false,
         [](SaveScene* s, const TestUser& u) {
             const fs::path path = s->dir / (std::string(251, 'N') + ".WLD");
             s->MakeFile(path, 0644, u);
             return path;
         },
         {D::Ok, C::New, 0644, Who::Saver, 1}},
        {"a new file with a name of 255 bytes",
         false,
         [](SaveScene* s, const TestUser&) { return s->dir / (std::string(251, 'M') + ".WLD"); },
         {D::Ok, C::New, 0644, Who::Saver, 1}},
        {"a full disk: the write fails halfway",
         false,
         [](SaveScene* s, const TestUser& u) {
             s->MakeFile(s->dir / "A.WLD", 0640, u);
             return s->dir / "A.WLD";
         },
         {D::WriteFailed, C::Old, 0640, Who::Saver, 1},
         kFullDiskBytes},
        {"a full disk under a hard link",
         false,
         [](SaveScene* s, const TestUser& u) {
             s->MakeFile(s->dir / "A.WLD", 0640, u);
             fs::create_hard_link(s->dir / "A.WLD", s->dir / "B.WLD");
             return s->dir / "A.WLD";
         },
         {D::WriteFailed, C::Old, 0640, Who::Saver, 2},
         kFullDiskBytes},
        {"a vanished folder",
         false,
         [](SaveScene* s, const TestUser&) {
             fs::create_directory(s->dir / "gone");
             fs::remove(s->dir / "gone");
             return s->dir / "gone" / "A.WLD";
         },
         {D::CannotCreate, C::Nothing, 0, Who::Saver, 0}},
    };
}

// Root saving, and files of another owner: only a test run by root can make them. The
// other user is root when the ordinary user saves, the ordinary user when root saves.
inline std::vector<SaveCase> SaveCasesWithASecondUser()
{
    const TestUser root = {0, 0};
    return {
        {"root saving a read-only file (mode 0444)",
         true,
         [root](SaveScene* s, const TestUser&) {
             s->MakeFile(s->dir / "RO.WLD", 0444, root);
             return s->dir / "RO.WLD";
         },
         {D::CannotCreate, C::Old, 0444, Who::Saver, 1}},
        {"root saving another user's file keeps its owner and group",
         true,
         [](SaveScene* s, const TestUser& u) {
             s->MakeFile(s->dir / "A.WLD", 0664, u);
             return s->dir / "A.WLD";
         },
         {D::Ok, C::New, 0664, Who::Other, 1}},
        {"a user saving a file of root's that it may not write",
         false,
         [root](SaveScene* s, const TestUser&) {
             s->MakeFile(s->dir / "A.WLD", 0644, root);
             return s->dir / "A.WLD";
         },
         {D::CannotCreate, C::Old, 0644, Who::Other, 1}},
        {"a user saving root's writable file in the user's folder: rewritten in place, as "
         "renaming the copy over it would give it to the user",
         false,
         [root](SaveScene* s, const TestUser&) {
             s->MakeFile(s->dir / "A.WLD", 0662, root);
             return s->dir / "A.WLD";
         },
         {D::Ok, C::New, 0662, Who::Other, 1},
         0,
         true},
        {"a user saving root's writable file in a sticky folder: rewritten in place",
         false,
         [root](SaveScene* s, const TestUser&) {
             s->MakeFolder(s->dir / "sticky", 01777, root);
             s->MakeFile(s->dir / "sticky" / "A.WLD", 0666, root);
             return s->dir / "sticky" / "A.WLD";
         },
         {D::Ok, C::New, 0666, Who::Other, 1},
         0,
         true},
    };
}

}  // namespace savecases
