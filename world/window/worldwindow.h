// The world window: an MDI child that shows and edits one World through its WorldView. It
// owns both, keeps the view's board mirror equal to the world, handles the Display and
// world-file commands and the keyboard shortcuts, and holds the program's one block
// selection while it is the window the user works in. Painting is in worlddraw.h, mouse
// editing in worldmouse.h, commands in worldcommands.h, keys in worldkeys.h, files in
// worldfilewin.h, printing in worldprint.h.
#pragma once

#include "foundation/win/win.h"
#include "shell/windowkinds.h"  // WORLD_CLASS
#include "world/window/worlddata.h"
#include "world/worldview.h"

// Creates the face colours, then registers the class; nonzero on success.
BOOL RegisterWorldClass(HINSTANCE instance);
LRESULT WORLDWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The client area is big enough that a failure to build its regions means low resources.
bool WorldWindowAboveMinimum(int width, int height);
// The window closes itself (its view unlocked first) and the user is told why.
void WorldWindowCloseWithWarning(HWND hwnd, WorldViewLock& lock, LPCSTR text, LPCSTR caption);

// SelNames from the square's flags: 1 borne by it, 2 borne by another block, 0 free.
void SelNamesFromSquare(const WorldView* view, int square);
// SelRegion, SelBox and SelLabelBox from the selected square of the view.
void SelTrackSquare(const WorldView* view);

// The current sentence window and the inspector receive nothing while they do not exist.
void WorldTellSentenceWindow(UINT message);
void WorldTellInspector(WPARAM command, LPARAM lParam);
// ModifiedFlag := 1, and the sentence window hears that the world changed.
void WorldMarkEdited(HWND hwnd);

// The Display menu items for the window's view and label flags.
void WorldSetMenuItems(const WorldView* view);
