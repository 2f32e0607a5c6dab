#pragma once
#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace vt {

// The processor's cores, at least one and at most 64.
inline unsigned coreCount()
{
    static const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 64u);
    return cores;
}

// Runs work(i) for every i in [0, n), each on a thread of its own.
template <typename Work>
void eachOnItsOwnThread(std::size_t n, const Work& work)
{
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < n; ++i)
        workers.emplace_back([&work, i] { work(i); });
    if (n > 0)
        work(std::size_t(0));
    for (auto& w : workers)
        w.join();
}

// Runs work(begin, end) over [0, n) in one slice per core; short ranges in one.
template <typename Work>
void parallelFor(std::size_t n, unsigned cores, const Work& work)
{
    constexpr std::size_t kParallelMinimum = 4096;
    if (n < kParallelMinimum || cores == 1) {
        work(std::size_t(0), n);
        return;
    }
    const std::size_t share = (n + cores - 1) / cores;
    std::vector<std::thread> workers;
    for (unsigned c = 1; c < cores; ++c) {
        const std::size_t begin = std::min(n, c * share), end = std::min(n, begin + share);
        workers.emplace_back([&work, begin, end] { work(begin, end); });
    }
    work(std::size_t(0), std::min(n, share));
    for (auto& w : workers)
        w.join();
}

} // namespace vt
