// The program's table of kinds and its WinMain (programkinds.cpp).
#pragma once

#include "foundation/win/win.h"
#include "shell/windowkinds.h"

#include <vector>

// The program's kinds, in the order their classes are registered.
extern const std::vector<WindowKind> VornixWindowKinds;
// WinMain of the program, which starts up with VornixWindowKinds.
int VornixWinMain(HINSTANCE instance, HINSTANCE previous, LPCSTR commandLine, int show);
