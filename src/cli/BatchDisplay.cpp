#include "cli/BatchDisplay.h"

#include "common/TerminalText.h"
#include "link/BatchPlan.h"
#include "link/RateTexts.h"

#include <algorithm>
#include <cmath>
#include <sys/ioctl.h>

namespace {

std::string Shown(const std::string& text, size_t width) {
    std::string safe = EscapeControlBytes(text);
    if (safe.size() > width)
        safe = safe.substr(0, width - 1) + "~";
    return safe;
}

// The terminal's size; 80 by 24 when it does not say.
winsize TerminalSize(std::FILE* to) {
    winsize size{};
    if (::ioctl(::fileno(to), TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        size.ws_col = 80;
        size.ws_row = 24;
    }
    return size;
}

// Which ports matter most when not all fit: the running ones, then the failures, the waiting
// and last the ones done well.
int Rank(const CPortJob& job) {
    switch (job.GetState()) {
    case CPortJob::Running:
        return 0;
    case CPortJob::Failed:
    case CPortJob::Cancelled:
        return 1;
    case CPortJob::Waiting:
        return 2;
    case CPortJob::Succeeded:
        break;
    }
    return 3;
}

// A live line must not wrap, or moving the cursor up by one line a port would not reach the
// first one. Cut at a character's start (a box's name may be UTF-8).
void FitToWidth(std::string& line, size_t columns) {
    if (columns < 2 || line.size() < columns)
        return;
    size_t end = columns - 1;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        --end;
    line.resize(end);
}

} // namespace

CBatchDisplay::CBatchDisplay(std::FILE* to, bool live) : m_To(to), m_Live(live) {}

void CBatchDisplay::Show(const std::vector<CPortJob>& jobs) {
    if (m_Live)
        Draw(jobs);
    else
        Lines(jobs);
}

void CBatchDisplay::Draw(const std::vector<CPortJob>& jobs) {
    const auto now = CPortJob::Clock::now();
    // Ten pictures a second are plenty; the last one (everything done) is always drawn.
    const bool allDone = std::all_of(jobs.begin(), jobs.end(), [](auto& j) { return j.Done(); });
    if (!allDone && m_Drawn && now - m_LastDraw < std::chrono::milliseconds(100))
        return;
    m_LastDraw = now;
    if (m_Drawn)
        std::fprintf(m_To, "\x1b[%dA", m_Drawn);
    const winsize size = TerminalSize(m_To);
    const size_t columns = size.ws_col;
    // The cursor cannot go up past the screen's top: with more ports than lines the ones that
    // matter most are shown and a last line counts them all.
    const size_t room = size.ws_row > 2 ? size.ws_row - 1u : 1u;
    std::vector<const CPortJob*> shown;
    for (const CPortJob& job : jobs)
        shown.push_back(&job);
    const bool crowded = shown.size() > room;
    if (crowded) {
        std::stable_sort(shown.begin(), shown.end(),
                         [](const CPortJob* a, const CPortJob* b) { return Rank(*a) < Rank(*b); });
        shown.resize(room - 1);
    }
    for (const CPortJob* shownJob : shown) {
        const CPortJob& job = *shownJob;
        const std::string percent =
            job.Percent() < 0 ? std::string("") : std::to_string(job.Percent()) + "%";
        const std::string left = job.GetState() == CPortJob::Running && job.SecondsLeft() >= 0
                                     ? ClockText(job.SecondsLeft()) + " left"
                                     : "";
        char text[512];
        // A box's identity has 14 characters at most.
        std::snprintf(text, sizeof text, "%-12s %-14s %4s %10s %9s %-9s %s",
                      Shown(PortShortName(job.Device()), 12).c_str(),
                      Shown(job.Identity(), 14).c_str(), percent.c_str(),
                      CompactRateText(job.Rate()).c_str(), left.c_str(), job.StateText(),
                      Shown(job.Done() ? job.Reason() : job.Status(), 60).c_str());
        std::string line = text;
        FitToWidth(line, columns);
        std::fprintf(m_To, "\r\x1b[K%s\n", line.c_str());
    }
    int lines = static_cast<int>(shown.size());
    if (crowded) {
        int count[5] = {};
        for (const CPortJob& job : jobs)
            ++count[job.GetState()];
        char text[160];
        std::snprintf(
            text, sizeof text, "%zu ports: %d running, %d waiting, %d ok, %d failed, %d cancelled",
            jobs.size(), count[CPortJob::Running], count[CPortJob::Waiting],
            count[CPortJob::Succeeded], count[CPortJob::Failed], count[CPortJob::Cancelled]);
        std::string line = text;
        FitToWidth(line, columns);
        std::fprintf(m_To, "\r\x1b[K%s\n", line.c_str());
        ++lines;
    }
    // Fewer lines than before (a smaller window): the old ones below go.
    if (lines < m_Drawn)
        std::fprintf(m_To, "\x1b[J");
    m_Drawn = lines;
    std::fflush(m_To);
}

void CBatchDisplay::Lines(const std::vector<CPortJob>& jobs) {
    m_Seen.resize(jobs.size());
    const auto now = CPortJob::Clock::now();
    for (size_t i = 0; i < jobs.size(); ++i) {
        const CPortJob& job = jobs[i];
        Seen& seen = m_Seen[i];
        const std::string port = EscapeControlBytes(job.Device());
        if (!seen.identity && !job.Identity().empty()) {
            seen.identity = true;
            std::fprintf(m_To, "%s: box %s\n", port.c_str(),
                         EscapeControlBytes(job.Identity()).c_str());
        }
        if (job.GetState() == CPortJob::Running && job.Percent() >= 0) {
            // A later transfer of the command (the download after its backup) counts from 0.
            if (job.Percent() < seen.percent)
                seen.tenth = 0;
            seen.percent = job.Percent();
            const int tenth = job.Percent() / 10;
            if (tenth > seen.tenth && tenth < 10)
                std::fprintf(m_To, "%s: %d%%%s%s\n", port.c_str(), tenth * 10,
                             job.Rate() > 0 ? ", " : "", CompactRateText(job.Rate()).c_str());
            seen.tenth = std::max(seen.tenth, tenth);
        }
        if (job.GetState() != seen.state) {
            seen.state = job.GetState();
            if (job.GetState() == CPortJob::Running)
                std::fprintf(m_To, "%s: started\n", port.c_str());
            else if (job.Done())
                std::fprintf(m_To, "%s: %s after %.1f s%s%s\n", port.c_str(), job.StateText(),
                             job.Seconds(now), job.Reason().empty() ? "" : ": ",
                             EscapeControlBytes(job.Reason()).c_str());
        }
    }
    std::fflush(m_To);
}

void CBatchDisplay::Summary(const std::vector<CPortJob>& jobs) {
    const auto now = CPortJob::Clock::now();
    size_t portWidth = 4, boxWidth = 3;
    for (const CPortJob& job : jobs) {
        portWidth = std::max(portWidth, EscapeControlBytes(job.Device()).size());
        boxWidth = std::max(boxWidth, EscapeControlBytes(job.Identity()).size());
    }
    const int pw = static_cast<int>(std::min<size_t>(portWidth, 40));
    const int bw = static_cast<int>(std::min<size_t>(boxWidth, 32));
    std::fprintf(m_To, "\n%-*s  %-*s  %-9s  %8s  %s\n", pw, "PORT", bw, "BOX", "RESULT", "TIME",
                 "LOG");
    int ok = 0;
    for (const CPortJob& job : jobs) {
        ok += job.GetState() == CPortJob::Succeeded;
        std::fprintf(m_To, "%-*s  %-*s  %-9s  %7.1fs  %s\n", pw, Shown(job.Device(), 40).c_str(),
                     bw, Shown(job.Identity().empty() ? "-" : job.Identity(), 32).c_str(),
                     job.StateText(), job.Seconds(now),
                     job.LogPath().empty() ? "-" : EscapeControlBytes(job.LogPath()).c_str());
    }
    std::fprintf(m_To, "\n%d of %zu ports succeeded.\n", ok, jobs.size());
    for (const CPortJob& job : jobs) {
        if (!job.Reason().empty())
            std::fprintf(m_To, "%s: %s: %s\n", EscapeControlBytes(job.Device()).c_str(),
                         job.StateText(), EscapeControlBytes(job.Reason()).c_str());
    }
    std::fflush(m_To);
}
