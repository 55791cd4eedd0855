#include "eval/predicates.h"

#include "logic/symbols.h"
#include "world/block.h"

int Cube(const Block* x) { return x->shape == kShapeCube; }
int Dodec(const Block* x) { return x->shape == kShapeDodec; }
int Tet(const Block* x) { return x->shape == kShapeTet; }
int Small(const Block* x) { return x->size == kSizeSmall; }
int Medium(const Block* x) { return x->size == kSizeMedium; }
int Large(const Block* x) { return x->size == kSizeLarge; }
int Smaller(const Block* x, const Block* y) { return x->size < y->size; }
int Larger(const Block* x, const Block* y) { return y->size < x->size; }
int LeftOf(const Block* x, const Block* y) { return x->col < y->col; }
int RightOf(const Block* x, const Block* y) { return y->col < x->col; }
int FrontOf(const Block* x, const Block* y) { return x->row < y->row; }
int BackOf(const Block* x, const Block* y) { return y->row < x->row; }

namespace {

// The line test works in 16-bit signed arithmetic, every intermediate value wrapped to 16
// bits, so that off-board coordinates give the same answers as the original arithmetic.
using i16 = int16_t;

i16 Sub(int a, int b) { return i16(i16(a) - i16(b)); }
i16 Mul(int a, int b) { return i16(i16(a) * i16(b)); }
i16 Abs(int a) { return i16(a < 0 ? -a : a); }

struct Point {
    i16 x;
    i16 y;
};

bool Within(int value, int a, int b)
{
    return a < b ? a <= value && value <= b : b <= value && value <= a;
}

i16 Cross(Point p1, Point p2, Point q)
{
    return Sub(Mul(Sub(p2.x, p1.x), Sub(q.y, p1.y)), Mul(Sub(p2.y, p1.y), Sub(q.x, p1.x)));
}

bool SamePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// A block's square as a point of the line test: its column and row are signed numbers, as
// the line test's are, and off the board they are negative.
Point SquareOf(const Block* block) { return {block->col, block->row}; }

// Does the infinite line through p1 and p2 touch the square at (col, row)?
bool LineMeetsSquare(Point p1, Point p2, int col, int row)
{
    i16 left = Mul(2, col);
    i16 front = Mul(2, row);
    i16 right = i16(left + 2);
    i16 back = i16(front + 2);
    const Point corners[4] = {{right, back}, {left, back}, {left, front}, {right, front}};
    bool anyPositive = false;
    bool anyNegative = false;
    for (const Point& q : corners) {
        i16 s = Cross(p1, p2, q);
        // A line through the corner the run starts or ends at does not count as touching.
        if (s == 0 && !SamePoint(q, p1) && !SamePoint(q, p2))
            return true;
        anyPositive = anyPositive || s > 0;
        anyNegative = anyNegative || s < 0;
    }
    return anyPositive && anyNegative;
}

}  // namespace

int Adjoins(const Block* x, const Block* y)
{
    int dc = x->col - y->col;
    int dr = x->row - y->row;
    return (dc == 0 && (dr == 1 || dr == -1)) || (dr == 0 && (dc == 1 || dc == -1));
}

int Between(const Block* x, const Block* y, const Block* z)
{
    if (x == y || x == z)
        return 0;
    if (!Within(x->col, y->col, z->col) || !Within(x->row, y->row, z->row))
        return 0;
    if (y->col == z->col)
        return 1;

    const Point ys = SquareOf(y);
    const Point zs = SquareOf(z);
    const i16 yc = ys.x, yr = ys.y, zc = zs.x, zr = zs.y;
    i16 dc = Sub(zc, yc);
    i16 dr = Sub(zr, yr);
    if (Abs(dc) <= 1 && Abs(dr) <= 1)
        return 0;

    // Edges facing each other, in doubled coordinates.
    i16 facingY1 = dc > 0 ? i16(Mul(2, yc) + 2) : Mul(2, yc);
    i16 facingZ1 = dc > 0 ? Mul(2, zc) : i16(Mul(2, zc) + 2);
    Point p1;
    Point p2;
    if (Abs(dc) > 1 && Abs(dr) > 1) {
        p1 = {facingY1, dr > 0 ? i16(Mul(2, yr) + 2) : Mul(2, yr)};
        p2 = {facingZ1, dr > 0 ? Mul(2, zr) : i16(Mul(2, zr) + 2)};
    } else if (Abs(dr) < Abs(dc)) {
        p1 = {facingY1, i16(Mul(2, yr) + 1)};
        p2 = {facingZ1, i16(Mul(2, zr) + 1)};
    } else {
        // A steep run one column wide: centres across, and the far edges of y and z.
        p1 = {i16(Mul(2, yc) + 1), dr > 0 ? Mul(2, yr) : i16(Mul(2, yr) + 2)};
        p2 = {i16(Mul(2, zc) + 1), dr > 0 ? i16(Mul(2, zr) + 2) : Mul(2, zr)};
    }
    return LineMeetsSquare(p1, p2, x->col, x->row) ? 1 : 0;
}

namespace {

struct PredicateRow {
    int arity;
    int (*unary)(const Block*);
    int (*binary)(const Block*, const Block*);
};

constexpr int kFirstPredicate = CodeCube;
constexpr int kLastPredicate = CodeBetween;

// By symbol code, CodeCube first; Between, the one ternary predicate, has its own call.
const PredicateRow kPredicates[kLastPredicate - kFirstPredicate + 1] = {
    {1, Cube, nullptr},    {1, Dodec, nullptr},   {1, Tet, nullptr},     {1, Small, nullptr},
    {1, Medium, nullptr},  {1, Large, nullptr},   {2, nullptr, Smaller}, {2, nullptr, Larger},
    {2, nullptr, LeftOf},  {2, nullptr, RightOf}, {2, nullptr, FrontOf}, {2, nullptr, BackOf},
    {2, nullptr, Adjoins}, {3, nullptr, nullptr},
};

const PredicateRow* PredicateFind(int code)
{
    if (code < kFirstPredicate || code > kLastPredicate)
        return nullptr;
    return &kPredicates[code - kFirstPredicate];
}

}  // namespace

int PredicateArity(int code)
{
    const PredicateRow* row = PredicateFind(code);
    return row ? row->arity : 0;
}

int PredicateTest(int code, const Block* const terms[kPredicateMaxArity])
{
    const PredicateRow* row = PredicateFind(code);
    if (!row)
        return 0;
    switch (row->arity) {
    case 1: return row->unary(terms[0]);
    case 2: return row->binary(terms[0], terms[1]);
    default: return Between(terms[0], terms[1], terms[2]);
    }
}
