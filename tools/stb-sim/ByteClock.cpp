#include "ByteClock.h"

namespace {
// Nanoseconds of 10 bits at 1 bit/s.
constexpr uint64_t BYTE_NS_AT_1_BAUD = 10'000'000'000ull;
} // namespace

std::chrono::nanoseconds ByteClock::duration(uint64_t count) const {
    // Split so no product overflows: count = q * baud + r.
    const uint64_t q = count / m_baud;
    const uint64_t r = count % m_baud;
    const uint64_t ns = q * BYTE_NS_AT_1_BAUD + (r * BYTE_NS_AT_1_BAUD + m_baud - 1) / m_baud;
    return std::chrono::nanoseconds(static_cast<int64_t>(ns));
}

uint64_t ByteClock::bytesIn(std::chrono::nanoseconds elapsed) const {
    if (elapsed.count() <= 0)
        return 0;
    const uint64_t ns = static_cast<uint64_t>(elapsed.count());
    const uint64_t q = ns / BYTE_NS_AT_1_BAUD;
    const uint64_t r = ns % BYTE_NS_AT_1_BAUD;
    return q * m_baud + r * m_baud / BYTE_NS_AT_1_BAUD;
}
