// Saving without ever destroying the previous file: the document is written to a temporary
// file in the target's directory, flushed to the disk, and only then renamed over the target.
// A write that fails at any point leaves the old file whole and removes the temporary one.
#pragma once

#include <cstdio>

struct SafeSave {
    FILE* stream;      // where the writer writes; null when the temporary file could not be made
    char* target;      // the path to replace
    char* temporary;   // the temporary file beside it
};

// Opens the temporary file; false (and nothing created) when that is impossible.
bool SafeSaveBegin(SafeSave* save, const char* path);
// Flushes and closes the stream and, when the stream had no error, renames the temporary
// file over the target. Returns true only when the target now holds the new contents.
bool SafeSaveCommit(SafeSave* save);
// Drops the temporary file, leaving the target as it was.
void SafeSaveAbandon(SafeSave* save);
