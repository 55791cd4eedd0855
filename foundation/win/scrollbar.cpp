// The "SCROLLBAR" class and the scroll functions on it: arrows, page areas and the thumb,
// with the codes of WM_VSCROLL and WM_HSCROLL sent to the parent.
#include "foundation/win/control_qt.h"

#include "foundation/win/input.h"

#include <algorithm>

namespace {

// Runs a scroll bar as a control that reports to its parent and leaves the scrolling to it. A
// press on an arrow or page area sends a code at once and again on a timer; dragging the thumb
// sends tracked positions, and releasing it sends the final one. The bar's own position changes
// only through the set functions and messages, so the parent must answer a code by setting it. The
// state sits in ScrollData, attached at WM_NCCREATE, and a press lasts from OnLButtonDown to
// EndPress.
constexpr UINT REPEAT_TIMER = 1;
constexpr UINT REPEAT_FIRST_MS = 400;
constexpr UINT REPEAT_NEXT_MS = 60;

struct ScrollData : ControlBase {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    // SC_None means no press is going on; moves, timer ticks and EndPress then do nothing to the
    // bar.
    QStyle::SubControl pressed = QStyle::SC_None;
    bool overPressed = false;  // the mouse is over the part that was pressed
    int trackPosition = 0;     // while the thumb is dragged
    int dragOffset = 0;        // from the thumb's start to the point where it was taken
    QPoint mouse;
    // The last scroll key pressed, until its release; 0 when there is none.
    WPARAM heldKey = 0;
};

bool Vertical(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT; }

// A range of one value, such as 0 to 0, counts as empty too: the thumb would have nowhere to go.
bool Empty(const ScrollData* s) { return s->maximum <= s->minimum; }

QStyleOptionSlider Option(HWND hwnd, const ScrollData* s)
{
    QStyleOptionSlider option;
    RECT rc;
    GetClientRect(hwnd, &rc);
    ControlInitStyleOption(hwnd, &option, ControlQRect(rc));
    option.orientation = Vertical(hwnd) ? Qt::Vertical : Qt::Horizontal;
    if (option.orientation == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = s->minimum;
    option.maximum = std::max(s->minimum, s->maximum);
    // During a drag the thumb is drawn where the mouse has taken it, while position keeps the
    // value the parent last set.
    const int shown = s->pressed == QStyle::SC_ScrollBarSlider ? s->trackPosition : s->position;
    option.sliderPosition = shown;
    option.sliderValue = shown;
    option.singleStep = 1;
    option.pageStep = 0;  // the thumb keeps its smallest size, whatever the range
    option.subControls = QStyle::SC_All;
    if (Empty(s))
        option.subControls &= ~QStyle::SC_ScrollBarSlider;
    // The part looks pressed only while the mouse is over it, and comes up when the mouse slides
    // off with the button still down.
    if (s->pressed != QStyle::SC_None && s->overPressed) {
        option.activeSubControls = s->pressed;
        option.state |= QStyle::State_Sunken;
    }
    return option;
}

QStyle::SubControl PartAt(HWND hwnd, const ScrollData* s, QPoint point)
{
    QStyleOptionSlider option = Option(hwnd, s);
    QStyle::SubControl part =
        ControlStyle()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, point);
    if (part == QStyle::SC_ScrollBarSlider && Empty(s))
        return QStyle::SC_None;
    return part;
}

WPARAM CodeOf(QStyle::SubControl part)
{
    switch (part) {
    case QStyle::SC_ScrollBarSubLine: return SB_LINEUP;
    case QStyle::SC_ScrollBarAddLine: return SB_LINEDOWN;
    case QStyle::SC_ScrollBarSubPage: return SB_PAGEUP;
    case QStyle::SC_ScrollBarAddPage: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

// The position travels as 16 bits, so -5 goes out as 65531 and the parent has to read it as
// signed. SendMessage runs the parent's handler before it returns, and that may change or destroy
// this control, so callers make this call after their last use of the ScrollData pointer.
void Tell(HWND hwnd, WPARAM code, int position)
{
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, code,
                    MAKELPARAM(WORD(int16_t(position)), hwnd));
}

// UpdateWindow paints at once instead of waiting for the queue, so the bar keeps up with the mouse
// while messages are pouring in.
void RedrawNow(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

void OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    auto* s = ControlData<ScrollData>(hwnd);
    if (hdc && s) {
        DcPainter p(hdc);
        if (p.active()) {
            QStyleOptionSlider option = Option(hwnd, s);
            // The background is filled here because WM_ERASEBKGND is answered without erasing
            // anything.
            p->fillRect(option.rect, option.palette.window());
            ControlStyle()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p.painter());
        }
    }
    // Reached even when there is no DC or no data, as every BeginPaint needs its EndPaint.
    EndPaint(hwnd, &ps);
}

int Along(HWND hwnd, QPoint p) { return Vertical(hwnd) ? p.y() : p.x(); }

// The thumb position for a mouse point while dragging.
int TrackedPosition(HWND hwnd, const ScrollData* s, QPoint point)
{
    QStyleOptionSlider option = Option(hwnd, s);
    QStyle* style = ControlStyle();
    QRect groove =
        style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove);
    QRect thumb = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider);
    const bool vertical = Vertical(hwnd);
    const int start = vertical ? groove.top() : groove.left();
    // The distance the thumb's start can travel. With a groove from 16 of length 168 and a thumb
    // of 8 it is 160; a mouse at 100, holding the thumb 4 in, gives at = 80, the middle, which is
    // 50 in a range of 0 to 100.
    const int span =
        (vertical ? groove.height() - thumb.height() : groove.width() - thumb.width());
    const int at = Along(hwnd, point) - s->dragOffset - start;
    // Points beyond either end give the minimum or maximum, so the mouse may leave the bar during
    // a drag. The span is kept at 1 or more for a bar too short to let the thumb move.
    return QStyle::sliderValueFromPosition(s->minimum, s->maximum, at, std::max(span, 1));
}

void OnLButtonDown(HWND hwnd, QPoint point)
{
    auto* s = ControlData<ScrollData>(hwnd);
    if (!s)
        return;
    if ((GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) && GetFocus() != hwnd)
        SetFocus(hwnd);
    // SetFocus runs other handlers, which may destroy the control, so the data is fetched again
    // before use.
    if (!(s = ControlData<ScrollData>(hwnd)))
        return;
    QStyle::SubControl part = PartAt(hwnd, s, point);
    if (part == QStyle::SC_None || part == QStyle::SC_ScrollBarGroove)
        return;
    s->pressed = part;
    s->overPressed = true;
    s->mouse = point;
    // With the capture, moves and the button's release arrive even when the mouse is outside the
    // bar.
    SetCapture(hwnd);
    if (part == QStyle::SC_ScrollBarSlider) {
        QStyleOptionSlider option = Option(hwnd, s);
        QRect thumb = ControlStyle()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider);
        s->dragOffset = Along(hwnd, point) - Along(hwnd, thumb.topLeft());
        s->trackPosition = s->position;
        RedrawNow(hwnd);
        return;
    }
    RedrawNow(hwnd);
    // Started before the parent is told: if its handler ends the press, EndPress finds the timer
    // and stops it.
    SetTimer(hwnd, REPEAT_TIMER, REPEAT_FIRST_MS, nullptr);
    Tell(hwnd, CodeOf(part), 0);
}

void OnMouseMove(HWND hwnd, QPoint point)
{
    auto* s = ControlData<ScrollData>(hwnd);
    if (!s || s->pressed == QStyle::SC_None)
        return;
    s->mouse = point;
    if (s->pressed == QStyle::SC_ScrollBarSlider) {
        int now = TrackedPosition(hwnd, s, point);
        // Several mouse points can fall on one position; the parent hears only of real changes.
        if (now != s->trackPosition) {
            s->trackPosition = now;
            RedrawNow(hwnd);
            Tell(hwnd, SB_THUMBTRACK, now);
        }
        return;
    }
    bool over = PartAt(hwnd, s, point) == s->pressed;
    if (over != s->overPressed) {
        s->overPressed = over;
        RedrawNow(hwnd);
    }
}

// Ends a press of any part. With tell false the parent gets no closing codes, as when the control
// is disabled.
void EndPress(HWND hwnd, bool tell)
{
    auto* s = ControlData<ScrollData>(hwnd);
    if (!s || s->pressed == QStyle::SC_None)
        return;
    const bool thumb = s->pressed == QStyle::SC_ScrollBarSlider;
    const int tracked = s->trackPosition;
    // Cleared before the calls below, so if one of them leads back here the second EndPress
    // returns at the test above. The part and the tracked position were saved for the closing
    // codes.
    s->pressed = QStyle::SC_None;
    s->overPressed = false;
    KillTimer(hwnd, REPEAT_TIMER);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // The thumb is drawn at position again, so it springs back unless the parent takes up the
    // tracked value sent next.
    RedrawNow(hwnd);
    if (!tell)
        return;
    if (thumb)
        Tell(hwnd, SB_THUMBPOSITION, tracked);
    Tell(hwnd, SB_ENDSCROLL, 0);
}

void OnTimer(HWND hwnd)
{
    auto* s = ControlData<ScrollData>(hwnd);
    if (!s || s->pressed == QStyle::SC_None || s->pressed == QStyle::SC_ScrollBarSlider) {
        KillTimer(hwnd, REPEAT_TIMER);
        return;
    }
    // Setting the same timer again replaces its interval: the first repeat comes after 400 ms,
    // later ones every 60 ms.
    SetTimer(hwnd, REPEAT_TIMER, REPEAT_NEXT_MS, nullptr);
    // A page area repeats only while the mouse is still beside the thumb on that side.
    s->overPressed = PartAt(hwnd, s, s->mouse) == s->pressed;
    // The timer runs on while the mouse is elsewhere, so the repeats resume when it comes back to
    // the part.
    if (s->overPressed)
        Tell(hwnd, CodeOf(s->pressed), 0);
}

// SB_ENDSCROLL stands for a key that does not scroll; WM_KEYDOWN tests for it and passes such keys
// on.
WPARAM KeyCode(WPARAM key)
{
    switch (key) {
    case VK_UP:
    case VK_LEFT: return SB_LINEUP;
    case VK_DOWN:
    case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return SB_ENDSCROLL;
    }
}

// The halves are signed: under capture the mouse can be left of or above the bar, and 65533 must
// be read as -3.
QPoint PointOf(LPARAM lParam) { return QPoint(int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))); }

// A reversed range such as 10 to 5 becomes 10 to 10, because std::clamp needs its lower bound not
// to exceed the upper. The position is pulled into the new range without telling the parent: 80
// becomes 50 when the range shrinks to 0 to 50.
void SetRange(HWND hwnd, ScrollData* s, int minimum, int maximum, bool redraw)
{
    s->minimum = minimum;
    s->maximum = std::max(minimum, maximum);
    s->position = std::clamp(s->position, s->minimum, s->maximum);
    if (redraw)
        RedrawNow(hwnd);
    else
        InvalidateRect(hwnd, nullptr, FALSE);
}

// Returns the position before the change. In a range of 0 to 100, moving from 40 to 150 stores 100
// and returns 40. An unchanged position draws nothing.
int SetPosition(HWND hwnd, ScrollData* s, int position, bool redraw)
{
    const int old = s->position;
    s->position = std::clamp(position, s->minimum, s->maximum);
    if (s->position != old) {
        if (redraw)
            RedrawNow(hwnd);
        else
            InvalidateRect(hwnd, nullptr, FALSE);
    }
    return old;
}

}  // namespace

LRESULT ScrollBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ControlHandleFont(hwnd, message, wParam, lParam, &result))
        return result;
    // Null until WM_NCCREATE has attached the data, so each use below or in the handlers tests it.
    auto* s = ControlData<ScrollData>(hwnd);
    switch (message) {
    case WM_NCCREATE:
        ControlAttach<ScrollData>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE:
        if (!wParam)
            EndPress(hwnd, false);
        RedrawNow(hwnd);
        return 0;
    case WM_SIZE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (message == WM_SETFOCUS)
            DialogNoteFocus(hwnd);
        RedrawNow(hwnd);
        return 0;
    // Asks the dialog to leave the arrow keys to the bar, where WM_KEYDOWN turns them into scroll
    // codes.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: OnLButtonDown(hwnd, PointOf(lParam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(hwnd, PointOf(lParam)); return 0;
    case WM_LBUTTONUP: EndPress(hwnd, true); return 0;
    case WM_CANCELMODE: EndPress(hwnd, true); return 0;
    case WM_TIMER:
        if (wParam == REPEAT_TIMER)
            OnTimer(hwnd);
        return 0;
    case WM_KEYDOWN:
        if (s && KeyCode(wParam) != SB_ENDSCROLL) {
            s->heldKey = wParam;
            // A held key repeats WM_KEYDOWN, and each one sends its code again; the end code goes
            // out once, on release.
            Tell(hwnd, KeyCode(wParam), 0);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        // Only the last scroll key ends the scrolling: with Down and then Up pressed, releasing
        // Down sends nothing.
        if (s && s->heldKey && wParam == s->heldKey) {
            s->heldKey = 0;
            Tell(hwnd, SB_ENDSCROLL, 0);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case SBM_GETPOS: return s ? s->position : 0;
    // The messages carry signed 16-bit numbers, which are widened here; SetScrollPos and
    // SetScrollRange take a full int.
    case SBM_SETPOS: return s ? SetPosition(hwnd, s, int16_t(wParam), lParam != 0) : 0;
    case SBM_GETRANGE:
        return s ? MAKELONG(WORD(int16_t(s->minimum)), WORD(int16_t(s->maximum))) : 0;
    case SBM_SETRANGE:
        if (s)
            SetRange(hwnd, s, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)), wParam != 0);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

namespace {

// Only SB_CTL names a bar here. For any other value the setters do nothing and the getters answer
// 0.
ScrollData* BarOf(HWND hwnd, int bar)
{
    return bar == SB_CTL ? ControlData<ScrollData>(hwnd) : nullptr;
}

}  // namespace

void SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, BOOL redraw)
{
    if (ScrollData* s = BarOf(hwnd, bar))
        SetRange(hwnd, s, minimum, maximum, redraw != 0);
}

void GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum)
{
    ScrollData* s = BarOf(hwnd, bar);
    // Either pointer may be null when the caller wants just one end of the range.
    if (minimum)
        *minimum = s ? s->minimum : 0;
    if (maximum)
        *maximum = s ? s->maximum : 0;
}

int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw)
{
    ScrollData* s = BarOf(hwnd, bar);
    return s ? SetPosition(hwnd, s, position, redraw != 0) : 0;
}

int GetScrollPos(HWND hwnd, int bar)
{
    ScrollData* s = BarOf(hwnd, bar);
    return s ? s->position : 0;
}
