// Modal dialogs: the nested loop with IsDialogMessage until EndDialog.
#include "foundation/win/dialog_qt.h"

#include "foundation/win/modal.h"
#include "foundation/win/msgloop.h"
#include "foundation/win/testkit.h"

// Runs a dialog modally and hands back its result. DialogBox and DialogBoxParam lead to
// DialogBoxIndirectParam, which creates the dialog, lends its locals done and result to the
// DialogData by pointer and stays in ModalRun until the flag is set. EndDialog writes through
// those pointers and wakes the loop; the window itself is destroyed only after the loop has
// returned.
int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc,
                           LPARAM param)
{
    bool done = false;
    int result = -1;
    const ModalFocus before = ModalFocusSave();
    HWND dialog = DialogCreate(instance, t, owner, proc, param, true);
    DialogData* d = DialogDataOf(dialog);
    if (!d)
        return -1;
    if (d->ended) {
        // Ended already while it was being made.
        done = true;
        result = d->result;
    } else {
        d->doneFlag = &done;
        d->resultOut = &result;
        ShowWindow(dialog, SW_SHOW);
        UpdateWindow(dialog);
    }
    ModalRequest request;
    request.modal = dialog;
    request.owner = owner;
    request.taskModal = t->style & DS_SYSMODAL;
    request.hookKind = TESTKIT_DIALOG;
    request.filter = [dialog](MSG* msg) { return IsDialogMessage(dialog, msg) != 0; };
    const ModalResult run = done ? ModalResult{} : ModalRun(request, &done);
    if (run.end == ModalEnd::Hook)
        result = run.hookAnswer;
    else if (run.end != ModalEnd::Done)
        result = -1;
    // Looked up again, because the dialog may have been destroyed during the loop. The pointers
    // into this frame are cleared before the window goes, so a late EndDialog cannot write through
    // them.
    if ((d = DialogDataOf(dialog))) {
        d->doneFlag = nullptr;
        d->resultOut = nullptr;
        ShowWindow(dialog, SW_HIDE);
        DestroyWindow(dialog);
    }
    ModalActivateOwner(owner);
    ModalFocusRestore(before);
    return result;
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    const DialogTemplate* t = DialogFindTemplate(name);
    return t ? DialogBoxIndirectParam(instance, t, owner, proc, param) : -1;
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(instance, name, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, int result)
{
    DialogData* d = DialogDataOf(dialog);
    if (!d)
        return FALSE;
    if (!d->modal) {
        ShowWindow(dialog, SW_HIDE);
        return TRUE;
    }
    d->ended = true;
    d->result = result;
    // Both pointers are still null during WM_INITDIALOG; such an early end is kept in ended and
    // result alone.
    if (d->resultOut)
        *d->resultOut = result;
    if (d->doneFlag)
        *d->doneFlag = true;
    ModalWake(dialog);
    return TRUE;
}
