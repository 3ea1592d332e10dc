/*
 * Formats rates and times left in a long, translatable CMessage form and a compact plain form.
 * Figure picks the unit once, so RateText and RateAndTimeLeftMessage switch to kB/s at the same
 * point.
 */
#include "link/RateTexts.h"

#include "common/Format.h"

namespace {

// The rate's number and whether it counts kilobytes (from 1000 bytes a second on).
struct RateFigure {
    std::string number;
    bool kilo;
};

RateFigure Figure(double bytesPerSecond) {
    // Below 1000 the rate is truncated, so 999.9 gives "999"; from 1000 on, 11520 gives "11.5".
    if (bytesPerSecond < 1000)
        return {Format("%d", static_cast<int>(bytesPerSecond)), false};
    return {Format("%.1f", bytesPerSecond / 1000), true};
}

} // namespace

std::string RateText(double bytesPerSecond) {
    const RateFigure f = Figure(bytesPerSecond);
    return f.number + (f.kilo ? " kB/s" : " B/s");
}

CMessage TimeLeftMessage(int seconds) {
    if (seconds < 60)
        return CMessage(SOVREK_TEXT("Messages", "%1 s left"), seconds);
    if (seconds < 3600)
        return CMessage(SOVREK_TEXT("Messages", "%1 min %2 s left"), seconds / 60,
                        Format("%02d", seconds % 60));
    return CMessage(SOVREK_TEXT("Messages", "%1 h %2 min left"), seconds / 3600,
                    Format("%02d", seconds / 60 % 60));
}

CMessage RateAndTimeLeftMessage(double bytesPerSecond, int secondsLeft) {
    if (secondsLeft < 0)
        return CMessage::Verbatim(RateText(bytesPerSecond));
    const RateFigure f = Figure(bytesPerSecond);
    return f.kilo ? CMessage(SOVREK_TEXT("Messages", "%1 kB/s, %2"), f.number,
                             TimeLeftMessage(secondsLeft))
                  : CMessage(SOVREK_TEXT("Messages", "%1 B/s, %2"), f.number,
                             TimeLeftMessage(secondsLeft));
}

std::string CompactRateText(double bytesPerSecond) {
    if (bytesPerSecond <= 0)
        return {};
    // Always in kB/s, even below 1000: 500 B/s gives "0.5 kB/s".
    return Format("%.1f kB/s", bytesPerSecond / 1000.0);
}

std::string ClockText(int seconds) {
    if (seconds < 0)
        return {};
    // 3723 s gives "1:02:03"; below an hour the minutes are not padded.
    if (seconds >= 3600)
        return Format("%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return Format("%d:%02d", seconds / 60, seconds % 60);
}
