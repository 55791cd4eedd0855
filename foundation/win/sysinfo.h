// What the system tells about itself: metrics of the desktop and of the layer's own window
// parts, system colours, the version, and the beep. Rules:
// - Screen sizes come from the real desktop (the primary screen); caption, frame, menu and
//   scroll bar sizes are the ones the layer draws and lays out with.
// - System colours are fixed values chosen to look at home on a light desktop theme;
//   GetSysColorBrush gives a shared solid brush of each that must not be deleted.
// - GetVersion reports 3.95 (major version in the low byte, minor in the next one).
#pragma once

#include "foundation/win/wintypes.h"

// GetSystemMetrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;  // width of a vertical scroll bar
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;  // height of a title bar
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;        // height of one line of menu bar
constexpr int SM_CXFULLSCREEN = 16;  // client width of a maximised top-level window
constexpr int SM_CYFULLSCREEN = 17;  // its client height, menu bar included
constexpr int SM_CYVSCROLL = 18;
constexpr int SM_CXHSCROLL = 19;
constexpr int SM_CXMIN = 20;  // smallest window width
constexpr int SM_CYMIN = 21;
constexpr int SM_CXSIZE = 22;  // a caption button
constexpr int SM_CYSIZE = 23;
constexpr int SM_CXFRAME = 24;  // the sizing border
constexpr int SM_CYFRAME = 25;
constexpr int SM_CXMINTRACK = 26;
constexpr int SM_CYMINTRACK = 27;
constexpr int SM_CXDOUBLECLK = 28;
constexpr int SM_CYDOUBLECLK = 29;
constexpr int SM_CXICONSPACING = 30;
constexpr int SM_CYICONSPACING = 31;
constexpr int SM_MOUSEPRESENT = 32;
constexpr int SM_SWAPBUTTON = 33;
constexpr int SM_CMETRICS = 34;
int GetSystemMetrics(int index);

// GetSysColor, GetSysColorBrush
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_COUNT = 21;
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Major version in the low byte, minor version in the byte above it (3.95: 0x5F03).
DWORD GetVersion();

// MessageBeep types (0 and -1 are the plain beep).
constexpr UINT MB_BEEP_OK = 0x0000;
constexpr UINT MB_BEEP_HAND = 0x0010;
constexpr UINT MB_BEEP_QUESTION = 0x0020;
constexpr UINT MB_BEEP_EXCLAMATION = 0x0030;
constexpr UINT MB_BEEP_ASTERISK = 0x0040;
void MessageBeep(UINT type);
// Beeps heard since the program started (so tests can tell that one sounded).
int MessageBeepCount();
