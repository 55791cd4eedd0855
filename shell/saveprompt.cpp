// The save prompt of a changed document that is about to close.
#include "shell/saveprompt.h"

#include "foundation/win/msgbox.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/filedlg.h"
#include "shell/windowkinds.h"

namespace {

// The save goes ahead unless an untitled document's Save As is cancelled; the saver tells
// the user itself when it fails.
void DocumentSave(HWND window, BOOL isWorld)
{
    if (GetWindowWord(window, DOC_UNTITLED) && !SaveAsDialog(window, isWorld))
        return;
    const WindowKind* kind = WindowKindFind(isWorld ? WORLD_CLASS : SENTENCE_CLASS);
    if (kind && kind->files.save)
        kind->files.save(window);
}

}  // namespace

BOOL ConfirmCloseDocument(HWND window, BOOL isWorld)
{
    if (GetWindowWord(window, DOC_MODIFIED) == 0)
        return 1;
    char title[kDocPathSize + 1];
    GetWindowText(window, title, sizeof title);
    char text[sizeof title + 64];
    wsprintf(text, "%s has been changed.  Save file before closing?", title);
    switch (
        MessageBox(window, text, APP_CAPTION, MB_TASKMODAL | MB_ICONQUESTION | MB_YESNOCANCEL)) {
    case IDYES: DocumentSave(window, isWorld); return 1;
    case IDNO: return 1;
    default: return 0;
    }
}
