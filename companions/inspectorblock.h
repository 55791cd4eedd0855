// The inspector's Block page (inspectorblock.cpp): the names, shape and size of the block
// selected in the head of WorldWindows.
#pragma once

#include "foundation/win/win.h"

void InspectorOnBlockCommand(HWND hwnd, unsigned id, LPARAM lParam);
void InspectorRevert();
void InspectorClearExchange();
