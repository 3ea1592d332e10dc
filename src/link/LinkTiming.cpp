/*
 * Divides the link's times for faster runs. The attempt limits and bootFlashWaitMs are not in the
 * scaled list, so they keep their values.
 */
#include "link/LinkTiming.h"

#include <cmath>
#include <initializer_list>

namespace {
int Divide(int ms, double divisor) {
    if (ms <= 0 || divisor <= 0)
        return ms;
    const int scaled = static_cast<int>(std::lround(ms / divisor));
    // A time that rounds to zero becomes 1 ms. For example, 100 / 1000 = 0.1, which lround makes
    // 0, so the result is 1.
    return scaled < 1 ? 1 : scaled;
}
} // namespace

LinkTiming LinkTiming::Scaled(double divisor) const {
    LinkTiming t = *this;
    for (int* ms : {&t.ioTimeoutMs, &t.connectIoTimeoutMs, &t.pollStepMs, &t.connectPauseMs,
                    &t.reportPauseMs, &t.finishPauseMs, &t.tablePauseMs, &t.mainCrcPauseMs})
        *ms = Divide(*ms, divisor);
    return t;
}
