// The world window's row in the program's table of window kinds.
#pragma once

#include "shell/windowkinds.h"

extern const WindowKind WorldWindowKind;
