#include "foundation/safesave.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void SafeSaveRelease(SafeSave* save)
{
    std::free(save->target);
    std::free(save->temporary);
    save->target = save->temporary = nullptr;
    save->stream = nullptr;
}

}  // namespace

bool SafeSaveBegin(SafeSave* save, const char* path)
{
    save->stream = nullptr;
    save->target = strdup(path);
    std::string pattern = std::string(path) + ".XXXXXX";
    save->temporary = strdup(pattern.c_str());
    int fd = mkstemp(save->temporary);
    if (fd < 0) {
        SafeSaveRelease(save);
        return false;
    }
    // Keep the permissions of the file being replaced, or the usual ones for a new file.
    struct stat old;
    mode_t mode = 0666;
    if (stat(path, &old) == 0)
        mode = old.st_mode & 07777;
    else {
        mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    fchmod(fd, mode);
    save->stream = fdopen(fd, "wb");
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
    bool ok = std::fflush(save->stream) == 0 && !std::ferror(save->stream) &&
              fsync(fileno(save->stream)) == 0;
    ok = (std::fclose(save->stream) == 0) && ok;
    save->stream = nullptr;
    if (ok)
        ok = std::rename(save->temporary, save->target) == 0;
    if (!ok)
        unlink(save->temporary);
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
