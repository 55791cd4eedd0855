/*
 * Shows the boxes for failed saves and settles a save that was cut short. The path formats are
 * filled into stack buffers sized for the longest path plus the text around it. Recovery looks for
 * leftover copies first, tells or asks the user next, and only then restores a version, so the
 * file is untouched until the box is answered.
 */
#include "shell/docmessage.h"

#include "foundation/safesave.h"

#include "shell/app.h"
#include "shell/children.h"

namespace {

// What the user is told of a save that was cut short; "%s" is the path.
constexpr char kInterruptedChoice[] =
    "Saving %s was cut short while the file was being rewritten, so it may hold parts of "
    "two versions.\n\nComplete copies of both versions were kept. Yes puts back the version "
    "that was being saved; No puts back the version from before that save.";
constexpr char kInterruptedSavedOnly[] =
    "Saving %s was cut short while the file was being rewritten, so it may hold parts of "
    "two versions.\n\nA complete copy of the version that was being saved was kept, and it "
    "is now put back.";
constexpr char kRestoreFailed[] =
    "%s could not be put back whole.\n\nThe copies of its versions stay beside it, to be "
    "put back when the file is next opened or saved.";

// Returns the button pressed, which DocMessage drops; the yes-or-no question depends on it.
int DocPathBox(LPCSTR format, LPCSTR path, UINT flags)
{
    char text[kDocPathSize + 320];
    wsprintf(text, format, path);
    return MessageBox(0, text, APP_CAPTION, MB_TASKMODAL | flags);
}

}  // namespace

void DocMessage(LPCSTR text, UINT icon) { MessageBox(0, text, APP_CAPTION, MB_TASKMODAL | icon); }

void DocPathMessage(LPCSTR format, LPCSTR path, UINT icon)
{
    // A format may add at most 64 bytes to the path; the longer texts above go through DocPathBox.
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
        // This text is shown as it stands, without the path.
        DocMessage(messages.writeError, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return FALSE;
}

BOOL DocRecoverInterruptedSave(LPCSTR path)
{
    const SafeSaveLeftover left = SafeSaveFindInterrupted(path, true);
    if (left == SafeSaveLeftover::None)
        return TRUE;
    // Only an explicit No selects the earlier version; with a single copy kept there is no choice,
    // and Saved stands.
    SafeSaveVersion version = SafeSaveVersion::Saved;
    if (left == SafeSaveLeftover::SavedBefore) {
        if (DocPathBox(kInterruptedChoice, path, MB_YESNO | MB_ICONEXCLAMATION) == IDNO)
            version = SafeSaveVersion::Before;
    } else {
        DocPathBox(kInterruptedSavedOnly, path, MB_OK | MB_ICONEXCLAMATION);
    }
    if (SafeSaveRestore(path, version))
        return TRUE;
    DocPathBox(kRestoreFailed, path, MB_ICONSTOP);
    return FALSE;
}
