/*
 * Turns the answers of PredicateTest and Between into 64-bit masks, one bit per block.
 * PredicateTablesFor first has StoreTake compare the world with the facts kept from the last call,
 * which either keeps the tables or marks them all unbuilt, and then hands each missing code to
 * Build. PredicateTableOf gives both the builders and the readers the place of a code's table, so
 * the two agree.
 */
#include "eval/predicatetables.h"

#include "eval/predicates.h"
#include "foundation/dynarray.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

// What the tables were built from: the fields the predicates read, block by block.
struct BlockFacts {
    int16_t shape;
    int16_t size;
    int8_t col;
    int8_t row;

    bool operator==(const BlockFacts&) const = default;
};

}  // namespace

struct PredicateTableStore {
    PredicateTables tables;
    BlockFacts facts[kTableMaxBlocks];
    const Block* blocks[kTableMaxBlocks];
    uint32_t built;  // a bit per symbol code
};

namespace {

// StoreTake compares these copies to decide whether the tables still hold, so a field that a
// predicate starts to read must be added here too.
BlockFacts FactsOf(const Block* block)
{
    return {block->shape, block->size, block->col, block->row};
}

// Takes the world's blocks; forgets every table when anything a predicate reads changed.
bool StoreTake(PredicateTableStore& store, World* world)
{
    DynArray* blocks = world ? WorldBlocks(world) : nullptr;
    int count = blocks ? DynArrayCount(blocks) : 0;
    if (count > kTableMaxBlocks)
        return false;
    bool same = count == store.tables.count;
    for (int i = 0; i < count; i++) {
        const Block* block = DynPtrArray<Block>{blocks}.Get(uint16_t(i));
        // Refreshed even when the facts match, because a table built later reads the blocks
        // through these pointers.
        store.blocks[i] = block;
        BlockFacts facts = FactsOf(block);
        same = same && facts == store.facts[i];
        store.facts[i] = facts;
    }
    if (same && store.built != 0)
        return true;
    PredicateTables& t = store.tables;
    t.count = count;
    // Shifting a 64-bit value by 64 is undefined, so a full store takes its mask directly; 3
    // blocks give (1 << 3) - 1 = 7, bits 0 to 2.
    t.all = count == kTableMaxBlocks ? ~BlockMask(0) : (BlockMask(1) << count) - 1;
    for (int i = 0; i < kTableIndices; i++)
        t.bit[i] = i < count ? BlockMask(1) << i : 0;
    // Bit 0 stands for "the world's blocks taken", so an empty world is not taken twice.
    store.built = 1;
    return true;
}

void BuildUnary(PredicateTableStore& store, int code, int index)
{
    PredicateTables& t = store.tables;
    BlockMask mask = 0;
    for (int i = 0; i < t.count; i++) {
        const Block* terms[kPredicateMaxArity] = {store.blocks[i]};
        if (PredicateTest(code, terms))
            mask |= t.bit[i];
    }
    t.unary[index] = mask;
}

bool RelationHolds(const PredicateTableStore& store, int code, int i, int j)
{
    if (code == CodeEqual)
        return i == j;
    if (code == CodeNotEqual)
        return i != j;
    const Block* terms[kPredicateMaxArity] = {store.blocks[i], store.blocks[j]};
    return PredicateTest(code, terms) != 0;
}

// Each pair that holds is stored twice: R (1, 4) sets bit 4 in row[1] and bit 1 in column[4].
// Columns gather bits across the outer loop and must be cleared first, while a row is assigned
// whole. Entry kNoBlock is never written and keeps its initial zeros.
void BuildRelation(PredicateTableStore& store, int code, int index)
{
    PredicateTables& t = store.tables;
    t.diagonal[index] = 0;
    for (int j = 0; j < t.count; j++)
        t.column[index][j] = 0;
    for (int i = 0; i < t.count; i++) {
        BlockMask row = 0;
        for (int j = 0; j < t.count; j++) {
            if (RelationHolds(store, code, i, j)) {
                row |= t.bit[j];
                t.column[index][j] |= t.bit[i];
            }
        }
        t.row[index][i] = row;
        if (row & t.bit[i])
            t.diagonal[index] |= t.bit[i];
    }
}

void BuildBetween(PredicateTableStore& store)
{
    PredicateTables& t = store.tables;
    for (int a = 0; a < t.count; a++) {
        for (int b = 0; b < t.count; b++) {
            t.betweenX[a][b] = 0;
            t.betweenY[a][b] = 0;
            t.betweenZ[a][b] = 0;
        }
    }
    for (int x = 0; x < t.count; x++) {
        for (int y = 0; y < t.count; y++) {
            for (int z = 0; z < t.count; z++) {
                if (!Between(store.blocks[x], store.blocks[y], store.blocks[z]))
                    continue;
                // Between (2, 0, 5) sets bit 2 in betweenX[0][5], bit 0 in betweenY[2][5] and bit
                // 5 in betweenZ[2][0].
                t.betweenX[y][z] |= t.bit[x];
                t.betweenY[x][z] |= t.bit[y];
                t.betweenZ[x][y] |= t.bit[z];
            }
        }
    }
}

void Build(PredicateTableStore& store, int code)
{
    TableOf table = PredicateTableOf(code);
    switch (table.kind) {
    case TableUnary: BuildUnary(store, code, table.index); break;
    case TableRelation: BuildRelation(store, code, table.index); break;
    case TableBetween: BuildBetween(store); break;
    default: break;
    }
}

}  // namespace

TableOf PredicateTableOf(int code)
{
    if (code >= CodeCube && code <= CodeLarge)
        return {TableUnary, uint8_t(code - CodeCube)};
    if (code >= CodeSmaller && code <= CodeAdjoins)
        return {TableRelation, uint8_t(code - CodeSmaller)};
    // Identity takes the last two relation indices, 7 and 8, after Smaller to Adjoins at 0 to 6.
    if (code == CodeNotEqual)
        return {TableRelation, uint8_t(kRelationCount - 2)};
    if (code == CodeEqual)
        return {TableRelation, uint8_t(kRelationCount - 1)};
    if (code == CodeBetween)
        return {TableBetween, 0};
    return {TableNone, 0};
}

int PredicateTableArity(int code)
{
    switch (PredicateTableOf(code).kind) {
    case TableUnary: return 1;
    case TableRelation: return 2;
    case TableBetween: return 3;
    default: return 0;
    }
}

// The braces zero the whole store: built at 0 makes the first StoreTake set up the masks, and the
// kNoBlock entries answer 0.
PredicateTableStore* PredicateTableStoreCreate() { return new PredicateTableStore{}; }

void PredicateTableStoreDestroy(PredicateTableStore* store) { delete store; }

const PredicateTables* PredicateTablesFor(PredicateTableStore* store, World* world, uint32_t codes)
{
    if (!StoreTake(*store, world))
        return nullptr;
    // Bit 0 is StoreTake's own marker, so it is masked out here.
    uint32_t missing = codes & ~store->built & ~uint32_t(1);
    for (int code = 0; missing != 0; code++, missing >>= 1) {
        if (missing & 1)
            Build(*store, code);
    }
    store->built |= codes;
    return &store->tables;
}

// Serves the cases without a ready mask, such as varying 5 for Between (v, y, v): v goes into
// positions 0 and 2, terms[1] stays, and each block is tested in turn.
BlockMask PredicateTableMaskRepeated(const PredicateTables* t, TableOf table, unsigned varying,
                                     const uint8_t* terms)
{
    BlockMask mask = 0;
    for (int v = 0; v < t->count; v++) {
        uint8_t bound[kPredicateMaxArity];
        for (int p = 0; p < kPredicateMaxArity; p++)
            bound[p] = varying & (1u << p) ? uint8_t(v) : terms[p];
        if (PredicateTableHolds(t, table, bound))
            mask |= t->bit[v];
    }
    return mask;
}
