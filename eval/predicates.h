// The fourteen predicates on blocks. Each reads only shape, size and square, answers 0 or 1,
// and does not depend on the order of blocks in a world. Terms are passed in written order:
// Between (x, y, z) says x lies between y and z.
#pragma once

struct Block;

int Cube(const Block* x);
int Dodec(const Block* x);
int Tet(const Block* x);
int Small(const Block* x);
int Medium(const Block* x);
int Large(const Block* x);
int Smaller(const Block* x, const Block* y);
int Larger(const Block* x, const Block* y);
int LeftOf(const Block* x, const Block* y);
int RightOf(const Block* x, const Block* y);
int FrontOf(const Block* x, const Block* y);
int BackOf(const Block* x, const Block* y);
// Sharing a side: diagonal neighbours do not adjoin, sizes do not matter.
int Adjoins(const Block* x, const Block* y);
// Inside the bounding box of y and z and on the line drawn from y to z.
int Between(const Block* x, const Block* y, const Block* z);

// The predicates by symbol code 13..26, defined once for the evaluator.
constexpr int kPredicateMaxArity = 3;

// Number of terms the predicate with this code takes; 0 for any other code.
int PredicateArity(int code);
// The predicate of this code on terms[0 .. arity - 1]; 0 for any other code.
int PredicateTest(int code, const Block* const terms[kPredicateMaxArity]);
