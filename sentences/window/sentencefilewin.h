// Opening and saving a sentence window's file, with the messages the user sees when either
// fails. Saving writes beside the file and renames, so a failed save leaves the old file.
#pragma once

#include "foundation/win/win.h"

// Fills a new, empty sentence window from the file; FALSE after telling the user why.
BOOL SentenceFileRead(HWND hwnd, LPCSTR path);
// Writes the window's list to the path its title holds; FALSE after telling the user why.
BOOL SentenceFileSave(HWND hwnd);
// True while the window holds one sentence with an empty text.
BOOL SentenceWindowIsEmpty(HWND hwnd);
