#pragma once

#include <chrono>

// The box keeps time on the monotonic clock: wall-clock jumps must not stretch or shrink
// the line's pacing or the transfer time-out.
using SimClock = std::chrono::steady_clock;
using SimTime = SimClock::time_point;
