/*
 * Keeps the program-wide block selection in plain globals and puts them back to their starting
 * values.
 */
#include "world/window/worldselection.h"

short SelActive = 0;
HWND SelWindow = 0;
short SelSquare = 0;
short PrevSelSquare = 0;
short SelShape = 0;
short SelSize = 0;
short SelMaxSize = 3;
short SelNames[6] = {};
HRGN SelRegion = 0;
RECT SelBox = {};
RECT SelLabelBox = {};

void SelResetEditState()
{
    SelMaxSize = 3;
    SelShape = 0;
    SelSize = 0;
    for (short& name : SelNames)
        name = kSelNameFree;
}

void SelClearAll()
{
    SelActive = 0;
    SelWindow = 0;
    SelSquare = 0;
    PrevSelSquare = 0;
    // Forgotten, not deleted: SelTrackSquare borrows this handle from the view's square.
    SelRegion = 0;
    SelBox = RECT{};
    SelLabelBox = RECT{};
    SelResetEditState();
}
