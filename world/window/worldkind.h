// The world window's row in the program's table of window kinds.
#pragma once

#include "shell/windowkinds.h"

extern const WindowKind WorldWindowKind;

// A world window is empty when its world has no blocks: opening a file then replaces it.
BOOL WorldWindowIsEmpty(HWND window);
