// The world reader fed any bytes: a world it accepts keeps the model's rules, and writing it
// and reading it back gives the same blocks in reverse order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzzstream.h"
#include "world/block.h"
#include "world/world.h"
#include "world/worldfile.h"

namespace {

Block* BlockAt(const World* world, int index)
{
    return static_cast<Block*>(DynArrayGet(WorldBlocks(world), uint16_t(index)));
}

// The name counts are compared before the names, so memcmp reads only letters that both blocks
// hold.
bool SameBlock(const Block* a, const Block* b)
{
    return a->shape == b->shape && a->size == b->size && a->col == b->col && a->row == b->row &&
           a->nameCount == b->nameCount && std::memcmp(a->names, b->names, a->nameCount) == 0;
}

void CheckRules(World* world)
{
    int count = WorldBlockCount(world);
    if (count > kWorldFileMaxBlocks)
        std::abort();
    // Shared by all blocks, since a name may be borne only once in the whole world, not just once
    // per block.
    bool letters[6] = {};
    for (int i = 0; i < count; i++) {
        Block* b = BlockAt(world, i);
        // Looking the block up by its own square also catches two blocks on one square, as the
        // lookup can return only one of them. The limit on nameCount is tested before the loop
        // below reads the names.
        if (b->shape < 1 || b->shape > 3 || b->size < 1 || b->size > 3 ||
            WorldBlockAt(world, BlockSquare(b)) != b || b->nameCount > 6)
            std::abort();
        for (int k = 0; k < b->nameCount; k++) {
            // Only 'a' to 'f' pass: 'c' gives 2, while 'g' gives 6 and aborts.
            int letter = b->names[k] - 'a';
            if (letter < 0 || letter > 5 || letters[letter])
                std::abort();
            letters[letter] = true;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes bytes = {data, size, 0};
    FILE* stream = FuzzStreamOpen(&bytes);
    World* world = WorldCreate();
    int result = WorldRead(world, stream);
    std::fclose(stream);
    if (result != 0) {
        if (WorldBlockCount(world) != 0)
            std::abort();  // a refused file must leave the world as it was
        WorldDestroy(world);
        return 0;
    }
    CheckRules(world);

    FuzzSink sink;
    FuzzSinkOpen(&sink);
    if (WorldWrite(world, sink.stream) != 0)
        std::abort();
    // The memory stream's data and size are dependable only after a flush or close, so this must
    // come before they are read.
    FuzzSinkClose(&sink);
    FuzzBytes written = {reinterpret_cast<const uint8_t*>(sink.data), sink.size, 0};
    stream = FuzzStreamOpen(&written);
    World* back = WorldCreate();
    if (WorldRead(back, stream) != 0)
        std::abort();
    std::fclose(stream);
    int count = WorldBlockCount(world);
    if (WorldBlockCount(back) != count)
        std::abort();
    // The counts are known to be equal here, so the mirrored index stays in range: of three
    // blocks, 0 is compared with 2 and 1 with 1.
    for (int i = 0; i < count; i++)
        if (!SameBlock(BlockAt(world, i), BlockAt(back, count - 1 - i)))
            std::abort();
    std::free(sink.data);
    WorldDestroy(back);
    WorldDestroy(world);
    return 0;
}
