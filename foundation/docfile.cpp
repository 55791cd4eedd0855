/*
 * Opens regular files for reading and replaces files through SafeSave. A save runs in stages:
 * SafeSaveBegin gives the stream, the caller's writer fills it, and SafeSaveCommit finishes, or
 * SafeSaveAbandon ends it when the writer returns nonzero. Text saves take the same path with
 * TextWrite as the writer.
 */
#include "foundation/docfile.h"

#include "foundation/docio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/safesave.h"

FILE* DocFileOpen(const char* path)
{
    // Without O_NONBLOCK opening a FIFO waits for a writer, and a device may wait for
    // anything; a regular file opens the same either way.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    // Once fdopen succeeds the stream owns fd and fclose closes both; until then each failure has
    // to close it here.
    FILE* stream = fdopen(fd, "rb");
    if (!stream)
        close(fd);
    return stream;
}

DocSaveResult DocFileSave(const char* path, DocWriter write, const void* document)
{
    SafeSave save;
    if (!SafeSaveBegin(&save, path))
        return DocSaveResult::CannotCreate;
    if (write(document, save.stream) != 0) {
        SafeSaveAbandon(&save);
        return DocSaveResult::WriteFailed;
    }
    return SafeSaveCommit(&save) ? DocSaveResult::Ok : DocSaveResult::WriteFailed;
}

namespace {

int TextWrite(const void* document, FILE* stream)
{
    const std::string& text = *static_cast<const std::string*>(document);
    // An empty text succeeds: fwrite returns 0, which equals its size.
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size())
        return kDocReadError;
    return std::ferror(stream) ? kDocReadError : 0;
}

}  // namespace

DocSaveResult DocFileSaveText(const char* path, const std::string& text)
{
    return DocFileSave(path, TextWrite, &text);
}
