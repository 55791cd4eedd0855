// The About box, shown for two seconds at start-up and on the About command until OK.
#include "foundation/win/dialog.h"
#include "shell/about.h"

namespace {

constexpr UINT ABOUT_TIMER = 1;
constexpr UINT kAboutShownMs = 2000;

// Esc arrives as IDCANCEL. The whole wParam is compared, which works for button clicks because
// their notification code in the high word is 0.
bool AboutIsDismissal(WPARAM command) { return command == IDOK || command == IDCANCEL; }

// Shared by the timeout and the early dismissal. The timer is stopped first, so it cannot fire
// again for a dialog that is already ending.
BOOL AboutEnd(HWND dialog)
{
    KillTimer(dialog, ABOUT_TIMER);
    EndDialog(dialog, 1);
    return TRUE;
}

}  // namespace

BOOL ABOUTSTARTUPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    // With no callback given, expiry arrives as WM_TIMER in this procedure.
    case WM_INITDIALOG: SetTimer(dialog, ABOUT_TIMER, kAboutShownMs, nullptr); return TRUE;
    case WM_TIMER: return AboutEnd(dialog);
    case WM_COMMAND: return AboutIsDismissal(wParam) ? AboutEnd(dialog) : FALSE;
    default: return FALSE;
    }
}

BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        if (!AboutIsDismissal(wParam))
            return FALSE;
        EndDialog(dialog, 1);
        return TRUE;
    default: return FALSE;
    }
}
