// The dialog manager's keyboard: Tab order, groups, Enter and Escape, mnemonics, and the
// default push button's look following the focus.
#include "foundation/win/dialog_qt.h"

#include "foundation/win/input.h"
#include "foundation/win/msgloop.h"
#include "foundation/win/sysinfo.h"

#include <algorithm>
#include <cctype>

namespace {

// Turns keyboard messages into focus moves and button presses. IsDialogMessage offers a message to
// OnKey, which asks the focused window by WM_GETDLGCODE what it wants for itself and otherwise
// hands the key to the Tab, arrow, Enter, Escape or mnemonic handling; what OnKey declines is
// translated and dispatched. The handlers rely on the order of DialogControls. DialogNoteFocus
// records the last focus in the DialogData and moves the default look to the button that Enter
// would press.
DWORD StyleOf(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)); }

// Its own state, not its dialog's: a dialog that is not shown yet still has an order.
bool Usable(HWND hwnd)
{
    const DWORD style = StyleOf(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

LRESULT CodeOf(HWND control, MSG* msg)
{
    // With a message the control can answer for that one key; with null it is asked only for its
    // general kind.
    return control ? SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, LPARAM(msg)) : 0;
}

// The dialog's direct child that holds `hwnd` (itself too), or 0.
HWND ControlHolding(HWND dialog, HWND hwnd)
{
    // Climbs from a window nested inside a control to that control. It gives up at a window
    // without WS_CHILD, whose GetParent would be its owner and not a container.
    while (hwnd && GetParent(hwnd) != dialog) {
        if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
            return 0;
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

void PressButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (!button) {
        // The procedure gets the command even when no such button exists, with a zero window
        // handle, so Enter means IDOK in a dialog without an OK button.
        SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(0, BN_CLICKED));
        return;
    }
    if (!IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(button, BM_CLICK, 0, 0);
}

void OnEnter(HWND dialog, HWND focus)
{
    const LRESULT code = CodeOf(focus, nullptr);
    if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        PressButton(dialog, GetDlgCtrlID(focus));
        return;
    }
    const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    // The high word tells a real default from the answer 0, which would otherwise be taken for
    // identifier 0.
    PressButton(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

void OnEscape(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

void OnArrow(HWND dialog, HWND focus, WPARAM key)
{
    const bool previous = key == VK_UP || key == VK_LEFT;
    HWND next = GetNextDlgGroupItem(dialog, focus, previous);
    if (!next || next == focus)
        return;
    // The focus moves before the click, so the dialog procedure finds it on the new button when
    // the command arrives.
    DialogSetFocusTo(dialog, next);
    if (CodeOf(next, nullptr) & DLGC_RADIOBUTTON)
        SendMessage(next, BM_CLICK, 0, 0);
}

// The letter a text marks with "&" ("&&" is a plain "&"), or 0.
char MnemonicOf(const std::string& text)
{
    // Stops one short of the end, so a trailing "&" marks nothing. In "Save && &Quit" the pair is
    // skipped and the answer is 'Q'.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1];
    }
    return 0;
}

std::string TextOf(HWND hwnd)
{
    char buffer[256];
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
}

bool OnMnemonic(HWND dialog, HWND focus, char key)
{
    const std::vector<HWND> controls = DialogControls(dialog);
    if (controls.empty())
        return false;
    const int n = int(controls.size());
    auto at = std::find(controls.begin(), controls.end(), focus);
    const int start = at == controls.end() ? -1 : int(at - controls.begin());
    const int lower = std::tolower(BYTE(key));
    for (int k = 1; k <= n; ++k) {
        // Starts after the focused control and comes to it last, so a letter shared by two buttons
        // goes to the other one. Without a focused control start is -1 and k = 1 gives index 0;
        // from 6 of 8 controls, k = 2 wraps to 0.
        const int i = ((start + k) % n + n) % n;
        HWND control = controls[size_t(i)];
        if (!Usable(control))
            continue;
        const LRESULT code = CodeOf(control, nullptr);
        const DWORD style = StyleOf(control);
        // Only labels mark mnemonics: statics and buttons, not what the user typed or chose.
        if (!(code & (DLGC_STATIC | DLGC_BUTTON)))
            continue;
        // With SS_NOPREFIX a static shows its "&" as plain text, so it marks nothing.
        if ((code & DLGC_STATIC) && (style & SS_NOPREFIX) && !(code & DLGC_BUTTON))
            continue;
        const char m = MnemonicOf(TextOf(control));
        if (!m || std::tolower(BYTE(m)) != lower)
            continue;
        if (code & DLGC_STATIC) {
            // A label leads to the control after it.
            for (int j = 1; j < n; ++j) {
                // Wraps round the end but leaves out the label itself. If nothing usable is found
                // the focus stays, and the letter still counts as handled.
                HWND next = controls[size_t((i + j) % n)];
                if (Usable(next) && !(CodeOf(next, nullptr) & DLGC_STATIC)) {
                    DialogSetFocusTo(dialog, next);
                    break;
                }
            }
        } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendMessage(control, BM_CLICK, 0, 0);
        } else if (code & DLGC_BUTTON) {
            DialogSetFocusTo(dialog, control);
            SendMessage(control, BM_CLICK, 0, 0);
        } else {
            DialogSetFocusTo(dialog, control);
        }
        return true;
    }
    return false;
}

// Key messages the dialog manager keeps for itself; true when it handled this one.
bool OnKey(HWND dialog, MSG* msg)
{
    HWND focus = ControlHolding(dialog, GetFocus());
    // The code comes from the window that really has the focus, which may lie inside the control
    // that `focus` names.
    const LRESULT code = CodeOf(GetFocus(), msg);
    if (code & DLGC_WANTMESSAGE)
        return false;
    if (msg->message == WM_SYSCHAR || msg->message == WM_CHAR) {
        const BYTE c = BYTE(msg->wParam);
        if (!std::isalnum(c))
            return false;
        // Alt with a letter arrives as WM_SYSCHAR, so it gets past this test even from a control
        // that takes characters.
        if (msg->message == WM_CHAR && (code & DLGC_WANTCHARS))
            return false;
        return OnMnemonic(dialog, focus, char(c));
    }
    if (msg->message != WM_KEYDOWN)
        return false;
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        DialogSetFocusTo(dialog, GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0));
        return true;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            return false;
        OnArrow(dialog, focus, msg->wParam);
        return true;
    case VK_RETURN: OnEnter(dialog, focus); return true;
    case VK_ESCAPE: OnEscape(dialog); return true;
    default: return false;
    }
}

void SetButtonLook(HWND button, DWORD kind)
{
    if (!button)
        return;
    const DWORD now = StyleOf(button) & BS_TYPEMASK;
    // Radio buttons, check boxes and owner-drawn buttons keep their type. The mask carries bits 4
    // to 11 over, so only the type changes.
    if ((now == BS_PUSHBUTTON || now == BS_DEFPUSHBUTTON) && now != kind)
        SendMessage(button, BM_SETSTYLE, WPARAM((StyleOf(button) & 0x0FF0) | kind), TRUE);
}

}  // namespace

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    if (OnKey(dialog, msg))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = DialogControls(dialog);
    if (previous)
        std::reverse(controls.begin(), controls.end());
    const int n = int(controls.size());
    auto at = std::find(controls.begin(), controls.end(), control);
    const int start = at == controls.end() ? -1 : int(at - controls.begin());
    for (int k = 1; k <= n; ++k) {
        // The reversed list lets one forward loop serve both directions. An unknown control starts
        // at index 0, and k = n comes back to the control itself.
        HWND c = controls[size_t((start + k) % n)];
        if ((StyleOf(c) & WS_TABSTOP) && Usable(c))
            return c;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    const std::vector<HWND> controls = DialogControls(dialog);
    auto at = std::find(controls.begin(), controls.end(), control);
    if (at == controls.end())
        return control;
    const int i = int(at - controls.begin());
    int first = i;
    // The group runs from the nearest WS_GROUP at or before the control up to the next one. If
    // items 2 and 5 start groups, item 4 gives first 2, last 5 and size 3.
    while (first > 0 && !(StyleOf(controls[size_t(first)]) & WS_GROUP))
        --first;
    int last = i + 1;
    while (last < int(controls.size()) && !(StyleOf(controls[size_t(last)]) & WS_GROUP))
        ++last;
    const int size = last - first;
    for (int k = 1; k < size; ++k) {
        const int step = previous ? -k : k;
        // The second modulo keeps a negative step in range: with first 2, size 3, i 2 and step -1
        // the offset is (-1 + 3) % 3 = 2, so j is 4.
        const int j = first + ((i - first + step) % size + size) % size;
        if (Usable(controls[size_t(j)]))
            return controls[size_t(j)];
    }
    return control;
}

void DialogNoteFocus(HWND control)
{
    HWND dialog = GetParent(control);
    DialogData* d = DialogDataOf(dialog);
    if (!d || !control)
        return;
    d->focus = control;
    HWND defaultButton = d->defaultId ? GetDlgItem(dialog, d->defaultId) : 0;
    const LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    const bool pushButton = code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
    const bool ownerDrawn = (StyleOf(control) & BS_TYPEMASK) == BS_OWNERDRAW;
    // A focused push button is the one Enter presses, so it takes the default look.
    HWND lit = pushButton && !ownerDrawn ? control : defaultButton;
    // The old look is taken off before the new one is put on, or two buttons would look like the
    // default.
    for (HWND c : DialogControls(dialog))
        if (c != lit && (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            SetButtonLook(c, BS_PUSHBUTTON);
    SetButtonLook(lit, BS_DEFPUSHBUTTON);
}
