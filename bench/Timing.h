#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// The benchmarks' clock: milliseconds of wall time of one run, the median of several.

inline double Ms(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

inline double Median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}
