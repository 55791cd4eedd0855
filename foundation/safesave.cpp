#include "foundation/safesave.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

int SafeSaveFsync(int fd)
{
    int result;
    do
        result = fsync(fd);
    while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

int (*SafeSaveSync)(int fd) = SafeSaveFsync;

namespace {

// As many links in a row as the system itself follows.
constexpr int kMaxLinks = 40;

void SafeSaveRelease(SafeSave* save)
{
    std::free(save->target);
    std::free(save->temporary);
    save->target = save->temporary = nullptr;
    save->stream = nullptr;
}

// The folder part of a path, with its "/", or empty for a name in the current folder.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file the path names once every symbolic link of its last part is followed; that file
// need not exist (a link to a missing file names where the new file goes). Empty after too
// many links.
std::string SafeSaveResolve(const char* path)
{
    std::string current = path;
    for (int hops = 0;; hops++) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        char link[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), link, sizeof link - 1);
        if (hops == kMaxLinks || length <= 0) {
            errno = ELOOP;
            return std::string();
        }
        link[length] = '\0';
        current = link[0] == '/' ? std::string(link) : FolderOf(current) + link;
    }
}

// The user may write the file: as opening it for writing would allow, and never a file
// without a single write bit.
bool SafeSaveMayWrite(const char* target, const struct stat& st)
{
    if ((st.st_mode & 0222) == 0) {
        errno = EACCES;
        return false;
    }
    return faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) == 0;
}

// The copy takes the old file's owner and group, then its mode (changing the owner may clear
// the set-id bits). False when the system refuses the owner or the group: the copy would give
// the file to the one who saves it.
bool SafeSaveTakeOwner(int fd, const struct stat& old)
{
    return fchown(fd, old.st_uid, old.st_gid) == 0 && fchmod(fd, old.st_mode & 07777) == 0;
}

// The old file's access list, when it has one, goes on the copy after the mode (which would
// change it). False when the copy cannot take it.
bool SafeSaveTakeAccessList(int fd, const char* target)
{
    constexpr char kAccessList[] = "system.posix_acl_access";
    char list[4096];
    const ssize_t size = lgetxattr(target, kAccessList, list, sizeof list);
    if (size < 0)
        return errno == ENODATA || errno == ENOTSUP;
    return fsetxattr(fd, kAccessList, list, size_t(size), 0) == 0;
}

bool FolderSync(const std::string& file)
{
    const std::string folder = FolderOf(file);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder the user may add to but not list cannot be opened to be flushed, and some file
    // systems cannot flush a folder and say so; either way the file itself is on the disk.
    if (fd < 0)
        return errno == EACCES;
    const bool ok = SafeSaveSync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
}

bool WriteAll(int fd, const char* bytes, size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t done = pwrite(fd, bytes, size, at);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        size -= size_t(done);
        at += done;
    }
    return true;
}

bool ReadAll(int fd, std::string* bytes, off_t size)
{
    bytes->resize(size_t(size));
    for (off_t at = 0; at < size;) {
        const ssize_t got = pread(fd, bytes->data() + at, size_t(size - at), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
    }
    return true;
}

constexpr char kSavingTag[] = "saving";
constexpr char kBeforeTag[] = "before";
// Where the tag of a copy's name begins, and where the part naming its file begins.
constexpr size_t kTagAt = sizeof kSafeSavePrefix;
constexpr size_t kOwnerAt = kTagAt + 6;

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CopyPath(const std::string& target, const char* tag)
{
    return FolderOf(target) + SafeSaveCopyName(NameOf(target), tag);
}

// Makes a copy being written beside the target, named by six random capitals and digits,
// and locked for as long as its maker holds it open: a copy nobody holds is one whose save
// was cut short. While it replaces a file only its maker may read it (the old file's mode
// follows); a new file takes the mode any file made here gets (the file mode mask, or the
// folder's own default).
int SafeSaveCreateCopy(const std::string& target, bool replaces, std::string* path)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; attempt++) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
            return -1;
        char tag[7] = {};
        for (int i = 0; i < 6; i++)
            tag[i] = kLetters[random[i] % (sizeof kLetters - 1)];
        *path = CopyPath(target, tag);
        const int fd = open(path->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            replaces ? 0600 : 0666);
        if (fd >= 0) {
            flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// A copy of the program's own, opened for reading: a regular file of this user's with one
// name. A link standing there is never followed, a FIFO never waited on.
int OpenOwnCopy(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        st.st_nlink != 1 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool OwnCopyExists(const std::string& path)
{
    const int fd = OpenOwnCopy(path);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// Removes a copy of the program's own; a link or another user's file there stays.
void RemoveOwnCopy(const std::string& path)
{
    if (OwnCopyExists(path))
        unlink(path.c_str());
}

// The file at `path` holds exactly the bytes of the open file `copy`.
bool FileEquals(const std::string& path, int copy)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat a, b;
    std::string left, right;
    const bool same = fstat(fd, &a) == 0 && fstat(copy, &b) == 0 && S_ISREG(a.st_mode) &&
                      a.st_size == b.st_size && ReadAll(fd, &left, a.st_size) &&
                      ReadAll(copy, &right, b.st_size) && left == right;
    close(fd);
    return same;
}

// Removes the copies being written of the target's earlier saves that no save holds now.
void SafeSaveRemoveAbandoned(const std::string& target)
{
    const std::string folder = FolderOf(target);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const std::string owner = SafeSaveCopyName(NameOf(target), "AAAAAA").substr(kOwnerAt);
    std::vector<std::string> abandoned;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() <= kOwnerAt ||
            name.compare(0, kTagAt, std::string(kSafeSavePrefix) + "_") != 0 ||
            name.compare(kOwnerAt, std::string::npos, owner) != 0)
            continue;
        const std::string tag = name.substr(kTagAt, 6);
        if (tag.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos)
            continue;
        const int fd = OpenOwnCopy(folder + name);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            abandoned.push_back(folder + name);
        close(fd);
    }
    closedir(dir);
    for (const std::string& path : abandoned)
        unlink(path.c_str());
}

enum class Rewrite { Done, Untouched, Damaged, Stopped };

// Writes the `size` bytes of `from` over the start of `to`, then cuts `to` to that size and
// flushes it. Untouched here means that a write failed (the caller knows what was there).
Rewrite RewriteBytes(int to, int from, off_t size)
{
    const long long stop = SafeSaveStopAfterBytes;
    char buffer[8192];
    for (off_t at = 0; at < size;) {
        if (stop >= 0 && at >= stop)
            return Rewrite::Stopped;
        ssize_t got = pread(from, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return Rewrite::Untouched;
        if (stop >= 0 && at + got > stop)
            got = ssize_t(stop - at);
        if (!WriteAll(to, buffer, size_t(got), at))
            return Rewrite::Untouched;
        at += got;
    }
    if (stop >= 0 && size >= stop)
        return Rewrite::Stopped;
    return ftruncate(to, size) == 0 && SafeSaveSync(to) == 0 ? Rewrite::Done : Rewrite::Damaged;
}

// Opens the target for a rewrite, checked to be that regular file: read and write when the
// user may read it (*readable), else write only.
int OpenForRewrite(const char* target, bool* readable, struct stat* st)
{
    constexpr int kFlags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    int fd = open(target, O_RDWR | kFlags);
    *readable = fd >= 0;
    if (fd < 0 && errno == EACCES)
        fd = open(target, O_WRONLY | kFlags);
    if (fd < 0)
        return -1;
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Room for `size` bytes first, so a full disk stops a rewrite before the file changes.
bool Reserve(int fd, off_t size)
{
    return size == 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 || errno == EOPNOTSUPP ||
           errno == ENOSYS;
}

// Puts the old contents, whole, beside the target under the name of the version before:
// written under a copy's name being written, flushed, then renamed.
bool KeepBefore(const std::string& target, const std::string& old)
{
    std::string writing;
    const int fd = SafeSaveCreateCopy(target, true, &writing);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, old.data(), old.size(), 0) && SafeSaveSync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(writing.c_str(), CopyPath(target, kBeforeTag).c_str()) == 0;
    if (!ok)
        unlink(writing.c_str());
    return ok;
}

// Copies the complete copy (already on the disk) into the target's own inode, so every name
// of the file sees the new contents. First the old contents, when they can be read, and the
// copy itself go beside the target under the names of an interrupted rewrite, on the disk.
// Untouched when the target holds its old contents (never written, or put back after a
// write that failed halfway); Damaged when it holds neither; Stopped by the test hook.
Rewrite SafeSaveRewrite(SafeSave* save, int copy)
{
    struct stat copied;
    if (fstat(copy, &copied) != 0)
        return Rewrite::Untouched;
    bool readable = false;
    struct stat st;
    const int fd = OpenForRewrite(save->target, &readable, &st);
    if (fd < 0)
        return Rewrite::Untouched;
    std::string old;
    const std::string saved = CopyPath(save->target, kSavingTag);
    if (st.st_dev != save->device || st.st_ino != save->inode ||
        (readable && !ReadAll(fd, &old, st.st_size)) || !Reserve(fd, copied.st_size) ||
        (readable && !KeepBefore(save->target, old)) ||
        std::rename(save->temporary, saved.c_str()) != 0) {
        close(fd);
        return Rewrite::Untouched;
    }
    std::free(save->temporary);
    save->temporary = strdup(saved.c_str());
    if (!FolderSync(save->target)) {
        close(fd);
        return Rewrite::Untouched;
    }
    Rewrite rewrite = RewriteBytes(fd, copy, copied.st_size);
    if (rewrite == Rewrite::Untouched) {
        // Only the first bytes were overwritten, and the file grew at most: put them back.
        const bool restored = readable && WriteAll(fd, old.data(), old.size(), 0) &&
                              ftruncate(fd, st.st_size) == 0 && SafeSaveSync(fd) == 0;
        rewrite = restored ? Rewrite::Untouched : Rewrite::Damaged;
    }
    if (close(fd) != 0 && rewrite == Rewrite::Done)
        rewrite = Rewrite::Damaged;
    return rewrite;
}

// Removes both copies of a rewrite, the version saved first: without it the other means
// nothing. Then their names go from the disk too.
void RemoveRewriteCopies(const std::string& target)
{
    RemoveOwnCopy(CopyPath(target, kSavingTag));
    RemoveOwnCopy(CopyPath(target, kBeforeTag));
    FolderSync(target);
}

SafeSaveLeftover FindInterrupted(const std::string& target, bool tidy)
{
    const int saved = OpenOwnCopy(CopyPath(target, kSavingTag));
    if (saved < 0) {
        // The version before, alone, is what a save left that was cut short before its
        // rewrite began: the file is the old one.
        if (tidy && OwnCopyExists(CopyPath(target, kBeforeTag)))
            RemoveRewriteCopies(target);
        return SafeSaveLeftover::None;
    }
    const bool finished = FileEquals(target, saved);
    close(saved);
    if (finished) {
        if (tidy)
            RemoveRewriteCopies(target);
        return SafeSaveLeftover::None;
    }
    return OwnCopyExists(CopyPath(target, kBeforeTag)) ? SafeSaveLeftover::SavedBefore
                                                       : SafeSaveLeftover::SavedOnly;
}

}  // namespace

long long SafeSaveStopAfterBytes = -1;

std::string SafeSaveCopyName(const std::string& name, const char* tag)
{
    uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    for (const unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    std::string copy = std::string(kSafeSavePrefix) + "_" + tag + "_" + digits + "_";
    constexpr size_t kNameMax = 255;
    size_t fits = std::min(name.size(), kNameMax - copy.size());
    while (fits > 0 && fits < name.size() &&
           (static_cast<unsigned char>(name[fits]) & 0xC0) == 0x80)
        fits--;
    return copy + name.substr(0, fits);
}

SafeSaveLeftover SafeSaveFindInterrupted(const char* path, bool tidy)
{
    const std::string target = SafeSaveResolve(path);
    return target.empty() ? SafeSaveLeftover::None : FindInterrupted(target, tidy);
}

bool SafeSaveRestore(const char* path, SafeSaveVersion version)
{
    const std::string target = SafeSaveResolve(path);
    if (target.empty())
        return false;
    const std::string chosen =
        CopyPath(target, version == SafeSaveVersion::Saved ? kSavingTag : kBeforeTag);
    const int copy = OpenOwnCopy(chosen);
    if (copy < 0)
        return false;
    struct stat copied, st;
    if (fstat(copy, &copied) != 0) {
        close(copy);
        return false;
    }
    if (lstat(target.c_str(), &st) != 0) {
        // The file itself is gone: the copy takes its place.
        close(copy);
        const bool ok = errno == ENOENT && std::rename(chosen.c_str(), target.c_str()) == 0;
        if (ok)
            RemoveRewriteCopies(target);
        return ok;
    }
    bool readable = false;
    const int fd = OpenForRewrite(target.c_str(), &readable, &st);
    Rewrite rewrite = Rewrite::Untouched;
    if (fd >= 0) {
        if (Reserve(fd, copied.st_size))
            rewrite = RewriteBytes(fd, copy, copied.st_size);
        if (close(fd) != 0 && rewrite == Rewrite::Done)
            rewrite = Rewrite::Damaged;
    }
    close(copy);
    if (rewrite != Rewrite::Done)
        return false;
    RemoveRewriteCopies(target);
    return true;
}

bool SafeSaveBegin(SafeSave* save, const char* path)
{
    *save = SafeSave{};
    const std::string target = SafeSaveResolve(path);
    if (target.empty())
        return false;
    // A file whose rewrite was cut short is put right first (SafeSaveRestore): saving over
    // it would take its damaged bytes for the version before.
    if (FindInterrupted(target, true) != SafeSaveLeftover::None) {
        errno = EBUSY;
        return false;
    }
    struct stat old;
    if (lstat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode) || !SafeSaveMayWrite(target.c_str(), old))
            return false;
        save->replaces = true;
        save->inPlace = old.st_nlink > 1;
        save->device = old.st_dev;
        save->inode = old.st_ino;
    } else if (errno != ENOENT) {
        return false;
    }
    SafeSaveRemoveAbandoned(target);
    std::string temporary;
    const int fd = SafeSaveCreateCopy(target, save->replaces, &temporary);
    if (fd < 0)
        return false;
    save->target = strdup(target.c_str());
    save->temporary = strdup(temporary.c_str());
    // A file that cannot keep its owner, group and access list through a copy is rewritten
    // in place, as a hard-linked file is; the copy, only read back then, stays its maker's.
    if (save->replaces && !save->inPlace &&
        !(SafeSaveTakeOwner(fd, old) && SafeSaveTakeAccessList(fd, save->target)))
        save->inPlace = true;
    save->stream = fdopen(fd, "w+b");
    if (!save->stream) {
        close(fd);
        unlink(save->temporary);
        SafeSaveRelease(save);
        return false;
    }
    return true;
}

bool SafeSaveCommit(SafeSave* save)
{
    if (!save->stream)
        return false;
    const int fd = fileno(save->stream);
    bool ok =
        std::fflush(save->stream) == 0 && !std::ferror(save->stream) && SafeSaveSync(fd) == 0;
    Rewrite rewrite = Rewrite::Done;
    if (ok && !save->inPlace && std::rename(save->temporary, save->target) != 0) {
        // Another user's file in a sticky folder may be written but not replaced.
        ok = save->replaces && (errno == EPERM || errno == EACCES || errno == EBUSY);
        save->inPlace = ok;
    }
    if (ok && save->inPlace) {
        rewrite = SafeSaveRewrite(save, fd);
        ok = rewrite == Rewrite::Done;
    }
    ok = std::fclose(save->stream) == 0 && ok;
    save->stream = nullptr;
    if (rewrite == Rewrite::Stopped) {
        SafeSaveRelease(save);  // every file as a kill would leave it
        return false;
    }
    const bool keepCopies = rewrite == Rewrite::Damaged;
    if (!keepCopies && (!ok || save->inPlace)) {
        unlink(save->temporary);
        if (save->inPlace)
            RemoveOwnCopy(CopyPath(save->target, kBeforeTag));
    }
    ok = ok && FolderSync(save->target);
    SafeSaveRelease(save);
    return ok;
}

void SafeSaveAbandon(SafeSave* save)
{
    if (save->stream) {
        std::fclose(save->stream);
        unlink(save->temporary);
    }
    SafeSaveRelease(save);
}
