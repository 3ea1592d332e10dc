#include "link/TransferEstimate.h"

#include "common/Message.h"
#include "link/RateTexts.h"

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

CMessage TransferRateMessage(const TransferFigures& f) {
    if (!f.measured)
        return {};
    return RateAndTimeLeftMessage(f.bytesPerSecond,
                                  f.secondsLeft >= 0 && f.done < f.total ? f.secondsLeft : -1);
}

std::string TransferRateText(const TransferFigures& f) {
    return TransferRateMessage(f).Text();
}

CMessage TransferFiguresMessage(const TransferFigures& f) {
    const auto done = static_cast<unsigned long long>(f.done);
    const auto total = static_cast<unsigned long long>(f.total);
    const CMessage rate = TransferRateMessage(f);
    if (rate.Empty())
        return CMessage(SOVREK_TEXT("Messages", "Whole transfer: %1% (%2 of %3 bytes)"), f.percent,
                        done, total);
    return CMessage(SOVREK_TEXT("Messages", "Whole transfer: %1% (%2 of %3 bytes), %4"), f.percent,
                    done, total, rate);
}

std::string TransferFiguresText(const TransferFigures& f) {
    return TransferFiguresMessage(f).Text();
}
