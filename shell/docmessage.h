// The messages a document window shows when its file cannot be read or saved: task-modal
// boxes under the program's caption, shared by the world and sentence windows.
#pragma once

#include "foundation/docfile.h"
#include "foundation/win/win.h"

// A box with text (a whole message) and icon.
void DocMessage(LPCSTR text, UINT icon);
// A box with format, whose "%s" is the path.
void DocPathMessage(LPCSTR format, LPCSTR path, UINT icon);

// The texts a window says for a failed save: saveFailed holds "%s" for the path.
struct DocSaveMessages {
    LPCSTR saveFailed;
    LPCSTR writeError;
};

// TRUE for a save that succeeded; otherwise tells the user why and gives FALSE.
BOOL DocSaveReport(DocSaveResult result, LPCSTR path, const DocSaveMessages& messages);
