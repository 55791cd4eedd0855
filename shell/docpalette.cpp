/*
 * Realizes a document's palette in its window DC, then repaints or remaps what is already drawn if
 * system entries changed.
 */
#include "shell/docpalette.h"

#include "shell/app.h"

namespace {

// The palette into a window DC; the number of system entries that changed.
UINT DocRealizePalette(HWND hwnd, HPALETTE palette, bool updateColours)
{
    HDC hdc = GetDC(hwnd);
    SelectPalette(hdc, palette, FALSE);
    const UINT changed = RealizePalette(hdc);
    // Remaps the pixels on screen in place, which spares a full repaint.
    if (changed > 0 && updateColours)
        UpdateColors(hdc);
    ReleaseDC(hwnd, hdc);
    return changed;
}

}  // namespace

LRESULT DocOnQueryNewPalette(HWND hwnd, HPALETTE palette)
{
    if (!PaletteDevice || palette == 0 || DocRealizePalette(hwnd, palette, false) == 0)
        return 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    return 1;
}

LRESULT DocOnPaletteChanged(HWND hwnd, HPALETTE palette, WPARAM changer, LPARAM lParam)
{
    // Realizing can itself send WM_PALETTECHANGED, so answering its own change could go on
    // endlessly.
    if (HWND(changer) != hwnd && PaletteDevice && palette != 0)
        DocRealizePalette(hwnd, palette, true);
    return DefMDIChildProc(hwnd, WM_PALETTECHANGED, changer, lParam);
}
