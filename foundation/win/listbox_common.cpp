// The list of items shared by list boxes and combo boxes, and the rows that show it.
#include "foundation/win/listbox_qt.h"

#include "foundation/win/dialog_qt.h"
#include "foundation/win/input.h"
#include "foundation/win/memory.h"
#include "foundation/win/sysinfo.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

// Keeps the items and selection of a list and turns them into rows on the screen with scroll bars.
// The List functions work on a ListState alone and know nothing of a window; the ListView ones
// read it and hold the scroll position, row height and tab stops. So after a change to the list
// the caller has to run ListViewUpdate, which measures new items, settles the bars and brings
// `top` and `left` back into range. Scrolling and making a row visible end in that same call.
// ListViewInit comes before the rest, since it sets the window, the font and the row height.
int ListCount(const ListState& list) { return int(list.items.size()); }

bool ListValid(const ListState& list, int index) { return index >= 0 && index < ListCount(list); }

namespace {

// Both ways of adding end here. `at` must already lie in 0..count, as it is not checked again.
int Insert(ListState& list, int at, const char* text)
{
    // The width is left at its default of -1, so the next Extent measures the new item. A null
    // text is stored as an empty one.
    list.items.insert(list.items.begin() + at, ListItem{text ? text : "", 0});
    // The selection follows its item, not its index: with item 1 selected, an insertion at 0 or 1
    // makes it 2. With no selection, -1 is below any `at` and stays.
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
        // A binary search, which relies on the items already being in lstrcmpi order. upper_bound
        // stops after the equal items, so "MOON.WLD" goes behind an existing "moon.wld".
        auto after = std::upper_bound(
            list.items.begin(), list.items.end(), t,
            [](const char* a, const ListItem& b) { return lstrcmpi(a, b.text.c_str()) < 0; });
        at = int(after - list.items.begin());
    }
    return Insert(list, at, text);
}

int ListInsert(ListState& list, int index, const char* text)
{
    if (index == -1)
        index = ListCount(list);
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > ListCount(list))
        return LB_ERR;
    return Insert(list, index, text);
}

int ListDelete(ListState& list, int index)
{
    if (!ListValid(list, index))
        return LB_ERR;
    list.items.erase(list.items.begin() + index);
    // Deleting the selected item leaves no selection rather than passing it to a neighbour;
    // deleting one above it moves the index down by one.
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

int ListFind(const ListState& list, int start, const char* text, bool exact)
{
    const int n = ListCount(list);
    if (!text || n == 0)
        return LB_ERR;
    const size_t length = std::strlen(text);
    // The search begins after `start` and looks at `start` itself last. With 4 items and a start
    // of 2 the order is 3, 0, 1, 2. A start at the last item gives first == n, which the remainder
    // below turns into 0.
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

int ListGetText(const ListState& list, int index, char* buffer)
{
    if (!ListValid(list, index) || !buffer)
        return LB_ERR;
    const std::string& text = list.items[size_t(index)].text;
    // The ending zero is copied too, so the buffer needs one byte more than ListTextLength
    // reports.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return int(text.size());
}

int ListTextLength(const ListState& list, int index)
{
    return ListValid(list, index) ? int(list.items[size_t(index)].text.size()) : LB_ERR;
}

int ListFindByChar(const ListState& list, int from, char c)
{
    // A prefix search needs a string, so the character gets its own ending zero.
    char key[2] = {c, 0};
    return ListFind(list, from, key, false);
}

// ---- Rows -----------------------------------------------------------------------------------

void ListViewInit(ListView& view, HWND window, bool withBar, bool withHorizontalBar)
{
    view.window = window;
    // The bars are made without WS_VISIBLE and with no size; ListViewUpdate places them and shows
    // them when they are needed.
    if (withBar)
        view.bar = CreateWindow(SCROLLBAR_CLASS, "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, window, 0,
                                GetWindowWord(window, GWW_HINSTANCE), nullptr);
    if (withHorizontalBar)
        view.hbar = CreateWindow(SCROLLBAR_CLASS, "", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, window, 0,
                                 GetWindowWord(window, GWW_HINSTANCE), nullptr);
    ListViewMeasure(view, ControlFont(window));
}

void ListViewMeasure(ListView& view, HFONT font)
{
    HDC hdc = GetDC(view.window);
    // Without a device context the earlier font and measures stay as they were.
    if (!hdc)
        return;
    SelectObject(hdc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    ReleaseDC(view.window, hdc);
    // Row counts and hit testing divide by this height, so it must not be 0.
    view.itemHeight = std::max(1, tm.tmHeight);
    view.font = font;
    int unitsY = 0;
    DialogFontUnits(font, &view.unitsX, &unitsY);
}

bool ListViewSetTabStops(ListView& view, const ListState& list, int count, const int* stops)
{
    if (count < 0 || (count > 0 && !stops))
        return false;
    // The first stop must be above 0 and each later one above the one before. TabStopAfter relies
    // on this: a step of 0 would keep its last loop from ending.
    for (int i = 0; i < count; ++i)
        if (stops[i] <= (i == 0 ? 0 : stops[i - 1]))
            return false;
    if (count == 1)
        view.tabStops.assign(1, stops[0]);
    else
        view.tabStops.assign(stops, stops + count);
    // An item's width includes the gaps its tabs make, so the stored widths no longer hold. The
    // bars follow at the next ListViewUpdate.
    for (const ListItem& item : list.items)
        item.width = -1;
    return true;
}

namespace {

constexpr int kTextMargin = 2;  // left of each row's text, and as much right of the widest

// The bar's own state, not whether it is on the screen: a list filled before its window shows
// lays out for the bars it will show.
bool Shown(HWND bar) { return bar && (GetWindowLong(bar, GWL_STYLE) & WS_VISIBLE); }

// The first tab stop right of `x`, both in pixels from the text's left: the stops given,
// then every kDefaultTabStop units after the last (one stop given: every that many units).
int TabStopAfter(const ListView& view, int x)
{
    const std::vector<int>& stops = view.tabStops;
    const auto pixels = [&](int units) { return DialogUnitsToPixels(units, view.unitsX, 4); };
    // A stop exactly at `x` does not count, so a tab always moves the text on by something.
    if (stops.size() > 1)
        for (int units : stops)
            if (pixels(units) > x)
                return pixels(units);
    // With stops 12 and 60 the search goes on at 92, 124 and so on; with the single stop 20 it
    // runs 20, 40, 60; with none, 32, 64, 96.
    const int start = stops.size() > 1 ? stops.back() : 0;
    const int every = stops.size() == 1 ? stops[0] : kDefaultTabStop;
    for (int units = start + every;; units += every)
        if (pixels(units) > x)
            return pixels(units);
}

// Calls `piece(begin, length, x)` for each run of the text between tabs, with the run's x
// from the text's left; returns the width of the whole text. Without tab stops the text is
// one run.
template <typename Piece>
int ForEachTabbedRun(const ListView& view, HDC hdc, const std::string& text, Piece piece)
{
    int x = 0;
    size_t begin = 0;
    while (true) {
        // "a\tb" gives the runs "a" and "b". A tab at the end gives one more, empty run, so the
        // width then reaches to the stop after it.
        const size_t tab = view.tabs ? text.find('\t', begin) : std::string::npos;
        const size_t end = tab == std::string::npos ? text.size() : tab;
        SIZE size{};
        if (end > begin)
            GetTextExtentPoint(hdc, text.c_str() + begin, int(end - begin), &size);
        // Empty runs are passed on as well, so a piece that draws must cope with a length of 0.
        piece(begin, end - begin, x);
        x += size.cx;
        if (tab == std::string::npos)
            return x;
        x = TabStopAfter(view, x);
        begin = tab + 1;
    }
}

// The client area less the horizontal bar while it is shown.
RECT Client(const ListView& view)
{
    RECT rc;
    GetClientRect(view.window, &rc);
    if (Shown(view.hbar))
        rc.bottom = std::max(rc.top, rc.bottom - GetSystemMetrics(SM_CYHSCROLL));
    return rc;
}

// The widest item with its margins; items are measured once, in the view's font.
int Extent(const ListView& view, const ListState& list)
{
    int widest = 0;
    HDC hdc = 0;
    for (const ListItem& item : list.items) {
        // The context is fetched only when some item is unmeasured, so repeated calls cost no text
        // measuring. `width` is mutable, which lets the result be stored through a const list.
        if (item.width < 0) {
            if (!hdc) {
                hdc = GetDC(view.window);
                if (!hdc)
                    return 0;
                SelectObject(hdc, view.font);
            }
            item.width = ForEachTabbedRun(view, hdc, item.text, [](size_t, size_t, int) {});
        }
        widest = std::max(widest, item.width);
    }
    if (hdc)
        ReleaseDC(view.window, hdc);
    return widest + 2 * kTextMargin;
}

int MaxTop(const ListView& view, const ListState& list)
{
    // The last page is kept full: 20 items with 6 rows visible can scroll to 14 at most.
    return std::max(0, ListCount(list) - ListViewVisibleRows(view));
}

int RowsRight(const ListView& view)
{
    RECT rc = Client(view);
    if (Shown(view.bar))
        return rc.right - GetSystemMetrics(SM_CXVSCROLL);
    return rc.right;
}

int MaxLeft(const ListView& view, const ListState& list)
{
    // A view without a horizontal bar has no sideways range, so ListViewUpdate holds its `left` at
    // 0.
    return view.hbar ? std::max(0, Extent(view, list) - RowsRight(view)) : 0;
}

void Show(HWND bar, bool shown)
{
    // ShowWindow is called only on a real change; SW_SHOWNA shows the bar without activating it.
    if (Shown(bar) != shown)
        ShowWindow(bar, shown ? SW_SHOWNA : SW_HIDE);
}

}  // namespace

int ListViewVisibleRows(const ListView& view)
{
    RECT rc = Client(view);
    // Only whole rows count, and at least one, even in a window lower than a row.
    return std::max(1, (rc.bottom - rc.top) / view.itemHeight);
}

RECT ListViewRowRect(const ListView& view, int index)
{
    // The index is not checked. Rows above `top` get a negative y, and rows below the window lie
    // past its bottom.
    const int y = (index - view.top) * view.itemHeight;
    return RECT{0, y, RowsRight(view), y + view.itemHeight};
}

int ListViewRowAt(const ListView& view, const ListState& list, int y)
{
    // Division rounds towards zero, so without this test a point just above the window would hit
    // the top row.
    if (y < 0)
        return -1;
    const int index = view.top + y / view.itemHeight;
    return ListValid(list, index) ? index : -1;
}

void ListViewUpdate(ListView& view, const ListState& list)
{
    if (view.hbar) {
        // Whether one bar is needed depends on the other: settle both before placing them.
        RECT whole;
        GetClientRect(view.window, &whole);
        const int extent = Extent(view, list);
        // Say the window is 100 high, rows and bar 16 each, with 6 items: 100 / 16 gives 6 rows
        // and no vertical bar. If an item is too wide, the horizontal bar leaves 84, which is 5
        // rows, so the vertical bar is needed after all. Each step can only add a bar, so one
        // round settles it.
        const int rowsHigh = std::max(1, int(whole.bottom - whole.top) / view.itemHeight);
        bool vertical = view.bar && ListCount(list) > rowsHigh;
        const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
        bool horizontal = extent > whole.right - (vertical ? barWidth : 0);
        const int lower = whole.bottom - GetSystemMetrics(SM_CYHSCROLL);
        if (horizontal && view.bar)
            vertical = ListCount(list) > std::max(1, int(lower - whole.top) / view.itemHeight);
        horizontal = extent > whole.right - (vertical ? barWidth : 0);
        // The bars must have their new state before the lines below, because Client, RowsRight,
        // MaxTop and MaxLeft all read it from the window style.
        Show(view.hbar, horizontal);
        if (view.bar)
            Show(view.bar, vertical);
    }
    // After deletions or a resize the old position may lie past the new end; it is pulled back
    // here.
    view.top = std::clamp(view.top, 0, MaxTop(view, list));
    view.left = std::clamp(view.left, 0, MaxLeft(view, list));
    RECT rc = Client(view);
    if (view.hbar) {
        // While the bar is shown, rc.bottom already leaves out its height, so this is its top
        // edge. Its width stops where the vertical bar begins.
        MoveWindow(view.hbar, 0, rc.bottom, RowsRight(view), GetSystemMetrics(SM_CYHSCROLL),
                   FALSE);
        SetScrollRange(view.hbar, SB_CTL, 0, MaxLeft(view, list), FALSE);
        SetScrollPos(view.hbar, SB_CTL, view.left, TRUE);
    }
    if (!view.bar)
        return;
    // For a view without a horizontal bar this is the only place that decides on the vertical one;
    // otherwise it repeats the result settled above.
    const bool needed = ListCount(list) > ListViewVisibleRows(view);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    MoveWindow(view.bar, rc.right - width, 0, width, rc.bottom - rc.top, FALSE);
    SetScrollRange(view.bar, SB_CTL, 0, MaxTop(view, list), FALSE);
    SetScrollPos(view.bar, SB_CTL, view.top, TRUE);
    Show(view.bar, needed);
}

void ListViewMakeVisible(ListView& view, const ListState& list, int index)
{
    if (!ListValid(list, index))
        return;
    // Scrolls no further than needed. With `top` 0 and 6 rows, index 9 gives a top of 4, so rows 4
    // to 9 show and the item is the last of them.
    const int rows = ListViewVisibleRows(view);
    if (index < view.top)
        view.top = index;
    else if (index >= view.top + rows)
        view.top = index - rows + 1;
    ListViewUpdate(view, list);
}

namespace {

// Where a scroll bar's code leads from `at`, by `line` and `page`, kept within 0..maximum;
// -1 for a code that moves nothing.
int ScrollTarget(WPARAM code, int position, int at, int line, int page, int maximum)
{
    // `position` counts only for the two thumb codes. Results are clamped to 0 or more, so -1
    // cannot be mistaken for a target.
    switch (code) {
    case SB_LINEUP: at -= line; break;
    case SB_LINEDOWN: at += line; break;
    case SB_PAGEUP: at -= page; break;
    case SB_PAGEDOWN: at += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: at = position; break;
    case SB_TOP: at = 0; break;
    case SB_BOTTOM: at = maximum; break;
    default: return -1;
    }
    return std::clamp(at, 0, maximum);
}

}  // namespace

bool ListViewScroll(ListView& view, const ListState& list, WPARAM code, int position)
{
    const int top = ScrollTarget(code, position, view.top, 1, ListViewVisibleRows(view),
                                 MaxTop(view, list));
    // Also false when the list is already at its end, so the caller can skip repainting.
    if (top < 0 || top == view.top)
        return false;
    view.top = top;
    ListViewUpdate(view, list);
    return true;
}

// The left and right codes are the up and down ones.
bool ListViewScrollSideways(ListView& view, const ListState& list, WPARAM code, int position)
{
    // A page is one step less than the visible width, so a strip of the old text stays in view; a
    // line step is one row height in pixels.
    const int page = std::max(1, RowsRight(view) - view.itemHeight);
    const int left = ScrollTarget(code, position, view.left, view.itemHeight, page,
                                  MaxLeft(view, list));
    if (left < 0 || left == view.left)
        return false;
    view.left = left;
    ListViewUpdate(view, list);
    return true;
}

void ListViewPaint(const ListView& view, const ListState& list, HDC hdc, int highlight, bool focus)
{
    ControlEraseBackground(view.window, hdc, CTLCOLOR_LISTBOX, nullptr);
    ControlPrepareText(view.window, hdc);
    const COLORREF normal =
        GetSysColor(IsWindowEnabled(view.window) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    // One row more than fit whole, so that a row cut off by the bottom edge is drawn too.
    const int rows = ListViewVisibleRows(view) + 1;
    for (int i = view.top; i < ListCount(list) && i < view.top + rows; ++i) {
        RECT row = ListViewRowRect(view, i);
        const bool lit = i == highlight;
        if (lit)
            FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, lit ? GetSysColor(COLOR_HIGHLIGHTTEXT) : normal);
        RECT text = row;
        // Only the text moves sideways; the highlight above fills the row's full visible width
        // whatever `left` is.
        text.left += kTextMargin - view.left;
        const std::string& s = list.items[size_t(i)].text;
        // The same walk that measured the item places its runs, so what is drawn and the scroll
        // range agree. Runs that begin past the right edge are skipped.
        ForEachTabbedRun(view, hdc, s, [&](size_t begin, size_t length, int x) {
            RECT run = text;
            run.left = text.left + x;
            if (length > 0 && run.left < run.right)
                DrawText(hdc, s.c_str() + begin, int(length), &run,
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        });
    }
    if (!focus)
        return;
    // With nothing highlighted the frame goes round the top row's place, so the focus shows even
    // in an empty list.
    RECT frame = ListValid(list, highlight) ? ListViewRowRect(view, highlight)
                                            : ListViewRowRect(view, view.top);
    DcPainter p(hdc);
    if (!p.active())
        return;
    QStyleOptionFocusRect option;
    ControlInitStyleOption(view.window, &option, ControlQRect(frame));
    ControlStyle()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p.painter());
}

int ListViewKeyTarget(const ListView& view, const ListState& list, int from, WPARAM key)
{
    const int n = ListCount(list);
    // An empty list answers -1 for every key, before the key is looked at.
    if (n == 0)
        return -1;
    const int rows = ListViewVisibleRows(view);
    // With none selected, counting from -1 makes Down land on 0; Up and Page Up are sent to 0
    // explicitly.
    const int at = from < 0 ? -1 : from;
    int to;
    switch (key) {
    case VK_UP:
    case VK_LEFT: to = at < 0 ? 0 : at - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = at + 1; break;
    // Paging moves one row less than fits, so one row stays in view: with 6 rows, Page Up from 10
    // leads to 5.
    case VK_PRIOR: to = at < 0 ? 0 : at - (rows - 1); break;
    case VK_NEXT: to = at + (rows - 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    default: return -2;
    }
    return std::clamp(to, 0, n - 1);
}
