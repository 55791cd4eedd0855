// The world window's per-frame region work: 64 block regions painted and hit-tested on an
// image-backed DC of a typical window size.
#include "foundation/win/gdi.h"
#include "foundation/win/gdi_qt.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>
#include <vector>

namespace {

// Times four kinds of region work on the same 8 x 8 grid of pentagons: building and deleting them,
// filling and framing them, finding the one under a point, and inverting one that moves. Each
// benchmark builds its own regions and deletes them at the end; the two that draw do so through a
// DC on an in-memory image, which has to outlive the DC.
constexpr int kSide = 640;
constexpr int kSquare = kSide / 8;

// One pentagon per square, its size varying like Small, Medium and Large blocks.
std::vector<HRGN> BuildRegions()
{
    std::vector<HRGN> regions;
    for (int i = 0; i < 64; ++i) {
        const double cx = (i % 8) * kSquare + kSquare / 2.0;
        const double cy = (i / 8) * kSquare + kSquare / 2.0;
        // A square is 80 pixels wide, so the radii are 28, 48 and 68. Those over 40 reach into the
        // neighbouring squares, and regions overlap.
        const double radius = kSquare * (0.35 + 0.25 * (i % 3));
        POINT points[5];
        for (int k = 0; k < 5; ++k) {
            // Corners lie 0.4 pi, or 72 degrees, apart, starting at 90 degrees.
            const double a = 3.14159265 * (0.5 + 0.4 * k);
            points[k] = POINT{int(cx + radius * std::cos(a)), int(cy + radius * std::sin(a))};
        }
        regions.push_back(CreatePolygonRgn(points, 5, ALTERNATE));
    }
    // The handles pass to the caller, who must give them to DeleteRegions.
    return regions;
}

void DeleteRegions(const std::vector<HRGN>& regions)
{
    for (HRGN r : regions)
        DeleteObject(r);
}

void BM_BuildRegions64(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<HRGN> regions = BuildRegions();
        benchmark::DoNotOptimize(regions.data());
        // Deleted inside the loop, so the measured time covers both creation and deletion.
        DeleteRegions(regions);
    }
    state.SetLabel("64 CreatePolygonRgn");
}
BENCHMARK(BM_BuildRegions64);

void BM_FillRegions64(benchmark::State& state)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    const HDC dc = DcCreateOnImage(&image, QPoint(0, 0), QRegion(image.rect()));
    const std::vector<HRGN> regions = BuildRegions();
    const HBRUSH brushes[3] = {CreateSolidBrush(RGB(95, 63, 191)),
                               CreateSolidBrush(RGB(63, 191, 95)),
                               CreateSolidBrush(RGB(223, 63, 95))};
    for (auto _ : state) {
        for (size_t i = 0; i < regions.size(); ++i) {
            FillRgn(dc, regions[i], brushes[i % 3]);
            FrameRgn(dc, regions[i], GetStockObject(WHITE_BRUSH), 1, 1);
        }
        // Makes the compiler treat the pixels as read, so the drawing cannot be dropped as unused.
        benchmark::ClobberMemory();
    }
    state.SetLabel("frame: 64 FillRgn + 64 FrameRgn on 640 x 640");
    DcRelease(dc);
    DeleteRegions(regions);
    for (HBRUSH b : brushes)
        DeleteObject(b);
}
BENCHMARK(BM_FillRegions64);

void BM_HitTest64(benchmark::State& state)
{
    const std::vector<HRGN> regions = BuildRegions();
    int x = 0;
    int y = 0;
    int hits = 0;
    for (auto _ : state) {
        // The first square whose outline holds the mouse point, as a click looks it up.
        x = (x + 37) % kSide;
        // Neither 37 nor 53 shares a factor with 640, so each coordinate takes all 640 values
        // before it repeats.
        y = (y + 53) % kSide;
        for (HRGN r : regions)
            if (PtInRegion(r, x, y)) {
                // The search ends at the first hit, while a point outside every region costs all
                // 64 tests.
                ++hits;
                break;
            }
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel("one mouse point against 64 regions");
    DeleteRegions(regions);
}
BENCHMARK(BM_HitTest64);

void BM_DragInvert(benchmark::State& state)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    const HDC dc = DcCreateOnImage(&image, QPoint(0, 0), QRegion(image.rect()));
    const std::vector<HRGN> regions = BuildRegions();
    const HRGN silhouette = regions[63];
    for (auto _ : state) {
        InvertRgn(dc, silhouette);
        OffsetRgn(silhouette, 1, 0);
        InvertRgn(dc, silhouette);
        // Moves the region back, so every pass starts from the same place. It is changed in place
        // and its handle is still in regions, which frees it once.
        OffsetRgn(silhouette, -1, 0);
    }
    state.SetLabel("one drag step: invert, move, invert a Large block");
    DcRelease(dc);
    DeleteRegions(regions);
}
BENCHMARK(BM_DragInvert);

}  // namespace
