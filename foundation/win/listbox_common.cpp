// The list of items shared by list boxes and combo boxes, and the rows that show it.
#include "foundation/win/listbox_qt.h"

#include "foundation/win/input.h"
#include "foundation/win/memory.h"
#include "foundation/win/sysinfo.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

int ListCount(const ListState& list) { return int(list.items.size()); }

bool ListValid(const ListState& list, int index) { return index >= 0 && index < ListCount(list); }

namespace {

// Needs `at` between 0 and the count. The selection stays on its item: with item 2 selected,
// inserting at 2 makes it 3. No selection (-1) is below any valid position and stays -1. Null text
// is stored as an empty string.
int Insert(ListState& list, int at, const char* text)
{
    list.items.insert(list.items.begin() + at, ListItem{text ? text : "", 0});
    if (list.selected >= at)
        ++list.selected;
    return at;
}

}  // namespace

int ListAdd(ListState& list, const char* text)
{
    int at = ListCount(list);
    if (list.sorted) {
        const char* t = text ? text : "";
        // Finds the place after any equal item, ignoring case: "b" goes to index 2 in "A", "B",
        // "c". The search needs items already in this order, which ListInsert doesn't maintain.
        auto after = std::upper_bound(
            list.items.begin(), list.items.end(), t,
            [](const char* a, const ListItem& b) { return lstrcmpi(a, b.text.c_str()) < 0; });
        at = int(after - list.items.begin());
    }
    return Insert(list, at, text);
}

// Places the item where asked even in a sorted list. Both -1 and the count append; anything else
// outside the list is refused.
int ListInsert(ListState& list, int index, const char* text)
{
    if (index == -1)
        index = ListCount(list);
    if (index < 0 || index > ListCount(list))
        return LB_ERR;
    return Insert(list, index, text);
}

// Returns how many items are left, so 0 is a success. Deleting the selected item leaves none
// selected, and a selection further down moves up by one to stay on its item.
int ListDelete(ListState& list, int index)
{
    if (!ListValid(list, index))
        return LB_ERR;
    list.items.erase(list.items.begin() + index);
    if (list.selected == index)
        list.selected = -1;
    else if (list.selected > index)
        --list.selected;
    return ListCount(list);
}

void ListReset(ListState& list)
{
    list.items.clear();
    list.selected = -1;
}

// Looks after `start`, wraps round and tests `start` itself last: with 4 items and start 2 the
// order is 3, 0, 1, 2. A start outside the list begins at 0. Case is ignored in both modes, and
// without `exact` the item only has to begin with the text, so an empty text matches the first
// item tested.
int ListFind(const ListState& list, int start, const char* text, bool exact)
{
    const int n = ListCount(list);
    if (!text || n == 0)
        return LB_ERR;
    const size_t length = std::strlen(text);
    const int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        const std::string& item = list.items[size_t(i)].text;
        const bool match = exact ? lstrcmpi(item.c_str(), text) == 0
                                 : strncasecmp(item.c_str(), text, length) == 0;
        if (match)
            return i;
    }
    return LB_ERR;
}

// Copies the text with its terminating zero and knows no buffer size: the caller must provide at
// least ListTextLength + 1 bytes.
int ListGetText(const ListState& list, int index, char* buffer)
{
    if (!ListValid(list, index) || !buffer)
        return LB_ERR;
    const std::string& text = list.items[size_t(index)].text;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return int(text.size());
}

int ListTextLength(const ListState& list, int index)
{
    return ListValid(list, index) ? int(list.items[size_t(index)].text.size()) : LB_ERR;
}

int ListFindByChar(const ListState& list, int from, char c)
{
    char key[2] = {c, 0};
    return ListFind(list, from, key, false);
}

// ---- Rows -----------------------------------------------------------------------------------

void ListViewInit(ListView& view, HWND window, bool withBar)
{
    view.window = window;
    // Created hidden and without a size; ListViewUpdate places it and shows it when the items
    // don't fit.
    if (withBar)
        view.bar = CreateWindow(SCROLLBAR_CLASS, "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, window, 0,
                                GetWindowWord(window, GWW_HINSTANCE), nullptr);
    ListViewMeasure(view, ControlFont(window));
}

void ListViewMeasure(ListView& view, HFONT font)
{
    HDC hdc = GetDC(view.window);
    // Without a device context the previous row height stays in force.
    if (!hdc)
        return;
    SelectObject(hdc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    ReleaseDC(view.window, hdc);
    // Never below 1, because the row calculations divide by it.
    view.itemHeight = std::max(1, tm.tmHeight);
}

namespace {

RECT Client(const ListView& view)
{
    RECT rc;
    GetClientRect(view.window, &rc);
    return rc;
}

// The largest first row that still fills the window: 10 items in 4 rows give 6, and 3 items give
// 0.
int MaxTop(const ListView& view, const ListState& list)
{
    return std::max(0, ListCount(list) - ListViewVisibleRows(view));
}

// Rows end where the bar begins, but only while the bar is shown.
int RowsRight(const ListView& view)
{
    RECT rc = Client(view);
    if (view.bar && IsWindowVisible(view.bar))
        return rc.right - GetSystemMetrics(SM_CXVSCROLL);
    return rc.right;
}

}  // namespace

// Counts whole rows only: 50 pixels at height 16 are 3. At least 1, so that scrolling by pages
// still moves in a window lower than a row.
int ListViewVisibleRows(const ListView& view)
{
    RECT rc = Client(view);
    return std::max(1, (rc.bottom - rc.top) / view.itemHeight);
}

// Measured from the first row shown: with top 3 and height 16, row 5 spans 32 to 48. Rows above
// top get negative coordinates.
RECT ListViewRowRect(const ListView& view, int index)
{
    const int y = (index - view.top) * view.itemHeight;
    return RECT{0, y, RowsRight(view), y + view.itemHeight};
}

int ListViewRowAt(const ListView& view, const ListState& list, int y)
{
    // Tested before the division, which rounds towards zero: -5 / 16 is 0 and would hit the top
    // row.
    if (y < 0)
        return -1;
    const int index = view.top + y / view.itemHeight;
    return ListValid(list, index) ? index : -1;
}

// Must follow any change to the item count, the row height or the window size. The first row is
// clamped even when there is no bar; then the bar's place, range, position and visibility are
// derived from it, the range before the position so that the position fits.
void ListViewUpdate(ListView& view, const ListState& list)
{
    view.top = std::clamp(view.top, 0, MaxTop(view, list));
    if (!view.bar)
        return;
    const bool needed = ListCount(list) > ListViewVisibleRows(view);
    RECT rc = Client(view);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    MoveWindow(view.bar, rc.right - width, 0, width, rc.bottom - rc.top, FALSE);
    SetScrollRange(view.bar, SB_CTL, 0, MaxTop(view, list), FALSE);
    SetScrollPos(view.bar, SB_CTL, view.top, TRUE);
    if (bool(IsWindowVisible(view.bar)) != needed)
        ShowWindow(view.bar, needed ? SW_SHOWNA : SW_HIDE);
}

// Scrolls as little as possible: with 4 rows and top 0, item 6 makes top 3 and becomes the last
// full row. A visible item moves nothing.
void ListViewMakeVisible(ListView& view, const ListState& list, int index)
{
    if (!ListValid(list, index))
        return;
    const int rows = ListViewVisibleRows(view);
    if (index < view.top)
        view.top = index;
    else if (index >= view.top + rows)
        view.top = index - rows + 1;
    ListViewUpdate(view, list);
}

bool ListViewScroll(ListView& view, const ListState& list, WPARAM code, int position)
{
    const int rows = ListViewVisibleRows(view);
    int top = view.top;
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= rows; break;
    case SB_PAGEDOWN: top += rows; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = position; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = MaxTop(view, list); break;
    // Other codes, such as the end of a scroll, move nothing and need no repaint.
    default: return false;
    }
    top = std::clamp(top, 0, MaxTop(view, list));
    // Compared after clamping, so scrolling up at the very top reports false and the caller
    // doesn't repaint.
    if (top == view.top)
        return false;
    view.top = top;
    ListViewUpdate(view, list);
    return true;
}

void ListViewPaint(const ListView& view, const ListState& list, HDC hdc, int highlight, bool focus)
{
    ControlEraseBackground(view.window, hdc, CTLCOLOR_LISTBOX, nullptr);
    ControlPrepareText(view.window, hdc);
    const COLORREF normal =
        GetSysColor(IsWindowEnabled(view.window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    // One more than the whole rows, for the row cut off at the lower edge.
    const int rows = ListViewVisibleRows(view) + 1;
    for (int i = view.top; i < ListCount(list) && i < view.top + rows; ++i) {
        RECT row = ListViewRowRect(view, i);
        const bool lit = i == highlight;
        if (lit)
            FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, lit ? GetSysColor(COLOR_HIGHLIGHTTEXT) : normal);
        RECT text = row;
        text.left += 2;
        const std::string& s = list.items[size_t(i)].text;
        // DT_NOPREFIX draws an ampersand as it is instead of underlining the next letter.
        DrawText(hdc, s.c_str(), int(s.size()), &text,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (!focus)
        return;
    // With nothing highlighted the frame goes round the first row shown, so the focus can be seen
    // even in an empty list.
    RECT frame = ListValid(list, highlight) ? ListViewRowRect(view, highlight)
                                            : ListViewRowRect(view, view.top);
    DcPainter p(hdc);
    if (!p.active())
        return;
    QStyleOptionFocusRect option;
    ControlInitStyleOption(view.window, &option, ControlQRect(frame));
    ControlStyle()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p.painter());
}

// Returns the row to go to, -1 when the list is empty (whatever the key), or -2 for a key it
// doesn't use.
int ListViewKeyTarget(const ListView& view, const ListState& list, int from, WPARAM key)
{
    const int n = ListCount(list);
    if (n == 0)
        return -1;
    const int rows = ListViewVisibleRows(view);
    // No selection counts as the place before row 0, so Down goes to 0.
    const int at = from < 0 ? -1 : from;
    int to;
    switch (key) {
    case VK_UP:
    case VK_LEFT: to = at < 0 ? 0 : at - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = at + 1; break;
    // A page moves one row less than is visible, keeping a row in common: with 4 rows, Page Down
    // from 2 goes to 5.
    case VK_PRIOR: to = at < 0 ? 0 : at - (rows - 1); break;
    case VK_NEXT: to = at + (rows - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    default: return -2;
    }
    // Up on the first row or Down on the last yields the same row, which Choose doesn't report as
    // a change.
    return std::clamp(to, 0, n - 1);
}
