// The widgets behind each window: the desktop's events come in here and leave as queued
// messages (input) or as direct updates of the window's record (geometry).
#include "foundation/win/window_widget_qt.h"

#include "foundation/win/input_qt.h"
#include "foundation/win/msgloop_qt.h"
#include "foundation/win/window_qt.h"

#include <QCloseEvent>
#include <QPainter>
#include <QWindow>

#include <utility>

void WindowPaintNonClient(const WindowRecord* w, QPainter& p);
void WindowActivationChanged(HWND hwnd, bool active);

namespace {

Qt::CursorShape CursorForHit(int hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return Qt::SizeHorCursor;
    case HTTOP:
    case HTBOTTOM: return Qt::SizeVerCursor;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return Qt::SizeFDiagCursor;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

WinOuterWidget::WinOuterWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), hwnd_(hwnd)
{
    // Without tracking, Qt reports moves only while a button is down, and mouseMoveEvent could not
    // change the cursor over a child's frame.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

bool WinOuterWidget::event(QEvent* event)
{
    QueueHandlerScope scope;
    switch (event->type()) {
    case QEvent::WindowActivate:
        // QWidget passes activation events on to its children, so only the top-level widget may
        // report them, or one change would be reported many times.
        if (isWindow())
            WindowActivationChanged(hwnd_, true);
        break;
    case QEvent::WindowDeactivate:
        if (isWindow())
            WindowActivationChanged(hwnd_, false);
        break;
    // Accepting makes Qt deliver the key as an ordinary KeyPress, which then reaches InputPostKey,
    // instead of triggering a shortcut.
    case QEvent::ShortcutOverride: event->accept(); return true;
    case QEvent::Show:
    case QEvent::Hide:
        // A window's pixels are not kept while it is hidden: it paints whole when it shows,
        // and what a child covered is painted again by the windows below when it hides.
        if (WindowRecord* w = WindowGet(hwnd_); w && WindowIsChild(w)) {
            CaretLeaveStore(WindowStoreOwner(w));
            if (event->type() == QEvent::Hide)
                WindowExposeInParent(w, w->rect);
            else
                WindowInvalidateTree(w);
        } else if (w) {
            if (event->type() == QEvent::Hide)
                WindowStoreDrop(w);
            else
                WindowInvalidateTree(w);
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: InputPostKey(hwnd_, static_cast<QKeyEvent*>(event)); return true;
    default: break;
    }
    return QWidget::event(event);
}

void WinOuterWidget::paintEvent(QPaintEvent*)
{
    WindowRecord* w = WindowGet(hwnd_);
    if (!w || !WindowIsChild(w))
        return;
    QPainter p(this);
    WindowPaintNonClient(w, p);
}

// Turns a press on the frame into a queued message: the hit test gives wParam and the button gives
// the message. Disabled windows and points outside the frame get none, nor do buttons other than
// left and right. A right double click is sent as a plain right press.
void WinOuterWidget::postNonClient(QMouseEvent* event, bool doubleClick)
{
    WindowRecord* w = WindowGet(hwnd_);
    if (!w || !IsWindowEnabled(hwnd_))
        return;
    int hit = WindowNcHitTest(w, event->position().toPoint());
    if (hit == HTNOWHERE || hit == HTCLIENT)
        return;
    InputNoteMouseEvent(event);
    QPoint g = event->globalPosition().toPoint();
    UINT message = 0;
    if (event->button() == Qt::LeftButton)
        message = doubleClick ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN;
    else if (event->button() == Qt::RightButton)
        message = WM_NCRBUTTONDOWN;
    if (!message)
        return;
    // Recorded at the press, because the message is handled later, when the mouse may have moved
    // on. This alone starts no drag: mouseMoveEvent also needs tracking.hit to be set.
    if (message == WM_NCLBUTTONDOWN) {
        w->tracking.startGlobal = g;
        w->tracking.startRect = w->rect;
    }
    // Coordinates are cut to 16 bits in lParam and keep their sign bits: x = -5, on a screen left
    // of the main one, becomes 65531, which reads as -5 again as a signed short. The POINT carries
    // them uncut.
    MSG msg{hwnd_,        message,
            WPARAM(hit),  MAKELPARAM(WORD(int16_t(g.x())), WORD(int16_t(g.y()))),
            QueueTicks(), POINT{g.x(), g.y()}};
    QueuePostInput(msg, InputLiveKeys());
}

void WinOuterWidget::mousePressEvent(QMouseEvent* event) { postNonClient(event, false); }

void WinOuterWidget::mouseDoubleClickEvent(QMouseEvent* event) { postNonClient(event, true); }

void WinOuterWidget::mouseMoveEvent(QMouseEvent* event)
{
    QueueHandlerScope scope;
    WindowRecord* w = WindowGet(hwnd_);
    if (!w)
        return;
    InputNoteMouseEvent(event);
    // During a drag the move goes to the tracking alone, so the cursor shape stays as it was when
    // the drag began.
    if (w->tracking.hit != HTNOWHERE && (event->buttons() & Qt::LeftButton)) {
        WindowNcTrackMove(w, event->globalPosition().toPoint());
        return;
    }
    if (WindowIsChild(w))
        setCursor(CursorForHit(WindowNcHitTest(w, event->position().toPoint())));
}

void WinOuterWidget::mouseReleaseEvent(QMouseEvent* event)
{
    InputNoteMouseEvent(event);
    // Called on each release, whether or not a drag is on; no message is posted.
    if (WindowRecord* w = WindowGet(hwnd_))
        WindowNcTrackEnd(w);
}

void WinOuterWidget::resizeEvent(QResizeEvent*)
{
    QueueHandlerScope scope;
    // Children's outer widgets come through here as well, as in moveEvent, so the record may be of
    // either kind.
    if (WindowRecord* w = WindowGet(hwnd_))
        WindowTopLevelGeometryChanged(w);
}

void WinOuterWidget::moveEvent(QMoveEvent*)
{
    QueueHandlerScope scope;
    if (WindowRecord* w = WindowGet(hwnd_))
        WindowTopLevelGeometryChanged(w);
}

void WinOuterWidget::closeEvent(QCloseEvent* event)
{
    // The window decides for itself whether it closes.
    event->ignore();
    if (IsWindow(hwnd_))
        PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WinOuterWidget::changeEvent(QEvent* event)
{
    QueueHandlerScope scope;
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isWindow())
        return;
    WindowRecord* w = WindowGet(hwnd_);
    if (!w)
        return;
    Qt::WindowStates s = windowState();
    DWORD old = w->style;
    // Both bits are cleared and at most one is set again, with minimised winning. A maximised
    // window that is minimised may carry both Qt flags, yet gets WS_MINIMIZE only, and
    // restoreZoomed remembers the rest.
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (s & Qt::WindowMinimized) {
        w->style |= WS_MINIMIZE;
        // Noted only on the way in: on a further state change while minimised, old no longer has
        // WS_MAXIMIZE and would wipe the note.
        if (!(old & WS_MINIMIZE))
            w->restoreZoomed = (old & WS_MAXIMIZE) || (s & Qt::WindowMaximized);
    } else if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        w->style |= WS_MAXIMIZE;
    // Only a step from maximised straight to normal counts; going to minimised leaves normalRect
    // for later. The exchange empties it before setGeometry runs, as that can call the resize and
    // move handlers at once, and it makes the rectangle serve a single time.
    if ((old & WS_MAXIMIZE) && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE)) &&
        w->normalRect.isValid()) {
        // Back to the size it had before it was maximised in the size it was to get.
        setGeometry(std::exchange(w->normalRect, QRect()));
    }
    if (old != w->style) {
        w->sentClientSize = QSize(-1, -1);  // the kind of WM_SIZE changed
        WindowTopLevelGeometryChanged(w);
        // The window is looked up again because the geometry call may have led to its destruction.
        // A size still at (-1, -1) means that call recorded no client size, so the layout is done
        // here.
        if ((w = WindowGet(hwnd_)) && w->sentClientSize == QSize(-1, -1))
            WindowRelayout(w);
    }
}

WinClientWidget::WinClientWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Qt then skips erasing the background, so paintEvent has to cover the whole exposed region
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool WinClientWidget::event(QEvent* event)
{
    QueueHandlerScope scope;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Keys belong to the program's loop and its accelerators, not to Qt's shortcuts.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: InputPostKey(hwnd_, static_cast<QKeyEvent*>(event)); return true;
    case QEvent::Enter:
        CursorNoteMouseWindow(hwnd_);
        CursorApplyTo(hwnd_);
        break;
    default: break;
    }
    return QWidget::event(event);
}

void WinClientWidget::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Only the exposed region is asked of the store. Once the record is gone, white is filled in,
    // as nothing else would cover those pixels.
    if (WindowRecord* w = WindowGet(hwnd_))
        WindowStorePaint(w, p, event->region());
    else
        p.fillRect(event->rect(), Qt::white);
}

void WinClientWidget::mousePressEvent(QMouseEvent* event)
{
    InputPostMouse(hwnd_, event, MouseKind::Press);
}

void WinClientWidget::mouseReleaseEvent(QMouseEvent* event)
{
    InputPostMouse(hwnd_, event, MouseKind::Release);
}

// Qt sends this in place of the second press, so a double click arrives as Press, Release,
// DoubleClick, Release.
void WinClientWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    InputPostMouse(hwnd_, event, MouseKind::DoubleClick);
}

void WinClientWidget::mouseMoveEvent(QMouseEvent* event)
{
    InputPostMouse(hwnd_, event, MouseKind::Move);
}

// Ignored so that Qt offers the wheel event to the parent widget.
void WinClientWidget::wheelEvent(QWheelEvent* event) { event->ignore(); }
