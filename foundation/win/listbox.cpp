// The "LISTBOX" class: one selected item at most, sorted or in the order given, chosen with
// the mouse or the keys, with LBN_* notifications for LBS_NOTIFY.
#include "foundation/win/listbox_qt.h"

#include "foundation/win/input.h"

#include <algorithm>

namespace {

// Per-window state, looked up from the HWND with ControlData. `list` holds the items and the
// selection, and `view` holds the top row and the row measurements. `tracking` is true between a
// button press and its release, so mouse moves select rows only during a drag.
struct ListBoxData : ControlBase {
    ListState list;
    ListView view;
    bool tracking = false;
};

bool Notifying(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE) & LBS_NOTIFY; }

// Without LBS_NOTIFY in the style nothing is sent. The style is read again on each call.
void Notify(HWND hwnd, WORD code)
{
    if (Notifying(hwnd))
        ControlNotify(hwnd, code);
}

void RedrawNow(HWND hwnd)
{
    // FALSE skips erasing, in line with the WM_ERASEBKGND answer below, so ListViewPaint has to
    // cover the background too. UpdateWindow then paints at once instead of waiting for the
    // message queue.
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// For changes to the items, the size or the top row: the view is brought in line with the list
// before it is painted. A change of selection alone needs only RedrawNow.
void Changed(HWND hwnd, ListBoxData* d)
{
    ListViewUpdate(d->view, d->list);
    RedrawNow(hwnd);
}

// A choice by the user: selects, shows and notifies when the selection moved.
void Choose(HWND hwnd, int index)
{
    auto* d = ControlData<ListBoxData>(hwnd);
    if (!d || !ListValid(d->list, index))
        return;
    ListViewMakeVisible(d->view, d->list, index);
    // Compared before the assignment overwrites the old value. Choosing row 3 while 3 is selected
    // still scrolls it into view and repaints, but sends no LBN_SELCHANGE.
    const bool moved = d->list.selected != index;
    d->list.selected = index;
    RedrawNow(hwnd);
    if (moved)
        Notify(hwnd, LBN_SELCHANGE);
}

void OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // The body is skipped without a DC or data, yet EndPaint still runs to match BeginPaint.
    if (auto* d = ControlData<ListBoxData>(hwnd); hdc && d)
        ListViewPaint(d->view, d->list, hdc, d->list.selected, GetFocus() == hwnd);
    EndPaint(hwnd, &ps);
}

int RowAt(HWND hwnd, const ListBoxData* d, LPARAM lParam)
{
    (void)hwnd;
    // The cast keeps the sign: with the mouse captured, a y just above the window arrives as
    // 0xFFFF and must read as -1, not 65535.
    return ListViewRowAt(d->view, d->list, int16_t(HIWORD(lParam)));
}

void OnLButtonDown(HWND hwnd, LPARAM lParam, bool doubleClick)
{
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // Fetched only after SetFocus, which runs the focus handlers, and with them the LBN_SETFOCUS
    // notification, before it returns.
    auto* d = ControlData<ListBoxData>(hwnd);
    if (!d)
        return;
    const int row = RowAt(hwnd, d, lParam);
    if (row >= 0)
        Choose(hwnd, row);
    // Choose may have notified the owner, so the data is looked up again rather than trusting the
    // earlier pointer.
    if (!(d = ControlData<ListBoxData>(hwnd)))
        return;
    // Tracking starts even when the press hit no row, so a drag from the blank area onto an item
    // still selects it.
    d->tracking = true;
    SetCapture(hwnd);
    if (doubleClick && row >= 0)
        Notify(hwnd, LBN_DBLCLK);
}

void OnMouseMove(HWND hwnd, LPARAM lParam)
{
    auto* d = ControlData<ListBoxData>(hwnd);
    if (!d || !d->tracking)
        return;
    const int y = int16_t(HIWORD(lParam));
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Outside the client area the drag moves one row past the visible ones, and Choose scrolls it
    // into view. With top 2 and 5 visible rows, above gives row 1 and below gives row 7, or row 5
    // if there are only 6 items. An empty list gives -1 below and 0 above, which Choose rejects as
    // invalid.
    int row;
    if (y < 0)
        row = std::max(0, d->view.top - 1);
    else if (y >= rc.bottom)
        row = std::min(ListCount(d->list) - 1, d->view.top + ListViewVisibleRows(d->view));
    else
        row = RowAt(hwnd, d, lParam);
    if (row >= 0)
        Choose(hwnd, row);
}

void OnLButtonUp(HWND hwnd)
{
    auto* d = ControlData<ListBoxData>(hwnd);
    if (!d || !d->tracking)
        return;
    d->tracking = false;
    // Capture may already belong to another window, which must keep it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

bool OnKeyDown(HWND hwnd, WPARAM key)
{
    auto* d = ControlData<ListBoxData>(hwnd);
    if (!d)
        return false;
    const int to = ListViewKeyTarget(d->view, d->list, d->list.selected, key);
    // -2 means the key is not one for the list, and the caller passes it to DefWindowProc. Any
    // other negative target counts as handled but leaves the selection alone.
    if (to == -2)
        return false;
    if (to >= 0)
        Choose(hwnd, to);
    return true;
}

void OnChar(HWND hwnd, WPARAM code)
{
    auto* d = ControlData<ListBoxData>(hwnd);
    // Control characters such as Backspace (8), Enter (13) and Escape (27) also arrive as WM_CHAR
    // and must not start a search.
    if (!d || BYTE(code) < 32)
        return;
    const int to = ListFindByChar(d->list, d->list.selected, char(code));
    if (to >= 0)
        Choose(hwnd, to);
}

void OnFocus(HWND hwnd, bool gained)
{
    RedrawNow(hwnd);
    Notify(hwnd, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
    if (gained)
        DialogNoteFocus(hwnd);
}

// Handles the LB_* messages sent by the program. Selections made here set `selected` directly
// instead of going through Choose, so they send no LBN_SELCHANGE.
LRESULT OnListMessage(HWND hwnd, ListBoxData* d, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the low 16 bits count, read as signed, so 0xFFFF and -1 both become -1 and the highest
    // usable index is 32767. LB_SETTABSTOPS takes its count from the full wParam instead.
    const int index = int16_t(wParam);
    const auto* text = reinterpret_cast<const char*>(lParam);
    ListState& list = d->list;
    switch (message) {
    case LB_ADDSTRING: {
        const int at = ListAdd(list, text);
        Changed(hwnd, d);
        return at;
    }
    case LB_INSERTSTRING: {
        const int at = ListInsert(list, index, text);
        // A negative result means nothing was inserted, so the view stays as it is and the value
        // goes back to the sender.
        if (at >= 0)
            Changed(hwnd, d);
        return at;
    }
    case LB_DELETESTRING: {
        const int left = ListDelete(list, index);
        if (left >= 0)
            Changed(hwnd, d);
        return left;
    }
    case LB_RESETCONTENT:
        ListReset(list);
        d->view.top = 0;
        Changed(hwnd, d);
        return 0;
    case LB_SETCURSEL:
        // -1 clears the selection. It returns LB_ERR although it succeeded, the same value as for
        // an invalid index.
        if (index == -1) {
            list.selected = -1;
            RedrawNow(hwnd);
            return LB_ERR;
        }
        if (!ListValid(list, index))
            return LB_ERR;
        list.selected = index;
        ListViewMakeVisible(d->view, list, index);
        RedrawNow(hwnd);
        return index;
    case LB_GETCURSEL: return list.selected >= 0 ? list.selected : LB_ERR;
    case LB_GETTEXT: return ListGetText(list, index, reinterpret_cast<char*>(lParam));
    case LB_GETTEXTLEN: return ListTextLength(list, index);
    case LB_GETCOUNT: return ListCount(list);
    case LB_FINDSTRING: return ListFind(list, index, text, false);
    case LB_FINDSTRINGEXACT: return ListFind(list, index, text, true);
    case LB_SELECTSTRING: {
        const int found = ListFind(list, index, text, false);
        if (found < 0)
            return LB_ERR;
        list.selected = found;
        ListViewMakeVisible(d->view, list, found);
        RedrawNow(hwnd);
        return found;
    }
    case LB_GETTOPINDEX: return d->view.top;
    case LB_SETTOPINDEX:
        if (!ListValid(list, index))
            return LB_ERR;
        d->view.top = index;
        Changed(hwnd, d);
        return LB_OKAY;
    case LB_GETITEMDATA: return ListValid(list, index) ? list.items[size_t(index)].data : LB_ERR;
    case LB_SETITEMDATA:
        if (!ListValid(list, index))
            return LB_ERR;
        list.items[size_t(index)].data = LONG(lParam);
        return LB_OKAY;
    case LB_GETITEMHEIGHT: return d->view.itemHeight;
    case LB_GETITEMRECT:
        if (!ListValid(list, index) || !lParam)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ListViewRowRect(d->view, index);
        return LB_OKAY;
    case LB_SETTABSTOPS:
        // Without LBS_USETABSTOPS this fails before the array in lParam is looked at.
        if (!d->view.tabs ||
            !ListViewSetTabStops(d->view, list, int(wParam), reinterpret_cast<const int*>(lParam)))
            return FALSE;
        Changed(hwnd, d);
        return TRUE;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LRESULT ListBoxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Font messages are dealt with first. On WM_SETFONT the row measurements are taken again and
    // the cached item widths dropped before ListViewUpdate, which would otherwise work from the
    // old font's sizes.
    if (ControlHandleFont(hwnd, message, wParam, lParam, &result)) {
        if (auto* d = ControlData<ListBoxData>(hwnd); d && message == WM_SETFONT) {
            ListViewMeasure(d->view, ControlFont(hwnd));
            for (const ListItem& item : d->list.items)
                item.width = -1;  // measured again in the new font
            ListViewUpdate(d->view, d->list);
        }
        return result;
    }
    auto* d = ControlData<ListBoxData>(hwnd);
    switch (message) {
    case WM_NCCREATE:
        // The data is created here, so the lookup above is replaced with the new pointer. The sort
        // flag is set before any item can be added.
        d = ControlAttach<ListBoxData>(hwnd);
        d->list.sorted = GetWindowLong(hwnd, GWL_STYLE) & LBS_SORT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE:
        if (d) {
            ListViewInit(d->view, hwnd, GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL,
                         GetWindowLong(hwnd, GWL_STYLE) & WS_HSCROLL);
            d->view.tabs = GetWindowLong(hwnd, GWL_STYLE) & LBS_USETABSTOPS;
            ListViewUpdate(d->view, d->list);
        }
        return 0;
    case WM_SIZE:
        if (d)
            Changed(hwnd, d);
        return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    // Claims the background as erased, which avoids flicker between erasing and painting.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: RedrawNow(hwnd); return 0;
    case WM_SETFOCUS: OnFocus(hwnd, true); return 0;
    case WM_KILLFOCUS:
        // Ends a running drag before the owner hears of the lost focus; otherwise later mouse
        // moves would go on selecting.
        OnLButtonUp(hwnd);
        OnFocus(hwnd, false);
        return 0;
    // Asks a dialog for the arrow keys and characters only, so Tab and Enter keep their dialog
    // meaning.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: OnLButtonDown(hwnd, lParam, false); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDown(hwnd, lParam, true); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, lParam); return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: OnLButtonUp(hwnd); return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(hwnd, wParam))
            return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR: OnChar(hwnd, wParam); return 0;
    case WM_VSCROLL:
        if (d && ListViewScroll(d->view, d->list, wParam, int16_t(LOWORD(lParam))))
            RedrawNow(hwnd);
        return 0;
    case WM_HSCROLL:
        if (d && ListViewScrollSideways(d->view, d->list, wParam, int16_t(LOWORD(lParam))))
            RedrawNow(hwnd);
        return 0;
    default:
        // Messages in this range without a case of their own still reach DefWindowProc through
        // OnListMessage.
        if (d && message >= LB_ADDSTRING && message <= LB_SETTABSTOPS)
            return OnListMessage(hwnd, d, message, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
