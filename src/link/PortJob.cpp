#include "link/PortJob.h"

#include <algorithm>

CPortJob::CPortJob(std::string device) : m_Device(std::move(device)) {}

void CPortJob::Start(Clock::time_point now) {
    m_State = Running;
    m_Start = now;
}

void CPortJob::Take(std::string_view line) {
    Apply(ParseProgressLine(line));
}

void CPortJob::Apply(const ProgressEvent& e) {
    switch (e.kind) {
    case ProgressEvent::Status:
        m_Status = e.text;
        break;
    case ProgressEvent::Range:
        m_Low = e.low;
        m_High = e.high;
        break;
    case ProgressEvent::Position:
        m_Position = e.position;
        // A step's own bar stands in until the whole transfer's figures come.
        if (!m_HaveOverall && m_High > m_Low)
            m_Percent = std::clamp((m_Position - m_Low) * 100 / (m_High - m_Low), 0, 100);
        break;
    case ProgressEvent::Overall:
        m_HaveOverall = true;
        m_Percent = std::clamp(e.figures.percent, 0, 100);
        m_Rate = e.figures.measured ? e.figures.bytesPerSecond : 0;
        m_Left = e.figures.secondsLeft;
        break;
    case ProgressEvent::Identity:
        m_Identity = e.text;
        break;
    case ProgressEvent::Result:
        // One operation of the command ended; another may follow (the upload after its
        // connect, the download after the backup), with its own bar and figures. The percent
        // stays until they come, and becomes 100 when the whole command has succeeded.
        m_ResultText = e.text;
        m_ResultOk = e.ok;
        m_HaveOverall = false;
        m_Rate = 0;
        m_Left = -1;
        break;
    case ProgressEvent::Log:
        m_Log = e.text;
        break;
    case ProgressEvent::Message:
        if (e.text.empty())
            break;
        m_Messages.push_back(e.text);
        if (m_Messages.size() > 4)
            m_Messages.erase(m_Messages.begin());
        break;
    }
}

void CPortJob::Finish(int exitCode, bool cancelled, Clock::time_point now) {
    // A port cancelled before it began took no time.
    if (m_State == Waiting)
        m_Start = now;
    m_ExitCode = exitCode;
    m_End = now;
    m_State = cancelled ? Cancelled : exitCode == 0 ? Succeeded : Failed;
    if (m_State == Succeeded)
        m_Percent = 100;
    m_Left = m_State == Succeeded ? 0 : -1;
}

double CPortJob::Seconds(Clock::time_point now) const {
    if (m_State == Waiting)
        return 0;
    const Clock::time_point end = Done() ? m_End : now;
    return std::chrono::duration<double>(end - m_Start).count();
}

const char* CPortJob::StateText() const {
    static const char* const texts[] = {"waiting", "running", "ok", "failed", "cancelled"};
    return texts[m_State];
}

std::vector<std::string> CPortJob::ReasonParts() const {
    if (m_State != Failed && m_State != Cancelled)
        return {};
    std::vector<std::string> parts;
    for (const std::string& m : m_Messages) {
        // The command's closing notes ("Nothing was saved.", the log's name) and the note
        // that a stop is under way say nothing new.
        if (m.rfind("The transfer log is ", 0) == 0 || m == "Waiting Closing Connection...")
            continue;
        parts.push_back(m);
    }
    if (!m_ResultText.empty() && !m_ResultOk &&
        std::none_of(parts.begin(), parts.end(), [this](const std::string& p) {
            return p.find(m_ResultText) != std::string::npos;
        }))
        parts.push_back(m_ResultText);
    if (parts.empty())
        parts.push_back(m_State == Cancelled ? "cancelled"
                        : m_ExitCode < 0     ? "the command was killed"
                                             : "exit status " + std::to_string(m_ExitCode));
    return parts;
}

std::string CPortJob::Reason() const {
    std::string reason;
    for (const std::string& part : ReasonParts())
        reason += (reason.empty() ? "" : " ") + part;
    return reason;
}
