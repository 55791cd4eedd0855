// The controls of a dialog by identifier: finding them, their text, messages and checks.
#include "foundation/win/dialog_qt.h"

#include "foundation/win/msgloop.h"

// Reaches a dialog's controls through their identifiers. The text, message and check functions go
// through GetDlgItem, so an identifier without a control turns them into a no-op or a zero answer.
// MapDialogRect works differently: it scales a rectangle by the base units kept in the DialogData.
HWND GetDlgItem(HWND dialog, int id)
{
    WindowRecord* w = WindowGet(dialog);
    if (!w)
        return 0;
    // Only the low words are compared, so an id of -1 matches 65535; among duplicates the first in
    // creation order wins.
    for (HWND c : DialogControls(dialog))
        if (WORD(GetDlgCtrlID(c)) == WORD(id))
            return c;
    return 0;
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Emptied first, so the caller has a terminated string even when no control has the
    // identifier.
    buffer[0] = 0;
    HWND control = GetDlgItem(dialog, id);
    return control ? GetWindowText(control, buffer, size) : 0;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    if (HWND control = GetDlgItem(dialog, id))
        SetWindowText(control, text);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int id, UINT check)
{
    SendDlgItemMessage(dialog, id, BM_SETCHECK, WPARAM(check), 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return UINT(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int first, int last, int check)
{
    for (int id = first; id <= last; ++id)
        CheckDlgButton(dialog, id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

void MapDialogRect(HWND dialog, RECT* rect)
{
    DialogData* d = DialogDataOf(dialog);
    if (!d || !rect)
        return;
    // With baseX 7, 10 units are 70 / 4 = 17.5 and become 18.
    rect->left = DialogUnitsToPixels(rect->left, d->baseX, 4);
    rect->right = DialogUnitsToPixels(rect->right, d->baseX, 4);
    rect->top = DialogUnitsToPixels(rect->top, d->baseY, 8);
    rect->bottom = DialogUnitsToPixels(rect->bottom, d->baseY, 8);
}
