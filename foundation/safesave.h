// Saving without ever destroying the previous file, and keeping what the user set on it.
// The document is written to a short hidden temporary file beside the file it replaces (the
// final file, when the path is a symbolic link), flushed to the disk, and only then put in
// place. A write that fails at any point leaves the old file whole and removes the copy.
// - The file replaced keeps its mode, owner, group and access list, and its other names: a
//   file with several hard links, one whose owner, group or list the copy may not take
//   (another user's file), or one that may not be replaced by renaming (in a sticky folder),
//   is rewritten in place, and only once the complete copy is on the disk.
// - Refused before anything is written: a file that is not a regular file, one the user may
//   not write, and one without any write bit (the user marked it read-only; for root too).
// - After the rename the folder is flushed as well, so the saved file survives a power cut.
#pragma once

#include <cstdio>

#include <sys/types.h>

struct SafeSave {
    FILE* stream;     // where the writer writes; null when the copy could not be made
    char* target;     // the file to replace: the path, or the file its links lead to
    char* temporary;  // the hidden copy beside it
    bool replaces;    // a file is there already
    bool inPlace;     // rewrite that file's own contents instead of renaming over it
    dev_t device;     // the file found there, so a rewrite reaches that very file
    ino_t inode;
};

// Makes the copy to write into; false (and nothing created) when the target is refused or
// no copy can be made beside it.
bool SafeSaveBegin(SafeSave* save, const char* path);
// Flushes the copy to the disk and puts it in place. Returns true only when the target now
// holds the new contents on the disk. Should a rewrite in place fail halfway, the old
// contents are put back; only when that fails too is the complete copy kept beside the target.
bool SafeSaveCommit(SafeSave* save);
// Drops the copy, leaving the target as it was.
void SafeSaveAbandon(SafeSave* save);

// Flushes an open file or folder to the disk (fsync). A test may put its own in, to see what
// is flushed when.
extern int (*SafeSaveSync)(int fd);

// The hidden name's beginning: no document pattern matches it and the file dialogs leave
// names starting with "." out. Ten bytes in all, so a name of 255 bytes still saves.
inline constexpr char kSafeSavePrefix[] = ".vnx";
