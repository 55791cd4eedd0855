/*
 * Shows document messages and turns a save result into a yes or no for the caller, with a box for
 * each failure.
 */
#include "shell/docmessage.h"

#include "shell/app.h"
#include "shell/children.h"

void DocMessage(LPCSTR text, UINT icon) { MessageBox(0, text, APP_CAPTION, MB_TASKMODAL | icon); }

void DocPathMessage(LPCSTR format, LPCSTR path, UINT icon)
{
    // wsprintf checks no length: a path of 127 characters leaves 64 for the format's own text.
    char text[kDocPathSize + 64];
    wsprintf(text, format, path);
    DocMessage(text, icon);
}

BOOL DocSaveReport(DocSaveResult result, LPCSTR path, const DocSaveMessages& messages)
{
    switch (result) {
    case DocSaveResult::Ok: return TRUE;
    case DocSaveResult::CannotCreate:
        DocPathMessage(messages.saveFailed, path, MB_ICONSTOP);
        return FALSE;
    case DocSaveResult::WriteFailed:
        DocMessage(messages.writeError, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return FALSE;
}
