// Milliseconds per file pair: the checker's work in process, and the whole program as a
// teacher's script runs it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "tools/checkrun.h"

extern char** environ;

namespace {

const std::string kData = VORNIX_CHECK_DATA;

void BM_CheckInProcess(benchmark::State& state)
{
    // Results are formatted and written as usual, but no disk or terminal is timed with them.
    FILE* sink = std::fopen("/dev/null", "w");
    std::string world = kData + "/blocks.wld";
    std::string sentences = kData + "/kinds.sen";
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CheckRun(world.c_str(), sentences.c_str(), state.range(0) != 0, sink, sink));
    std::fclose(sink);
}
// Runs once for plain text (0) and once for JSON (1).
BENCHMARK(BM_CheckInProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CheckProgram(benchmark::State& state)
{
    std::string world = kData + "/blocks.wld";
    std::string sentences = kData + "/kinds.sen";
    char json[] = "--json";
    char* argv[] = {const_cast<char*>(VORNIX_CHECK_PROGRAM), json, world.data(), sentences.data(),
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends only the child's standard output away; its error messages stay visible.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        // posix_spawn returns the error number itself, not -1.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start vornix-check");
            break;
        }
        int status = 0;
        // Waiting inside the loop makes each round last until the program has ended, and leaves no
        // zombie behind.
        waitpid(pid, &status, 0);
        // WEXITSTATUS means something only after a normal exit, so WIFEXITED comes first. A
        // refused file would end early and give a time for the wrong work.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("vornix-check failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_CheckProgram)->Unit(benchmark::kMillisecond);

}  // namespace
