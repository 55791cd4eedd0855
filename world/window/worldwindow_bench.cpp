// The world window's costs at a full-screen size: repainting twelve blocks in each view,
// rebuilding the regions when the window is resized, and dragging a block across the board
// (mouse moves per second the window keeps up with).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "foundation/win/instance.h"
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/benchtesting.h"
#include "world/viewgeom.h"
#include "world/window/worldblocktesting.h"
#include "world/window/worlddata.h"
#include "world/window/worldwindow.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

HWND WorldWindowOf12()
{
    BenchStateReset();
    static const bool registered = ResourcesRegister() && RegisterWorldClass(INSTANCE_THIS);
    if (!registered)
        return 0;
    BenchFrameStart(kWidth + 200, kHeight + 200);
    HWND w = TestKitCreateChild(WORLD_CLASS, "BENCH.WLD", 0, 0, kWidth + 40, kHeight + 60);
    TestKitSizeForClient(w, 0, 0, kWidth, kHeight);
    WorldBenchFill(w);
    return w;
}

// The client size the window really got, for the report.
void CountClientSize(benchmark::State& state, HWND w)
{
    RECT client;
    GetClientRect(w, &client);
    state.counters["width"] = client.right;
    state.counters["height"] = client.bottom;
}

void Repaint(benchmark::State& state, bool view3D)
{
    HWND w = WorldWindowOf12();
    CountClientSize(state, w);
    if (!view3D)
        SendMessage(w, WM_COMMAND, CMD_VIEW_2D, 0);
    TestKitRunUntilIdle();
    for (auto _ : state) {
        InvalidateRect(w, nullptr, TRUE);
        UpdateWindow(w);
    }
    state.SetLabel(view3D ? "12 blocks, 3-D, 1920 x 1080" : "12 blocks, 2-D, 1920 x 1080");
    TestKitReset();
}

void BM_RepaintWorld3D(benchmark::State& state) { Repaint(state, true); }
void BM_RepaintWorld2D(benchmark::State& state) { Repaint(state, false); }
BENCHMARK(BM_RepaintWorld3D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintWorld2D)->Unit(benchmark::kMillisecond);

// WM_SIZE alone: the layout, the icon points and the regions of all twelve blocks.
void BM_RegionRebuildOnResize(benchmark::State& state)
{
    HWND w = WorldWindowOf12();
    CountClientSize(state, w);
    int k = 0;
    for (auto _ : state) {
        const int width = kWidth - (k & 1) * 20;
        SendMessage(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(width), WORD(kHeight)));
        ++k;
    }
    state.SetLabel("WM_SIZE with 12 blocks in 3-D");
    TestKitReset();
}
BENCHMARK(BM_RegionRebuildOnResize)->Unit(benchmark::kMicrosecond);

// A press on the front Large cube, moves across the board to the far corner and back, and a
// release on its own square: every move inverts the silhouette twice.
void BM_DragAcrossBoard(benchmark::State& state)
{
    HWND w = WorldWindowOf12();
    CountClientSize(state, w);
    const int moves = 200;
    POINT from{};
    POINT to{};
    {
        WorldViewLock lock(w);
        RECT box;
        GetRgnBox(lock.get()->squares[0].outline, &box);
        from = POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        const BoardPoint2 corner{7, 7};
        ProjectedPoint projected;
        ViewProjectPlanePoints(ViewSharedCamera(), &corner, 1, 0, &projected);
        const ViewPoint pixel = ScreenFromProjected(lock.get(), projected);
        to = POINT{pixel.x, pixel.y};
    }
    int64_t events = 0;
    for (auto _ : state) {
        TestKitMousePress(w, 1, from.x, from.y);
        TestKitRunUntilIdle();
        for (int k = 1; k <= moves; ++k) {
            const int step = k <= moves / 2 ? k : moves - k;
            TestKitMouseMove(w, from.x + (to.x - from.x) * step * 2 / moves,
                             from.y + (to.y - from.y) * step * 2 / moves, MK_LBUTTON);
            TestKitRunUntilIdle();
        }
        TestKitMouseRelease(w, 1, from.x, from.y);
        TestKitRunUntilIdle();
        events += moves;
    }
    state.counters["moves/s"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
    state.SetLabel("200 mouse moves a drag, 3-D, 1920 x 1080");
    TestKitReset();
}
BENCHMARK(BM_DragAcrossBoard)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchMain(argc, argv, "vornix-worldwindow-bench"); }
