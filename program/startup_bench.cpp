// Start-up benchmark of the program: time from starting the process to the first painted
// frame with every start-up window that exists, next to the layer's bare MDI program
// (mdi_demo), at its own size and maximised as the program's frame is. Each is started as a
// child process, in rounds that start each of the three once, so that a ratio is taken
// within one round; a child prints a line once its windows have painted and the time runs
// from the spawn to that line. Prints the medians with the least and the most, and the
// ratios' too. The program is also measured as the user sees it, with the About box shown
// for its two seconds. Beside the time, each program child reports what its start-up cost:
// the heap allocations made until the first paint, its page faults and its peak memory;
// every child's peak over its whole run is read when it ends; and the program's peak
// memory is measured once more with 8 document windows open (the start-up's two and six new
// ones), so that a window's own cost shows. Run it at the screen size to judge, for example
// with QT_QPA_PLATFORM=offscreen:configfile=FILE whose screen is 1920 x 1080.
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

// What a program child reported of its start-up (allocations, page faults, peak KiB at the
// first paint), and the peak of its whole run, read when it ended.
struct StartupCost {
    double allocations = 0;
    double faults = 0;
    double peakKib = 0;
    double wholePeakKib = 0;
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
            if (seen.rfind("cost ", 0) == 0)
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
        rusage usage{};
        wait4(child, &status, 0, &usage);
        cost->wholePeakKib = double(usage.ru_maxrss);
    }
    close(pipeEnds[0]);
    return elapsed;
}

// The median of some figures, with the least and the most.
struct Spread {
    double median = -1;
    double least = -1;
    double most = -1;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.empty())
        return Spread{};
    return Spread{values[values.size() / 2], values.front(), values.back()};
}

// One program to start, with the figures of each of its runs.
struct Contender {
    const char* label;
    std::vector<std::string> arguments;
    const char* line;
    std::vector<double> times;
    std::vector<StartupCost> costs;
};

bool RunContender(Contender& c, int round)
{
    std::vector<std::string> run = c.arguments;
    for (std::string& a : run)
        if (a == "--instance=")
            a += "vornix-bench-" + std::to_string(getpid()) + "-" + std::to_string(round);
    StartupCost one;
    const double t = RunOnce(run, c.line, &one);
    if (t < 0) {
        std::fprintf(stderr, "startup_bench: %s did not report its first paint\n", c.label);
        return false;
    }
    c.times.push_back(t);
    c.costs.push_back(one);
    return true;
}

Spread CostSpread(const Contender& c, double StartupCost::*field)
{
    std::vector<double> values;
    for (const StartupCost& cost : c.costs)
        values.push_back(cost.*field);
    return SpreadOf(values);
}

void Report(const Contender& c, bool childCost)
{
    const Spread t = SpreadOf(c.times);
    const Spread whole = CostSpread(c, &StartupCost::wholePeakKib);
    std::printf(
        "%-34s median %7.1f ms (%.1f to %.1f) over %zu runs; peak of the whole run "
        "%.1f MiB = %.1f MB\n",
        c.label, t.median, t.least, t.most, c.times.size(), whole.median / 1024,
        whole.median * 1024 / 1e6);
    if (!childCost)
        return;
    const Spread allocations = CostSpread(c, &StartupCost::allocations);
    const Spread faults = CostSpread(c, &StartupCost::faults);
    const Spread peak = CostSpread(c, &StartupCost::peakKib);
    std::printf(
        "%-34s %.0f allocations to the first paint, %.0f page faults, peak then "
        "%.1f MiB = %.1f MB (%.1f to %.1f MiB)\n",
        "", allocations.median, faults.median, peak.median / 1024, peak.median * 1024 / 1e6,
        peak.least / 1024, peak.most / 1024);
}

// The ratio of a's time to b's, round by round.
void ReportRatio(const char* label, const Contender& a, const Contender& b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(a.times.size(), b.times.size()); ++i)
        ratios.push_back(a.times[i] / b.times[i]);
    const Spread r = SpreadOf(ratios);
    std::printf("ratio %-28s median %.2f (%.2f to %.2f) over %zu rounds\n", label, r.median,
                r.least, r.most, ratios.size());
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
    const std::string maximised = "--show=" + std::to_string(SW_SHOWMAXIMIZED);
    Contender demo{
        "mdi_demo (bare MDI program)", {MDI_DEMO_PATH, "--smoke", "--instance="}, "ready", {}, {}};
    Contender demoMaximised{"mdi_demo maximised",
                            {MDI_DEMO_PATH, "--smoke", maximised, "--instance="},
                            "ready",
                            {},
                            {}};
    Contender vornix{"vornix, About box ended at once",
                     {self, "--vornix-child", "--instance="},
                     "painted",
                     {},
                     {}};
    // Rounds of one run each, so that a ratio compares runs made side by side.
    for (int round = 0; round < runs; ++round) {
        bool all = RunContender(demo, round);
        all = RunContender(demoMaximised, round) && all;
        all = RunContender(vornix, round) && all;
        if (!all)
            return 1;
    }
    Report(demo, false);
    Report(demoMaximised, false);
    Report(vornix, true);
    ReportRatio("vornix / mdi_demo", vornix, demo);
    ReportRatio("vornix / mdi_demo maximised", vornix, demoMaximised);
    Contender eight{"vornix with 8 document windows",
                    {self, "--vornix-child", "--documents=8", "--instance="},
                    "painted",
                    {},
                    {}};
    Contender shown{"vornix, About box for its 2 s",
                    {self, "--vornix-child", "--about", "--instance="},
                    "painted",
                    {},
                    {}};
    for (int round = 0; round < std::min(runs, 5); ++round)
        if (!RunContender(eight, round))
            return 1;
    for (int round = 0; round < std::min(runs, 3); ++round)
        if (!RunContender(shown, round))
            return 1;
    Report(eight, true);
    Report(shown, false);
    const double atStart = CostSpread(vornix, &StartupCost::peakKib).median;
    const double withEight = CostSpread(eight, &StartupCost::peakKib).median;
    std::printf(
        "peak memory: %.1f MiB = %.1f MB at start, %.2f MiB = %.2f MB more for each of "
        "6 added document windows\n",
        atStart / 1024, atStart * 1024 / 1e6, (withEight - atStart) / 1024 / 6,
        (withEight - atStart) * 1024 / 1e6 / 6);
    return 0;
}
