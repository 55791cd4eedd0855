// Counterexample worlds: a search for a legal world in which two sentences take different
// truth values, and the shrinking of such a world to as few and as plain blocks as the
// difference allows. Truth comes from SentenceVerify, as in the sentence window, so a world
// found here shows the same difference when the student opens it and verifies.
//
// Every world tried keeps the world model's rules (at most 12 blocks, one a square, each
// name on at most one block, nothing beside a Large block) and gives every name either
// sentence uses to some block. The search tries every one-block world, then two-block worlds
// up to kCounterexampleTwoBlockBudget, then the random worlds asked for, 1 to 12 blocks
// each, drawn from a generator started from the seed and drawn towards the shapes, sizes
// and names the sentences mention. The same sentences and seed always give the same result.
// Finding no world is no proof that the two mean the same: it is a search result.
#pragma once

#include <cstdint>

#include "eval/sentence.h"

struct World;

constexpr long kCounterexampleDefaultWorlds = 20000;
constexpr long kCounterexampleTwoBlockBudget = 8192;
constexpr uint64_t kCounterexampleDefaultSeed = 1;

enum CounterexampleVerdict {
    CounterexampleNoneFound = 0,  // "same": no world tried tells the two apart
    CounterexampleFound = 1,
};

struct Counterexample {
    CounterexampleVerdict verdict;
    long worldsTried;      // worlds evaluated until one told them apart, or in all
    World* world;          // the shrunk world, owned by this record; null when none found
    TruthStatus keyTruth;  // the truth of each sentence in world
    TruthStatus otherTruth;
};

// Both sentences must be well-formed sentences (SentenceCheck gives 1); their claims are set
// to all yes and their True? answers are left unknown. randomWorlds may be 0. Everything is
// evaluated in context, which no other search may use meanwhile.
Counterexample* CounterexampleSearch(EvalContext* context, Sentence* key, Sentence* other,
                                     long randomWorlds, uint64_t seed);
// The record for a world found elsewhere (the solver's), shrunk as the search's own, with
// worldsTried as given; null when the world breaks a rule of the search's worlds or does not
// tell the two apart.
Counterexample* CounterexampleFromWorld(EvalContext* context, Sentence* key, Sentence* other,
                                        World* world, long worldsTried);
void CounterexampleDestroy(Counterexample* found);
