// Bit tables of the fourteen predicates and of identity over one world's blocks, built from
// the predicate functions themselves, so they answer exactly as the functions do. Blocks are
// numbered by their place in the world's block array; index kNoBlock stands for a term that
// denotes no block, and every table answers 0 for it. A table is built only when a sentence
// asks for its predicate, and kept until the world's blocks change. Each evaluation context
// holds one store of tables (evalcontext.h).
#pragma once

#include <cstdint>

struct World;

using BlockMask = uint64_t;

constexpr int kTableMaxBlocks = 64;            // one block per square at most
constexpr uint8_t kNoBlock = kTableMaxBlocks;  // a term that denotes no block
constexpr int kTableIndices = kTableMaxBlocks + 1;
constexpr int kUnaryCount = 6;     // Cube .. Large
constexpr int kRelationCount = 9;  // Smaller .. Adjoins, then # and =

// Which table answers for a symbol code.
enum TableKind : uint8_t {
    TableNone,      // not an atomic formula
    TableUnary,     // Cube .. Large
    TableRelation,  // the binary predicates, # and =
    TableBetween,
};

struct TableOf {
    TableKind kind;
    uint8_t index;  // into unary or the relation tables
};

TableOf PredicateTableOf(int code);
// The number of terms the atom of this code takes: 1, 2 or 3; 0 for other codes.
int PredicateTableArity(int code);

struct PredicateTables {
    int count;                     // blocks
    BlockMask all;                 // one bit per block
    BlockMask bit[kTableIndices];  // the bit of each index; 0 for kNoBlock
    BlockMask unary[kUnaryCount];
    // R (i, j): row[i] holds the j, column[j] the i, diagonal the i with R (i, i).
    BlockMask row[kRelationCount][kTableIndices];
    BlockMask column[kRelationCount][kTableIndices];
    BlockMask diagonal[kRelationCount];
    // Between (x, y, z): the x for given y and z, the y for x and z, the z for x and y.
    BlockMask betweenX[kTableIndices][kTableIndices];
    BlockMask betweenY[kTableIndices][kTableIndices];
    BlockMask betweenZ[kTableIndices][kTableIndices];
};

struct PredicateTableStore;
PredicateTableStore* PredicateTableStoreCreate();
void PredicateTableStoreDestroy(PredicateTableStore* store);

// The store's tables of world (null: no blocks) with at least the table of every code in
// codes (a bit per symbol code) built. Null when the world has more blocks than the tables
// hold.
const PredicateTables* PredicateTablesFor(PredicateTableStore* store, World* world,
                                          uint32_t codes);

// The atom of this table on the blocks terms[0 .. arity - 1].
inline bool PredicateTableHolds(const PredicateTables* t, TableOf table, const uint8_t* terms)
{
    switch (table.kind) {
    case TableUnary: return (t->unary[table.index] & t->bit[terms[0]]) != 0;
    case TableRelation: return (t->row[table.index][terms[0]] & t->bit[terms[1]]) != 0;
    case TableBetween: return (t->betweenX[terms[1]][terms[2]] & t->bit[terms[0]]) != 0;
    default: return false;
    }
}

// The blocks v for which the atom holds when the terms at the positions in varying (bit p
// for term p) all denote v and the others denote terms[p]. varying is not 0.
BlockMask PredicateTableMaskRepeated(const PredicateTables* t, TableOf table, unsigned varying,
                                     const uint8_t* terms);

inline BlockMask PredicateTableMask(const PredicateTables* t, TableOf table, unsigned varying,
                                    const uint8_t* terms)
{
    switch (table.kind) {
    case TableUnary: return t->unary[table.index];
    case TableRelation:
        switch (varying) {
        case 1: return t->column[table.index][terms[1]];
        case 2: return t->row[table.index][terms[0]];
        default: return t->diagonal[table.index];
        }
    case TableBetween:
        switch (varying) {
        case 1: return t->betweenX[terms[1]][terms[2]];
        case 2: return t->betweenY[terms[0]][terms[2]];
        case 4: return t->betweenZ[terms[0]][terms[1]];
        default: return PredicateTableMaskRepeated(t, table, varying, terms);
        }
    default: return 0;
    }
}
