// WinMain of the program (programkinds.cpp), which starts up with the program's table of
// kinds, VornixWindowKinds (shell/windowkinds.h declares it, so that the tests of the window
// kinds start up with the program's own table).
#pragma once

#include "foundation/win/win.h"

int VornixWinMain(HINSTANCE instance, HINSTANCE previous, LPCSTR commandLine, int show);
