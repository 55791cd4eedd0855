// The exact decision of the compare mode: do two sentences take the same truth value in every
// legal world, the worlds the search draws from (1 to 12 blocks, each of a shape and a size,
// one block a square, nothing beside a Large block, every name either sentence uses on one
// block)? A satisfiability solver (Z3) is asked, once for each way round, for such a world in
// which one sentence is true and the other false; when there is none the two agree in every
// legal world. The quantifiers are grounded over twelve block slots, and every predicate is
// read from tables built from the evaluator's own predicates. The solver is bounded by its
// deterministic resource count, with a fixed seed, so the answer does not depend on the
// machine or its load; a wall-clock limit is only a safety net, and its use is reported. No
// other part of the program sees the solver.
#pragma once

#include <cstdint>
#include <string>

struct Block;
struct Sentence;
struct World;

// The solver's resource units each of a pair's two questions may spend; grounding may make
// one instance of a subformula for every kProofUnitsPerInstance units.
constexpr uint64_t kProofDefaultBudget = 50000000;
constexpr uint64_t kProofMaxBudget = 4000000000;  // the most the solver counts to
constexpr uint64_t kProofUnitsPerInstance = 250;
constexpr unsigned kProofWallSeconds = 120;

enum ProofVerdict {
    ProofSame,       // no legal world tells the two apart
    ProofDiffers,    // world tells them apart
    ProofNotProved,  // reason says why
};

struct ProofResult {
    ProofVerdict verdict;
    World* world;        // ProofDiffers: a legal world, owned by the caller; otherwise null
    std::string reason;  // ProofNotProved: "budget spent", for example
};

// key and student are well-formed sentences, parsed (their trees present).
ProofResult ProofDecide(const Sentence* key, const Sentence* student, uint64_t budget);

// The value the solver's encoding gives the atom of predicate code (13 to 26) on the blocks
// terms[0 .. arity - 1], each of a shape, a size and a square on the board: for comparing the
// encoding with the evaluator's predicates.
bool ProofAtomHolds(int code, const Block* const terms[3]);
