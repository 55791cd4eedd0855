// Making a dialog from its template, the dialog window's procedure around the program's
// dialog procedure, and the default handling of dialogs.
#include "foundation/win/dialog_qt.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Messages whose answer is what the dialog procedure returns rather than DWL_MSGRESULT.
bool AnswersDirectly(UINT message) { return message == WM_INITDIALOG || message == WM_CTLCOLOR; }

// Starting from no control asks for the first tab stop; callers must expect 0 when the dialog has
// none.
HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, 0, FALSE); }

// Looks at the control's own visible bit and not at the dialog's, so a control can pass while its
// dialog is still hidden. DialogCreate relies on this when it sets the first focus.
bool Focusable(HWND dialog, HWND control)
{
    const DWORD style = DWORD(GetWindowLong(control, GWL_STYLE));
    return control && IsChild(dialog, control) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Keeps the dialog inside the screen's free area.
QRect OnScreen(QRect r)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return r;
    const QRect area = screen->availableGeometry();
    // The +1 is there because QRect::right() is the last column inside. On an area of columns 0 to
    // 1023, a frame 300 wide at 900 moves to 724. The outer max wins when the frame is wider than
    // the area, so its left edge stays on screen.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

QPoint Origin(const DialogTemplate* t, HWND owner)
{
    // A child's position counts from its parent's client area and an absolute one from the screen,
    // so neither gets an offset; otherwise the template counts from the owner's client corner.
    if ((t->style & WS_CHILD) || (t->style & DS_ABSALIGN) || !owner)
        return QPoint(0, 0);
    POINT p{0, 0};
    ClientToScreen(owner, &p);
    return QPoint(p.x, p.y);
}

// Makes the controls in template order, which DialogControls later gives back. On false the caller
// destroys the dialog, and the controls made so far go with it.
bool CreateControls(HWND dialog, HINSTANCE instance, const DialogTemplate* t, DialogData* d)
{
    for (size_t i = 0; i < t->itemCount; ++i) {
        const DialogItemTemplate& item = t->items[i];
        // By the usual dialog units, 4 across make one base width and 8 down one base height: with
        // baseX 8, x = 10 is 20 pixels.
        const int x = DialogUnitsToPixels(item.x, d->baseX, 4);
        const int y = DialogUnitsToPixels(item.y, d->baseY, 8);
        const int cx = DialogUnitsToPixels(item.cx, d->baseX, 4);
        const int cy = DialogUnitsToPixels(item.cy, d->baseY, 8);
        // Whatever the template says, an item becomes a child window. Its identifier is cut to 16
        // bits, so -1 becomes 0xFFFF.
        HWND control = CreateWindow(item.className, item.text, (item.style | WS_CHILD) & ~WS_POPUP,
                                    x, y, cx, cy, dialog, HMENU(WORD(item.id)), instance, nullptr);
        if (!control)
            return false;
        SendMessage(control, WM_SETFONT, d->font, FALSE);
        // Messages can run program code that destroys the dialog and frees its state, so the
        // pointer is fetched again before it is used below.
        if (!(d = DialogDataOf(dialog)))
            return false;
        const bool defaultButton =
            (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
        // The first default push button in the template wins; later ones do not replace it.
        if (defaultButton && d->defaultId == 0)
            d->defaultId = WORD(item.id);
    }
    return true;
}

}  // namespace

DialogData* DialogDataOf(HWND dialog)
{
    WindowRecord* w = WindowGet(dialog);
    // The class is checked first because ControlData casts classData to ControlBase, which holds
    // only for windows whose state was made by ControlAttach.
    if (!w || !ClassNameIs(w, DIALOG_CLASS))
        return nullptr;
    return ControlData<DialogData>(dialog);
}

// Gives a copy, so a caller can walk it while windows come and go, though a handle in it may have
// died meanwhile.
std::vector<HWND> DialogControls(HWND dialog)
{
    WindowRecord* w = WindowGet(dialog);
    if (!w)
        return {};
    // Children are kept top first, and a new child goes on top: creation order is reversed.
    return std::vector<HWND>(w->children.rbegin(), w->children.rend());
}

void DialogSetFocusTo(HWND dialog, HWND control)
{
    if (!Focusable(dialog, control))
        return;
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SetFocus(control);
}

// Goes back to the control remembered at deactivation, or to the first tab stop if that one is
// gone, hidden or disabled. Unlike DialogSetFocusTo it leaves an edit's selection alone.
void DialogRestoreFocus(HWND dialog)
{
    DialogData* d = DialogDataOf(dialog);
    if (!d)
        return;
    HWND target = Focusable(dialog, d->focus) ? d->focus : FirstTabStop(dialog);
    if (target && GetFocus() != target)
        SetFocus(target);
}

// Runs for messages the dialog procedure did not handle, and also before that procedure is set.
// The state can be null, so each case tests it.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogData* d = DialogDataOf(dialog);
    switch (message) {
    case WM_SETFONT:
        if (d)
            d->font = HFONT(wParam);
        return 0;
    case WM_GETFONT: return d ? d->font : 0;
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        // Closing becomes a press of Cancel: a disabled Cancel button blocks it, while a dialog
        // without one still gets the command. Nothing is destroyed here; the dialog procedure has
        // to end the dialog.
        if (!cancel || IsWindowEnabled(cancel))
            SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case WM_ACTIVATE:
        if (wParam == WA_INACTIVE) {
            HWND f = GetFocus();
            // Focus outside the dialog is not recorded, so the control remembered earlier stays.
            if (d && f && IsChild(dialog, f))
                d->focus = f;
        } else {
            DialogRestoreFocus(dialog);
        }
        return 0;
    case WM_SETFOCUS: DialogRestoreFocus(dialog); return 0;
    case WM_NEXTDLGCTL: {
        // A nonzero lParam means wParam is the control itself; otherwise wParam gives the
        // direction, nonzero for the previous tab stop.
        HWND target = lParam ? HWND(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        DialogSetFocusTo(dialog, target);
        return 0;
    }
    // The identifier is in the low word and DC_HASDEFID in the high word; 0 means there is no
    // default button.
    case DM_GETDEFID: return d && d->defaultId ? MAKELONG(WORD(d->defaultId), DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (d) {
            d->defaultId = wParam;
            // Reporting the unchanged focus again lets the buttons' default look follow the new
            // identifier.
            DialogNoteFocus(GetFocus());
        }
        return TRUE;
    default: return DefWindowProc(dialog, message, wParam, lParam);
    }
}

LRESULT DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        ControlAttach<DialogData>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    DialogData* d = DialogDataOf(hwnd);
    if (message == WM_NCDESTROY) {
        // The font goes with the dialog, whatever the procedure answers.
        if (d && d->proc)
            d->proc(hwnd, message, wParam, lParam);
        // The procedure has just run, so the state is looked up again. The flag is cleared before
        // the font is deleted, so it cannot be deleted twice.
        if ((d = DialogDataOf(hwnd)) && d->ownsFont) {
            d->ownsFont = false;
            DeleteObject(d->font);
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    if (d && d->proc) {
        // Clears the answer of an earlier message, so a handled message gives 0 unless the
        // procedure sets a result. A message sent to the same dialog meanwhile clears it too, so a
        // procedure should set its result last.
        SetWindowLong(hwnd, DWL_MSGRESULT, 0);
        const BOOL handled = d->proc(hwnd, message, wParam, lParam);
        if (handled) {
            if (AnswersDirectly(message))
                return handled;
            return IsWindow(hwnd) ? GetWindowLong(hwnd, DWL_MSGRESULT) : 0;
        }
        // The procedure may have destroyed the window; default handling must not follow then.
        if (!IsWindow(hwnd))
            return 0;
    }
    return DefDlgProc(hwnd, message, wParam, lParam);
}

// Builds the window hidden, sizes it, adds the controls and then sends WM_INITDIALOG, so the
// procedure finds every control in place. Gives 0 if a step fails or program code destroys the
// dialog on the way.
HWND DialogCreate(HINSTANCE instance, const DialogTemplate* t, HWND owner, DLGPROC proc,
                  LPARAM param, bool modal)
{
    if (!t)
        return 0;
    ControlClassesEnsureBuiltin();
    bool ownsFont = false;
    // The font comes before any size, because the base units that turn template units into pixels
    // are measured from it.
    HFONT font = DialogTemplateFont(t, &ownsFont);
    int baseX;
    int baseY;
    DialogFontUnits(font, &baseX, &baseY);
    const int width = DialogUnitsToPixels(t->cx, baseX, 4);
    const int height = DialogUnitsToPixels(t->cy, baseY, 8);
    const QPoint origin = Origin(t, owner);
    const int x = origin.x() + DialogUnitsToPixels(t->x, baseX, 4);
    const int y = origin.y() + DialogUnitsToPixels(t->y, baseY, 8);
    HWND dialog =
        CreateWindow(DIALOG_CLASS, t->caption, t->style & ~WS_VISIBLE, x, y, std::max(width, 1),
                     std::max(height, 1), owner, 0, instance, nullptr);
    DialogData* d = DialogDataOf(dialog);
    if (!d) {
        // No window state owns the font yet, so it is freed here. Once `ownsFont` is stored below,
        // WM_NCDESTROY frees it, and later failures only need DestroyWindow.
        if (ownsFont)
            DeleteObject(font);
        return 0;
    }
    d->font = font;
    d->ownsFont = ownsFont;
    d->modal = modal;
    d->baseX = baseX;
    d->baseY = baseY;
    // The template gives the client area; the frame comes around it.
    RECT outer;
    RECT inner;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &inner);
    // The frame's thickness is the window's size less its client size: a 200 x 100 window with a
    // 194 x 75 client area adds 6 and 25.
    QRect frame(x, y, width + (outer.right - outer.left) - inner.right,
                height + (outer.bottom - outer.top) - inner.bottom);
    // A child's position is relative to its parent, so it is not fitted to the screen.
    if (!(t->style & WS_CHILD))
        frame = OnScreen(frame);
    MoveWindow(dialog, frame.x(), frame.y(), frame.width(), frame.height(), FALSE);
    // Set only now, so the procedure sees none of the messages from creating and sizing the
    // window; its first is the WM_SETFONT below.
    d->proc = proc;
    SendMessage(dialog, WM_SETFONT, font, FALSE);
    if (!(d = DialogDataOf(dialog)) || !CreateControls(dialog, instance, t, d)) {
        DestroyWindow(dialog);
        return 0;
    }
    HWND first = FirstTabStop(dialog);
    const LRESULT wantsFocus = SendMessage(dialog, WM_INITDIALOG, first, param);
    if (!IsWindow(dialog))
        return 0;
    // A nonzero answer asks for the default focus; with 0 the focus stays where the procedure put
    // it. DialogSetFocusTo tests the control again, since the procedure may have hidden or
    // disabled it.
    if (wantsFocus && first)
        DialogSetFocusTo(dialog, first);
    // A modal dialog is not shown here, even if its template is visible; that is left to the
    // caller.
    if ((t->style & WS_VISIBLE) && !modal)
        ShowWindow(dialog, SW_SHOW);
    return IsWindow(dialog) ? dialog : 0;
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* dialog, HWND owner,
                               DLGPROC proc, LPARAM param)
{
    return DialogCreate(instance, dialog, owner, proc, param, false);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param)
{
    // If the lookup gives null, DialogCreate answers 0 before making any window.
    return DialogCreate(instance, DialogFindTemplate(name), owner, proc, param, false);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(instance, name, owner, proc, 0);
}
