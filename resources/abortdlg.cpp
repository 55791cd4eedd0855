// The dialog template "AbortDlg" of a running print job (dialog units). Print support
// shows it once the job has started.
#include "resources/resources.h"

#include "foundation/win/controls.h"
#include "foundation/win/dialog.h"
#include "foundation/win/win.h"
#include "resources/ids.h"

#include <iterator>

namespace {

constexpr DWORD kCentred = WS_VISIBLE | SS_CENTER;

const DialogItemTemplate AbortItems[] = {
    {STATIC_CLASS, -1, "Sending", kCentred, 57, 6, 90, 8},
    {STATIC_CLASS, ABORT_DIALOG_TITLE, "window", kCentred | SS_NOPREFIX, 2, 16, 199, 8},
    {STATIC_CLASS, -1, "to print spooler.", kCentred, 57, 26, 90, 8},
    {BUTTON_CLASS, IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 86, 44, 32, 14},
};

const DialogTemplate AbortDlg = {
    "Printing", WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    20,         20,
    204,        64,
    8,          "Helv",
    AbortItems, std::size(AbortItems),
};

}  // namespace

BOOL ResourcesRegisterAbortDialog() { return RegisterDialogResource("AbortDlg", &AbortDlg); }
