// The built-in classes of the standard controls and of dialogs.
#include "foundation/win/control_qt.h"

#include "foundation/win/input.h"
#include "foundation/win/sysinfo.h"

// Registers the window classes of the controls and dialogs, each with its window procedure, class
// style, background brush and cursor. A static flag makes later calls return at once.
void ControlClassesEnsureBuiltin()
{
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a nested call would return immediately.
    done = true;
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    ClassRegisterBuiltin(BUTTON_CLASS, ButtonWndProc, 0, 0, arrow);
    ClassRegisterBuiltin(STATIC_CLASS, StaticWndProc, 0, 0, arrow);
    ClassRegisterBuiltin(EDIT_CLASS, EditWndProc, CS_DBLCLKS, 0, LoadCursor(0, IDC_IBEAM));
    ClassRegisterBuiltin(LISTBOX_CLASS, ListBoxWndProc, CS_DBLCLKS, 0, arrow);
    ClassRegisterBuiltin(COMBOBOX_CLASS, ComboBoxWndProc, 0, 0, arrow);
    ClassRegisterBuiltin(COMBOLIST_CLASS, ComboListWndProc, 0, 0, arrow);
    ClassRegisterBuiltin(SCROLLBAR_CLASS, ScrollBarWndProc, 0, 0, arrow);
    ClassRegisterBuiltin(DIALOG_CLASS, DialogWndProc, 0, GetSysColorBrush(COLOR_BTNFACE), arrow);
    // Room for two 4-byte values per dialog window, set on the class record after registration.
    if (ClassRecord* dialog = ClassFind(DIALOG_CLASS))
        dialog->wc.cbWndExtra = 8;  // DWL_MSGRESULT and DWL_USER
}
