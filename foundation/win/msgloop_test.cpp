// The queue: sent and posted order, peeking, quitting, WM_PAINT when nothing else waits,
// background erase, timers, and a PeekMessage loop that keeps windows alive.
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

// Exercises the queue and the drawing behind it through the public window calls. The fixture shows
// a window whose procedure notes user messages, timers and paints in a shared log and counter, and
// clears both after the first paint, so a test sees only what it causes itself. Tests post,
// invalidate, draw or set timers, let the loop run, and then read the log, the update region or
// single pixels. Some register a window class of their own to control what a paint draws.
std::vector<std::pair<UINT, WPARAM>> log;
int paints = 0;

// Paints are noted but still passed to DefWindowProc, which validates the window; otherwise
// WM_PAINT would come again without end.
LRESULT LOGPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        ++paints;
        log.push_back({message, 0});
    }
    if (message >= WM_USER || message == WM_TIMER)
        log.push_back({message, wParam});
    // The doubled value shows that the result travels back to the sender: 21 sent gives 42.
    if (message == WM_USER + 1)
        return LRESULT(wParam) * 2;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        log.clear();
        paints = 0;
        TestKitRegisterClass("Log", LOGPROC, 0, 0, GetStockObject(WHITE_BRUSH));
        hwnd = CreateWindow("Log", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 1, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        // Runs the messages of creation and first showing to their end, so that clearing the log
        // afterwards leaves nothing late to slip in.
        TestKitRunUntilIdle();
        log.clear();
        paints = 0;
    }
    void TearDown() override { TestKitReset(); }
    HWND hwnd = 0;
};

TEST_F(QueueTest, SendIsImmediatePostWaitsForTheLoop)
{
    PostMessage(hwnd, WM_USER + 2, 1, 0);
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 21, 0), 42);
    PostMessage(hwnd, WM_USER + 2, 2, 0);
    // Only the sent message is logged so far, although one post came before it. The loop then adds
    // the two posts in their own order.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, WM_USER + 1u);
    TestKitRunUntilIdle();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].second, 1);
    EXPECT_EQ(log[2].second, 2);
}

TEST_F(QueueTest, PeekWithoutRemovalLeavesTheMessage)
{
    PostMessage(hwnd, WM_USER + 3, 9, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3u);
    // The first peek left the message in place, so this one finds the same 9 and removes it; the
    // last peek must then come back empty.
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 9);
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
}

TEST_F(QueueTest, QuitComesAfterWhatWasPostedBeforeIt)
{
    PostMessage(hwnd, WM_USER + 4, 0, 0);
    PostQuitMessage(7);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 4u);
    // FALSE here means quit and not failure; the message is still filled in, with the exit code in
    // wParam.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7);
}

TEST_F(QueueTest, PaintComesOnlyWhenNothingElseWaits)
{
    // Invalidated before the two posts and yet painted third, because update regions are looked at
    // only when no queued message matches.
    InvalidateRect(hwnd, nullptr, TRUE);
    PostMessage(hwnd, WM_USER + 5, 0, 0);
    PostMessage(hwnd, WM_USER + 6, 0, 0);
    TestKitRunUntilIdle();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].first, WM_USER + 5u);
    EXPECT_EQ(log[1].first, WM_USER + 6u);
    EXPECT_EQ(log[2].first, WM_PAINT);
    // Validated by the default procedure: no second paint.
    TestKitRunUntilIdle();
    EXPECT_EQ(paints, 1);
}

LRESULT PAINTREDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint erases with the class brush where asked, and the procedure itself draws only
        // the 4 by 4 dot, so a pixel elsewhere tells whether an erase took place.
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT dot{0, 0, 4, 4};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(hdc, &dot, red);
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(QueueTest, BeginPaintErasesWithTheClassBrushUnlessValidatedOrAskedNot)
{
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    TestKitRegisterClass("PaintRed", PAINTREDPROC, 0, 0, blue);
    HWND w = CreateWindow("PaintRed", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 80, 0, 0, 1, nullptr);
    ShowWindow(w, SW_SHOW);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitPixel(w, 1, 1), RGB(255, 0, 0));
    // This point lies outside the dot and inside the green square used below (40 to 60), so its
    // colour changes only by an erase or by that fill.
    EXPECT_EQ(TestKitPixel(w, 50, 50), RGB(0, 0, 255));
    // Draw green outside WM_PAINT, then invalidate without erasing: the green stays.
    HDC dc = GetDC(w);
    RECT g{40, 40, 60, 60};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &g, green);
    ReleaseDC(w, dc);
    InvalidateRect(w, &g, FALSE);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitPixel(w, 50, 50), RGB(0, 255, 0));
    // With erasing it goes back to the class brush.
    InvalidateRect(w, &g, TRUE);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitPixel(w, 50, 50), RGB(0, 0, 255));
    // Validated before the loop came round: no paint, no erase.
    dc = GetDC(w);
    FillRect(dc, &g, green);
    ReleaseDC(w, dc);
    InvalidateRect(w, nullptr, TRUE);
    // Validating empties the update region, which leaves the loop no WM_PAINT to build, and the
    // green survives.
    ValidateRect(w, nullptr);
    TestKitRunUntilIdle();
    EXPECT_EQ(TestKitPixel(w, 50, 50), RGB(0, 255, 0));
    // The window goes first, since its class still paints with the blue brush.
    DestroyWindow(w);
    DeleteObject(green);
    DeleteObject(blue);
}

TEST_F(QueueTest, UpdateWindowPaintsAtOnce)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    EXPECT_EQ(paints, 1);
    // The region is empty after the first call, so this one must not paint again.
    UpdateWindow(hwnd);
    EXPECT_EQ(paints, 1);
}

TEST_F(QueueTest, TimersPostTheirIdAndCoalesce)
{
    ASSERT_EQ(SetTimer(hwnd, 42, 20, nullptr), 42u);
    // At a period of 20 ms, 130 ms has room for about six firings; only two are asked for below,
    // so a slow machine still passes.
    TestKitRunFor(130);
    KillTimer(hwnd, 42);
    int fired = 0;
    for (auto& e : log)
        if (e.first == WM_TIMER) {
            EXPECT_EQ(e.second, 42);
            ++fired;
        }
    EXPECT_GE(fired, 2);
    // A busy program gets one WM_TIMER, not one per period missed.
    log.clear();
    SetTimer(hwnd, 43, 5, nullptr);
    // WaitMessage peeks without removing, so the fired timer stays pending through the rounds
    // while its period of 5 ms goes on.
    for (int i = 0; i < 3; ++i)
        WaitMessage();
    MSG msg;
    int waiting = 0;
    while (PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE))
        ++waiting;
    EXPECT_EQ(waiting, 1);
    EXPECT_TRUE(KillTimer(hwnd, 43));
    // The first call ended the timer, so the second has nothing to kill and must say so.
    EXPECT_FALSE(KillTimer(hwnd, 43));
}

TEST_F(QueueTest, ATimerNeverFiresBeforeItsTime)
{
    // As the About box's two seconds: shown for at least that long, never a little less.
    for (const UINT ms : {150u, 230u, 470u}) {
        SCOPED_TRACE(ms);
        // Read before the timer is set, so the measured time can only be longer than the timer's
        // own, never shorter by the cost of the call.
        const auto set = std::chrono::steady_clock::now();
        ASSERT_TRUE(SetTimer(hwnd, 44, ms, nullptr));
        MSG msg;
        // WaitMessage may return for some other message, so the timer is asked for again after
        // each wait.
        while (!PeekMessage(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE))
            WaitMessage();
        const auto waited = std::chrono::steady_clock::now() - set;
        KillTimer(hwnd, 44);
        // The cast drops fractions: 149.9 ms counts as 149 and fails a timer of 150.
        EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), int(ms));
    }
}

TEST_F(QueueTest, APeekMessageLoopKeepsWindowsPaintingAndTimersFiring)
{
    // As a print job's abort procedure does between pages.
    SetTimer(hwnd, 7, 10, nullptr);
    InvalidateRect(hwnd, nullptr, TRUE);
    bool timerSeen = false, paintSeen = false;
    MSG msg;
    // The limit ends the loop when one of the two fails to appear while other messages keep
    // coming, and the checks below then report it.
    for (int round = 0; round < 200 && !(timerSeen && paintSeen); ++round) {
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            timerSeen = timerSeen || msg.message == WM_TIMER;
            paintSeen = paintSeen || msg.message == WM_PAINT;
            TranslateMessage(&msg);
            // Dispatching lets LOGPROC validate the window; without it the inner loop would be
            // given WM_PAINT again and again and not finish.
            DispatchMessage(&msg);
        }
        WaitMessage();
    }
    EXPECT_TRUE(timerSeen);
    EXPECT_TRUE(paintSeen);
    EXPECT_EQ(paints, 1);
}

LRESULT STRIPESPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        ++paints;
        PAINTSTRUCT ps;
        // The pair validates the window and draws nothing of its own, so pixels change only by the
        // erase, the scroll or the test's fills.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(QueueTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip)
{
    TestKitRegisterClass("Stripes", STRIPESPROC, 0, 0, GetStockObject(WHITE_BRUSH));
    HWND w = CreateWindow("Stripes", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr);
    ShowWindow(w, SW_SHOW);
    TestKitRunUntilIdle();
    HDC dc = GetDC(w);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT band{0, 40, 50, 50};
    FillRect(dc, &band, red);
    ReleaseDC(w, dc);
    RECT area{0, 0, 50, 80};
    // The band at rows 40 to 50 moves up 30 to rows 10 to 20, so row 15 turns red. Row 45 receives
    // what was at row 75, which is white.
    ScrollWindow(w, 0, -30, &area, &area);
    EXPECT_EQ(TestKitPixel(w, 10, 15), RGB(255, 0, 0)) << "moved up by 30";
    EXPECT_EQ(TestKitPixel(w, 10, 45), RGB(255, 255, 255));
    EXPECT_EQ(TestKitPixel(w, 70, 15), RGB(255, 255, 255)) << "outside the area";
    RECT u;
    // The area ends at row 80 and its last 30 rows have nothing to move in from below, so the
    // strip to repaint runs from 50 to 80 across the area's width of 50.
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.top, 50);
    EXPECT_EQ(u.bottom, 80);
    EXPECT_EQ(u.right, 50);
    // Showing the window has already counted a paint, so the count starts afresh for the strip.
    paints = 0;
    TestKitRunUntilIdle();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(TestKitPixel(w, 10, 15), RGB(255, 0, 0)) << "only the strip was repainted";
    DeleteObject(red);
}

// Whatever draws on a window's image, the desktop is asked to show it again and shows it,
// however little was drawn: through a DC of GetDC (a fill or an inversion shows only its
// own area again), a paint, a scroll.
TEST_F(QueueTest, TheDesktopIsShownWhatEveryDrawingChanged)
{
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    // Wraps a drawing in GetDC and ReleaseDC with the blue pen selected. The drawing is captured
    // by value because the returned function outlives the parameter; the pen, brush and window are
    // captured by reference and must live until the cases have run.
    auto onDc = [&](const std::function<void(HDC)>& draw) {
        return [&, draw] {
            HDC dc = GetDC(hwnd);
            SelectObject(dc, blue);
            draw(dc);
            ReleaseDC(hwnd, dc);
        };
    };
    // One way of changing the window's image, with the name that a failure prints.
    struct Case {
        const char* what;
        std::function<void()> draw;
    };
    const RECT box{10, 10, 40, 30};
    const Case cases[] = {
        {"invert", onDc([&](HDC dc) { InvertRect(dc, &box); })},
        {"fill", onDc([&](HDC dc) { FillRect(dc, &box, red); })},
        {"pixel", onDc([](HDC dc) { SetPixel(dc, 150, 60, RGB(0, 255, 0)); })},
        {"line", onDc([](HDC dc) {
             MoveTo(dc, 5, 70);
             LineTo(dc, 190, 75);
         })},
        {"rectangle", onDc([](HDC dc) { Rectangle(dc, 120, 5, 180, 40); })},
        {"text", onDc([](HDC dc) { TextOut(dc, 60, 40, "Cube(a)", 7); })},
        {"bitmap", onDc([&](HDC dc) {
             HDC memory = CreateCompatibleDC(dc);
             HBITMAP bitmap = CreateCompatibleBitmap(dc, 20, 20);
             HGDIOBJ old = SelectObject(memory, bitmap);
             RECT all{0, 0, 20, 20};
             FillRect(memory, &all, red);
             BitBlt(dc, 90, 50, 20, 20, memory, 0, 0, SRCCOPY);
             // The old bitmap goes back first, since a bitmap should not be deleted while a DC
             // holds it.
             SelectObject(memory, old);
             DeleteObject(bitmap);
             DeleteDC(memory);
         })},
        {"erased paint",
         [&] {
             // Relies on earlier cases: the box they drew from (10, 10) to (40, 30) is what the
             // erase wipes out. On a blank window no pixel would change and the check would fail.
             RECT part{0, 0, 50, 50};
             InvalidateRect(hwnd, &part, TRUE);
             UpdateWindow(hwnd);
         }},
        {"scroll",
         [&] {
             // This also needs earlier drawing, such as the text at (60, 40), since scrolling a
             // plain white area changes nothing.
             RECT area{0, 0, 100, 60};
             ScrollWindow(hwnd, 0, -7, &area, &area);
             UpdateWindow(hwnd);
         }},
    };
    RECT client;
    GetClientRect(hwnd, &client);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<COLORREF> before;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                before.push_back(TestKitPixel(hwnd, x, y));
        // The watch has to begin before the drawing, so that what is shown because of it is
        // caught.
        TestKitWatchShown(hwnd);
        c.draw();
        TestKitRunUntilIdle();
        // The first count guards against a case that draws nothing, the second finds changed
        // pixels that were not shown again, and the third compares the shown image with the
        // window's at each client pixel, changed or not.
        int changed = 0;
        int unshown = 0;
        int differing = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                const COLORREF now = TestKitPixel(hwnd, x, y);
                // The snapshot was filled row by row, so with a width of 190 the pixel (5, 2) is
                // at 2 * 190 + 5 = 385.
                const bool change = now != before[size_t(y * client.right + x)];
                changed += change;
                unshown += change && !TestKitWasShown(x, y);
                differing += TestKitShownPixel(hwnd, x, y) != now;
            }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(unshown, 0);
        EXPECT_EQ(differing, 0);
    }
    DeleteObject(blue);
    DeleteObject(red);
}

TEST_F(QueueTest, InvalidateRgnTakesExactlyTheRegion)
{
    POINT triangle[] = {{0, 0}, {40, 0}, {0, 40}};
    HRGN rgn = CreatePolygonRgn(triangle, 3, ALTERNATE);
    // Emptied first, so that the update region afterwards is the triangle alone.
    ValidateRect(hwnd, nullptr);
    InvalidateRgn(hwnd, rgn, FALSE);
    // GetUpdateRgn fills a region that already exists, so an empty one is made for it.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(hwnd, update, FALSE), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(update, 5, 5));
    // The slanted side runs along x + y = 40, so (5, 5) is inside and (35, 35) outside, though
    // both lie in the bounding box. A region widened to its rectangle would fail here.
    EXPECT_FALSE(PtInRegion(update, 35, 35));
    EXPECT_TRUE(EqualRgn(update, rgn));
    DeleteObject(update);
    DeleteObject(rgn);
}

}  // namespace
