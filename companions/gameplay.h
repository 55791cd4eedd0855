// Play in the game window: OK and Back, picking a block on the picture or a formula of the
// transcript with the mouse or the keys, and scrolling the transcript.
#pragma once

#include "foundation/win/win.h"

struct GameDocument;

LRESULT GameOnOk(HWND hwnd, GameDocument* doc);
LRESULT GameOnBack(HWND hwnd, GameDocument* doc);
LRESULT GameOnLButtonDown(HWND hwnd, GameDocument* doc, int x, int y);
LRESULT GameOnMouseMove(const GameDocument* doc, int x, int y);
LRESULT GameOnKeyDown(HWND hwnd, GameDocument* doc, WPARAM key, LPARAM lParam);
LRESULT GameOnVScroll(HWND hwnd, GameDocument* doc, WPARAM code, int position);
