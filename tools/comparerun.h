// The checker's compare mode: sentence i of each student's list against sentence i of the
// key. Each pair is "same in N worlds" (no world tried tells them apart), "differs" with a
// counterexample world written to <out>/<student>/<base name>-<i>.wld (the student's name
// from studentnames.h), or the report of a sentence that is not a well-formed sentence, with
// why ("empty sentence", "not well formed", "free variables x, y"); sentences missing from a
// list or beyond the key are reported by number. With --report DIR also the class report
// (comparereport.h).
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
    std::string reportDir;  // empty: no report
    bool byName = false;    // the report's students sorted by name
};

// The arguments after "--compare"; false, with what is wrong in error, when they make no
// command. "--" ends the options. With --report and no --out the worlds go under the
// report's folder.
bool CompareParseArguments(int argc, char** argv, CompareOptions* options, std::string* error);
// The usage lines of the compare mode, the first starting with lead ("usage: vornix-check").
std::string CompareUsage(const std::string& lead);
// A line for each of its options and what it does.
std::string CompareHelp();

// Results go to out; a refused file is told on err in the plain form and as an error object
// on out in the JSON form. CheckExitOk, or CheckExitRefused when a file was refused or a
// counterexample world or the report could not be written. Missing folders are made.
int CompareRun(const CompareOptions& options, FILE* out, FILE* err);
