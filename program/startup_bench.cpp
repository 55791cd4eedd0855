// Start-up benchmark of the program: time from starting the process to the first painted
// frame with every start-up window that exists, next to the layer's bare MDI program
// (mdi_demo). Each is started several times as a child process; a child prints a line once
// its windows have painted and the time runs from the spawn to that line. The program is
// measured twice: with the About box ended at once, and as the user sees it, with the About
// box shown for its two seconds. Prints the medians and the ratio to mdi_demo. Beside the
// time, each program child reports what its start-up cost: the heap allocations made until
// the first paint, its page faults and its peak memory; and the program's peak memory is
// measured once more with 8 document windows open (the start-up's two and six new ones), so
// that a window's own cost shows. Run it at the screen size to judge, for example with
// QT_QPA_PLATFORM=offscreen:configfile=FILE whose screen is 1920 x 1080.
//   startup_bench [RUNS]
// Child mode (for this program only): --vornix-child [--about] [--documents=N]
//                                     [--screenshot=FILE]
#include "foundation/win/instance.h"
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"
#include "program/programkinds.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/startup.h"
#include "shell/windowkinds.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// ---- Counting the heap's allocations ----------------------------------------------------
// This executable's malloc family stands in front of the C library's, so every allocation of
// the process (Qt's and the program's) is counted; the C library's own entry points do the
// work.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
}

namespace {
std::atomic<long> heapAllocations{0};
}  // namespace

extern "C" void* malloc(size_t size)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}

namespace {

// ---- Child: the program's start-up, then its loop until nothing is left to paint --------

int AboutEndsAtOnce(int kind, HWND, LPCSTR, LPCSTR, UINT) { return kind == TESTKIT_DIALOG; }

int BenchChildMain(HINSTANCE instance, HINSTANCE previous, LPCSTR commandLine, int show)
{
    const std::string options = commandLine ? commandLine : "";
    if (options.find("--about") == std::string::npos)
        TestKitSetModalHook(AboutEndsAtOnce);
    HACCEL accelerators = 0;
    if (!StartupInit(instance, previous, show, VornixWindowKinds, &accelerators))
        return 1;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
        StartupDispatchMessage(&msg, accelerators);
    const long allocations = heapAllocations.load();
    const size_t documents = options.find("--documents=");
    const int wanted = documents == std::string::npos ? 0 : std::atoi(&options[documents + 12]);
    // Beyond the start-up's world and sentence list, new ones in turn, each painted.
    for (int open = 2; open < wanted; ++open) {
        SendMessage(FrameWnd, WM_COMMAND, open % 2 ? CMD_NEW_SENTENCE : CMD_NEW_WORLD, 0);
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE) && msg.message != WM_QUIT)
            StartupDispatchMessage(&msg, accelerators);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("cost %ld %ld %ld\n", allocations, usage.ru_minflt + usage.ru_majflt,
                usage.ru_maxrss);
    std::printf("painted\n");
    std::fflush(stdout);
    const size_t shot = options.find("--screenshot=");
    if (shot != std::string::npos) {
        const std::string path = options.substr(shot + 13, options.find(' ', shot) - shot - 13);
        TestKitSaveScreenshot(FrameWnd, path.c_str());
    }
    return 0;
}

// ---- Parent: spawn, wait for the line, time it ------------------------------------------

// What a program child reported of its start-up: allocations, page faults, peak KiB.
struct StartupCost {
    double allocations = 0;
    double faults = 0;
    double peakKib = 0;
};

double RunOnce(const std::vector<std::string>& arguments, const char* line, StartupCost* cost)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    double elapsed = -1;
    if (spawned == 0) {
        std::string seen;
        char c;
        while (read(pipeEnds[0], &c, 1) == 1) {
            if (c != '\n') {
                seen += c;
                continue;
            }
            if (seen.rfind("cost ", 0) == 0 && cost != nullptr)
                std::sscanf(seen.c_str(), "cost %lf %lf %lf", &cost->allocations, &cost->faults,
                            &cost->peakKib);
            if (seen == line) {
                elapsed = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start)
                              .count();
                break;
            }
            seen.clear();
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(pipeEnds[0]);
    return elapsed;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

double Measure(const char* label, int runs, const std::vector<std::string>& arguments,
               const char* line, StartupCost* cost = nullptr)
{
    std::vector<double> times, allocations, faults, peaks;
    for (int i = 0; i < runs; ++i) {
        std::vector<std::string> run = arguments;
        for (std::string& a : run)
            if (a == "--instance=")
                a += "vornix-bench-" + std::to_string(getpid()) + "-" + std::to_string(i);
        StartupCost one;
        const double t = RunOnce(run, line, &one);
        if (t < 0)
            continue;
        times.push_back(t);
        allocations.push_back(one.allocations);
        faults.push_back(one.faults);
        peaks.push_back(one.peakKib);
    }
    const double median = Median(times);
    std::printf("%-36s median %8.1f ms over %zu runs\n", label, median, times.size());
    if (cost != nullptr) {
        *cost = StartupCost{Median(allocations), Median(faults), Median(peaks)};
        std::printf("%-36s %9.0f allocations to the first paint, %7.0f page faults, "
                    "peak %6.1f MiB\n",
                    "", cost->allocations, cost->faults, cost->peakKib / 1024);
    }
    return median;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--vornix-child") == 0)
            return WinRunProgram(argc, argv, "vornix-bench", BenchChildMain);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const std::string self = argv[0];
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("Start-up to the first painted frame (platform %s)\n",
                platform ? platform : "default");
    const double demo = Measure("mdi_demo (bare MDI program)", runs,
                                {MDI_DEMO_PATH, "--smoke", "--instance="}, "ready");
    StartupCost atStart, withEight;
    const double vornix = Measure("vornix, About box ended at once", runs,
                                  {self, "--vornix-child", "--instance="}, "painted", &atStart);
    Measure("vornix with 8 document windows", std::min(runs, 5),
            {self, "--vornix-child", "--documents=8", "--instance="}, "painted", &withEight);
    const double shown = Measure("vornix, About box for its 2 s", std::min(runs, 3),
                                 {self, "--vornix-child", "--about", "--instance="}, "painted");
    if (demo > 0 && vornix > 0)
        std::printf("ratio vornix / mdi_demo: %.2f (with the About box: %.2f)\n", vornix / demo,
                    shown / demo);
    std::printf("peak memory: %.1f MiB at start, %.2f MiB more for each of 6 added document "
                "windows\n",
                atStart.peakKib / 1024, (withEight.peakKib - atStart.peakKib) / 1024 / 6);
    return 0;
}
