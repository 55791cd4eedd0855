#include "tools/proof.h"

#include <z3++.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "eval/predicates.h"
#include "eval/sentence.h"
#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

constexpr int kSlots = kWorldMaxBlocks;
constexpr int kSquares = kBoardSquares;
constexpr int kKinds = 4;  // shape and size codes 1 to 3; 0 is never a block's
constexpr int kFirstCode = CodeCube;
constexpr int kCodes = CodeBetween - CodeCube + 1;
constexpr int kVariables = 6;  // u to z
// A witness quantifier whose grounding makes at most this many atoms is grounded all the
// same: when both sentences are grounded, what they share is one formula for the solver.
constexpr uint64_t kGroundedMost = 20000;
constexpr uint64_t kProofSkeletonShare = 10;

// The one field of a block each predicate reads; the tables below are built through the
// evaluator's predicates, and a test holds the encoding to them over every field.
enum Reads { ReadsShape, ReadsSize, ReadsSquare };

Reads ReadsOf(int code)
{
    if (code == CodeCube || code == CodeDodec || code == CodeTet)
        return ReadsShape;
    if (code >= CodeSmall && code <= CodeLarger)
        return ReadsSize;
    return ReadsSquare;
}

// The parts of a square a relation may read: its column, its row.
enum SquarePart : uint8_t { PartCol = 1, PartRow = 2 };

// The orders the present slots may be put in, each a strict order of the blocks of a legal
// world (their squares are distinct): by column, then row; by row, then column; by size, then
// square. A question is grounded in the one that most of its order relations follow, so that
// LeftOf, say, holds only of a slot and a later one's and "the rightmost cube" is the last
// present cube.
enum SlotOrder { SlotsByColumn, SlotsByRow, SlotsBySize, kSlotOrders };

// How an atom is encoded: as the atom of the code whose table it has, with its terms in that
// atom's order (RightOf (x, y) as LeftOf (y, x)); when swapping two terms leaves the table as
// it is (Adjoins, y and z of Between), the two come in a fixed order. Atoms that mean the
// same are then one formula for the solver.
struct AtomForm {
    int code;
    int order[3];    // order[p]: which of the written terms is the encoded atom's term p
    int sortedFrom;  // the encoded terms from here on may be sorted; -1 when none may
};

// Every predicate as a table over the field it reads, and the Large-block rule as a table of
// the squares two blocks of given sizes may not take together.
struct Tables {
    bool unary[kCodes][kKinds];                               // [code][shape or size]
    bool sizes[kCodes][kKinds][kKinds];                       // [code][size of x][size of y]
    std::bitset<kSquares> squares[kCodes][kSquares];          // [code][square of x]: the y
    std::vector<int> between[kSquares][kSquares];             // [x][y]: the z of Between (x, y, z)
    std::bitset<kSquares> refused[kKinds][kKinds][kSquares];  // [size][size][square]
    AtomForm forms[kCodes];
    uint8_t parts[kCodes];  // a square relation: the SquarePart bits of x, then of y
    // A relation that is a strict weak order (never of a block and itself, and when it
    // holds of x and z, it holds of x and y or of y and z, for any y), as the comparisons of
    // columns, rows and sizes are; and the slot orders it holds only along.
    bool weakOrder[kCodes];
    bool follows[kSlotOrders][kCodes];
};

// A block per square, so that two terms on one square are one block, as in a legal world.
struct SampleBlocks {
    Block blocks[kSquares];

    explicit SampleBlocks(int shape = kShapeTet, int size = kSizeSmall)
    {
        for (int a = 0; a < kSquares; a++) {
            Square square = SquareFromNumber(a);
            blocks[a] = Block{int16_t(shape), int16_t(size), square.col, square.row, 0, {},
                              kNoLabel,       nullptr};
        }
    }
};

Block KindBlock(Reads reads, int value)
{
    Block block = {kShapeTet, kSizeSmall, 0, 0, 0, {}, kNoLabel, nullptr};
    if (reads == ReadsShape)
        block.shape = int16_t(value);
    else
        block.size = int16_t(value);
    return block;
}

void TablesFillPredicates(Tables* t)
{
    SampleBlocks board;
    for (int code = kFirstCode; code < CodeBetween; code++) {
        int index = code - kFirstCode;
        Reads reads = ReadsOf(code);
        for (int v = 1; v < kKinds; v++) {
            Block x = KindBlock(reads, v);
            const Block* one[kPredicateMaxArity] = {&x};
            if (PredicateArity(code) == 1 && reads != ReadsSquare)
                t->unary[index][v] = PredicateTest(code, one) != 0;
            for (int w = 1; w < kKinds && PredicateArity(code) == 2 && reads == ReadsSize; w++) {
                Block y = KindBlock(reads, w);
                const Block* two[kPredicateMaxArity] = {&x, &y};
                t->sizes[index][v][w] = PredicateTest(code, two) != 0;
            }
        }
        for (int a = 0; a < kSquares && reads == ReadsSquare; a++) {
            for (int b = 0; b < kSquares; b++) {
                const Block* two[kPredicateMaxArity] = {&board.blocks[a], &board.blocks[b]};
                t->squares[index][a][b] = PredicateTest(code, two) != 0;
            }
        }
    }
    for (int a = 0; a < kSquares; a++) {
        for (int b = 0; b < kSquares; b++) {
            for (int c = 0; c < kSquares; c++) {
                if (Between(&board.blocks[a], &board.blocks[b], &board.blocks[c]))
                    t->between[a][b].push_back(c);
            }
        }
    }
}

// WorldCanPlace itself decides which squares two blocks may not share.
void TablesFillRefused(Tables* t)
{
    World* world = WorldCreate();
    Block* first = BlockCreate();
    BlockSetShape(first, kShapeTet);
    for (int s = 1; s < kKinds; s++) {
        BlockSetSize(first, int16_t(s));
        for (int a = 0; a < kSquares; a++) {
            BlockSetPosition(first, SquareFromNumber(a));
            WorldAddBlock(world, first);
            for (int u = 1; u < kKinds; u++) {
                for (int b = 0; b < kSquares; b++) {
                    if (b != a && !WorldCanPlace(world, int16_t(u), SquareFromNumber(b)))
                        t->refused[s][u][a][b] = true;
                }
            }
            WorldRemoveBlock(world, first);
        }
    }
    BlockDestroy(first);
    WorldDestroy(world);
}

// The square of column col and row row.
int SquareAt(int col, int row) { return row * kBoardSide + col; }

// A block's place in the slot order, from its size and square.
int SlotOrderKey(SlotOrder order, int size, int square)
{
    int col = square % kBoardSide;
    int row = square / kBoardSide;
    switch (order) {
    case SlotsByColumn: return col * kBoardSide + row;
    case SlotsByRow: return row * kBoardSide + col;
    default: return size * kSquares + square;
    }
}

bool RelationHolds(const Tables& t, int index, int x, int y)
{
    if (ReadsOf(index + kFirstCode) == ReadsSize)
        return x < kKinds && y < kKinds && t.sizes[index][x][y];
    return t.squares[index][x][y];
}

int RelationValues(int index)
{
    return ReadsOf(index + kFirstCode) == ReadsSize ? kKinds : kSquares;
}

bool RelationsEqual(const Tables& t, int first, int second, bool swapped)
{
    if (ReadsOf(first + kFirstCode) != ReadsOf(second + kFirstCode))
        return false;
    int values = RelationValues(first);
    for (int x = 0; x < values; x++) {
        for (int y = 0; y < values; y++) {
            bool other = swapped ? RelationHolds(t, second, y, x) : RelationHolds(t, second, x, y);
            if (RelationHolds(t, first, x, y) != other)
                return false;
        }
    }
    return true;
}

// Which parts of x's square (bits 0-1) and y's square (bits 2-3) the relation reads.
uint8_t SquareParts(const Tables& t, int index)
{
    uint8_t parts = 0;
    for (int a = 0; a < kSquares; a++) {
        for (int b = 0; b < kSquares; b++) {
            int col = a % kBoardSide;
            int row = a / kBoardSide;
            bool holds = t.squares[index][a][b];
            int otherCol = SquareAt((col + 1) % kBoardSide, row);
            int otherRow = SquareAt(col, (row + 1) % kBoardSide);
            if (holds != t.squares[index][otherCol][b])
                parts |= PartCol;
            if (holds != t.squares[index][otherRow][b])
                parts |= PartRow;
            if (holds != t.squares[index][b][otherCol])
                parts |= PartCol << 2;
            if (holds != t.squares[index][b][otherRow])
                parts |= PartRow << 2;
        }
    }
    return parts;
}

bool RelationIsWeakOrder(const Tables& t, int index)
{
    int values = RelationValues(index);
    int first = ReadsOf(index + kFirstCode) == ReadsSize ? 1 : 0;  // a block's size is 1 to 3
    for (int x = first; x < values; x++) {
        if (RelationHolds(t, index, x, x))
            return false;
        for (int z = first; z < values; z++) {
            for (int y = first; y < values && RelationHolds(t, index, x, z); y++) {
                if (!RelationHolds(t, index, x, y) && !RelationHolds(t, index, y, z))
                    return false;
            }
        }
    }
    return true;
}

// Whether the relation holds only of a block and one later in the order, whatever their other
// fields.
bool RelationFollows(const Tables& t, int index, SlotOrder order)
{
    bool sizes = ReadsOf(index + kFirstCode) == ReadsSize;
    for (int s = 1; s < kKinds; s++) {
        for (int u = 1; u < kKinds; u++) {
            for (int a = 0; a < kSquares; a++) {
                for (int b = 0; b < kSquares; b++) {
                    bool holds = sizes ? RelationHolds(t, index, s, u) : t.squares[index][a][b];
                    if (holds && SlotOrderKey(order, s, a) >= SlotOrderKey(order, u, b))
                        return false;
                }
            }
        }
    }
    return true;
}

void TablesFillForms(Tables* t)
{
    for (int index = 0; index < kCodes; index++) {
        int code = index + kFirstCode;
        AtomForm form = {code, {0, 1, 2}, -1};
        if (code == CodeBetween) {
            bool symmetric = true;
            for (int a = 0; a < kSquares && symmetric; a++) {
                for (int b = 0; b < kSquares && symmetric; b++) {
                    for (int c : t->between[a][b]) {
                        const std::vector<int>& back = t->between[a][c];
                        symmetric =
                            symmetric && std::find(back.begin(), back.end(), b) != back.end();
                    }
                }
            }
            form.sortedFrom = symmetric ? 1 : -1;
        } else if (PredicateArity(code) == 2) {
            for (int other = 0; other <= index; other++) {
                if (RelationsEqual(*t, index, other, false)) {
                    form.code = other + kFirstCode;
                    break;
                }
                if (RelationsEqual(*t, index, other, true)) {
                    form = {other + kFirstCode, {1, 0, 2}, -1};
                    break;
                }
            }
            if (RelationsEqual(*t, form.code - kFirstCode, form.code - kFirstCode, true))
                form.sortedFrom = 0;
        }
        t->forms[index] = form;
        if (ReadsOf(code) == ReadsSquare && code != CodeBetween)
            t->parts[index] = SquareParts(*t, index);
        if (PredicateArity(code) == 2 && form.code == code && code != CodeBetween) {
            t->weakOrder[index] = RelationIsWeakOrder(*t, index);
            for (int order = 0; order < kSlotOrders; order++)
                t->follows[order][index] = RelationFollows(*t, index, SlotOrder(order));
        }
    }
}

const Tables& TablesGet()
{
    static const Tables* const tables = [] {
        auto* t = new Tables{};
        TablesFillPredicates(t);
        TablesFillRefused(t);
        TablesFillForms(t);
        return t;
    }();
    return *tables;
}

// What an atom's encoding reads of a term: a value for "on square a", "of shape v" and "of
// size v". For the solver these are formulas over the slots; for a test, plain truths.
template <class Value>
struct TermFacts {
    std::vector<Value> square;  // kSquares
    std::vector<Value> col;     // kBoardSide
    std::vector<Value> row;     // kBoardSide
    std::vector<Value> shape;   // kKinds
    std::vector<Value> size;    // kKinds
    // "The square, column or row is value or later", for every value and one past the last.
    std::vector<Value> squareFrom;  // kSquares + 1
    std::vector<Value> colFrom;     // kBoardSide + 1
    std::vector<Value> rowFrom;     // kBoardSide + 1
};

struct BoolOps {
    using Value = bool;
    static constexpr bool kCaches = false;
    bool Const(bool value) const { return value; }
    bool IsFalse(bool value) const { return !value; }
    bool And(bool a, bool b) const { return a && b; }
    bool Not(bool a) const { return !a; }
    bool Any(const std::vector<bool>& terms) const
    {
        for (bool term : terms) {
            if (term)
                return true;
        }
        return false;
    }
};

struct Z3Ops {
    using Value = z3::expr;
    static constexpr bool kCaches = true;
    z3::context* c;
    z3::expr Const(bool value) const { return c->bool_val(value); }
    bool IsFalse(const z3::expr& value) const { return value.is_false(); }
    z3::expr And(const z3::expr& a, const z3::expr& b) const { return a && b; }
    z3::expr Not(const z3::expr& a) const { return !a; }
    z3::expr Any(const std::vector<z3::expr>& terms) const
    {
        if (terms.empty())
            return c->bool_val(false);
        if (terms.size() == 1)
            return terms[0];
        z3::expr_vector all(*c);
        for (const z3::expr& term : terms)
            all.push_back(term);
        return z3::mk_or(all);
    }
};

// The atoms of the language over terms given by number, each a disjunction read off the
// tables. A relation on squares is "x on a and y on one of the squares the table gives for
// a"; Between is the same one level deeper. Parts that depend on fewer terms are kept and
// shared (for the solver).
template <class Ops>
class AtomEncoder {
public:
    using Value = typename Ops::Value;
    using Facts = std::function<const TermFacts<Value>&(int)>;

    AtomEncoder(Ops ops, Facts facts) : ops(ops), facts(std::move(facts)) {}

    // The code and terms the atom is encoded as (its AtomForm).
    static int Canonical(int written, const int* writtenTerms, int* terms)
    {
        const AtomForm& form = TablesGet().forms[written - kFirstCode];
        int arity = PredicateArity(form.code);
        for (int p = 0; p < 3; p++)
            terms[p] = p < arity ? writtenTerms[form.order[p]] : -1;
        if (form.sortedFrom >= 0)
            std::sort(terms + form.sortedFrom, terms + arity);
        return form.code;
    }

    Value Atom(int written, const int* writtenTerms)
    {
        const Tables& t = TablesGet();
        int terms[3];
        int code = Canonical(written, writtenTerms, terms);
        int index = code - kFirstCode;
        int arity = PredicateArity(code);
        const TermFacts<Value>& x = facts(terms[0]);
        std::vector<Value> any;
        if (code == CodeBetween) {
            for (int a = 0; a < kSquares; a++) {
                if (!ops.IsFalse(x.square[a]))
                    any.push_back(ops.And(x.square[a], BetweenAt(a, terms[1], terms[2])));
            }
            return ops.Any(any);
        }
        if (arity == 1) {
            const std::vector<Value>& kind = ReadsOf(code) == ReadsShape ? x.shape : x.size;
            for (int v = 1; v < kKinds; v++) {
                if (t.unary[index][v])
                    any.push_back(kind[size_t(v)]);
            }
            return ops.Any(any);
        }
        const TermFacts<Value>& y = facts(terms[1]);
        if (ReadsOf(code) == ReadsSize) {
            for (int v = 1; v < kKinds; v++) {
                for (int w = 1; w < kKinds; w++) {
                    if (t.sizes[index][v][w])
                        any.push_back(ops.And(x.size[size_t(v)], y.size[size_t(w)]));
                }
            }
            return ops.Any(any);
        }
        // Over the parts of each square the relation reads: LeftOf, the columns alone.
        uint8_t xParts = t.parts[index] & 3;
        uint8_t yParts = uint8_t(t.parts[index] >> 2);
        for (int v = 0; v < ViewCount(xParts); v++) {
            Value fact = ViewFact(x, xParts, v);
            if (ops.IsFalse(fact))
                continue;
            std::bitset<kSquares> values;
            for (int w = 0; w < ViewCount(yParts); w++)
                values[size_t(w)] = t.squares[index][ViewSquare(xParts, v)][ViewSquare(yParts, w)];
            if (values.any())
                any.push_back(ops.And(fact, OnOneOf(yParts, values, terms[1])));
        }
        return ops.Any(any);
    }

    // The term's square, of the parts given, is one of values.
    Value OnOneOf(uint8_t parts, const std::bitset<kSquares>& values, int term)
    {
        return Cached(rows, {values.to_ullong(), term, parts}, [&] {
            const TermFacts<Value>& termFacts = facts(term);
            int first = 0;
            while (first < kSquares && !values[size_t(first)])
                first++;
            int last = first;
            while (last + 1 < kSquares && values[size_t(last + 1)])
                last++;
            // A run of values, as most rows of the order relations are: two comparisons.
            if (values.count() == size_t(last - first + 1) && last > first) {
                const std::vector<Value>& from = ViewFrom(termFacts, parts);
                return ops.And(from[size_t(first)], ops.Not(from[size_t(last + 1)]));
            }
            std::vector<Value> any;
            for (int w = 0; w < ViewCount(parts); w++) {
                if (values[size_t(w)])
                    any.push_back(ViewFact(termFacts, parts, w));
            }
            return ops.Any(any);
        });
    }

    // A square seen through some of its parts: all 64 squares, 8 columns, 8 rows, or one.
    static int ViewCount(uint8_t parts)
    {
        return parts == (PartCol | PartRow) ? kSquares : parts ? kBoardSide : 1;
    }

    static int ViewSquare(uint8_t parts, int value)
    {
        switch (parts) {
        case PartCol | PartRow: return value;
        case PartCol: return SquareAt(value, 0);
        case PartRow: return SquareAt(0, value);
        default: return 0;
        }
    }

    static const std::vector<Value>& ViewFrom(const TermFacts<Value>& term, uint8_t parts)
    {
        return parts == PartCol ? term.colFrom : parts == PartRow ? term.rowFrom : term.squareFrom;
    }

    Value ViewFact(const TermFacts<Value>& term, uint8_t parts, int value) const
    {
        switch (parts) {
        case PartCol | PartRow: return term.square[size_t(value)];
        case PartCol: return term.col[size_t(value)];
        case PartRow: return term.row[size_t(value)];
        default: return ops.Const(true);
        }
    }

private:
    using Key = std::tuple<uint64_t, int, int>;

    template <class Make>
    Value Cached(std::map<Key, Value>& cache, Key key, Make make)
    {
        if constexpr (Ops::kCaches) {
            auto found = cache.find(key);
            if (found != cache.end())
                return found->second;
            Value value = make();
            cache.emplace(key, value);
            return value;
        } else {
            return make();
        }
    }

    // Between (x, y, z) with x on square a.
    Value BetweenAt(int a, int y, int z)
    {
        return Cached(betweens, {uint64_t(a), y, z}, [&] {
            const Tables& t = TablesGet();
            const TermFacts<Value>& yFacts = facts(y);
            std::vector<Value> any;
            for (int b = 0; b < kSquares; b++) {
                if (t.between[a][b].empty() || ops.IsFalse(yFacts.square[b]))
                    continue;
                any.push_back(ops.And(yFacts.square[b], BetweenLast(a, b, z)));
            }
            return ops.Any(any);
        });
    }

    // z on one of the squares that make Between (x, y, z) with x on a and y on b.
    Value BetweenLast(int a, int b, int z)
    {
        return Cached(lasts, {uint64_t(a * kSquares + b), z, 0}, [&] {
            const TermFacts<Value>& zFacts = facts(z);
            std::vector<Value> any;
            for (int c : TablesGet().between[a][b])
                any.push_back(zFacts.square[size_t(c)]);
            return ops.Any(any);
        });
    }

    Ops ops;
    Facts facts;
    std::map<Key, Value> rows;
    std::map<Key, Value> betweens;
    std::map<Key, Value> lasts;
};

// The legal worlds as formulas: twelve slots, each present or not, with its shape, size and
// square; slot i + 1 present only after slot i, and later than it in the slot order (which
// also keeps two blocks off one square and breaks the symmetry between slots). A term is a
// slot, or a stand-in: a block with fields of its own that must equal one present slot's (the
// block a name or a witness stands for), so that its atoms read its own fields.
class Grounding {
public:
    // Opaque atoms make the sentences' skeleton alone: what it proves holds in every world.
    Grounding(z3::context& c, uint64_t instanceLimit, bool opaque, SlotOrder order)
        : c(c), limit(instanceLimit), opaque(opaque), order(order),
          atoms(Z3Ops{&c}, [this](int t) -> const Facts& { return FactsOf(t); })
    {
        for (int i = 0; i < kSlots; i++) {
            std::string n = std::to_string(i);
            present.push_back(c.bool_const(("present" + n).c_str()));
            shape.push_back(c.bv_const(("shape" + n).c_str(), 2));
            size.push_back(c.bv_const(("size" + n).c_str(), 2));
            square.push_back(c.bv_const(("square" + n).c_str(), 6));
            terms.push_back(
                {i, false, c.bv_val(i, 4), shape.back(), size.back(), square.back(), {}, false});
        }
    }

    // Which slots a world has: the first, and each one's before it.
    z3::expr Presence()
    {
        z3::expr_vector rules(c);
        rules.push_back(present[0]);
        for (int i = 0; i + 1 < kSlots; i++)
            rules.push_back(z3::implies(present[i + 1], present[i]));
        return z3::mk_and(rules);
    }

    // The world's rules besides its presence.
    z3::expr Legal()
    {
        z3::expr_vector rules(c);
        for (int i = 0; i < kSlots; i++) {
            rules.push_back(shape[i] != c.bv_val(0, 2));
            rules.push_back(size[i] != c.bv_val(0, 2));
            if (i + 1 < kSlots)
                rules.push_back(
                    z3::implies(present[i + 1], z3::ult(OrderKey(i), OrderKey(i + 1))));
        }
        for (int j = 1; j < kSlots; j++) {
            for (int i = 0; i < j; i++)
                rules.push_back(z3::implies(present[j], !Refused(i, j)));
        }
        return z3::mk_and(rules);
    }

    // What the tables say of the order relations the sentences use, over the slots: a solver
    // that knows it finds "the rightmost cube" by a case split on the slots instead of by
    // comparing columns bit by bit.
    z3::expr OrderLemmas()
    {
        const Tables& t = TablesGet();
        z3::expr_vector lemmas(c);
        for (int code : relations) {
            bool follows = t.follows[order][code - kFirstCode];
            for (int i = 0; i < kSlots; i++) {
                // The tables say so of the atoms they make; opaque atoms are told.
                if (opaque)
                    lemmas.push_back(!AtomOf(code, std::array<int, 3>{i, i, 0}.data()));
                for (int j = 0; j < kSlots; j++) {
                    if (i == j)
                        continue;
                    z3::expr ij = AtomOf(code, std::array<int, 3>{i, j, 0}.data());
                    if (follows && j < i)
                        lemmas.push_back(z3::implies(present[size_t(i)], !ij));
                    if (!t.weakOrder[code - kFirstCode])
                        continue;
                    if (i < j)
                        lemmas.push_back(!ij || !AtomOf(code, std::array<int, 3>{j, i, 0}.data()));
                    for (int k = 0; k < kSlots; k++) {
                        if (k == i || k == j)
                            continue;
                        z3::expr ik = AtomOf(code, std::array<int, 3>{i, k, 0}.data());
                        z3::expr kj = AtomOf(code, std::array<int, 3>{k, j, 0}.data());
                        lemmas.push_back(!ij || ik || kj);
                        lemmas.push_back(!ik || !kj || ij);
                    }
                }
            }
        }
        return lemmas.empty() ? c.bool_val(true) : z3::mk_and(lemmas);
    }

    // A block of its own that must be one of the present slots' (the block a name or a
    // witness stands for); the rule that it is joins the world's.
    int StandInNew()
    {
        int id = int(terms.size());
        std::string n = std::to_string(id);
        Term term = {-1,
                     false,
                     c.bv_val(0, 4),
                     c.bv_const(("shape" + n).c_str(), 2),
                     c.bv_const(("size" + n).c_str(), 2),
                     c.bv_const(("square" + n).c_str(), 6),
                     {},
                     false};
        z3::expr_vector any(c);
        for (int i = 0; i < kSlots; i++)
            any.push_back(present[size_t(i)] && term.shape == shape[size_t(i)] &&
                          term.size == size[size_t(i)] && term.square == square[size_t(i)]);
        standInRules.push_back(z3::mk_or(any));
        terms.push_back(term);
        return id;
    }

    // A choice of one present slot (the witness of a quantifier): its atoms are the slots'
    // own, one for each slot it may choose, so that they are the very atoms the other
    // sentence's grounding makes.
    int ChoiceNew()
    {
        int id = int(terms.size());
        z3::expr index = c.bv_const(("choice" + std::to_string(id)).c_str(), 4);
        z3::expr_vector any(c);
        for (int i = 0; i < kSlots; i++)
            any.push_back(index == c.bv_val(i, 4) && present[size_t(i)]);
        standInRules.push_back(z3::mk_or(any));
        terms.push_back({-1, true, index, index, index, index, {}, false});
        return id;
    }

    z3::expr StandInRules()
    {
        return standInRules.empty() ? c.bool_val(true) : z3::mk_and(standInRules);
    }

    // The names either sentence uses, each a stand-in.
    void NamesTake(const FormulaNode* node)
    {
        for (; node; node = node->next) {
            if (node->symbol->kind == KindName && names[node->symbol->code - 'a'] < 0)
                names[node->symbol->code - 'a'] = StandInNew();
            NamesTake(node->child);
        }
    }

    // The formula's value, for a formula asserted true (polarity 1), asserted false (-1), or
    // both (0): an existential asserted true, or a universal asserted false, becomes a
    // stand-in of its own, the witness; every other quantifier is grounded over the slots.
    z3::expr Encode(const FormulaNode* node, const std::array<int, kVariables>& env, int polarity)
    {
        if (!node || overflow)
            return c.bool_val(false);
        CacheKey key = {node, polarity, {}};
        uint8_t free = FreeOf(node);
        for (int v = 0; v < kVariables; v++)
            key.bindings[size_t(v)] = free & (1u << v) ? env[size_t(v)] : -1;
        auto found = cache.find(key);
        if (found != cache.end())
            return found->second;
        z3::expr value = EncodeNew(node, env, polarity);
        cache.emplace(key, value);
        return value;
    }

    bool Overflowed() const { return overflow; }

    // The world of a model: the present slots in order, each name on its chosen slot.
    World* WorldOf(const z3::model& model)
    {
        World* world = WorldCreate();
        std::string slotNames[kSlots];
        for (int n = 0; n < kBlockMaxNames; n++) {
            for (int i = 0; i < kSlots && names[n] >= 0; i++) {
                if (model.eval(present[size_t(i)], true).is_true() &&
                    Number(model, square[size_t(i)]) ==
                        Number(model, terms[size_t(names[n])].square))
                    slotNames[i] += char('a' + n);
            }
        }
        // The blocks in the order of their squares, row by row, whatever the slots' order.
        std::vector<std::pair<int, int>> squares;
        for (int i = 0; i < kSlots && model.eval(present[i], true).is_true(); i++)
            squares.push_back({Number(model, square[i]), i});
        std::sort(squares.begin(), squares.end());
        for (auto [at, i] : squares) {
            Block* block = BlockCreate();
            BlockSetShape(block, int16_t(Number(model, shape[i])));
            BlockSetSize(block, int16_t(Number(model, size[i])));
            BlockSetNames(block, slotNames[i].c_str());
            BlockSetPosition(block, SquareFromNumber(at));
            WorldAddBlock(world, block);
        }
        return world;
    }

private:
    using Facts = TermFacts<z3::expr>;

    struct Term {
        int slot;     // -1 for a stand-in or a choice
        bool choice;  // a choice of slot: index says which
        z3::expr index;
        z3::expr shape;
        z3::expr size;
        z3::expr square;
        Facts facts;
        bool made;
    };

    struct CacheKey {
        const FormulaNode* node;
        int polarity;
        std::array<int, kVariables> bindings;
        bool operator<(const CacheKey& o) const
        {
            return std::tie(node, polarity, bindings) < std::tie(o.node, o.polarity, o.bindings);
        }
    };

    // The slot's SlotOrderKey.
    z3::expr OrderKey(int i)
    {
        const z3::expr& at = square[size_t(i)];
        switch (order) {
        case SlotsByColumn: return z3::concat(at.extract(2, 0), at.extract(5, 3));
        case SlotsByRow: return at;
        default: return z3::concat(size[size_t(i)], at);
        }
    }

    static int Number(const z3::model& model, const z3::expr& value)
    {
        return int(model.eval(value, true).get_numeral_uint());
    }

    const Facts& FactsOf(int id)
    {
        Term& term = terms[size_t(id)];
        if (term.made)
            return term.facts;
        for (int a = 0; a < kSquares; a++)
            term.facts.square.push_back(term.square == c.bv_val(a, 6));
        z3::expr col = term.square.extract(2, 0);
        z3::expr row = term.square.extract(5, 3);
        for (int v = 0; v < kBoardSide; v++) {
            term.facts.col.push_back(col == c.bv_val(v, 3));
            term.facts.row.push_back(row == c.bv_val(v, 3));
        }
        for (int v = 0; v <= kSquares; v++)
            term.facts.squareFrom.push_back(v < kSquares ? z3::uge(term.square, c.bv_val(v, 6))
                                                         : c.bool_val(false));
        for (int v = 0; v <= kBoardSide; v++) {
            term.facts.colFrom.push_back(v < kBoardSide ? z3::uge(col, c.bv_val(v, 3))
                                                        : c.bool_val(false));
            term.facts.rowFrom.push_back(v < kBoardSide ? z3::uge(row, c.bv_val(v, 3))
                                                        : c.bool_val(false));
        }
        for (int v = 0; v < kKinds; v++) {
            term.facts.shape.push_back(term.shape == c.bv_val(v, 2));
            term.facts.size.push_back(term.size == c.bv_val(v, 2));
        }
        term.made = true;
        return term.facts;
    }

    // The Large-block rule between slots i and j (i first): WorldCanPlace's table, one
    // disjunction for each set of size pairs that refuses the same squares.
    z3::expr Refused(int i, int j)
    {
        const Tables& t = TablesGet();
        std::map<std::vector<uint64_t>, std::vector<std::pair<int, int>>> groups;
        for (int s = 1; s < kKinds; s++) {
            for (int u = 1; u < kKinds; u++) {
                std::vector<uint64_t> key;
                bool any = false;
                for (int a = 0; a < kSquares; a++) {
                    key.push_back(t.refused[s][u][a].to_ullong());
                    any = any || t.refused[s][u][a].any();
                }
                if (any)
                    groups[key].push_back({s, u});
            }
        }
        const Facts& x = FactsOf(i);
        z3::expr_vector refused(c);
        for (const auto& [squares, pairs] : groups) {
            z3::expr_vector sizes(c);
            for (auto [s, u] : pairs)
                sizes.push_back(x.size[size_t(s)] && FactsOf(j).size[size_t(u)]);
            z3::expr_vector near(c);
            for (int a = 0; a < kSquares; a++) {
                if (squares[size_t(a)] != 0)
                    near.push_back(x.square[size_t(a)] &&
                                   atoms.OnOneOf(PartCol | PartRow,
                                                 std::bitset<kSquares>(squares[size_t(a)]), j));
            }
            refused.push_back(z3::mk_or(sizes) && z3::mk_or(near));
        }
        return refused.empty() ? c.bool_val(false) : z3::mk_or(refused);
    }

    static bool FollowsAny(int code)
    {
        for (int o = 0; o < kSlotOrders; o++) {
            if (TablesGet().follows[o][code - kFirstCode])
                return true;
        }
        return false;
    }

    uint8_t FreeOf(const FormulaNode* node)
    {
        auto found = freeVariables.find(node);
        if (found != freeVariables.end())
            return found->second;
        uint8_t free = 0;
        char kind = node->symbol->kind;
        if (kind == KindVariable) {
            free = uint8_t(1u << (node->symbol->code - 'u'));
        } else if (kind == KindQuantifier && node->child) {
            free = uint8_t(FreeOf(node->child->next) & ~FreeOf(node->child));
        } else {
            for (const FormulaNode* operand = node->child; operand; operand = operand->next)
                free |= FreeOf(operand);
        }
        freeVariables.emplace(node, free);
        return free;
    }

    // The atoms grounding node over the slots would make, up to kGroundedMost + 1.
    uint64_t GroundedSize(const FormulaNode* node)
    {
        auto found = groundedSizes.find(node);
        if (found != groundedSizes.end())
            return found->second;
        uint64_t size = 0;
        if (node->symbol->kind == KindQuantifier) {
            size = node->child ? GroundedSize(node->child->next) * kSlots : 0;
        } else if (PredicateArity(node->symbol->code) > 0 || node->symbol->kind == KindRelation) {
            size = 1;
        } else {
            for (const FormulaNode* operand = node->child; operand; operand = operand->next)
                size += GroundedSize(operand);
        }
        size = std::min<uint64_t>(size, kGroundedMost + 1);
        groundedSizes.emplace(node, size);
        return size;
    }

    int TermOf(const FormulaNode* term, const std::array<int, kVariables>& env)
    {
        if (term->symbol->kind == KindName)
            return names[term->symbol->code - 'a'];
        return env[size_t(term->symbol->code - 'u')];
    }

    // For a choice, the slot it takes instead.
    template <class Make>
    z3::expr OverChoices(int* ids, int count, Make make)
    {
        for (int p = 0; p < count; p++) {
            const Term& term = terms[size_t(ids[p])];
            if (!term.choice)
                continue;
            int chosen = ids[p];
            z3::expr_vector any(c);
            for (int i = 0; i < kSlots; i++) {
                ids[p] = i;
                any.push_back(term.index == c.bv_val(i, 4) && OverChoices(ids, count, make));
            }
            ids[p] = chosen;
            return z3::mk_or(any);
        }
        return make(ids);
    }

    // Atoms over slots and stand-ins, each made once.
    // Atoms over slots and stand-ins, each made once; opaque, a truth value of its own.
    z3::expr AtomOf(int code, const int* ids)
    {
        std::array<int, 4> key = {};
        key[0] = AtomEncoder<Z3Ops>::Canonical(code, ids, &key[1]);
        // Lemmas are about slots: atoms of a stand-in call for none.
        bool slots = key[1] < kSlots && key[2] >= 0 && key[2] < kSlots;
        if (slots && (TablesGet().weakOrder[key[0] - kFirstCode] || FollowsAny(key[0])))
            relations.insert(key[0]);
        auto found = atomCache.find(key);
        if (found != atomCache.end())
            return found->second;
        z3::expr value = opaque ? c.bool_const(("atom" + std::to_string(atomCache.size())).c_str())
                                : atoms.Atom(code, ids);
        atomCache.emplace(key, value);
        return value;
    }

    z3::expr Identity(int left, int right)
    {
        const Term& a = terms[size_t(left)];
        const Term& b = terms[size_t(right)];
        // Two present blocks never share a square.
        if (a.slot >= 0 && b.slot >= 0)
            return c.bool_val(a.slot == b.slot);
        return a.square == b.square;
    }

    z3::expr Quantified(const FormulaNode* node, std::array<int, kVariables> env, int polarity)
    {
        const FormulaNode* body = node->child->next;
        size_t variable = size_t(node->child->symbol->code - 'u');
        int code = node->symbol->code;
        bool witness =
            (code == CodeExists && polarity > 0) || (code == CodeForAll && polarity < 0);
        if (witness && GroundedSize(node) > kGroundedMost) {
            env[variable] = ChoiceNew();
            return Encode(body, env, polarity);
        }
        int inner = code == CodeExistsUnique ? 0 : polarity;
        std::vector<z3::expr> values;
        for (int i = 0; i < kSlots; i++) {
            env[variable] = i;
            values.push_back(present[size_t(i)] && Encode(body, env, inner));
        }
        z3::expr_vector all(c);
        if (code == CodeForAll) {
            for (int i = 0; i < kSlots; i++)
                all.push_back(z3::implies(present[size_t(i)], values[size_t(i)]));
            return z3::mk_and(all);
        }
        if (code == CodeExists) {
            for (const z3::expr& value : values)
                all.push_back(value);
            return z3::mk_or(all);
        }
        for (int i = 0; i < kSlots; i++) {
            z3::expr_vector only(c);
            only.push_back(values[size_t(i)]);
            for (int j = 0; j < kSlots; j++) {
                if (j != i)
                    only.push_back(!values[size_t(j)]);
            }
            all.push_back(z3::mk_and(only));
        }
        return z3::mk_or(all);
    }

    z3::expr EncodeNew(const FormulaNode* node, const std::array<int, kVariables>& env,
                       int polarity)
    {
        // Every instance of a subformula counts, each kept once by its free variables.
        if (++instances > limit) {
            overflow = true;
            return c.bool_val(false);
        }
        int code = node->symbol->code;
        const FormulaNode* first = node->child;
        z3::expr_vector operands(c);
        switch (code) {
        case CodeTrue: return c.bool_val(true);
        case CodeFalse: return c.bool_val(false);
        case CodeNot: return !Encode(first, env, -polarity);
        case CodeAnd:
        case CodeOr:
            for (const FormulaNode* operand = first; operand; operand = operand->next)
                operands.push_back(Encode(operand, env, polarity));
            return code == CodeAnd ? z3::mk_and(operands) : z3::mk_or(operands);
        case CodeIf: return !Encode(first, env, -polarity) || Encode(first->next, env, polarity);
        case CodeIff: return Encode(first, env, 0) == Encode(first->next, env, 0);
        case CodeForAll:
        case CodeExists:
        case CodeExistsUnique: return Quantified(node, env, polarity);
        default: break;
        }
        int ids[3] = {};
        int count = 0;
        for (const FormulaNode* term = first; term && count < 3; term = term->next)
            ids[count++] = TermOf(term, env);
        if (code == CodeEqual || code == CodeNotEqual) {
            z3::expr same =
                OverChoices(ids, 2, [this](const int* at) { return Identity(at[0], at[1]); });
            return code == CodeEqual ? same : !same;
        }
        return OverChoices(ids, count, [this, code](const int* at) { return AtomOf(code, at); });
    }

    z3::context& c;
    uint64_t limit;
    bool opaque;
    SlotOrder order;
    uint64_t instances = 0;
    bool overflow = false;
    std::vector<z3::expr> present;
    std::vector<z3::expr> shape;
    std::vector<z3::expr> size;
    std::vector<z3::expr> square;
    std::deque<Term> terms;  // a term's facts stay where they are while stand-ins are added
    z3::expr_vector standInRules{c};
    int names[kBlockMaxNames] = {-1, -1, -1, -1, -1, -1};
    std::map<const FormulaNode*, uint8_t> freeVariables;
    std::map<const FormulaNode*, uint64_t> groundedSizes;
    std::map<CacheKey, z3::expr> cache;
    std::map<std::array<int, 4>, z3::expr> atomCache;
    std::set<int> relations;  // the order relations the sentences' atoms use
    AtomEncoder<Z3Ops> atoms;
};

// A part of a question: a subformula of one of the sentences, without free variables, and the
// truth value it is to have.
struct Claim {
    const FormulaNode* node;
    bool truth;
};

// One way round, or a part of it: a legal world in which the two sentences make one of the
// cases true, each case a claim of the first and one of the second, grounded with the slots in
// the given order. (Every name either sentence uses is borne all the same.)
struct Question {
    const FormulaNode* sentences[2];
    std::vector<std::pair<Claim, Claim>> cases;
    SlotOrder order;
};

struct Attempt {
    z3::check_result result;
    World* world;
    uint64_t spent;
    std::string reason;
};

uint64_t Spent(const z3::solver& solver)
{
    z3::stats stats = solver.statistics();
    for (unsigned i = 0; i < stats.size(); i++) {
        if (stats.key(i) == "rlimit count")
            return stats.is_uint(i) ? stats.uint_value(i) : uint64_t(stats.double_value(i));
    }
    return 0;
}

std::string BudgetSpent(uint64_t budget)
{
    return "budget of " + std::to_string(budget) + " units spent";
}

// One question in one encoding, on limit units of the way's budget: with opaque atoms (of the
// world's rules only which slots it has, and of the tables only the order lemmas) or with the
// atoms read off the tables.
Attempt AttemptAsk(const Question& question, uint64_t limit, uint64_t budget,
                   uint64_t instanceLimit, bool opaque)
{
    z3::context c;
    Grounding grounding(c, instanceLimit, opaque, question.order);
    grounding.NamesTake(question.sentences[0]);
    grounding.NamesTake(question.sentences[1]);
    std::array<int, kVariables> env = {};
    auto value = [&](const Claim& claim) {
        return claim.truth ? grounding.Encode(claim.node, env, 1)
                           : !grounding.Encode(claim.node, env, -1);
    };
    z3::expr_vector cases(c);
    for (const auto& [first, second] : question.cases)
        cases.push_back(value(first) && value(second));
    if (grounding.Overflowed())
        return {z3::unknown, nullptr, 0,
                "too large to ground in " + std::to_string(instanceLimit) + " instances"};
    // The skeleton is plain propositions, for the solver's SAT engine alone.
    z3::solver solver = opaque ? z3::tactic(c, "qfbv").mk_solver() : z3::solver(c);
    z3::params params(c);
    // The solver takes a limit of 0 for none.
    params.set("rlimit", unsigned(std::clamp<uint64_t>(limit, 1, UINT32_MAX)));
    params.set("random_seed", 0u);
    params.set("timeout", kProofWallSeconds * 1000u);
    solver.set(params);
    solver.add(grounding.Presence());
    if (!opaque)
        solver.add(grounding.Legal());
    solver.add(grounding.StandInRules());
    solver.add(grounding.OrderLemmas());
    solver.add(z3::mk_or(cases));
    z3::check_result result = solver.check();
    Attempt attempt = {result, nullptr, Spent(solver), ""};
    if (result == z3::sat && !opaque) {
        attempt.world = grounding.WorldOf(solver.get_model());
    } else if (result == z3::unknown) {
        std::string why = solver.reason_unknown();
        // The solver says "canceled" for its resource count as for its clock.
        if (attempt.spent >= limit || why.find("resource") != std::string::npos)
            attempt.reason = BudgetSpent(budget);
        else if (why.find("timeout") != std::string::npos ||
                 why.find("canceled") != std::string::npos)
            attempt.reason =
                "wall-clock safety limit of " + std::to_string(kProofWallSeconds) + " s reached";
        else
            attempt.reason = "the solver gave up: " + why;
    }
    return attempt;
}

// The skeleton first, on a tenth of the budget: a pair that agrees whatever its atoms mean,
// as long as the order relations are orders along the slots (the same atoms joined alike, or
// the rightmost cube), is settled there without the tables.
Attempt AttemptRun(const Question& question, uint64_t limit, uint64_t budget,
                   uint64_t instanceLimit)
{
    Attempt skeleton =
        AttemptAsk(question, limit / kProofSkeletonShare, budget, instanceLimit, true);
    // Unsat, or too large to ground, which the tables would not make smaller.
    if (skeleton.result == z3::unsat || skeleton.reason.rfind("too large", 0) == 0)
        return skeleton;
    uint64_t left = limit > skeleton.spent ? limit - skeleton.spent : 0;
    Attempt attempt = AttemptAsk(question, left, budget, instanceLimit, false);
    attempt.spent += skeleton.spent;
    return attempt;
}

// For each slot order, the atoms of the formula between two variables whose relation holds
// only along it.
void SlotOrderVotes(const FormulaNode* node, int votes[kSlotOrders])
{
    for (; node; node = node->next) {
        int code = node->symbol->code;
        const FormulaNode* x = node->child;
        if (code >= kFirstCode && code < CodeBetween && PredicateArity(code) == 2 &&
            x->symbol->kind == KindVariable && x->next->symbol->kind == KindVariable) {
            int canonical = TablesGet().forms[code - kFirstCode].code - kFirstCode;
            for (int order = 0; order < kSlotOrders; order++)
                votes[order] += TablesGet().follows[order][canonical];
        }
        SlotOrderVotes(node->child, votes);
    }
}

// The slot order most of the two formulas' order relations between variables follow; by
// column when none does.
SlotOrder SlotOrderFor(const FormulaNode* first, const FormulaNode* second)
{
    int votes[kSlotOrders] = {};
    SlotOrderVotes(first, votes);
    SlotOrderVotes(second, votes);
    return SlotOrder(std::max_element(votes, votes + kSlotOrders) - votes);
}

// The claims one of which holds exactly when the formula has the truth value: the formula
// taken apart at the connectives above its quantifiers that make an "or".
void ClaimsOf(const FormulaNode* node, bool truth, std::vector<Claim>* claims)
{
    int code = node->symbol->code;
    if (code == CodeNot) {
        ClaimsOf(node->child, !truth, claims);
    } else if ((code == CodeOr && truth) || (code == CodeAnd && !truth)) {
        for (const FormulaNode* operand = node->child; operand; operand = operand->next)
            ClaimsOf(operand, truth, claims);
    } else if (code == CodeIf && truth) {
        ClaimsOf(node->child, false, claims);
        ClaimsOf(node->child->next, true, claims);
    } else {
        claims->push_back({node, truth});
    }
}

// One way round: a legal world in which shouldHold is true and shouldFail false. Its cases,
// a claim of each, go by the slot order each calls for; when they call for more than one,
// each order's cases are asked apart, in turn, sharing the budget.
Attempt WayAsk(const FormulaNode* shouldHold, const FormulaNode* shouldFail, uint64_t budget)
{
    std::vector<Claim> holds;
    std::vector<Claim> fails;
    ClaimsOf(shouldHold, true, &holds);
    ClaimsOf(shouldFail, false, &fails);
    std::vector<Question> questions;
    for (int order = 0; order < kSlotOrders; order++)
        questions.push_back({{shouldHold, shouldFail}, {}, SlotOrder(order)});
    for (const Claim& first : holds) {
        for (const Claim& second : fails)
            questions[SlotOrderFor(first.node, second.node)].cases.push_back({first, second});
    }
    std::erase_if(questions, [](const Question& question) { return question.cases.empty(); });
    if (questions.size() == 1)
        questions[0].cases = {{{shouldHold, true}, {shouldFail, false}}};
    uint64_t instanceLimit = budget / kProofUnitsPerInstance;
    Attempt way = {z3::unsat, nullptr, 0, ""};
    for (const Question& question : questions) {
        if (way.spent >= budget && way.result == z3::unsat)
            return {z3::unknown, nullptr, way.spent, BudgetSpent(budget)};
        if (way.spent >= budget)
            return way;
        Attempt attempt = AttemptRun(question, budget - way.spent, budget, instanceLimit);
        way.spent += attempt.spent;
        if (attempt.result == z3::sat)
            return attempt;
        if (attempt.result == z3::unknown && way.result == z3::unsat)
            way = {z3::unknown, nullptr, way.spent, attempt.reason};
    }
    return way;
}

}  // namespace

ProofResult ProofDecide(const Sentence* key, const Sentence* student, uint64_t budget)
{
    ProofResult proof = {ProofSame, nullptr, ""};
    const FormulaNode* ways[2][2] = {{key->tree, student->tree}, {student->tree, key->tree}};
    try {
        for (const auto& way : ways) {
            Attempt attempt = WayAsk(way[0], way[1], budget);
            if (attempt.result == z3::sat)
                return {ProofDiffers, attempt.world, ""};
            if (attempt.result == z3::unknown && proof.verdict == ProofSame)
                proof = {ProofNotProved, nullptr, attempt.reason};
        }
    } catch (const z3::exception& failure) {
        return {ProofNotProved, nullptr, std::string("the solver failed: ") + failure.msg()};
    }
    return proof;
}

bool ProofAtomHolds(int code, const Block* const terms[3])
{
    std::vector<TermFacts<bool>> facts;
    int ids[3] = {0, 1, 2};
    for (int p = 0; p < PredicateArity(code); p++) {
        const Block* block = terms[p];
        TermFacts<bool> fact = {std::vector<bool>(kSquares),
                                std::vector<bool>(kBoardSide),
                                std::vector<bool>(kBoardSide),
                                std::vector<bool>(kKinds),
                                std::vector<bool>(kKinds),
                                {},
                                {},
                                {}};
        fact.square[size_t(SquareNumber(BlockSquare(block)))] = true;
        fact.col[size_t(block->col)] = true;
        fact.row[size_t(block->row)] = true;
        for (int v = 0; v <= kSquares; v++)
            fact.squareFrom.push_back(SquareNumber(BlockSquare(block)) >= v);
        for (int v = 0; v <= kBoardSide; v++) {
            fact.colFrom.push_back(block->col >= v);
            fact.rowFrom.push_back(block->row >= v);
        }
        fact.shape[size_t(block->shape)] = true;
        fact.size[size_t(block->size)] = true;
        facts.push_back(fact);
        for (int q = 0; q < p; q++) {
            if (terms[q] == block)
                ids[p] = q;  // one block, one term
        }
    }
    AtomEncoder<BoolOps> encoder(
        BoolOps{}, [&facts](int t) -> const TermFacts<bool>& { return facts[size_t(t)]; });
    return encoder.Atom(code, ids);
}
