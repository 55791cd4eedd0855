// Opening a document file for reading and saving one, for both document kinds and the
// checker. Neither ever waits on something that is not a file: a FIFO, a device or a
// directory is refused at once.
#pragma once

#include <cstdio>
#include <string>

// Opens the file for reading (binary), or null when it cannot be opened or is not a regular
// file. It is opened once, without blocking, and what was opened is what is checked.
FILE* DocFileOpen(const char* path);

// An enum class, so that no caller can take the result for a yes-or-no answer.
enum class DocSaveResult {
    Ok,
    CannotCreate,  // the file may not be written, is not a regular file, or no copy can be made
    WriteFailed,   // writing the new contents failed; the old file is whole
};

// The document's own writer: 0, or the stream's error indicator when a write failed.
using DocWriter = int (*)(const void* document, FILE* stream);

// Writes the document with `write` and puts it on the disk under path, keeping what the
// user set on the file it replaces (see safesave.h). On any failure the old file stays whole.
DocSaveResult DocFileSave(const char* path, DocWriter write, const void* document);
// The same for a document that is one text (a picture, a page, a table).
DocSaveResult DocFileSaveText(const char* path, const std::string& text);
