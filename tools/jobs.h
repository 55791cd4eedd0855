// Work shared among threads, each evaluating in an evaluation context of its own. Every item
// writes its result to a place of its own, so which thread did which item changes nothing in
// what the caller reads afterwards.
#pragma once

#include <cstddef>
#include <functional>

struct EvalContext;

// Calls work(i, context) once for every i below count, on jobs threads at most (this one
// alone for one job or one item), and returns when every call has returned.
void JobsRun(size_t count, int jobs, const std::function<void(size_t, EvalContext*)>& work);
