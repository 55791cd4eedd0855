// Where blocks may stand: no two on a square, and nothing on the eight squares around a
// Large block.
#include <cstring>

#include "world/world.h"

namespace {

// The bounds test that must come before an index into the grid, for both coordinates.
bool OnBoard(int col, int row)
{
    return col >= 0 && col < kBoardSide && row >= 0 && row < kBoardSide;
}

// Squares off the board read as empty, so a caller may probe all around an edge square without
// checking bounds itself.
Block* GridAt(const World* world, int col, int row)
{
    return OnBoard(col, row) ? world->grid[col][row] : nullptr;
}

// A sizeFilter of 0 counts a block of any size. The middle square is skipped, so a block standing
// there is not its own neighbour, and the middle may itself lie off the board.
bool HasNeighbourAt(const World* world, int col, int row, int16_t sizeFilter)
{
    for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
            if (c == col && r == row) {
                continue;
            }
            const Block* block = GridAt(world, c, r);
            if (block != nullptr && (sizeFilter == 0 || block->size == sizeFilter)) {
                return true;
            }
        }
    }
    return false;
}

// The rule works both ways: a Large block needs all eight squares around it empty, while a smaller
// one only has to keep away from Large blocks.
bool CanPlaceAt(const World* world, int16_t size, int col, int row)
{
    // The bounds test comes first because the grid is indexed directly here.
    if (!OnBoard(col, row) || world->grid[col][row] != nullptr) {
        return false;
    }
    int16_t filter = size == kSizeLarge ? 0 : kSizeLarge;
    return !HasNeighbourAt(world, col, row, filter);
}

// The first allowed square on the rings around (col, row), in the order the world window's
// users see blocks settle: top edge, left edge, right edge, bottom edge of each ring.
bool FindNear(const World* world, int16_t size, int col, int row, Square* found)
{
    // From a start on the board, the last ring, kBoardSide - 1 squares out, still reaches the
    // opposite edge.
    for (int r = 0; r < kBoardSide; ++r) {
        // Each edge is a step per i followed by an offset. From (3, 3) with r = 1, the first edge
        // gives (2, 2), (3, 2), (4, 2).
        const int edges[4][2][2] = {
            {{1, 0}, {0, -r}},  // (c0 + i, r0 - r)
            {{0, 1}, {-r, 0}},  // (c0 - r, r0 + i)
            {{0, 1}, {r, 0}},   // (c0 + r, r0 + i)
            {{1, 0}, {0, r}},   // (c0 + i, r0 + r)
        };
        for (const auto& edge : edges) {
            // Corners come up on two edges, and ring 0 is the same square four times; a repeat has
            // already been refused, so the result is the same.
            for (int i = -r; i <= r; ++i) {
                int c = col + edge[0][0] * i + edge[1][0];
                int w = row + edge[0][1] * i + edge[1][1];
                if (CanPlaceAt(world, size, c, w)) {
                    *found = Square{int8_t(c), int8_t(w)};
                    return true;
                }
            }
        }
    }
    return false;
}

// One letter missing from the world's free names is enough to fail; a block without names passes.
bool NamesAllFree(Block* block, World* world)
{
    const char* names = BlockNameString(block);
    const char* free = WorldFreeNames(world);
    for (const char* p = names; *p != '\0'; ++p) {
        if (strchr(free, *p) == nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool WorldHasNeighbour(const World* world, Square square, int16_t sizeFilter)
{
    return HasNeighbourAt(world, square.col, square.row, sizeFilter);
}

// Only the surroundings of the block's position matter, not its present size: any neighbour rules
// out Large.
int16_t WorldMaxSize(const World* world, const Block* block)
{
    return HasNeighbourAt(world, block->col, block->row, 0) ? kSizeMedium : kSizeLarge;
}

bool WorldCanPlace(const World* world, int16_t size, Square square)
{
    return CanPlaceAt(world, size, square.col, square.row);
}

// The block's own position is the wished square, so it must be set beforehand. When no square is
// found the block keeps its position and names and stays out of the world.
bool WorldPlaceNear(World* world, Block* block, bool checkNames)
{
    Square square{};
    if (!FindNear(world, block->size, block->col, block->row, &square)) {
        return false;
    }
    if (checkNames && !NamesAllFree(block, world)) {
        // All names go, not just the clashing one: "ac" meeting a "c" in the world arrives with
        // none.
        BlockSetNames(block, "");
    }
    BlockSetPosition(block, square);
    WorldAddBlock(world, block);
    return true;
}

bool WorldAddNewBlock(World* world, int16_t shape, Block** out)
{
    Square square{};
    bool found = false;
    // Spaced out on every other column first, so new blocks do not crowd each other.
    for (int row = 0; row < kBoardSide && !found; ++row) {
        // Stepping by two fills columns 0, 2, 4, 6 of a row; the next row then touches those
        // blocks and is passed over.
        for (int col = 0; col < kBoardSide && !found; col += 2) {
            if (world->grid[col][row] == nullptr && !HasNeighbourAt(world, col, row, 0)) {
                square = Square{int8_t(col), int8_t(row)};
                found = true;
            }
        }
    }
    for (int row = 0; row < kBoardSide && !found; ++row) {
        for (int col = 0; col < kBoardSide && !found; ++col) {
            if (world->grid[col][row] == nullptr && !HasNeighbourAt(world, col, row, kSizeLarge)) {
                square = Square{int8_t(col), int8_t(row)};
                found = true;
            }
        }
    }
    if (!found) {
        if (out != nullptr) {
            *out = nullptr;
        }
        return false;
    }
    // Created only once a square is known, so the failure path has no block to free.
    Block* block = BlockCreate();
    BlockSetShape(block, shape);
    BlockSetSize(block, kSizeSmall);
    BlockSetPosition(block, square);
    WorldAddBlock(world, block);
    if (out != nullptr) {
        *out = block;
    }
    // A second call after the one made through WorldAddBlock; by now the out pointer has been
    // filled in.
    if (world->onChange != nullptr) {
        world->onChange(world);
    }
    return true;
}

Square WorldMoveBlockNear(World* world, Block* block, Square wished)
{
    const Square home = BlockSquare(block);
    // Taken out first so that its own square and surroundings do not count against it. Listeners
    // are therefore called once while the block is in no world, and again when it is added.
    WorldRemoveBlock(world, block);
    BlockSetPosition(block, wished);
    if (!WorldPlaceNear(world, block, false)) {
        // The failed search left the position at the wished square, so home has to be restored
        // before the block goes back. The placement rules are not asked again.
        BlockSetPosition(block, home);
        WorldAddBlock(world, block);
    }
    return BlockSquare(block);
}
