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

// Before a window reads or saves its file: when a save of that file was cut short while it
// rewrote the file in place, says what happened and puts a whole version back, the version
// being saved or the one before it, as the user answers. TRUE when the file may be read or
// saved now; FALSE (after a message) when no version could be put back.
BOOL DocRecoverInterruptedSave(LPCSTR path);
