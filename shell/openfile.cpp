// Opening a file into a new window: refused when a window already shows it, and replacing
// the current window of the kind when that one is still untouched.
#include "foundation/win/msgbox.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/filedlg.h"
#include "shell/windowkinds.h"

namespace {

bool DocumentIsUntouched(HWND window, LPCSTR className)
{
    if (!WindowListHasMembers(window) || GetWindowWord(window, DOC_MODIFIED) != 0)
        return false;
    const WindowKind* kind = WindowKindFind(className);
    return kind && kind->files.isEmpty && kind->files.isEmpty(window);
}

// Letter case stays as the user chose it: this file system tells cases apart, so only the
// comparison of titles ignores it.
void DocumentOpen(BOOL isWorld)
{
    char path[kDocPathSize];
    OpenDialog(path, isWorld);
    if (path[0] == '\0')
        return;
    if (const HWND open = FindWindowByTitle(path)) {
        char text[kDocPathSize + 32];
        wsprintf(text, "%s\nis already open.", path);
        MessageBox(0, text, APP_CAPTION, MB_TASKMODAL | MB_ICONINFORMATION);
        BringWindowToTop(open);
        return;
    }
    const HWND current = isWorld ? WorldWindows : SentenceWindows;
    if (DocumentIsUntouched(current, isWorld ? WORLD_CLASS : SENTENCE_CLASS))
        SendMessage(MdiClientWnd, WM_MDIDESTROY, current, 0);
    if (isWorld)
        CreateWorldWindow(path);
    else
        CreateSentenceWindow(path);
}

}  // namespace

HWND FindWindowByTitle(LPCSTR path)
{
    for (HWND w = GetWindow(MdiClientWnd, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindow(w, GW_OWNER))
            continue;
        // Whole titles: a path of up to 127 characters cut short would match no window.
        char title[kDocPathSize];
        GetWindowText(w, title, sizeof title);
        if (lstrcmpi(title, path) == 0)
            return w;
    }
    return 0;
}

void OpenWorldFile() { DocumentOpen(TRUE); }

void OpenSentenceFile() { DocumentOpen(FALSE); }
