// The batch checker's work: read a world file and a sentence file, verify every sentence on
// its own in that world with all three claims yes (as Ctrl+Enter does in the sentence
// window), and print each sentence's result, plain or as one JSON object a line.
#pragma once

#include <cstdio>
#include <string>

struct SentenceList;
struct World;

enum CheckExit {
    CheckExitOk = 0,
    CheckExitRefused = 1,  // a file could not be opened or read
    CheckExitUsage = 2,
};

struct CheckOptions {
    std::string worldPath;
    std::string sentencesPath;
    bool json = false;
};

// The arguments after the program's name; false, with what is wrong in error, when they make
// no command. The options come before the files; after "--" a file name may start with "-".
bool CheckParseArguments(int argc, char** argv, CheckOptions* options, std::string* error);
// The usage line of this mode, starting with lead ("usage: vornix-check").
std::string CheckUsage(const std::string& lead);
// A line for each of its options and what it does.
std::string CheckHelp();

// Results go to out; in the plain form a refused file is told on err, in the JSON form it
// is an error object on out. Returns CheckExitOk or CheckExitRefused.
int CheckRun(const char* worldPath, const char* sentencesPath, bool json, FILE* out, FILE* err);

// Shared with the compare mode (comparerun.h).
// "T", "F", "*" or "" for a SentenceMarkKind.
const char* MarkText(int mark);
// A refused file's message, the program's Latin-1 text with the path in place of "%s": a
// JSON string literal (UTF-8, a path that is not UTF-8 taken as Latin-1), or for the terminal
// the text with the path as the bytes it is.
std::string RefusalText(const char* pattern, const char* path, bool json);
// Reads a world file into world: the message of a refused file, or null when it was read.
const char* WorldLoad(World* world, const char* path);
// Reads a sentence file into list: the message of a refused file, or null when it was read.
const char* SentencesLoad(SentenceList* list, const char* path);
// Writes text with every line after the first indented under the sentence's text.
void PrintIndented(const std::string& text, FILE* out);
