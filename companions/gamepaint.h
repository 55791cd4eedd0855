// Painting the game window: the metrics all game windows share, the world picture with its
// regions and highlighted square, the buttons' places, and the whole window's paint.
#pragma once

#include "foundation/win/win.h"

struct GameDocument;

void GameMetricsFill(HWND hwnd);
void GamePaint(HWND hwnd);
void GameRebuildRegions(GameDocument* doc, bool checkFailure, bool* failed);
void GameHighlightSquare(HDC hdc, const GameDocument* doc, int square);
void GamePlaceButtons(const GameDocument* doc, bool show);
