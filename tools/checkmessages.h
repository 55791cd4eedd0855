// The checker's own texts, where the windows' words would not fit a batch run; "%s" is the
// path. The texts of refused documents are the windows' own (worldfile.h, sentencelistfile.h).
#pragma once

struct CheckMessages {
    // A file whose save was cut short while it was rewritten may hold parts of two versions;
    // the program puts a whole one back when it next opens the file. The checker only reads,
    // so it grades nothing of such a file and leaves the copies where they are.
    const char* interruptedSave;
    // A file that could not be written whole (a full disk, most often).
    const char* writeFailed;
};
inline constexpr CheckMessages kCheckMessages = {
    "Saving %s was cut short while the file was being rewritten, so it may hold parts of two "
    "versions. Open it in Vornix to put a whole version back.",
    "Cannot write %s: the disk is full or the write failed. A file of that name that was "
    "there before is as it was.",
};
