// The one block selection of the whole program and the edit state it shares with the
// inspector. Only one world window holds the selection at a time (SelWindow); activating
// any world window drops it. The inspector reads and writes the exchange area SelShape,
// SelSize, SelMaxSize and SelNames, then asks the world window to apply it.
#pragma once

#include "foundation/win/win.h"

extern short SelActive;      // a block is selected
extern HWND SelWindow;       // the world window that holds it (stale when none)
extern short SelSquare;      // its square number in SelWindow
extern short PrevSelSquare;  // square selected before the last press, or at deactivation
extern short SelShape;       // shape code to apply, 0 none
extern short SelSize;        // size code to apply, 0 none
extern short SelMaxSize;     // largest size the selected block may take
extern short SelNames[6];    // a to f: 0 free, 1 borne by the block, 2 borne by another
extern HRGN SelRegion;       // the selected block's outline, moved while it is dragged
extern RECT SelBox;          // bounding box of SelRegion, kept for invalidation
extern RECT SelLabelBox;     // its label rectangle

constexpr short kSelNameFree = 0;
constexpr short kSelNameBorne = 1;
constexpr short kSelNameOther = 2;

// SelMaxSize 3, SelShape and SelSize 0, every SelNames 0.
void SelResetEditState();
// Back to the program's start: nothing selected, the edit state reset.
void SelClearAll();
