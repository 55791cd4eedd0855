// The one message queue: posted and input messages, WM_QUIT, WM_PAINT and WM_TIMER, and the
// desktop's events that feed it.
#include "foundation/win/msgloop_qt.h"

#include "foundation/utf8.h"
#include "foundation/win/instance_qt.h"
#include "foundation/win/mdi_qt.h"
#include "foundation/win/window_qt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <deque>

namespace {

// Merges desktop input, posted messages, a quit flag, update regions and fired timers into one
// stream of messages. QueuePostInput and PostMessage append to a shared deque; GetMessage and
// PeekMessage pump the desktop and then let Take choose the next message. TranslateMessage puts
// characters at the front of that deque, and DispatchMessage hands a message to its timer callback
// or window procedure, while SendMessage goes round the deque. The last position and the last key
// press are kept between calls, so a loop has to translate a message before it takes the next.
struct Entry {
    MSG msg;
    bool input;
    KeyStateTable keys;
    int character = -1;  // what a queued key press types, or -1
};

// The key press taken last from the queue and the character it types.
MSG lastKey{};
int lastKeyCharacter = -1;

// TranslateMessage is given the caller's copy of a message, so a match is judged by its fields;
// the time keeps two presses of the same key apart.
bool SameMessage(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam && a.time == b.time && a.pt.x == b.pt.x && a.pt.y == b.pt.y;
}

std::deque<Entry> queue;
// Quit is a flag and not an entry, so an unfiltered call gives out even messages posted after
// PostQuitMessage before it.
bool quitPending = false;
int quitCode = 0;
int handlerDepth = 0;
int sendDepth = 0;
POINT lastPos{0, 0};
// A QPointer turns null when its object is deleted elsewhere, for instance by a Qt parent, and the
// later delete then does nothing.
std::vector<QPointer<QObject>> doomed;

QElapsedTimer& Clock()
{
    static QElapsedTimer clock;
    // The clock starts at its first use, so ticks count from the first call of QueueTicks.
    if (!clock.isValid())
        clock.start();
    return clock;
}

bool InRange(UINT message, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last)
{
    return (hwnd == 0 || m.hwnd == hwnd) && InRange(m.message, first, last);
}

bool IsButtonDown(UINT m)
{
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN ||
           m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK ||
           m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_NCLBUTTONDBLCLK;
}

bool IsNonClient(UINT m)
{
    return m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_NCLBUTTONDBLCLK;
}

// A click in an MDI child that is not the active one activates it before the click is
// handled, and a click in an inactive top-level window activates that, unless the window
// clicked (or a parent it asks) answers WM_MOUSEACTIVATE with MA_NOACTIVATE.
void ActivateForClick(const MSG& msg)
{
    HWND child = WindowMdiChildOf(msg.hwnd);
    WindowRecord* c = child ? WindowGet(child) : nullptr;
    const bool childInactive = c && MdiActiveChild(c->parent) != child;
    HWND top = WindowTopLevelOf(msg.hwnd);
    const bool topInactive = top && GetActiveWindow() != top && IsWindowEnabled(top);
    if (!childInactive && !topInactive)
        return;
    // A nonclient message carries its hit code in wParam; a client click has key flags there, so
    // HTCLIENT stands in.
    const int hit = IsNonClient(msg.message) ? int(msg.wParam) : HTCLIENT;
    if (SendMessage(msg.hwnd, WM_MOUSEACTIVATE, WPARAM(top),
                    MAKELPARAM(WORD(hit), WORD(msg.message))) == MA_NOACTIVATE)
        return;
    // The procedure asked above may have destroyed the child or changed the active window, so both
    // are looked up again before anything is activated.
    if (childInactive && IsWindow(child))
        MdiActivate(child, true);
    top = WindowTopLevelOf(msg.hwnd);
    if (top && GetActiveWindow() != top && IsWindowEnabled(top))
        SetActiveWindow(top);
}

// Scans from the oldest entry; entries the filter passes over keep their place for a later call.
bool Take(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove)
{
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!Matches(it->msg, hwnd, first, last))
            continue;
        *msg = it->msg;
        // Copied now because the erase below ends the iterator, and ActivateForClick may run
        // procedures that change the deque.
        bool input = it->input;
        KeyStateTable keys = it->keys;
        if (remove && input && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
            lastKey = *msg;
            lastKeyCharacter = it->character;
        }
        if (remove)
            queue.erase(it);
        if (input) {
            InputSetMessageKeys(keys);
            // A click only peeked at stays queued, so activation waits for the call that removes
            // it.
            if (remove && IsButtonDown(msg->message))
                ActivateForClick(*msg);
        }
        lastPos = msg->pt;
        return true;
    }
    // Quit ignores the message range but not the window: a call for one window does not receive
    // it. Removing it clears the flag, so it is given once per PostQuitMessage.
    if (quitPending && hwnd == 0) {
        *msg = MSG{0, WM_QUIT, WPARAM(quitCode), 0, QueueTicks(), lastPos};
        if (remove)
            quitPending = false;
        return true;
    }
    if (InRange(WM_PAINT, first, last)) {
        if (HWND h = QueueWindowToPaint(hwnd)) {
            *msg = MSG{h, WM_PAINT, 0, 0, QueueTicks(), lastPos};
            return true;
        }
    }
    if (InRange(WM_TIMER, first, last) && TimerTakeFired(hwnd, msg, remove)) {
        msg->time = QueueTicks();
        msg->pt = lastPos;
        return true;
    }
    return false;
}

}  // namespace

DWORD QueueTicks() { return DWORD(Clock().elapsed()); }

// A counter and not a flag, since handlers can nest: the end of an inner scope must leave the
// outer one in force.
QueueHandlerScope::QueueHandlerScope() { ++handlerDepth; }
QueueHandlerScope::~QueueHandlerScope() { --handlerDepth; }
bool QueueInsideHandler() { return handlerDepth > 0; }

void QueueDeleteLater(QObject* object)
{
    if (object)
        doomed.emplace_back(object);
}

void QueuePumpDesktop(bool wait)
{
    if (!QueueInsideHandler() && !doomed.empty()) {
        std::vector<QPointer<QObject>> now;
        // Swapped out first, because a destructor may call QueueDeleteLater and grow the list
        // during the walk; such late arrivals wait for another pump.
        now.swap(doomed);
        for (auto& o : now)
            delete o.data();
    }
    InstanceServeRequests();
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

void QueuePostInput(const MSG& msg, const KeyStateTable& keys, int character)
{
    // Moves come in bursts; only the latest one of a run matters to a window.
    if (msg.message == WM_MOUSEMOVE && !queue.empty()) {
        Entry& back = queue.back();
        // Moves with x 10, 12 and 15 in a row leave only 15. A change of window or of wParam, or
        // another entry in between, ends the run, so the order of moves and clicks is kept.
        if (back.input && back.msg.message == WM_MOUSEMOVE && back.msg.hwnd == msg.hwnd &&
            back.msg.wParam == msg.wParam) {
            back.msg = msg;
            back.keys = keys;
            return;
        }
    }
    queue.push_back(Entry{msg, true, keys, character});
}

bool QueueReplaceLastInput(HWND hwnd, UINT from, UINT to)
{
    // Walks back over posted messages to the newest input entry and tests that one alone; an older
    // match is left as it is.
    for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
        if (!it->input)
            continue;
        if (it->msg.hwnd != hwnd || it->msg.message != from)
            return false;
        it->msg.message = to;
        return true;
    }
    return false;
}

void QueueForgetWindow(HWND hwnd)
{
    for (auto it = queue.begin(); it != queue.end();)
        it = it->msg.hwnd == hwnd ? queue.erase(it) : it + 1;
}

void QueueReset()
{
    queue.clear();
    quitPending = false;
    quitCode = 0;
}

HWND QueueWindowToPaint(HWND filter)
{
    for (HWND h : WindowAllHandles()) {
        if (filter && h != filter)
            continue;
        WindowRecord* w = WindowGet(h);
        // A hidden, minimized or not yet created window is passed over but keeps its update
        // region, so its paint is put off and not lost.
        if (w && !w->update.isEmpty() && w->created && !(w->style & WS_MINIMIZE) &&
            IsWindowVisible(h))
            return h;
    }
    return 0;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last)
{
    if (!msg)
        return FALSE;
    for (;;) {
        // The first pump does not block, since a message may be waiting already. The second sleeps
        // until the desktop has something, and if that yields no match the loop goes round again.
        QueuePumpDesktop(false);
        if (Take(msg, hwnd, first, last, true))
            return msg->message != WM_QUIT;
        QueuePumpDesktop(true);
        if (Take(msg, hwnd, first, last, true))
            return msg->message != WM_QUIT;
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags)
{
    if (!msg)
        return FALSE;
    QueuePumpDesktop(false);
    return Take(msg, hwnd, first, last, flags & PM_REMOVE) ? TRUE : FALSE;
}

void WaitMessage()
{
    MSG msg;
    // The peek also sees a pending quit, a window to paint or a fired timer, so these end the wait
    // too.
    while (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE))
        QueuePumpDesktop(true);
}

BOOL GetInputState()
{
    for (const Entry& e : queue) {
        const UINT m = e.msg.message;
        // A key message counts even when posted, a button message only when it came as input.
        if ((m >= WM_KEYFIRST && m <= WM_KEYLAST) ||
            (e.input &&
             (IsButtonDown(m) || m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP)))
            return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    // The character stored with the press is used for the key taken last; another message, such as
    // a posted key, has its character worked out here.
    const int c =
        SameMessage(*msg, lastKey) ? lastKeyCharacter : InputCharOfVirtualKeyMessage(msg);
    if (c < 0)
        return FALSE;
    // The character comes next, before any later key of the queue: one message per byte of
    // its UTF-8 form, in order.
    UINT message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    const std::string bytes = Utf8Encode(char32_t(c));
    // Pushing to the front reverses the order, so the bytes go in backwards: for C3 A9, A9 is
    // pushed first and C3 then lands ahead of it.
    for (auto b = bytes.rbegin(); b != bytes.rend(); ++b)
        queue.push_front(Entry{MSG{msg->hwnd, message, WPARAM(BYTE(*b)), msg->lParam & 0xFFFFFFFF,
                                   msg->time, msg->pt},
                               false, InputLiveKeys()});
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // A timer with a callback is served without looking up the window, so it also works for a
    // timer of no window.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, QueueTicks());
        return 0;
    }
    WindowRecord* w = WindowGet(msg->hwnd);
    if (!w || !w->proc)
        return 0;
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* w = WindowGet(hwnd);
    if (!w) {
        if (WindowGetRemote(hwnd))
            return RemoteSend(hwnd, message, wParam, lParam, true);
        return 0;
    }
    // The procedure may destroy the window, so the record is not read again after the call.
    WNDPROC proc = w->proc;
    if (!proc)
        return 0;
    ++sendDepth;
    LRESULT result = proc(hwnd, message, wParam, lParam);
    --sendDepth;
    return result;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA)
        return FALSE;  // its data lives only as long as the call
    if (hwnd && !WindowGet(hwnd)) {
        if (WindowGetRemote(hwnd))
            return RemoteSend(hwnd, message, wParam, lParam, false) != 0;
        return FALSE;
    }
    // The position is that of the message Take last gave out, not where the pointer is now.
    queue.push_back(
        Entry{MSG{hwnd, message, wParam, lParam, QueueTicks(), lastPos}, false, InputLiveKeys()});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    quitPending = true;
    quitCode = exitCode;
}
