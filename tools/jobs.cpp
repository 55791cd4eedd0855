/*
 * Hands out item indices from one shared atomic counter, so a thread that finishes early takes the
 * next item at once.
 */
#include "tools/jobs.h"

#include <atomic>
#include <thread>
#include <vector>

#include "eval/evalcontext.h"

void JobsRun(size_t count, int jobs, const std::function<void(size_t, EvalContext*)>& work)
{
    std::atomic<size_t> next = 0;
    auto worker = [&next, count, &work] {
        EvalContext* context = EvalContextCreate();
        for (size_t i = next++; i < count; i = next++)
            work(i, context);
        EvalContextDestroy(context);
    };
    size_t threads = size_t(jobs) < count ? size_t(jobs) : count;
    if (threads <= 1) {
        worker();
        return;
    }
    std::vector<std::thread> running;
    for (size_t t = 0; t < threads; t++)
        running.emplace_back(worker);
    // The joins must come before the return, because the workers hold references to next, count
    // and work.
    for (std::thread& thread : running)
        thread.join();
}
