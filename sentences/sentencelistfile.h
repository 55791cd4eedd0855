// The sentence file: the document header with the kind "Sent", a count line, then each
// sentence's text ended by a form feed. Lines end with CR LF on disk; the reader also takes
// bare LF. The reader also accepts the older binary layout (the number 2, the magic "Vnx2",
// then length-prefixed records), which is never written.
#pragma once

#include <cstdio>

#include "foundation/docfile.h"

struct SentenceList;

// The texts the sentence window shows for its file, kept in one table. "%s" is the path.
struct SentenceFileMessages {
    const char* cannotOpen;
    const char* notSentenceFile;  // the reader refused the file
    const char* noSentences;      // the file read, but held no sentence
    const char* saveFailed;
    const char* writeError;
};
inline constexpr SentenceFileMessages kSentenceFileMessages = {
    "Cannot open %s.",
    "Can't find any sentence information.  The file may not be a sentence file.",
    "Can't find any sentence information.\n\nThe file may not be a sentence file.",
    "Save as %s failed.",
    "Error saving file -- sentence window not saved",
};

// 0, or the stream's error indicator (32) when a write failed.
int SentenceListWrite(const SentenceList* list, FILE* stream);

// Replaces the list's sentences by those of the file and makes every truth cache unknown.
// The body is never trusted: a count line that is not digits, more than 99 sentences, a
// record without its form feed or longer than 1023 characters, an older-layout record longer
// than 1023 characters, running past the end of the file or holding a form feed or a NUL, is
// malformed data (127); a read error gives 32. On any nonzero result the list is left with
// no sentence at all, never with the part read so far. An older-layout file whose first two
// numbers do not match reads as an empty list with result 0 (the window then says
// noSentences).
int SentenceListRead(SentenceList* list, FILE* stream);

// The document save's result: on CannotCreate the window says kSentenceFileMessages.saveFailed,
// on WriteFailed kSentenceFileMessages.writeError.
using SentenceSaveResult = DocSaveResult;

// Saves the list under path with the document save (foundation/docfile.h): the old file
// stays whole on any failure and keeps its mode, owner and links.
SentenceSaveResult SentenceListSaveToPath(const SentenceList* list, const char* path);
