#pragma once

#include <chrono>
#include <cstdint>

// Time on a serial line of a given rate, 10 bits to the byte (start bit, 8 data bits, stop
// bit). Exact integer arithmetic, so a schedule of hundreds of kilobytes keeps its rate.
class ByteClock {
  public:
    explicit ByteClock(uint32_t baud) : m_baud(baud ? baud : 1) {}

    // How long `count` bytes take on the line, rounded up to whole nanoseconds.
    std::chrono::nanoseconds duration(uint64_t count) const;
    // How many whole bytes the line carries in `elapsed`.
    uint64_t bytesIn(std::chrono::nanoseconds elapsed) const;

  private:
    uint32_t m_baud;
};
