/*
 * Makes, copies, frees and edits single blocks, and turns a block's names or label into text. A
 * block in a world is tied to it by its world pointer: setters follow it to reach onChange,
 * BlockSetPosition to reach the grid, and BlockDestroy to leave the world before the memory goes.
 * For a block in no world those steps are skipped. The functions that build text from the letters
 * take their count from BlockCountedNames, so a bad nameCount cannot index past the array.
 */
#include "world/block.h"

#include <cstdio>
#include <cstring>

#include "world/world.h"

namespace {

bool OnBoard(int col, int row)
{
    return col >= 0 && col < kBoardSide && row >= 0 && row < kBoardSide;
}

// Every change to a block in a world reaches its listeners by the world's one callback.
void BlockNotifyChanged(Block* block)
{
    World* world = block->world;
    if (world != nullptr && world->onChange != nullptr) {
        world->onChange(world);
    }
}

// nameCount is public and the file reader may set it; never let it reach past the letters.
int BlockCountedNames(const Block* block)
{
    return block->nameCount > kBlockMaxNames ? kBlockMaxNames : block->nameCount;
}

}  // namespace

Block* BlockCreate()
{
    Block* block = new Block{};
    block->col = kOffBoard;
    block->row = kOffBoard;
    block->label = kNoLabel;
    return block;
}

Block* BlockCopy(const Block* block)
{
    Block* copy = new Block(*block);
    // The struct copy also took the world pointer, but the world's lists hold only the original.
    // Left in place, it would make BlockDestroy on the copy ask that world to remove a block it
    // never had.
    copy->world = nullptr;
    return copy;
}

void BlockDestroy(Block* block)
{
    if (block == nullptr) {
        return;
    }
    // The world has to let go of the block while its memory is still valid.
    if (block->world != nullptr) {
        WorldRemoveBlock(block->world, block);
    }
    delete block;
}

int16_t BlockShape(const Block* block) { return block->shape; }

int16_t BlockSize(const Block* block) { return block->size; }

Square BlockSquare(const Block* block) { return Square{block->col, block->row}; }

uint16_t BlockNameCount(const Block* block) { return block->nameCount; }

void BlockSetShape(Block* block, int16_t shape)
{
    block->shape = shape;
    BlockNotifyChanged(block);
}

void BlockSetSize(Block* block, int16_t size)
{
    block->size = size;
    BlockNotifyChanged(block);
}

void BlockSetNames(Block* block, const char* names)
{
    size_t length = 0;
    if (names != nullptr) {
        // Reads at most six characters, so the terminator below lands at index 6 at the latest.
        length = strnlen(names, kBlockMaxNames);
        memcpy(block->names, names, length);
    }
    block->names[length] = '\0';
    block->names[kBlockMaxNames] = '\0';
    block->nameCount = uint16_t(length);
    BlockNotifyChanged(block);
}

void BlockSetPosition(Block* block, Square square)
{
    World* world = block->world;
    if (world != nullptr) {
        // The grid must keep holding exactly the world's blocks: a square off the board has
        // no grid entry, and writing over a neighbour would lose it from the grid.
        if (!OnBoard(square.col, square.row)) {
            return;
        }
        Block* there = world->grid[square.col][square.row];
        if (there != nullptr && there != block) {
            return;
        }
        // The old entry is cleared only if it really is this block, so another block's entry is
        // never erased.
        if (OnBoard(block->col, block->row) && world->grid[block->col][block->row] == block) {
            world->grid[block->col][block->row] = nullptr;
        }
        world->grid[square.col][square.row] = block;
        if (world->onChange != nullptr) {
            world->onChange(world);
        }
    }
    block->col = square.col;
    block->row = square.row;
}

const char* BlockNameString(Block* block)
{
    int count = BlockCountedNames(block);
    // The label is written into the letters but nameCount stays 0, so the block still counts as
    // unnamed. Once the label is cleared, the other branch puts the terminator back at index 0.
    if (count == 0 && block->label != kNoLabel) {
        block->names[0] = block->label;
        block->names[1] = '\0';
    } else {
        block->names[count] = '\0';
    }
    return block->names;
}

int BlockTermChar(Block* block, char* out)
{
    // The label is tested before the names, so a block that was labelled keeps the same character
    // even if it is named later.
    if (block->label != kNoLabel) {
        *out = block->label;
        return 0;
    }
    if (BlockCountedNames(block) > 0) {
        *out = block->names[0];
        return 0;
    }
    char label = block->world != nullptr ? WorldNextLabel(block->world) : kNoLabel;
    if (label == kNoLabel) {
        *out = '\0';
        return 0;
    }
    block->label = label;
    *out = label;
    return 1;
}

bool BlockHasLabel(const Block* block, char label) { return block->label == label; }

void BlockClearLabel(Block* block) { block->label = kNoLabel; }

void BlockDisplayName(const Block* block, char* out, size_t outSize)
{
    if (outSize == 0) {
        return;
    }
    char text[kBlockDisplayNameSize] = "";
    int count = BlockCountedNames(block);
    if (count > 0) {
        size_t at = 0;
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                text[at++] = ',';
            }
            text[at++] = block->names[i];
        }
        text[at] = '\0';
    } else if (block->label != kNoLabel) {
        snprintf(text, sizeof text, "n%d", int(block->label));
    }
    snprintf(out, outSize, "%s", text);
}
