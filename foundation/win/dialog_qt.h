// Inside the window layer only: the dialog manager's own state and pieces. Rules:
// - A dialog window's record keeps a DialogData (classData), made at WM_NCCREATE.
// - The controls of a dialog are its direct children in creation order (template order):
//   the Tab order, and the order groups are read in.
#pragma once

#include "foundation/win/control_qt.h"
#include "foundation/win/dialog.h"

#include <vector>

struct DialogData : ControlBase {
    DLGPROC proc = nullptr;
    bool ownsFont = false;
    bool modal = false;
    bool ended = false;
    int result = 0;
    bool* doneFlag = nullptr;  // the modal loop's flag, while it runs
    int* resultOut = nullptr;
    HWND focus = 0;     // the control that had the focus last
    int defaultId = 0;  // the default push button, 0 when none
    int baseX = 1;      // pixels per 4 horizontal dialog units
    int baseY = 1;      // pixels per 8 vertical ones
};

DialogData* DialogDataOf(HWND dialog);

// The registered template of that name, or null.
const DialogTemplate* DialogFindTemplate(LPCSTR name);
// The template's font (made for it: *owned set), or the system font.
HFONT DialogTemplateFont(const DialogTemplate* dialog, bool* owned);
// The average character width and the height of a font on the screen.
void DialogFontUnits(HFONT font, int* baseX, int* baseY);
int DialogUnitsToPixels(int units, int base, int perBase);

HWND DialogCreate(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc,
                  LPARAM param, bool modal);
std::vector<HWND> DialogControls(HWND dialog);
// Gives a control the focus as the dialog manager does (an edit gets all selected).
void DialogSetFocusTo(HWND dialog, HWND control);
// Puts the focus back on the control that had it last (or the first tab stop).
void DialogRestoreFocus(HWND dialog);
