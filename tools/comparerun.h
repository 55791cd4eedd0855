// The checker's compare mode: sentence i of each student's list against sentence i of the
// key. Each pair is "same in N worlds" (no world tried tells them apart), "differs" with a
// counterexample world written beside the results as <student base name>-<i>.wld, or the
// report of a sentence that is not a well-formed sentence; sentences missing from a list or
// beyond the key are reported by number.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "eval/counterexample.h"
#include "tools/proof.h"

struct CompareOptions {
    std::string keyPath;
    std::vector<std::string> studentPaths;
    std::string outDir;                          // empty: the current folder
    long worlds = kCounterexampleDefaultWorlds;  // random worlds per pair
    uint64_t seed = kCounterexampleDefaultSeed;
    int jobs = 1;  // threads sharing the searches and the saves; 1: this one alone
    uint64_t proofBudget = kProofDefaultBudget;  // the solver's units per pair
    bool noProof = false;                        // the search alone
    bool json = false;
};

// The arguments after "--compare"; false when they make no command. "--" ends the options.
bool CompareParseArguments(int argc, char** argv, CompareOptions* options);
// The usage lines of the compare mode, the first starting with lead ("usage: vornix-check").
std::string CompareUsage(const std::string& lead);

// Results go to out; a refused file is told on err in the plain form and as an error object
// on out in the JSON form. CheckExitOk, or CheckExitRefused when a file was refused or a
// counterexample world could not be written; CheckExitUsage, before anything is read, when
// two student files of one base name would write the same world files.
int CompareRun(const CompareOptions& options, FILE* out, FILE* err);
