// For the window benchmarks: the program's state back to a fresh start, a test kit frame of
// a chosen size as the program's frame, and the main that starts the desktop application
// before the benchmarks run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "foundation/win/instance.h"
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"
#include "shell/app.h"

// No windows, the program's state as at start-up, a palette device.
inline void BenchStateReset()
{
    TestKitReset();
    AppStateReset();
    PaletteDevice = 1;
    AppInstance = INSTANCE_THIS;
}

// The test kit's frame at (0, 0) with the outer size given, as FrameWnd and MdiClientWnd.
inline HWND BenchFrameStart(int width, int height)
{
    HWND frame = TestKitStartFrame();
    MoveWindow(frame, 0, 0, width, height, TRUE);
    FrameWnd = frame;
    MdiClientWnd = TestKitMdiClient();
    return frame;
}

inline int BenchRunAll(HINSTANCE, HINSTANCE, LPCSTR, int)
{
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The benchmark program's main: offscreen unless the environment names a platform.
inline int BenchMain(int argc, char** argv, const char* programName)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    return WinRunProgram(argc, argv, programName, BenchRunAll);
}
