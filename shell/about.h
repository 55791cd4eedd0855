// The About box: from the menu it waits for OK; at start-up it also ends after two seconds.
#pragma once

#include "foundation/win/win.h"

BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ABOUTSTARTUPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr const char* ABOUT_BOX = "AboutBox";
