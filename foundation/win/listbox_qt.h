// Inside the window layer only: the list of items that list boxes and combo boxes share, and
// the drawing, hit testing and scrolling of a window that shows one. Rules:
// - Indexes are checked: a bad one gives LB_ERR (CB_ERR has the same value), never an access.
// - A sorted list keeps its items in the order of lstrcmpi; an equal item goes after the
//   ones already there.
// - Rows are one line of the font high; the first shown is `top`. A vertical "SCROLLBAR"
//   child appears at the right while not every row fits.
// - With WS_HSCROLL a horizontal "SCROLLBAR" child appears at the bottom while the widest
//   item is wider than the rows, so every item can be read whole; the rows are then drawn
//   `left` pixels to the left.
// - With tab stops (LBS_USETABSTOPS) each tab in an item moves the text on to the next stop,
//   in drawing and in the item's width; without them a tab is drawn as any character.
#pragma once

#include "foundation/win/control_qt.h"

#include <string>
#include <vector>

struct ListItem {
    std::string text;
    LONG data = 0;
    mutable int width = -1;  // the text's width in the view's font, -1 until measured
};

struct ListState {
    std::vector<ListItem> items;
    int selected = -1;
    bool sorted = false;
};

int ListCount(const ListState& list);
bool ListValid(const ListState& list, int index);
int ListAdd(ListState& list, const char* text);                // -> index
int ListInsert(ListState& list, int index, const char* text);  // -1: at the end
int ListDelete(ListState& list, int index);                    // -> number left, or LB_ERR
void ListReset(ListState& list);
// Case-blind search after `start` (-1: from the first), going round once.
int ListFind(const ListState& list, int start, const char* text, bool exact);
int ListGetText(const ListState& list, int index, char* buffer);  // -> length or LB_ERR
int ListTextLength(const ListState& list, int index);
// The next item after `from` whose text starts with the character, any case (-1: none).
int ListFindByChar(const ListState& list, int from, char c);

// A window showing rows of a list.
struct ListView {
    HWND window = 0;
    HWND bar = 0;   // the vertical scroll bar child, 0 when the window has none
    HWND hbar = 0;  // the horizontal one (WS_HSCROLL), 0 when the window has none
    HFONT font = 0;
    int top = 0;
    int left = 0;  // pixels the rows are scrolled to the left
    int itemHeight = 1;
    bool tabs = false;          // tab characters move to the stops below
    std::vector<int> tabStops;  // dialog units; empty: every kDefaultTabStop
    int unitsX = 4;             // the font's average character width: 4 dialog units
};

inline constexpr int kDefaultTabStop = 32;  // dialog units

// Sets the view's stops (dialog units) as LB_SETTABSTOPS does: false, and nothing changes,
// when they do not increase. The items are measured again.
bool ListViewSetTabStops(ListView& view, const ListState& list, int count, const int* stops);

// Creates the scroll bar children (for WS_VSCROLL, WS_HSCROLL) and measures the rows in
// `font`.
void ListViewInit(ListView& view, HWND window, bool withBar, bool withHorizontalBar = false);
void ListViewMeasure(ListView& view, HFONT font);
int ListViewVisibleRows(const ListView& view);
RECT ListViewRowRect(const ListView& view, int index);                  // client coordinates
int ListViewRowAt(const ListView& view, const ListState& list, int y);  // -1: none
// Keeps `top` and `left` in range, places and shows or hides the bars, sets their ranges
// and positions. Measures the items not measured yet.
void ListViewUpdate(ListView& view, const ListState& list);
void ListViewMakeVisible(ListView& view, const ListState& list, int index);
// WM_VSCROLL from the bar (or a keyboard page): nonzero when `top` changed.
bool ListViewScroll(ListView& view, const ListState& list, WPARAM code, int position);
// WM_HSCROLL from the horizontal bar: nonzero when `left` changed.
bool ListViewScrollSideways(ListView& view, const ListState& list, WPARAM code, int position);
// Paints every row; `highlight` is drawn selected, with a focus frame when `focus` is set.
void ListViewPaint(const ListView& view, const ListState& list, HDC hdc, int highlight,
                   bool focus);
// The index a navigation key leads to from `from` (-1: none), or -2 for other keys.
int ListViewKeyTarget(const ListView& view, const ListState& list, int from, WPARAM key);
