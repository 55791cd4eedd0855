// Timers: each a Qt timer that marks itself fired; the queue turns a fired timer into one
// WM_TIMER when nothing else waits.
#include "foundation/win/input_qt.h"

#include "foundation/win/msgloop.h"
#include "foundation/win/window_qt.h"

#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A timer is known by its window and id together. The Qt timer does no more than set the mark, and
// TimerTakeFired turns the mark into a message, so ticks that pass while it is still set add
// nothing: a queue kept busy for ten periods finds one WM_TIMER, not ten.
struct Timer {
    HWND hwnd;
    UINT id;
    TIMERPROC proc;
    std::unique_ptr<QTimer> qt;
    bool fired = false;
    // Value of fireCounter at the tick, so that the timer that fired first is served first.
    uint64_t firedOrder = 0;
};

std::vector<std::unique_ptr<Timer>> timers;
uint64_t fireCounter = 0;
UINT nextFreeId = 1;

Timer* Find(HWND hwnd, UINT id)
{
    for (auto& t : timers)
        if (t->hwnd == hwnd && t->id == id)
            return t.get();
    return nullptr;
}

}  // namespace

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc)
{
    if (hwnd && !WindowGet(hwnd))
        return 0;
    // Without a window the caller's id is ignored and a free one is given out; the caller needs
    // the result to kill the timer.
    if (!hwnd) {
        while (Find(0, nextFreeId))
            ++nextFreeId;
        id = nextFreeId++;
    }
    Timer* t = Find(hwnd, id);
    if (!t) {
        auto fresh = std::make_unique<Timer>();
        fresh->hwnd = hwnd;
        fresh->id = id;
        fresh->qt = std::make_unique<QTimer>();
        // Qt's coarse timers may fire up to 5 % early: a timer waits at least its time.
        fresh->qt->setTimerType(Qt::PreciseTimer);
        Timer* raw = fresh.get();
        // The raw pointer stays good when the vector grows, as the records are held by pointer,
        // and the connection goes with the Qt timer the record owns.
        QObject::connect(fresh->qt.get(), &QTimer::timeout, [raw] {
            if (!raw->fired) {
                raw->fired = true;
                raw->firedOrder = ++fireCounter;
            }
        });
        timers.push_back(std::move(fresh));
        t = raw;
    }
    t->proc = proc;
    // Setting a running timer again starts its time afresh and drops a tick not yet taken.
    t->fired = false;
    t->qt->start(int(std::max<UINT>(milliseconds, 1)));
    // 0 means failure, so a window's timer with id 0 reports 1, though it stays filed under 0.
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id)
{
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](auto& t) { return t->hwnd == hwnd && t->id == id; });
    if (it == timers.end())
        return FALSE;
    timers.erase(it);
    return TRUE;
}

void TimerWindowDestroyed(HWND hwnd)
{
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [&](auto& t) { return t->hwnd == hwnd; }),
        timers.end());
}

void TimerResetAll() { timers.clear(); }

bool TimerTakeFired(HWND hwnd, MSG* msg, bool remove)
{
    Timer* best = nullptr;
    // With hwnd 0 the timers of all windows compete; of two with orders 5 and 7, the one with 5 is
    // taken.
    for (auto& t : timers)
        if (t->fired && (!hwnd || t->hwnd == hwnd) && (!best || t->firedOrder < best->firedOrder))
            best = t.get();
    if (!best)
        return false;
    *msg = MSG{
        best->hwnd, WM_TIMER,   WPARAM(best->id), LPARAM(reinterpret_cast<intptr_t>(best->proc)),
        0,          POINT{0, 0}};
    // A mere look leaves the mark, so the same tick is found again.
    if (remove)
        best->fired = false;
    return true;
}
