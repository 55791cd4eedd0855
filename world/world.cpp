/*
 * Keeps a world's blocks in two structures: an array in the order they were added, which owns
 * them, and a grid that finds the block of a square directly. A block's own col and row are the
 * key to its grid entry, so whoever changes them must bring the grid into line, as rotation does.
 * Adding, removing and rotating call the change callback last, when array, grid and blocks agree
 * again. Free names and labels are not stored but found by scanning the array.
 */
#include "world/world.h"

#include <cstring>

namespace {

bool OnBoard(int col, int row)
{
    return col >= 0 && col < kBoardSide && row >= 0 && row < kBoardSide;
}

Block* WorldBlockGet(const World* world, uint16_t index)
{
    return DynPtrArray<Block>{world->blocks}.Get(index);
}

void WorldNotify(World* world)
{
    if (world->onChange != nullptr) {
        world->onChange(world);
    }
}

}  // namespace

World* WorldCreate()
{
    // The braces zero the whole struct, so the grid starts empty and no callback is set.
    World* world = new World{};
    world->blocks = DynArrayCreate(sizeof(void*), false);
    world->tailWord = 1;
    return world;
}

World* WorldCopy(const World* world)
{
    World* copy = WorldCreate();
    copy->tailWord = world->tailWord;
    // Going from last to first reverses the order of the blocks; a copy of the copy has the first
    // order again.
    for (int i = int(WorldBlockCount(world)) - 1; i >= 0; --i) {
        Block* block = BlockCopy(WorldBlockGet(world, uint16_t(i)));
        WorldAddBlock(copy, block);
        // WorldAddBlock refuses without a word, so the block's world pointer is the sign that it
        // was taken. A refused copy has no owner and is freed here.
        if (block->world != copy) {
            BlockDestroy(block);  // only a source that broke the one-block-a-square rule
        }
    }
    return copy;
}

void WorldDestroy(World* world)
{
    if (world == nullptr) {
        return;
    }
    // From last to first, the lower indexes stay right even if destroying a block shortens the
    // array.
    for (int i = int(WorldBlockCount(world)) - 1; i >= 0; --i) {
        BlockDestroy(WorldBlockGet(world, uint16_t(i)));
    }
    DynArrayDestroy(world->blocks);
    delete world;
}

DynArray* WorldBlocks(const World* world) { return world->blocks; }

uint16_t WorldBlockCount(const World* world) { return DynArrayCount(world->blocks); }

Block* WorldBlockAt(const World* world, Square square)
{
    if (!OnBoard(square.col, square.row)) {
        return nullptr;
    }
    return world->grid[square.col][square.row];
}

void WorldAddBlock(World* world, Block* block)
{
    // A block off the board has no grid entry to hold it, so it cannot join the world.
    if (!OnBoard(block->col, block->row) || world->grid[block->col][block->row] != nullptr) {
        return;
    }
    DynArrayAppend(world->blocks, block);
    world->grid[block->col][block->row] = block;
    // A block coming from another world leaves it only after this one has accepted it, so a
    // refusal above leaves it where it was.
    if (block->world != nullptr && block->world != world) {
        WorldRemoveBlock(block->world, block);
    }
    // Has to follow the removal, because WorldRemoveBlock sets the block's world to null.
    block->world = world;
    WorldNotify(world);
}

void WorldRemoveBlock(World* world, Block* block)
{
    // Compares the pointer, not just whether the square is taken, so a block cannot clear the
    // entry of another.
    if (!OnBoard(block->col, block->row) || world->grid[block->col][block->row] != block) {
        return;
    }
    int index = DynArrayFind(world->blocks, block);
    if (index >= 0) {
        DynArrayRemoveAt(world->blocks, uint16_t(index));
    }
    world->grid[block->col][block->row] = nullptr;
    block->world = nullptr;
    WorldNotify(world);
}

void WorldRotate(World* world, int direction)
{
    if (direction != kWorldRotateLeft && direction != kWorldRotateRight) {
        return;
    }
    uint16_t count = WorldBlockCount(world);
    for (uint16_t i = 0; i < count; ++i) {
        Block* block = WorldBlockGet(world, i);
        // Both old values are needed after the first assignment. Left takes (2, 0) to (7, 2), and
        // right takes it back.
        int8_t col = block->col;
        int8_t row = block->row;
        if (direction == kWorldRotateLeft) {
            block->col = int8_t(kBoardSide - 1 - row);
            block->row = col;
        } else {
            block->col = row;
            block->row = int8_t(kBoardSide - 1 - col);
        }
    }
    // The grid is rebuilt once all blocks have turned; moving entries one by one would overwrite
    // blocks that had not moved yet.
    memset(world->grid, 0, sizeof world->grid);
    for (uint16_t i = 0; i < count; ++i) {
        Block* block = WorldBlockGet(world, i);
        if (OnBoard(block->col, block->row)) {
            world->grid[block->col][block->row] = block;
        }
    }
    WorldNotify(world);
}

// The result lies in the world's own buffer and is overwritten by the next call. With a and c
// borne it is "bdef"; with all six borne it is empty.
const char* WorldFreeNames(World* world)
{
    bool taken[kBlockMaxNames] = {};
    uint16_t count = WorldBlockCount(world);
    for (uint16_t i = 0; i < count; ++i) {
        const Block* block = WorldBlockGet(world, i);
        int names = block->nameCount > kBlockMaxNames ? kBlockMaxNames : block->nameCount;
        for (int k = 0; k < names; ++k) {
            int letter = block->names[k] - 'a';
            if (letter >= 0 && letter < kBlockMaxNames) {
                taken[letter] = true;
            }
        }
    }
    int at = 0;
    for (int letter = 0; letter < kBlockMaxNames; ++letter) {
        if (!taken[letter]) {
            world->freeNames[at++] = char('a' + letter);
        }
    }
    world->freeNames[at] = '\0';
    return world->freeNames;
}

// Gives the lowest gap, not one more than the highest: with 1, 2 and 4 in use the answer is 3.
char WorldNextLabel(const World* world)
{
    uint16_t count = WorldBlockCount(world);
    for (int label = 1; label <= kWorldMaxLabels; ++label) {
        bool used = false;
        for (int i = int(count) - 1; i >= 0 && !used; --i) {
            used = BlockHasLabel(WorldBlockGet(world, uint16_t(i)), char(label));
        }
        if (!used) {
            return char(label);
        }
    }
    return kNoLabel;
}

// Does not call the change callback itself, unlike adding, removing and rotating.
void WorldClearLabels(World* world)
{
    uint16_t count = WorldBlockCount(world);
    for (uint16_t i = 0; i < count; ++i) {
        BlockClearLabel(WorldBlockGet(world, i));
    }
}

// There is one slot, so a new callback replaces the earlier one, and null turns notification off.
void WorldSetChangeCallback(World* world, WorldCallback callback) { world->onChange = callback; }
