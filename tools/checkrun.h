// The batch checker's work: read a world file and a sentence file, verify every sentence on
// its own in that world with all three claims yes (as Ctrl+Enter does in the sentence
// window), and print each sentence's result, plain or as one JSON object a line.
#pragma once

#include <cstdio>

enum CheckExit {
    CheckExitOk = 0,
    CheckExitRefused = 1,  // a file could not be opened or read
    CheckExitUsage = 2,
};

// Results go to out; in the plain form a refused file is told on err, in the JSON form it
// is an error object on out. Returns CheckExitOk or CheckExitRefused.
int CheckRun(const char* worldPath, const char* sentencesPath, bool json, FILE* out,
             FILE* err);
