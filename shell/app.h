// Application-wide state that start-up decides and every window reads: the instance, the
// machine's properties, the menu, the frame and its MDI client, the usable area of the
// screen and the shared fonts.
#pragma once

#include "foundation/win/win.h"

inline constexpr const char* APP_CAPTION = "Vornix";
inline constexpr const char* FRAME_CLASS = "MDI Vornix 4.1 Frame Class";
// The hidden window that takes a later copy's files from before the About box on.
inline constexpr const char* RECEIVER_CLASS = "Vornix 4.1 Files Receiver";

extern HINSTANCE AppInstance;
extern short PreWin95;       // 1: the system is older than 3.95 (chooses "Helvetica")
extern short PaletteDevice;  // 1: windows use a logical palette
extern HMENU MainMenu;
extern HMENU WindowsMenu;  // sub-menu 3 of MainMenu, the MDI window list
extern HWND FrameWnd;
extern HWND MdiClientWnd;
extern RECT UsableArea;  // where the program's windows are placed
extern HFONT TextFont;
extern HFONT SymbolFont;
extern HFONT SystemFont;

inline int UsableWidth() { return UsableArea.right - UsableArea.left; }
inline int UsableHeight() { return UsableArea.bottom - UsableArea.top; }

// Back to the state before start-up: no windows, menu or fonts known, all counters 0.
// Handles are forgotten, not destroyed (their owners do that).
void AppStateReset();
