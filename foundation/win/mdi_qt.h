// Inside the window layer only: what the rest of the layer asks of the MDI half.
#pragma once

#include "foundation/win/mdi.h"
#include "foundation/win/window_qt.h"

void MdiRegisterClasses();
// Before an MDI child is destroyed by any road: the next child is activated and the icon
// title goes. After: the identifiers and the window menu follow.
void MdiBeforeChildDestroyed(HWND child);
void MdiAfterChildDestroyed(HWND client);
// ShowWindow for MDI children.
BOOL MdiShowChild(WindowRecord* w, int command);
// Makes child the active child of its client (messages as for WM_MDIACTIVATE); focus: give
// it the keyboard focus unless the focus already lies inside it.
void MdiActivate(HWND child, bool focus);
HWND MdiActiveChild(HWND client);
// A child's title, visibility or state changed: window menu, icon title, frame title.
void MdiChildChanged(HWND child);
// The frame title as shown (with the maximised child's title).
std::string MdiFrameTitle(HWND frame);
