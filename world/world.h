// Worlds: the 8 x 8 board and the blocks standing on it. A square holds at most one block,
// no block stands next to a Large one (diagonals included), and a name letter belongs to at
// most one block. A world owns its blocks. The model knows nothing of windows; the world
// window keeps to at most kWorldMaxBlocks blocks.
#pragma once

#include <cstdint>

#include "foundation/dynarray.h"
#include "world/block.h"

using WorldCallback = void (*)(World* world);

constexpr int kWorldRotateLeft = 1;
constexpr int kWorldRotateRight = 2;

struct World {
    DynArray* blocks;                     // pointer mode: Block*, in the order they were added
    Block* grid[kBoardSide][kBoardSide];  // grid[col][row], column-major
    char freeNames[7];                    // scratch filled by WorldFreeNames
    uint16_t tailWord;  // carried by copies and the world file, read by nobody else
    // After a block is added, removed, moved, reshaped, resized or renamed, or the world
    // rotated: the one route by which the world's listeners (the registries) hear of it.
    WorldCallback onChange;
};

World* WorldCreate();
World* WorldCopy(const World* world);  // blocks in reverse order, onChange null
void WorldDestroy(World* world);       // destroys every block, last to first

DynArray* WorldBlocks(const World* world);
uint16_t WorldBlockCount(const World* world);
Block* WorldBlockAt(const World* world, Square square);  // null off the board or when empty

// Both do nothing when the grid does not agree (square taken, or block not on its square).
void WorldAddBlock(World* world, Block* block);
void WorldRemoveBlock(World* world, Block* block);  // the block is not freed

// True when one of the 8 squares around holds a block, of size sizeFilter unless it is 0.
bool WorldHasNeighbour(const World* world, Square square, int16_t sizeFilter);
int16_t WorldMaxSize(const World* world, const Block* block);  // 3, or 2 beside any block
bool WorldCanPlace(const World* world, int16_t size, Square square);
// Puts a block that is in no world on its wished square or the nearest allowed one; with
// checkNames, a block whose names clash with the world's arrives unnamed.
bool WorldPlaceNear(World* world, Block* block, bool checkNames);
// Moves a block of the world to the wished square or the nearest allowed one (names not
// checked); with none allowed it stays where it stood. The square it stands on afterwards.
Square WorldMoveBlockNear(World* world, Block* block, Square wished);
// A new Small block of the shape on the first free square; out gets it (null on failure).
bool WorldAddNewBlock(World* world, int16_t shape, Block** out);
void WorldRotate(World* world, int direction);  // kWorldRotateLeft or kWorldRotateRight

const char* WorldFreeNames(World* world);  // the letters of a to f nobody bears
char WorldNextLabel(const World* world);   // first unused label 1 to 12, or kNoLabel
void WorldClearLabels(World* world);
void WorldSetChangeCallback(World* world, WorldCallback callback);
