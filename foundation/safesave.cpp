#include "foundation/safesave.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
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

// Makes the hidden copy in `folder`, named by the save's prefix and six random letters. While
// it replaces a file only its maker may read it (the old file's mode follows); a new file
// takes the mode any file made here gets (the file mode mask, or the folder's own default).
int SafeSaveCreateCopy(const std::string& folder, bool replaces, std::string* name)
{
    static const char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; attempt++) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
            return -1;
        *name = folder + kSafeSavePrefix;
        for (const unsigned char r : random)
            *name += kLetters[r % (sizeof kLetters - 1)];
        const int fd = open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            replaces ? 0600 : 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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

enum class Rewrite { Done, Untouched, Damaged };

// Copies the complete copy (already on the disk) into the target's own inode, so every name
// of the file sees the new contents. Untouched when the target holds its old contents (never
// written, or put back after a write that failed halfway); Damaged when it holds neither.
Rewrite SafeSaveRewrite(const SafeSave* save, int copy)
{
    struct stat copied;
    if (fstat(copy, &copied) != 0)
        return Rewrite::Untouched;
    // Opened for reading too, to keep the bytes about to be overwritten; a file the user may
    // write but not read is rewritten without them.
    constexpr int kFlags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    int fd = open(save->target, O_RDWR | kFlags);
    const bool readable = fd >= 0;
    if (fd < 0 && errno == EACCES)
        fd = open(save->target, O_WRONLY | kFlags);
    if (fd < 0)
        return Rewrite::Untouched;
    struct stat st;
    std::string old;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != save->device ||
        st.st_ino != save->inode || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        (readable && !ReadAll(fd, &old, std::min(st.st_size, copied.st_size)))) {
        close(fd);
        return Rewrite::Untouched;
    }
    // Room for the new contents first, so a full disk stops the save before the file changes.
    if (copied.st_size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, copied.st_size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        close(fd);
        return Rewrite::Untouched;
    }
    bool ok = true;
    char buffer[8192];
    for (off_t at = 0; ok && at < copied.st_size;) {
        const ssize_t got = pread(copy, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        ok = got > 0 && WriteAll(fd, buffer, size_t(got), at);
        at += got;
    }
    if (!ok) {
        // Only the first bytes were overwritten, and the file grew at most: put them back.
        const bool restored = readable && WriteAll(fd, old.data(), old.size(), 0) &&
                              ftruncate(fd, st.st_size) == 0 && SafeSaveSync(fd) == 0;
        close(fd);
        return restored ? Rewrite::Untouched : Rewrite::Damaged;
    }
    ok = ftruncate(fd, copied.st_size) == 0 && SafeSaveSync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok ? Rewrite::Done : Rewrite::Damaged;
}

}  // namespace

bool SafeSaveBegin(SafeSave* save, const char* path)
{
    *save = SafeSave{};
    const std::string target = SafeSaveResolve(path);
    if (target.empty())
        return false;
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
    std::string temporary;
    const int fd = SafeSaveCreateCopy(FolderOf(target), save->replaces, &temporary);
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
    bool keepCopy = false;
    if (ok && !save->inPlace && std::rename(save->temporary, save->target) != 0) {
        // Another user's file in a sticky folder may be written but not replaced.
        ok = save->replaces && (errno == EPERM || errno == EACCES || errno == EBUSY);
        save->inPlace = ok;
    }
    if (ok && save->inPlace) {
        // The copy's name goes to the disk as well: should the rewrite be cut short, by a
        // power cut even, the copy is the whole version left.
        const Rewrite rewrite =
            FolderSync(save->target) ? SafeSaveRewrite(save, fd) : Rewrite::Untouched;
        ok = rewrite == Rewrite::Done;
        keepCopy = rewrite == Rewrite::Damaged;
    }
    ok = std::fclose(save->stream) == 0 && ok;
    save->stream = nullptr;
    if ((!ok && !keepCopy) || (ok && save->inPlace))
        unlink(save->temporary);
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
