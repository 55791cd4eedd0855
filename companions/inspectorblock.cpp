// The inspector's Block page: names, shape and size of the selected block, edited in a
// working copy of the exchange area that the world window fills; OK writes the copy back and
// asks the world window to apply it, Revert takes the exchange area again.
#include "companions/inspectorblock.h"

#include "companions/inspector.h"
#include "companions/toolwindow.h"
#include "resources/ids.h"
#include "shell/docwindows.h"
#include "world/window/worldselection.h"

// Keeps a working copy of the selected block's attributes and holds the page's controls in step
// with it. Messages come in through InspectorOnBlockCommand, which either reloads the copy after a
// selection change or alters one value and updates the matching controls. Edits reach the Sel
// variables only on OK. While BlockSelected is 0, clicks on names, shapes and sizes change
// nothing.
short BlockSelected = 0;
short EditShape = 0;
short EditSize = 0;
short EditMaxSize = 3;
short EditNames[6] = {};

namespace {

// An EditShape of 0 matches no button, so all three are cleared.
void ShapeRadiosSet(HWND hwnd)
{
    for (int i = 1; i <= 3; ++i)
        CheckDlgButton(hwnd, INSPECTOR_TET + i - 1, i == EditShape);
}

void SizeRadiosSet(HWND hwnd)
{
    for (int i = 1; i <= 3; ++i)
        CheckDlgButton(hwnd, INSPECTOR_SMALL + i - 1, i == EditSize && i <= EditMaxSize);
}

void InspectorRevertControls(HWND hwnd)
{
    ShapeRadiosSet(hwnd);
    for (int i = 1; i <= 3; ++i) {
        CheckDlgButton(hwnd, INSPECTOR_SMALL + i - 1, i == EditSize);
        EnableWindow(GetDlgItem(hwnd, INSPECTOR_SMALL + i - 1), i <= EditMaxSize);
    }
    for (int k = 0; k < 6; ++k) {
        // The name value doubles as the button's check state, so the kSelName constants must
        // remain valid check states; InspectorOnOk reads them back the same way.
        CheckDlgButton(hwnd, INSPECTOR_NAME_A + k, UINT(EditNames[k]));
        EnableWindow(GetDlgItem(hwnd, INSPECTOR_NAME_A + k), EditNames[k] != kSelNameOther);
    }
}

void InspectorOnNameBox(HWND hwnd, int k)
{
    if (EditNames[k] == kSelNameOther || !BlockSelected)
        return;
    EditNames[k] = EditNames[k] == kSelNameBorne ? kSelNameFree : kSelNameBorne;
    CheckDlgButton(hwnd, INSPECTOR_NAME_A + k, UINT(EditNames[k]));
}

void InspectorOnOk()
{
    SelShape = EditShape;
    SelSize = EditSize;
    for (int k = 0; k < 6; ++k)
        EditNames[k] = SelNames[k] = short(IsDlgButtonChecked(InspectorWnd, INSPECTOR_NAME_A + k));
    // Sent last, because the world window applies what the Sel variables hold by then.
    ToolPass(WorldWindows, WM_COMMAND, CMD_APPLY_BLOCK_EDIT, 0);
}

}  // namespace

void InspectorClearExchange()
{
    SelResetEditState();
    EditShape = EditSize = 0;
    EditMaxSize = 3;
    for (short& name : EditNames)
        name = kSelNameFree;
    BlockSelected = 0;
}

void InspectorRevert()
{
    EditShape = SelShape;
    EditSize = SelSize;
    EditMaxSize = SelMaxSize;
    for (int k = 0; k < 6; ++k)
        EditNames[k] = SelNames[k];
    // The copy is refreshed even without a window; only the controls need one.
    if (IsWindow(InspectorWnd))
        InspectorRevertControls(InspectorWnd);
}

void InspectorOnBlockCommand(HWND hwnd, unsigned id, LPARAM lParam)
{
    if (id == CMD_SELECTION_CHANGED) {
        BlockSelected = short(lParam != 0);
        InspectorRevert();
        // Leaves before SetFocus, so a selection change does not pull the keyboard focus here.
        return;
    }
    if (id == INSPECTOR_REVERT) {
        InspectorRevert();
    } else if (id >= INSPECTOR_NAME_A && id <= INSPECTOR_NAME_F) {
        InspectorOnNameBox(hwnd, int(id - INSPECTOR_NAME_A));
    } else if (id >= INSPECTOR_TET && id <= INSPECTOR_DODEC) {
        if (BlockSelected) {
            // Relies on consecutive ids: INSPECTOR_TET + 1, the Cube button, gives 2.
            EditShape = short(id - INSPECTOR_TET + 1);
            ShapeRadiosSet(hwnd);
        }
    } else if (id >= INSPECTOR_SMALL && id <= INSPECTOR_LARGE) {
        if (BlockSelected) {
            EditSize = short(id - INSPECTOR_SMALL + 1);
            SizeRadiosSet(hwnd);
        }
    } else if (id == IDOK) {
        InspectorOnOk();
    } else {
        return;
    }
    SetFocus(hwnd);
}
