// Opening and saving a world window's file, with the messages the user sees when either
// fails. Saving writes beside the file and renames, so a failed save leaves the old file.
#pragma once

#include "foundation/win/win.h"
#include "world/world.h"
#include "world/worldview.h"

// The board mirror and the letter table from the blocks of a world just read into an empty
// mirror.
void WorldViewFromWorld(WorldView* view, World* world);

// Fills a new, empty world window from the file; FALSE after telling the user why.
BOOL WorldFileRead(HWND hwnd, LPCSTR name);
// Writes the window's world to the path its title holds; FALSE after telling the user why.
BOOL WorldFileSave(HWND hwnd);
// A world window is empty when its world has no blocks: opening a file then replaces it.
BOOL WorldWindowIsEmpty(HWND window);
