// The inspector: a fixed-size tool window with two pages chosen in a list at its top. The
// Sentence page shows the user's claims for the current sentence of the head of
// SentenceWindows, with a check or an X beside each one that has been judged, and the Game...
// and Verify buttons; the Block page edits the names, shape and size of the block selected in
// the head of WorldWindows through the exchange area of world/worldselection.h. The other
// windows push what it shows; it never looks for the active window itself.
#pragma once

#include "foundation/win/win.h"

inline constexpr const char* INSPECTOR_TITLE = "Inspector";

extern int InspectorWidth;
extern int InspectorHeight;
extern short BlockPageShown;  // 0: Sentence page, 1: Block page
extern short BlockSelected;   // the world window reported a selected block
// The Block page's working copy of the exchange area.
extern short EditShape;
extern short EditSize;
extern short EditMaxSize;
extern short EditNames[6];

// Registers the class and fills in the sentence window's links to the inspector.
BOOL RegisterInspectorClass(HINSTANCE instance);
// Through the MDI client, under the keyboard window, with its controls; nonzero: made.
BOOL CreateInspectorWindow(HINSTANCE instance, RECT usable);
LRESULT ININSPECTORPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
