// Saving without ever destroying the previous file, and keeping what the user set on it.
// The document is written to a short hidden temporary file beside the file it replaces (the
// final file, when the path is a symbolic link), flushed to the disk, and only then put in
// place. A write that fails at any point leaves the old file whole and removes the copy.
// - The file replaced keeps its mode, owner, group and access list, and its other names: a
//   file with several hard links, one whose owner, group or access list the copy may not
//   take (another user's file), or one that may not be replaced by renaming (in a sticky
//   folder), is rewritten in place, and only once the complete copy is on the disk.
// - A rewrite in place is recoverable: before the first byte is overwritten, the complete
//   new version and the complete old one stand beside the file under names that say whose
//   and which they are, flushed and named on the disk; only once the rewrite is on the disk
//   are they removed. A rewrite cut short (a kill, a crash, a power cut) leaves them, and
//   SafeSaveFindInterrupted finds them the next time, for SafeSaveRestore to put one back.
// - A save removes what earlier saves of the same file left behind: copies whose writing
//   was cut short, and the copies of a rewrite that finished. Only the program's own copies
//   of that file are touched, never a link's target.
// - Refused before anything is written: a file that is not a regular file, one the user may
//   not write, one without any write bit (the user marked it read-only; for root too), and
//   one whose interrupted rewrite has not been put right yet.
// - After the rename the folder is flushed as well, so the saved file survives a power cut.
#pragma once

#include <cstdio>
#include <string>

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
// contents are put back; only when that fails too are the complete copies kept beside the
// target, as after a rewrite cut short.
bool SafeSaveCommit(SafeSave* save);
// Drops the copy, leaving the target as it was.
void SafeSaveAbandon(SafeSave* save);

// What an interrupted rewrite in place left beside a file.
enum class SafeSaveLeftover {
    None,         // nothing to put right: no copies, or the rewrite had finished
    SavedOnly,    // the complete version being saved; the old one could not be read then
    SavedBefore,  // the complete version being saved and the complete version before it
};
// Looks beside the file the path leads to for its own copies of an interrupted rewrite. A
// copy is only taken for one when it is a regular file of this user's with one name. With
// `tidy`, the copies of a rewrite that had finished (the file equals the version saved) are
// removed; without, nothing is changed (the checker only reads).
SafeSaveLeftover SafeSaveFindInterrupted(const char* path, bool tidy);
enum class SafeSaveVersion { Saved, Before };
// Puts the chosen version back into the file, all its names seeing it, then removes the
// copies. False when that could not be done; the copies then stay for another try.
bool SafeSaveRestore(const char* path, SafeSaveVersion version);

// Flushes an open file or folder to the disk (fsync). A test may put its own in, to see what
// is flushed when.
extern int (*SafeSaveSync)(int fd);
// For tests: a rewrite in place (of a save or of a restore) stops dead once it has written
// this many bytes over the file, leaving every file as a kill at that moment would (nothing
// put back, no copy removed), and the save or restore answers false. Negative: no stop.
extern long long SafeSaveStopAfterBytes;

// Every hidden name begins so: no document pattern matches it and the file dialogs leave
// names starting with "." out.
inline constexpr char kSafeSavePrefix[] = ".vnx";
// A copy's whole name, for the file named `name` (its last part): the prefix, "_", a tag of
// six letters ("saving" for the complete new version, "before" for the complete old one,
// six capitals or digits for a copy being written), "_", sixteen hex digits that tell the
// file's whole name, "_" and as much of the name as fits in 255 bytes, cut where a
// character ends. So a name of 255 bytes still saves, and the copy says whose it is.
std::string SafeSaveCopyName(const std::string& name, const char* tag);
