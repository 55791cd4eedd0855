#include "world/worldfile.h"

#include <cctype>
#include <cstring>

#include "foundation/docio.h"
#include "foundation/docfile.h"
#include "world/block.h"
#include "world/world.h"

namespace {

// Numbers in the body are read as formatted input reads "%d": blanks and line breaks before
// a number are skipped and a sign is allowed. One character of look-ahead is kept here
// rather than pushed back, because DocGetc may already have pushed one back itself.
struct BodyScanner {
    FILE* stream;
    int ahead;
    bool hasAhead;
};

int ScanPeek(BodyScanner* scan)
{
    if (!scan->hasAhead) {
        scan->ahead = DocGetc(scan->stream);
        scan->hasAhead = true;
    }
    return scan->ahead;
}

int ScanNext(BodyScanner* scan)
{
    int c = ScanPeek(scan);
    scan->hasAhead = false;
    return c;
}

void ScanSkipSpace(BodyScanner* scan)
{
    while (ScanPeek(scan) != EOF && std::isspace(ScanPeek(scan)))
        ScanNext(scan);
}

// Any value far outside the file's ranges is as good as another; stop growing there so a long
// run of digits cannot overflow.
constexpr int kNumberCeiling = 100000;

bool ScanNumber(BodyScanner* scan, int* out)
{
    ScanSkipSpace(scan);
    bool negative = false;
    if (ScanPeek(scan) == '+' || ScanPeek(scan) == '-')
        negative = ScanNext(scan) == '-';
    if (ScanPeek(scan) == EOF || !std::isdigit(ScanPeek(scan)))
        return false;
    int value = 0;
    while (ScanPeek(scan) != EOF && std::isdigit(ScanPeek(scan))) {
        value = value * 10 + (ScanNext(scan) - '0');
        if (value > kNumberCeiling)
            value = kNumberCeiling;
    }
    *out = negative ? -value : value;
    return true;
}

bool ScanNumberIn(BodyScanner* scan, int low, int high, int* out)
{
    return ScanNumber(scan, out) && *out >= low && *out <= high;
}

// What the file says about one block, checked before any block is made.
struct FileBlock {
    int shape;
    int size;
    int col;
    int row;
    char names[kBlockMaxNames + 1];
};

// The squares and letters already taken, by the world's own blocks and by those read so far.
struct BodyCheck {
    bool squareTaken[kBoardSide][kBoardSide];
    bool letterTaken[kBlockMaxNames];
    int blocks;
};

void BodyCheckTakeWorld(BodyCheck* check, World* world)
{
    std::memset(check, 0, sizeof *check);
    for (uint16_t i = 0; i < WorldBlockCount(world); i++) {
        Block* block = static_cast<Block*>(DynArrayGet(WorldBlocks(world), i));
        if (block->col >= 0 && block->col < kBoardSide && block->row >= 0 &&
            block->row < kBoardSide)
            check->squareTaken[block->col][block->row] = true;
        uint16_t count = block->nameCount > kBlockMaxNames ? kBlockMaxNames : block->nameCount;
        for (uint16_t k = 0; k < count; k++) {
            int letter = block->names[k] - 'a';
            if (letter >= 0 && letter < kBlockMaxNames)
                check->letterTaken[letter] = true;
        }
        check->blocks++;
    }
}

// The quote, then the letters up to the end of the line (or of the file).
bool ScanNames(BodyScanner* scan, BodyCheck* check, char* names)
{
    ScanSkipSpace(scan);
    if (ScanNext(scan) != '\'')
        return false;
    int count = 0;
    for (int c = ScanNext(scan); c != '\n' && c != EOF; c = ScanNext(scan)) {
        int letter = c - 'a';
        if (letter < 0 || letter >= kBlockMaxNames || check->letterTaken[letter])
            return false;
        check->letterTaken[letter] = true;
        names[count++] = char(c);
    }
    names[count] = '\0';
    return true;
}

bool ScanBlock(BodyScanner* scan, BodyCheck* check, FileBlock* out)
{
    if (!ScanNumberIn(scan, kShapeTet, kShapeDodec, &out->shape) ||
        !ScanNumberIn(scan, kSizeSmall, kSizeLarge, &out->size) ||
        !ScanNumberIn(scan, 0, kBoardSide - 1, &out->col) ||
        !ScanNumberIn(scan, 0, kBoardSide - 1, &out->row))
        return false;
    if (check->squareTaken[out->col][out->row])
        return false;
    check->squareTaken[out->col][out->row] = true;
    return ScanNames(scan, check, out->names);
}

int ReadFailure(FILE* stream)
{
    return std::ferror(stream) ? kDocReadError : DocFormatError(stream);
}

}  // namespace

int BlockWrite(const Block* block, FILE* stream)
{
    char names[kBlockMaxNames + 1];
    size_t count = block->nameCount > kBlockMaxNames ? kBlockMaxNames : block->nameCount;
    std::memcpy(names, block->names, count);
    names[count] = '\0';
    DocPrintf(stream, "%d %d\n", block->shape, block->size);
    DocPrintf(stream, "%d %d\n", block->col, block->row);
    DocPrintf(stream, "'%s\n", names);
    return DocStreamError(stream);
}

int WorldWrite(const World* world, FILE* stream)
{
    std::clearerr(stream);
    WriteDocHeader(stream, kDocTags.world);
    uint16_t count = WorldBlockCount(world);
    DocPrintf(stream, "%d\n", count);
    for (int i = int(count) - 1; i >= 0; i--)
        BlockWrite(static_cast<const Block*>(DynArrayGet(WorldBlocks(world), uint16_t(i))),
                   stream);
    DocPrintf(stream, "%d\n", world->tailWord);
    return DocStreamError(stream);
}

int WorldRead(World* world, FILE* stream)
{
    if (CheckDocHeader(stream, kDocTags.world) != 0)
        return ReadFailure(stream);

    BodyCheck check;
    BodyCheckTakeWorld(&check, world);
    BodyScanner scan = {stream, EOF, false};
    int count = 0;
    if (!ScanNumberIn(&scan, 0, kWorldFileMaxBlocks - check.blocks, &count))
        return ReadFailure(stream);
    FileBlock blocks[kWorldFileMaxBlocks];
    for (int i = 0; i < count; i++)
        if (!ScanBlock(&scan, &check, &blocks[i]))
            return ReadFailure(stream);
    if (std::ferror(stream))
        return kDocReadError;

    for (int i = 0; i < count; i++) {
        Block* block = BlockCreate();
        BlockSetShape(block, int16_t(blocks[i].shape));
        BlockSetSize(block, int16_t(blocks[i].size));
        BlockSetPosition(block, Square{int8_t(blocks[i].col), int8_t(blocks[i].row)});
        BlockSetNames(block, blocks[i].names);
        WorldAddBlock(world, block);
    }
    return 0;
}

WorldSaveResult WorldSaveToPath(const World* world, const char* path)
{
    return DocFileSave(
        path,
        [](const void* document, FILE* stream) {
            return WorldWrite(static_cast<const World*>(document), stream);
        },
        world);
}
