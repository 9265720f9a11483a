#pragma once

#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace testdb {

// Runs work(0) .. work(count - 1) on their own threads, released together so
// they overlap like workstations starting at the same moment; returns when
// all have ended. Each opens its own connection inside work.
inline void atOnce(int count, const std::function<void(int)> &work)
{
    std::latch ready(count);
    std::vector<std::jthread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&ready, &work, i] {
            ready.arrive_and_wait();
            work(i);
        });
}

} // namespace testdb
