// Inside the window layer only: menus meeting their windows' Qt menu bars.
#pragma once

#include "foundation/win/menu.h"
#include "foundation/win/window_qt.h"

// Builds the window's Qt menu bar from its menu; the bar follows every later change.
void MenuAttachToWindow(WindowRecord* w);
void MenuDetachFromWindow(WindowRecord* w);
// Alt, F10 or Alt+letter: opens the menu bar's pop-up with that mnemonic (0: the first).
void MenuOpenFromKeyboard(HWND topLevel, char mnemonic);
// True when the window's menu bar holds the command as a grey or disabled item.
bool MenuCommandIsDisabled(HWND hwnd, UINT command);
// Sends WM_INITMENUPOPUP for the pop-up of the window's menu bar that holds the command, as
// when that pop-up opens (nothing when no pop-up holds it).
void MenuInitPopupOf(HWND hwnd, UINT command);
// The Qt action that shows the command in the window's menu bar (null when none).
class QAction;
QAction* MenuActionFor(HWND hwnd, UINT command);
