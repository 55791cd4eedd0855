// Closing: the active window (Close), every document window (Close All), and the frame
// itself (Exit and the end of the session).
#pragma once

#include "foundation/win/win.h"

// Close All: each MDI child that agrees to close is destroyed; the first refusal stops it.
BOOL CLOSEENUMPROC(HWND window, LPARAM lParam);
void FrameCloseActive();
LRESULT FrameOnClose(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
