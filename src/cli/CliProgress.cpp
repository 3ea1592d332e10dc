/*
 * Turns a link's progress reports into stderr output in one of three modes fixed at construction:
 * JSON event lines, a bar redrawn in place on a terminal, or selected plain lines. Reports hands
 * out callbacks that capture `this`, so the object must outlive every report the link sends.
 * Status, range, position and overall figures are kept in m_Status, m_Low, m_High, m_Pos and
 * m_Overall, and Draw paints the bar from them. Done ends a bar line that Draw left open.
 */
#include "cli/CliProgress.h"

#include <cstdio>
#include <unistd.h>

// The bar needs a terminal, and JSON mode never draws, so m_Tty is false in JSON mode even when
// stderr is a tty.
CliProgress::CliProgress(bool json) : m_Tty(!json && ::isatty(STDERR_FILENO) != 0), m_Json(json) {}

void WriteProgressEvent(const ProgressEvent& event) {
    std::fprintf(stderr, "%s\n", ProgressJsonLine(event).c_str());
    std::fflush(stderr);
}

LinkReports CliProgress::Reports() {
    LinkReports r;
    if (m_Json) {
        r.status = [this](const std::string& text) {
            // A repeated status text is dropped, so a reader sees each change once.
            if (text == m_Status)
                return;
            m_Status = text;
            ProgressEvent e;
            e.kind = ProgressEvent::Status;
            e.text = text;
            WriteProgressEvent(e);
        };
        r.range = [this](int low, int high) {
            ProgressEvent e;
            e.kind = ProgressEvent::Range;
            e.low = low;
            e.high = high;
            WriteProgressEvent(e);
        };
        r.position = [this](int position) {
            if (position == m_Pos)
                return;
            m_Pos = position;
            ProgressEvent e;
            e.kind = ProgressEvent::Position;
            e.position = position;
            WriteProgressEvent(e);
        };
        // The figures come with every block; a reader needs them when the percent moves or
        // twice a second for the rate and the time left.
        r.overall = [this](const TransferFigures& figures) {
            const auto now = std::chrono::steady_clock::now();
            // Example: if the percent is still 45 and the last event was 200 ms ago, nothing is
            // written; once 500 ms have passed, the same 45 is written again so the rate and the
            // time left stay fresh.
            if (figures.percent == m_LastPercent &&
                now - m_LastOverall < std::chrono::milliseconds(500))
                return;
            m_LastPercent = figures.percent;
            m_LastOverall = now;
            ProgressEvent e;
            e.kind = ProgressEvent::Overall;
            e.figures = figures;
            WriteProgressEvent(e);
        };
        return r;
    }
    // On a terminal a status change redraws at once, while a new range only stores its bounds for
    // the next Draw.
    r.status = [this](const std::string& text) { OnStatus(text); };
    r.range = [this](int low, int high) {
        m_Low = low;
        m_High = high;
    };
    r.position = [this](int position) {
        m_Pos = position;
        if (m_Tty)
            Draw();
    };
    r.overall = [this](const TransferFigures& figures) {
        // Example: 45 percent with a known rate gives " | 45% of all, " followed by the rate text;
        // with no rate text the comma part is left out.
        m_Overall = " | " + std::to_string(figures.percent) + "% of all";
        const std::string rate = TransferRateText(figures);
        if (!rate.empty())
            m_Overall += ", " + rate;
        // The bar follows with the next position; a line without a terminal stays as it was.
    };
    return r;
}

void CliProgress::OnStatus(const std::string& text) {
    if (text == m_Status)
        return;
    m_Status = text;
    if (m_Tty) {
        Draw();
        return;
    }
    // Without a terminal print each image's first and last line, and every other line.
    const bool progress = text.find(" Complete") != std::string::npos;
    if (!progress || text.find(": 0  %") != std::string::npos ||
        text.find(": 100%") != std::string::npos)
        std::fprintf(stderr, "%s\n", text.c_str());
}

void CliProgress::Draw() {
    constexpr int width = 30;
    const int span = m_High - m_Low;
    // Example: range 0..100 at position 45 gives 45*30/100 = 13 '#' followed by 17 '.'. An empty
    // or inverted range gives no '#', and a position outside the range is clamped to 0..30.
    const int filled = span > 0 ? (m_Pos - m_Low) * width / span : 0;
    std::string bar(static_cast<size_t>(filled < 0 ? 0 : filled > width ? width : filled), '#');
    bar.resize(width, '.');
    // "\r" returns to the start of the line, and the fixed padded widths of 60 and 36 overwrite
    // whatever a longer earlier status left there.
    std::fprintf(stderr, "\r[%s] %-60.60s%-36.36s", bar.c_str(), m_Status.c_str(),
                 m_Overall.c_str());
    std::fflush(stderr);
    m_LineOpen = true;
}

void CliProgress::Done() {
    // A newline is written only when a bar line is open, so plain and JSON output get no extra
    // blank line.
    if (m_LineOpen)
        std::fprintf(stderr, "\n");
    m_LineOpen = false;
}
