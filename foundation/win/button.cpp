// The "BUTTON" class: push buttons, check boxes (also three-state), radio buttons, group
// boxes and owner-drawn buttons.
#include "foundation/win/control_qt.h"

#include "foundation/win/button_qt.h"

#include "foundation/win/input.h"
#include "foundation/win/sysinfo.h"

namespace {

// Per-window state, looked up anew by each handler through ControlData. `check` changes only
// through BM_SETCHECK: a click merely notifies, so the receiver decides what becomes of the mark.
struct ButtonData : ControlBase {
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;    // drawn pressed
    bool tracking = false;  // the left button went down on it and is held
    bool spaceDown = false;
};

// Read from the style at each call, so a BM_SETSTYLE takes effect at once. The mask drops flags
// such as BS_LEFTTEXT that share the low word with the kind.
DWORD Kind(HWND hwnd) { return DWORD(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool IsCheckKind(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_RADIOBUTTON || kind == BS_3STATE;
}

// Builds the ODS_ flags from the live focus and enabled state plus the stored data. An
// indeterminate check does not count as checked.
UINT OwnerState(HWND hwnd, const ButtonData* b)
{
    UINT state = 0;
    if (b->pushed)
        state |= ODS_SELECTED;
    if (GetFocus() == hwnd)
        state |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd))
        state |= ODS_DISABLED;
    if (b->check == BST_CHECKED)
        state |= ODS_CHECKED;
    return state;
}

// The item lives on this stack frame; that suffices because SendMessage returns only after the
// parent has handled it.
void SendDrawItem(HWND hwnd, HDC hdc, UINT action)
{
    auto* b = ControlData<ButtonData>(hwnd);
    if (!b)
        return;
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = UINT(GetDlgCtrlID(hwnd));
    item.itemAction = action;
    item.itemState = OwnerState(hwnd, b);
    item.hwndItem = hwnd;
    item.hDC = hdc;
    GetClientRect(hwnd, &item.rcItem);
    SendMessage(GetParent(hwnd), WM_DRAWITEM, WPARAM(item.CtlID), LPARAM(&item));
}

// Owner-drawn buttons tell their parent at once, on a DC of their own.
void DrawItemNow(HWND hwnd, UINT action)
{
    HDC hdc = GetDC(hwnd);
    if (!hdc)
        return;
    SendDrawItem(hwnd, hdc, action);
    ReleaseDC(hwnd, hdc);
}

// No erase is asked for, as OnPaint fills the background itself. UpdateWindow paints before
// returning, so a pressed look shows even when the release follows directly, as in BM_CLICK.
void RedrawNow(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// The one place that changes `pushed`. An unchanged state returns early, so mouse moves within the
// button cause no repainting. A group box keeps the flag but is not redrawn, since its painting
// does not use it.
void SetPushed(HWND hwnd, bool pushed)
{
    auto* b = ControlData<ButtonData>(hwnd);
    if (!b || b->pushed == pushed)
        return;
    b->pushed = pushed;
    if (Kind(hwnd) == BS_OWNERDRAW)
        DrawItemNow(hwnd, ODA_SELECT);
    else if (Kind(hwnd) != BS_GROUPBOX)
        RedrawNow(hwnd);
}

void PaintPush(HWND hwnd, HDC hdc, const ButtonData* b, const RECT& rc)
{
    std::string text = ControlText(hwnd);
    if (!ButtonDrawBevel(hwnd, hdc, rc, Kind(hwnd) == BS_DEFPUSHBUTTON, b->pushed,
                         GetFocus() == hwnd))
        return;
    ControlPrepareText(hwnd, hdc);
    // Set after ControlPrepareText so that it wins for an enabled button; a disabled one keeps the
    // colour set there.
    if (IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    RECT textRect = rc;
    if (b->pushed)
        OffsetRect(&textRect, 1, 1);
    DrawText(hdc, text.c_str(), -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Lays out the indicator and a text area 4 pixels from it, then draws both. With a side of 13 in a
// client area 100 by 20, the box is at x 0, y 3 and the text runs from 17 to 100; with BS_LEFTTEXT
// the box is at x 87 and the text ends at 83.
void PaintCheck(HWND hwnd, HDC hdc, const ButtonData* b, const RECT& rc)
{
    const DWORD kind = Kind(hwnd);
    const bool radio = kind == BS_RADIOBUTTON;
    const bool leftText = GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT;
    const int side = ButtonIndicatorSide(radio);
    const int height = rc.bottom - rc.top;
    const int boxTop = rc.top + (height - side) / 2;
    const int boxLeft = leftText ? rc.right - side : rc.left;
    std::string text = ControlText(hwnd);
    RECT textRect = rc;
    if (leftText)
        textRect.right = boxLeft - 4;
    else
        textRect.left = boxLeft + side + 4;
    ControlPrepareText(hwnd, hdc);
    RECT bounds = textRect;
    DrawText(hdc, text.c_str(), -1, &bounds, DT_SINGLELINE | DT_CALCRECT);
    // The focus frame goes round the text as it is drawn, centred in the text's rectangle.
    const int h = bounds.bottom - bounds.top;
    // Matches the DT_VCENTER drawing below: text 16 high in a rectangle 20 high gives a frame 2
    // pixels down.
    const int top = textRect.top + (textRect.bottom - textRect.top - h) / 2;
    const RECT focusText{textRect.left, top, textRect.left + bounds.right - bounds.left, top + h};
    const bool focus = GetFocus() == hwnd && !text.empty();
    const RECT box{boxLeft, boxTop, boxLeft + side, boxTop + side};
    if (!ButtonDrawIndicator(hwnd, hdc, box, radio, b->check, b->pushed,
                             focus ? &focusText : nullptr))
        return;
    DrawText(hdc, text.c_str(), -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// The frame is drawn first, then a gap is cleared in it for the caption. With rc.left 0 and a
// caption 40 wide, the text starts at 8 and the cleared strip runs from 6 to 50. An empty caption
// leaves the frame whole.
void PaintGroup(HWND hwnd, HDC hdc, const RECT& rc)
{
    std::string text = ControlText(hwnd);
    ControlPrepareText(hwnd, hdc);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    if (!ButtonDrawGroupFrame(hwnd, hdc, rc, tm.tmHeight))
        return;
    if (text.empty())
        return;
    RECT label{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
    RECT bounds = label;
    DrawText(hdc, text.c_str(), -1, &bounds, DT_SINGLELINE | DT_CALCRECT);
    RECT behind{bounds.left - 2, bounds.top, bounds.right + 2, bounds.bottom};
    ControlEraseBackground(hwnd, hdc, CTLCOLOR_BTN, &behind);
    ControlPrepareText(hwnd, hdc);
    DrawText(hdc, text.c_str(), -1, &label, DT_LEFT | DT_SINGLELINE);
}

void OnPaint(HWND hwnd)
{
    auto* b = ControlData<ButtonData>(hwnd);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc || !b) {
        EndPaint(hwnd, &ps);
        return;
    }
    RECT rc;
    GetClientRect(hwnd, &rc);
    ControlEraseBackground(hwnd, hdc, CTLCOLOR_BTN, nullptr);
    const DWORD kind = Kind(hwnd);
    if (kind == BS_OWNERDRAW)
        SendDrawItem(hwnd, hdc, ODA_DRAWENTIRE);
    else if (IsCheckKind(kind))
        PaintCheck(hwnd, hdc, b, rc);
    else if (kind == BS_GROUPBOX)
        PaintGroup(hwnd, hdc, rc);
    else
        PaintPush(hwnd, hdc, b, rc);
    EndPaint(hwnd, &ps);
}

void Click(HWND hwnd) { ControlNotify(hwnd, BN_CLICKED); }

// Losing the focus abandons a press by mouse or space without a click: the flags are cleared
// first, so a later button or key release finds nothing to finish. Both directions redraw, as the
// focus mark changes.
void OnFocus(HWND hwnd, bool gained)
{
    auto* b = ControlData<ButtonData>(hwnd);
    if (!b)
        return;
    if (!gained) {
        b->spaceDown = false;
        if (b->tracking) {
            b->tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        SetPushed(hwnd, false);
    }
    if (Kind(hwnd) == BS_OWNERDRAW)
        DrawItemNow(hwnd, ODA_FOCUS);
    else
        RedrawNow(hwnd);
    if (gained)
        DialogNoteFocus(hwnd);
}

// The coordinates are signed, because a captured mouse can be left of or above the client area: a
// low word of 0xFFFB means -5. The right and bottom edges count as outside.
bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return PtInRect(&rc, POINT{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))});
}

void OnLButtonDown(HWND hwnd)
{
    auto* b = ControlData<ButtonData>(hwnd);
    if (!b || Kind(hwnd) == BS_GROUPBOX)
        return;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // SetFocus runs other handlers before it returns, and one of them may have destroyed the
    // button, so the data is fetched again.
    if (!(b = ControlData<ButtonData>(hwnd)))
        return;
    b->tracking = true;
    SetCapture(hwnd);
    SetPushed(hwnd, true);
}

// While held, the button looks pressed only with the pointer over it, and OnLButtonUp takes that
// look as its answer: letting go outside gives no click. Capture lost to another window ends the
// press.
void OnMouseMove(HWND hwnd, LPARAM lParam)
{
    auto* b = ControlData<ButtonData>(hwnd);
    if (!b || !b->tracking)
        return;
    if (GetCapture() != hwnd) {
        b->tracking = false;
        SetPushed(hwnd, false);
        return;
    }
    SetPushed(hwnd, Inside(hwnd, lParam));
}

void OnLButtonUp(HWND hwnd)
{
    auto* b = ControlData<ButtonData>(hwnd);
    if (!b || !b->tracking)
        return;
    b->tracking = false;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // Copied before SetPushed clears it. The notification goes last, since the parent may do
    // anything in response, even destroy the button.
    const bool clicked = b->pushed;
    SetPushed(hwnd, false);
    if (clicked)
        Click(hwnd);
}

// Out-of-range values become checked, and so does indeterminate on anything but a BS_3STATE: 2
// sent to a check box stores 1. The parent is not notified.
LRESULT OnSetCheck(HWND hwnd, WPARAM value)
{
    auto* b = ControlData<ButtonData>(hwnd);
    const DWORD kind = Kind(hwnd);
    if (!b || !IsCheckKind(kind))
        return 0;
    WPARAM v = value;
    if (v > BST_INDETERMINATE || (v == BST_INDETERMINATE && kind != BS_3STATE))
        v = BST_CHECKED;
    if (v != b->check) {
        b->check = v;
        RedrawNow(hwnd);
    }
    return 0;
}

// Tells the dialog code how to treat the button, for instance which one is the default. Check
// boxes, two-state or three-state, take the plain default answer.
LRESULT DlgCode(HWND hwnd)
{
    switch (Kind(hwnd)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

}  // namespace

LRESULT ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ControlHandleFont(hwnd, message, wParam, lParam, &result))
        return result;
    // Null until WM_NCCREATE has attached the data, hence the tests of `b` below.
    auto* b = ControlData<ButtonData>(hwnd);
    switch (message) {
    case WM_NCCREATE:
        ControlAttach<ButtonData>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: OnPaint(hwnd); return 0;
    // Claims the erasing as done; OnPaint does it, and a second fill would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT:
        // The default handling stores the new text, so it must run before the redraw that shows
        // it.
        result = DefWindowProc(hwnd, message, wParam, lParam);
        RedrawNow(hwnd);
        return result;
    case WM_ENABLE: RedrawNow(hwnd); return 0;
    case WM_SETFOCUS: OnFocus(hwnd, true); return 0;
    case WM_KILLFOCUS: OnFocus(hwnd, false); return 0;
    case WM_GETDLGCODE: return DlgCode(hwnd);
    case WM_LBUTTONDOWN: OnLButtonDown(hwnd); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, lParam); return 0;
    case WM_LBUTTONUP: OnLButtonUp(hwnd); return 0;
    case WM_CANCELMODE:
        if (b && b->tracking) {
            b->tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
            SetPushed(hwnd, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (b && wParam == VK_SPACE && !(lParam & KF_REPEAT) && Kind(hwnd) != BS_GROUPBOX) {
            b->spaceDown = true;
            SetPushed(hwnd, true);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        // Only a key press that began here counts: space pressed elsewhere and released after the
        // focus arrived does nothing.
        if (b && wParam == VK_SPACE && b->spaceDown) {
            b->spaceDown = false;
            const bool clicked = b->pushed;
            SetPushed(hwnd, false);
            if (clicked)
                Click(hwnd);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case BM_GETCHECK: return b && IsCheckKind(Kind(hwnd)) ? LRESULT(b->check) : 0;
    case BM_SETCHECK: return OnSetCheck(hwnd, wParam);
    case BM_GETSTATE:
        // The check value fills the low two bits and the flags lie above: checked, pushed and
        // focused together give 1 + 4 + 8 = 13.
        if (!b)
            return 0;
        return LRESULT(b->check) | (b->pushed ? BST_PUSHED : 0) |
               (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE: {
        // The dialog manager's bits stay; the rest of the low word is the button's.
        const DWORD kept = 0xFFFF0000u | WS_TABSTOP | WS_GROUP;
        DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        // A style of 0x50010000 with wParam BS_DEFPUSHBUTTON (1) becomes 0x50010001; bits of
        // wParam above the low word are dropped.
        style = (style & kept) | (WORD(wParam) & ~kept);
        SetWindowLong(hwnd, GWL_STYLE, LONG(style));
        if (LOWORD(lParam))
            RedrawNow(hwnd);
        return 0;
    }
    case BM_CLICK:
        if (Kind(hwnd) == BS_GROUPBOX || !IsWindowEnabled(hwnd))
            return 0;
        // Shows a brief press and release, then notifies. Neither focus nor capture is taken.
        SetPushed(hwnd, true);
        SetPushed(hwnd, false);
        Click(hwnd);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
