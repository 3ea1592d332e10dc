#include "link/TransferEstimate.h"

#include "common/Format.h"

#include <algorithm>
#include <cmath>

void CTransferEstimate::Start(uint64_t total) {
    m_Total = total;
    m_Samples.clear();
}

TransferFigures CTransferEstimate::Update(uint64_t done) {
    const auto now = m_Clock();
    TransferFigures f;
    f.done = done;
    f.total = m_Total;
    f.percent = m_Total ? static_cast<int>(std::min(done, m_Total) * 100 / m_Total) : 0;
    if (!m_Samples.empty() && done < m_Samples.back().done)
        m_Samples.clear(); // counting went back: what was measured no longer applies
    // Measured from the first bytes on: the handshakes before them say nothing of the line.
    if (m_Samples.empty() && done == 0)
        return f;
    m_Samples.push_back({now, done});
    // Keep the last sample at or before the window's start, so the span measured is a whole
    // window once the transfer has run that long.
    while (m_Samples.size() > 2 && m_Samples[1].at <= now - kWindow)
        m_Samples.pop_front();

    const Sample& first = m_Samples.front();
    const auto span = now - first.at;
    if (span < kMinSpan)
        return f;
    const double seconds = std::chrono::duration<double>(span).count();
    f.measured = true;
    f.bytesPerSecond = static_cast<double>(done - first.done) / seconds;
    if (done >= m_Total)
        f.secondsLeft = 0;
    else if (f.bytesPerSecond > 0)
        f.secondsLeft =
            static_cast<int>(std::ceil(static_cast<double>(m_Total - done) / f.bytesPerSecond));
    return f;
}

namespace {

std::string RateText(double bytesPerSecond) {
    if (bytesPerSecond < 1000)
        return Format("%d B/s", static_cast<int>(bytesPerSecond));
    return Format("%.1f kB/s", bytesPerSecond / 1000);
}

std::string TimeLeftText(int seconds) {
    if (seconds < 60)
        return Format("%d s left", seconds);
    if (seconds < 3600)
        return Format("%d min %02d s left", seconds / 60, seconds % 60);
    return Format("%d h %02d min left", seconds / 3600, seconds / 60 % 60);
}

} // namespace

std::string TransferRateText(const TransferFigures& f) {
    if (!f.measured)
        return {};
    std::string text = RateText(f.bytesPerSecond);
    if (f.secondsLeft >= 0 && f.done < f.total)
        text += ", " + TimeLeftText(f.secondsLeft);
    return text;
}

std::string TransferFiguresText(const TransferFigures& f) {
    std::string text =
        Format("Whole transfer: %d%% (%llu of %llu bytes)", f.percent,
               static_cast<unsigned long long>(f.done), static_cast<unsigned long long>(f.total));
    const std::string rate = TransferRateText(f);
    if (!rate.empty())
        text += ", " + rate;
    return text;
}
