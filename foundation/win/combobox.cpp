// The "COMBOBOX" class as a drop-down list: a box showing the chosen item, and a list that
// drops below it (a pop-up window of its own) to choose from with the mouse or the keys.
#include "foundation/win/listbox_qt.h"

#include "foundation/win/input.h"
#include "foundation/win/sysinfo.h"
#include "foundation/win/window_widget_qt.h"

#include <algorithm>

namespace {

// Runs a drop-down list as two windows that work on one set of items. The box's ComboData owns the
// items, the selection and the popup handle; the popup keeps only a view and a handle back to the
// box, through which it reaches the items whenever it paints, scrolls or takes the mouse. DropList
// creates the popup on first use, places it and gives it the mouse capture, and CloseList hides it
// and may commit the highlight. Keys are handled by the box, mouse choices by the popup.
// Notifications are sent synchronously, so the parent's code runs inside these functions.
struct ComboData : ControlBase {
    ListState list;
    int droppedHeight = 0;  // the window's height from CreateWindow
    // Stays 0 until the first drop. Closing only hides the window, which is then reused until the
    // box is destroyed.
    HWND popup = 0;
    // Kept apart from list.selected so that a mouse move can be abandoned; CloseList copies it
    // over only on commit.
    int highlight = -1;         // the item lit in the dropped list
    bool firstRelease = false;  // the press that dropped the list is still held
};

struct ComboListData : ControlBase {
    // Filled from lpCreateParams in WM_NCCREATE.
    HWND combo = 0;
    ListView view;
};

// The box's height is the text height of its font plus 8, so a font 16 high gives 24. Without a DC
// the answer is 20.
int FieldHeight(HWND combo)
{
    HDC hdc = GetDC(combo);
    if (!hdc)
        return 20;
    SelectObject(hdc, ControlFont(combo));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    ReleaseDC(combo, hdc);
    return tm.tmHeight + 8;
}

// UpdateWindow sends WM_PAINT at once instead of leaving it to the message loop. No erase is asked
// for, since both procedures paint their background in WM_PAINT.
void RedrawNow(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// Visibility is the only record of the dropped state; the handle alone is not enough, because a
// closed popup still exists.
bool Dropped(const ComboData* c) { return c->popup && IsWindowVisible(c->popup); }

// ---- The dropped list -----------------------------------------------------------------------

void CloseList(HWND combo, bool commit)
{
    auto* c = ControlData<ComboData>(combo);
    if (!c || !Dropped(c))
        return;
    // Hiding comes first: from here Dropped is false, so a nested call returns at the check above
    // and CBN_CLOSEUP is sent once.
    ShowWindow(c->popup, SW_HIDE);
    if (GetCapture() == c->popup)
        ReleaseCapture();
    // Keys move the selection and the highlight together, so Enter after Down finds them equal and
    // reports no change. A click on row 1 while row 0 is selected does report one.
    const bool moved =
        commit && ListValid(c->list, c->highlight) && c->highlight != c->list.selected;
    if (moved)
        c->list.selected = c->highlight;
    RedrawNow(combo);
    // The selection is already stored, so a handler of either code reads the new one. From here on
    // c is not touched, as the parent may destroy the box while handling the code.
    ControlNotify(combo, CBN_CLOSEUP);
    if (moved)
        ControlNotify(combo, CBN_SELCHANGE);
}

// heldPress is true when a mouse press on the box opened the list, so that the release of that
// press can be told from a later one.
void DropList(HWND combo, bool heldPress)
{
    auto* c = ControlData<ComboData>(combo);
    if (!c || Dropped(c) || !IsWindowEnabled(combo))
        return;
    // Sent before the list is measured, so items the parent adds in its handler count towards the
    // height. The handler may also destroy the box, hence the second lookup.
    ControlNotify(combo, CBN_DROPDOWN);
    if (!(c = ControlData<ComboData>(combo)))
        return;
    if (!c->popup) {
        // The size of 1 by 1 is provisional; MoveWindow below sets the real one on every drop. The
        // box's handle travels as the creation parameter.
        c->popup = CreateWindow(COMBOLIST_CLASS, "", WS_POPUP | WS_BORDER, 0, 0, 1, 1, combo, 0,
                                GetWindowWord(combo, GWW_HINSTANCE),
                                reinterpret_cast<void*>(uintptr_t(combo)));
        if (QWidget* outer = WindowOuterWidget(c->popup)) {
            // Over everything, never active: the combo box keeps the focus.
            outer->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint |
                                  Qt::WindowDoesNotAcceptFocus);
            outer->setAttribute(Qt::WA_ShowWithoutActivating);
        }
    }
    auto* l = ControlData<ComboListData>(c->popup);
    if (!l)
        return;
    // The box's font may have changed since the last drop. WM_SETFONT makes the popup measure its
    // rows again before itemHeight is used below.
    SendMessage(c->popup, WM_SETFONT, ControlFont(combo), FALSE);
    RECT box;
    GetWindowRect(combo, &box);
    // An empty list still gets one row. Three rows of 16 need 3 * 16 + 2 = 50.
    const int rowsHeight = std::max(1, ListCount(c->list)) * l->view.itemHeight + 2;
    // The creation height covers box and list together. With 130 and a box 24 high, 106 remain, so
    // ten rows of 16 (162) are cut to 106. At least one row is left even if the creation height is
    // too small.
    const int room = std::max(c->droppedHeight - (box.bottom - box.top), l->view.itemHeight + 2);
    MoveWindow(c->popup, box.left, box.bottom, box.right - box.left, std::min(rowsHeight, room),
               FALSE);
    // Starting at the selection means that closing with commit, without having moved, changes
    // nothing.
    c->highlight = c->list.selected;
    c->firstRelease = heldPress;
    ListViewMakeVisible(l->view, c->list, c->highlight);
    ListViewUpdate(l->view, c->list);
    InvalidateRect(c->popup, nullptr, FALSE);
    ShowWindow(c->popup, SW_SHOWNA);
    UpdateWindow(c->popup);
    // With the capture, presses outside the popup reach ListOnMouse too, which closes the list on
    // them.
    SetCapture(c->popup);
    // The box looks different while dropped: pressed, and without the focus colour.
    RedrawNow(combo);
}

void ListOnPaint(HWND popup)
{
    // BeginPaint and EndPaint run even when the state is gone; otherwise the area would stay
    // invalid and WM_PAINT would keep coming.
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(popup, &ps);
    auto* l = ControlData<ComboListData>(popup);
    auto* c = l ? ControlData<ComboData>(l->combo) : nullptr;
    if (hdc && c)
        ListViewPaint(l->view, c->list, hdc, c->highlight, false);
    EndPaint(popup, &ps);
}

// A negative index, meaning no row at that point, leaves the last highlight in place.
void SetHighlight(HWND popup, ComboData* c, int index)
{
    if (index == c->highlight || index < 0)
        return;
    c->highlight = index;
    RedrawNow(popup);
}

bool InsideClient(HWND hwnd, QPoint p)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return PtInRect(&rc, POINT{p.x(), p.y()});
}

// While the popup holds the capture, it gets the mouse even over its scroll bar, so the bar is
// recognised by position. In a client area 150 wide with a bar of 16, it starts at x = 134.
bool OverBar(const ComboListData* l, QPoint p)
{
    if (!l->view.bar || !IsWindowVisible(l->view.bar))
        return false;
    RECT rc;
    GetClientRect(l->view.window, &rc);
    return p.x() >= rc.right - GetSystemMetrics(SM_CXVSCROLL) && InsideClient(l->view.window, p);
}

// Captured points can lie left of or above the window, so each word is read as signed: 0xFFFB is
// -5, not 65531.
QPoint PointOf(LPARAM lParam) { return QPoint(int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))); }

void ListOnMouse(HWND popup, UINT message, LPARAM lParam)
{
    auto* l = ControlData<ComboListData>(popup);
    auto* c = l ? ControlData<ComboData>(l->combo) : nullptr;
    if (!c)
        return;
    const QPoint p = PointOf(lParam);
    const bool inside = InsideClient(popup, p);
    if (message == WM_MOUSEMOVE) {
        if (inside && !OverBar(l, p))
            SetHighlight(popup, c, ListViewRowAt(l->view, c->list, p.y()));
        return;
    }
    if (message == WM_LBUTTONDOWN) {
        if (!inside) {
            CloseList(l->combo, false);
            return;
        }
        if (OverBar(l, p)) {
            // The bar takes the press, and the list its capture back at SB_ENDSCROLL.
            POINT at{p.x(), p.y()};
            // Mouse coordinates are relative to the window that receives them, so the point goes
            // through the screen to the bar.
            ClientToScreen(popup, &at);
            ScreenToClient(l->view.bar, &at);
            SendMessage(l->view.bar, WM_LBUTTONDOWN, MK_LBUTTON,
                        MAKELPARAM(WORD(int16_t(at.x)), WORD(int16_t(at.y))));
            return;
        }
        // A press only lights the row; the release commits it.
        SetHighlight(popup, c, ListViewRowAt(l->view, c->list, p.y()));
        return;
    }
    // The release.
    if (c->firstRelease) {
        // Used up by the first release wherever it falls. Over a row it goes on to choose, which
        // makes press, drag and release one gesture; outside, as after a plain click on the box,
        // it is ignored.
        c->firstRelease = false;
        if (!inside)
            return;  // the list stays dropped until the next click
    }
    // A release on the bar or on no row leaves the list open.
    if (inside && !OverBar(l, p) && ListViewRowAt(l->view, c->list, p.y()) >= 0)
        CloseList(l->combo, true);
}

}  // namespace

LRESULT ComboListWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ControlHandleFont(hwnd, message, wParam, lParam, &result)) {
        // ControlHandleFont has already stored the new font, so ControlFont returns it here.
        if (auto* l = ControlData<ComboListData>(hwnd); l && message == WM_SETFONT)
            ListViewMeasure(l->view, ControlFont(hwnd));
        return result;
    }
    auto* l = ControlData<ComboListData>(hwnd);
    switch (message) {
    case WM_NCCREATE: {
        l = ControlAttach<ComboListData>(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        l->combo = HWND(reinterpret_cast<uintptr_t>(cs->lpCreateParams));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
        if (l)
            ListViewInit(l->view, hwnd, true);
        return 0;
    // The press is still delivered, but the popup does not become active.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ACTIVATE: return 0;  // the focus stays with the combo box
    case WM_PAINT: ListOnPaint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        ListOnMouse(hwnd, message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : message, lParam);
        return 0;
    case WM_VSCROLL: {
        auto* c = l ? ControlData<ComboData>(l->combo) : nullptr;
        if (!c)
            return 0;
        if (ListViewScroll(l->view, c->list, wParam, int16_t(LOWORD(lParam))))
            RedrawNow(hwnd);
        // A hidden popup must not take the capture back, or it would swallow the mouse after the
        // list has closed.
        if (wParam == SB_ENDSCROLL && IsWindowVisible(hwnd))
            SetCapture(hwnd);
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// ---- The box --------------------------------------------------------------------------------

namespace {

void OnPaint(HWND combo)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(combo, &ps);
    auto* c = ControlData<ComboData>(combo);
    if (!hdc || !c) {
        EndPaint(combo, &ps);
        return;
    }
    RECT rc;
    GetClientRect(combo, &rc);
    ControlEraseBackground(combo, hdc, CTLCOLOR_BTN, nullptr);
    QRect field;
    {
        // The inner block ends the painter before the GDI calls below draw on the same DC.
        DcPainter p(hdc);
        if (p.active()) {
            QStyleOptionComboBox option;
            ControlInitStyleOption(combo, &option, ControlQRect(rc));
            option.editable = false;
            option.frame = true;
            option.subControls = QStyle::SC_All;
            if (Dropped(c))
                option.state |= QStyle::State_On | QStyle::State_Sunken;
            QStyle* style = ControlStyle();
            style->drawComplexControl(QStyle::CC_ComboBox, &option, &p.painter());
            field =
                style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField);
        }
    }
    // Without a painter, or if the style gives no valid field, the text uses the whole client
    // area.
    RECT text = ControlRect(field.isValid() ? field : ControlQRect(rc));
    // This sets the ordinary text colour, so the highlight colour has to be set after it.
    ControlPrepareText(combo, hdc);
    const bool lit = GetFocus() == combo && !Dropped(c);
    if (lit) {
        FillRect(hdc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    if (ListValid(c->list, c->list.selected)) {
        const std::string& s = c->list.items[size_t(c->list.selected)].text;
        RECT inner = text;
        inner.left += 2;
        DrawText(hdc, s.c_str(), int(s.size()), &inner,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(combo, &ps);
}

// A choice by the user while the list is closed, or moving in the dropped list.
void Choose(HWND combo, int index)
{
    // An invalid index, such as -1 from a failed search, or the current one ends here without a
    // notification.
    auto* c = ControlData<ComboData>(combo);
    if (!c || !ListValid(c->list, index) || index == c->list.selected)
        return;
    c->list.selected = index;
    // Keeps the two equal, so that a later Enter does not report the same choice twice. Escape
    // therefore does not undo a choice made by key.
    c->highlight = index;
    if (Dropped(c))
        if (auto* l = ControlData<ComboListData>(c->popup)) {
            ListViewMakeVisible(l->view, c->list, index);
            RedrawNow(c->popup);
        }
    RedrawNow(combo);
    ControlNotify(combo, CBN_SELCHANGE);
}

bool OnKey(HWND combo, UINT message, WPARAM key)
{
    auto* c = ControlData<ComboData>(combo);
    if (!c)
        return false;
    const bool alt = message == WM_SYSKEYDOWN;
    // These keys toggle the list, and closing this way commits the highlight.
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        if (Dropped(c))
            CloseList(combo, true);
        else
            DropList(combo, false);
        return true;
    }
    if (alt)
        return false;
    if (Dropped(c) && (key == VK_RETURN || key == VK_ESCAPE)) {
        CloseList(combo, key == VK_RETURN);
        return true;
    }
    // A closed box has no popup view to rely on, so the key's target is worked out with a view on
    // the box itself, with rows one unit high.
    ListView rows;
    rows.window = combo;
    rows.itemHeight = 1;
    if (Dropped(c))
        if (auto* l = ControlData<ComboListData>(c->popup))
            rows = l->view;
    const int to = ListViewKeyTarget(rows, c->list, c->list.selected, key);
    // -2 marks a key that does not move the selection; it goes back to the caller for default
    // handling.
    if (to == -2)
        return false;
    Choose(combo, to);
    return true;
}

void OnFocus(HWND combo, bool gained)
{
    // Closing comes before the notification below, so the parent sees CBN_CLOSEUP ahead of
    // CBN_KILLFOCUS.
    if (!gained)
        CloseList(combo, false);
    RedrawNow(combo);
    ControlNotify(combo, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
    if (gained)
        DialogNoteFocus(combo);
}

void OnLButtonDown(HWND combo)
{
    // Taking the focus runs the parent's handlers, so the state is looked up only afterwards.
    if (GetFocus() != combo)
        SetFocus(combo);
    auto* c = ControlData<ComboData>(combo);
    if (!c)
        return;
    if (Dropped(c))
        CloseList(combo, false);
    else
        DropList(combo, true);
}

// Queries return directly, while changes break out to the shared redraw at the end. Changing items
// or the selection here sends no notification; CB_SHOWDROPDOWN does, through DropList and
// CloseList.
LRESULT OnListMessage(HWND combo, ComboData* c, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast to 16 bits turns WPARAM(-1) back into -1.
    const int index = int16_t(wParam);
    const auto* text = reinterpret_cast<const char*>(lParam);
    ListState& list = c->list;
    LRESULT result = CB_ERR;
    switch (message) {
    case CB_ADDSTRING: result = ListAdd(list, text); break;
    case CB_INSERTSTRING: result = ListInsert(list, index, text); break;
    case CB_DELETESTRING: result = ListDelete(list, index); break;
    case CB_RESETCONTENT:
        ListReset(list);
        result = CB_OKAY;
        break;
    case CB_SETCURSEL:
        // Clearing the selection succeeds but still answers CB_ERR, as Windows defines this
        // message.
        if (index == -1) {
            list.selected = -1;
        } else if (ListValid(list, index)) {
            list.selected = index;
            result = index;
        } else {
            return CB_ERR;
        }
        c->highlight = list.selected;
        break;
    case CB_GETCURSEL: return list.selected >= 0 ? list.selected : CB_ERR;
    case CB_GETLBTEXT: return ListGetText(list, index, reinterpret_cast<char*>(lParam));
    case CB_GETLBTEXTLEN: return ListTextLength(list, index);
    case CB_GETCOUNT: return ListCount(list);
    case CB_FINDSTRING: return ListFind(list, index, text, false);
    case CB_SELECTSTRING: {
        const int found = ListFind(list, index, text, false);
        if (found < 0)
            return CB_ERR;
        list.selected = found;
        result = found;
        break;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropList(combo, false);
        else
            CloseList(combo, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return Dropped(c);
    case CB_GETITEMDATA: return ListValid(list, index) ? list.items[size_t(index)].data : CB_ERR;
    case CB_SETITEMDATA:
        if (!ListValid(list, index))
            return CB_ERR;
        list.items[size_t(index)].data = LONG(lParam);
        return CB_OKAY;
    default: return DefWindowProc(combo, message, wParam, lParam);
    }
    if (Dropped(c))
        if (auto* l = ControlData<ComboListData>(c->popup)) {
            ListViewUpdate(l->view, list);
            RedrawNow(c->popup);
        }
    RedrawNow(combo);
    return result;
}

}  // namespace

LRESULT ComboBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ControlHandleFont(hwnd, message, wParam, lParam, &result)) {
        if (message == WM_SETFONT) {
            RECT r;
            // Only the width is taken from the window; the height follows the new font.
            GetWindowRect(hwnd, &r);
            SetWindowPos(hwnd, 0, 0, 0, r.right - r.left, FieldHeight(hwnd),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return result;
    }
    auto* c = ControlData<ComboData>(hwnd);
    switch (message) {
    case WM_NCCREATE: {
        c = ControlAttach<ComboData>(hwnd);
        c->list.sorted = GetWindowLong(hwnd, GWL_STYLE) & CBS_SORT;
        // Saved here because WM_CREATE shrinks the window to one line, after which this height can
        // no longer be read from it.
        c->droppedHeight = reinterpret_cast<CREATESTRUCT*>(lParam)->cy;
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        SetWindowPos(hwnd, 0, 0, 0, cs->cx, FieldHeight(hwnd),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY:
        if (c && c->popup) {
            HWND popup = c->popup;
            // Cleared before the window is destroyed, so messages sent meanwhile find no dropped
            // list.
            c->popup = 0;
            if (GetCapture() == popup)
                ReleaseCapture();
            DestroyWindow(popup);
        }
        return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE:
        if (!wParam)
            CloseList(hwnd, false);
        RedrawNow(hwnd);
        return 0;
    case WM_SETFOCUS: OnFocus(hwnd, true); return 0;
    case WM_KILLFOCUS: OnFocus(hwnd, false); return 0;
    case WM_GETDLGCODE:
        // While dropped, the box claims Enter and Escape, which a dialog would otherwise take for
        // its default and cancel buttons.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (c && Dropped(c) ? DLGC_WANTMESSAGE : 0);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnLButtonDown(hwnd); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (OnKey(hwnd, message, wParam))
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
        // Control characters such as Enter (13) and Escape (27) are left out of the search. The
        // BYTE cast keeps characters above 127 from counting as negative.
        if (c && BYTE(wParam) >= 32)
            Choose(hwnd, ListFindByChar(c->list, c->list.selected, char(wParam)));
        return 0;
    default:
        if (c && message >= CB_ADDSTRING && message <= CB_SETITEMDATA)
            return OnListMessage(hwnd, c, message, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
