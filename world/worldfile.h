// The world file: the document header with the kind "Wrld", the block count, three lines per
// block (shape and size, column and row, a quote followed by the names) and the tail word.
// Lines end with CR LF on disk; the reader also takes bare LF. The writer walks the blocks
// from the last to the first, so a world read back holds them in reverse order.
#pragma once

#include <cstdio>

#include "foundation/docfile.h"
#include "world/block.h"

struct World;

constexpr int kWorldFileMaxBlocks = kWorldMaxBlocks;

// The texts the world window shows for its file, kept in one table. "%s" is the path.
struct WorldFileMessages {
    const char* cannotOpen;
    const char* notWorldFile;
    const char* saveFailed;
    const char* writeError;
};
inline constexpr WorldFileMessages kWorldFileMessages = {
    "Cannot open %s.",
    "Can't find any block information.  The file may not be a world file.",
    "Save as %s failed.",
    "Error saving file -- world window not saved",
};

// Both return 0, or the stream's error indicator (32) when a write failed.
int BlockWrite(const Block* block, FILE* stream);
int WorldWrite(const World* world, FILE* stream);

// Checks the header and reads the blocks into world, which normally is empty. The body is
// never trusted: a count above 12, a shape or size outside 1 to 3, a square outside 0 to 7,
// two blocks on one square, a letter outside a to f, more than six letters on a line or a
// letter borne twice is malformed data (127); a read error gives 32. On any nonzero result
// the world is left exactly as it was: the blocks are checked first and only then added.
// The tail line is not read.
int WorldRead(World* world, FILE* stream);

// The document save's result: on CannotCreate the window says kWorldFileMessages.saveFailed,
// on WriteFailed kWorldFileMessages.writeError.
using WorldSaveResult = DocSaveResult;

// Saves the world under path with the document save (foundation/docfile.h): the old file
// stays whole on any failure and keeps its mode, owner and links.
WorldSaveResult WorldSaveToPath(const World* world, const char* path);
