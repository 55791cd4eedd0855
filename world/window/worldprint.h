// Printing a world window on one page: a header line with the title, "Page 1 of 1" and the
// date, and the board as the window shows it, in greys, from the window's own regions
// mapped onto the page.
#pragma once

#include "foundation/win/win.h"
#include "world/worldview.h"

// Command 5819 of the world window; reports its own failures.
void PrintWorld(HWND hwnd);

// The eleven grey brushes of one job, one per face colour.
void CreatePrintBrushes();
void DeletePrintBrushes();

// The header and the board on a printer DC of a started job (the job's own steps aside).
void PrintWorldPage(HDC dc, HWND hwnd, const WorldView* view);
