/*
 * Groups the transfers of one command into one log and lets each transfer find the job it belongs
 * to. A CTransferJobScope puts its job into a thread-local slot while it lives. CRunLog::Open
 * picks that job up, or makes a one-step job of its own when the slot is empty, and drives
 * BeginStep, Line and EndStep on it. The first BeginStep opens the CTransferLog and prunes old
 * logs, later steps only add lines, and End closes the log once. A mutex guards the flags and
 * strings shared between threads, while the log is written outside it.
 */
#include "common/TransferJob.h"

#include <utility>

namespace {

// The innermost scope's job on this thread. Each scope saves the value it replaces and puts it
// back when it ends, so nested scopes unwind in order.
thread_local std::shared_ptr<CTransferJob> t_Current;

} // namespace

CTransferJob::CTransferJob(std::string operation, std::string title,
                           CTransferLog::ProblemSink problem, bool steps)
    : m_Operation(std::move(operation)), m_Title(std::move(title)),
      m_ProblemSink(std::move(problem)), m_bSteps(steps) {}

CTransferJob::~CTransferJob() {
    End();
}

void CTransferJob::BeginStep(const std::string& folder, const std::string& title,
                             const std::string& port) {
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_bEnded)
            return;
        // Decided under the mutex, so only one caller opens the log even when steps begin on two
        // threads. A step that begins after End returns before this point.
        first = !m_bOpened;
        m_bOpened = true;
    }
    if (first) {
        // Told at once where there is someone to tell (a terminal); a window asks for it when
        // it shows the result.
        auto said = [this](const std::string& text) {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                // The sink gets at most one problem. m_bSaid is shared with TakeProblem, so
                // whichever comes first claims the problem and the other stays silent. The sink
                // itself is called after the lock is released.
                if (!m_ProblemSink || m_bSaid)
                    return;
                m_bSaid = true;
            }
            m_ProblemSink(text);
        };
        // The job's own title heads the log when it has one, else the first step's title. Pruning
        // runs only when the log was made, and it spares the new log by its path.
        if (m_Log.Open(folder, m_Operation, m_Title.empty() ? title : m_Title, port, said))
            PruneTransferLogs(folder, TRANSFER_LOGS_KEPT, port, m_Log.Path());
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StepTitle = title;
    }
    // A run without a job is a job of one step: no step lines in its log. (The log is written
    // without m_Mutex held: a problem it finds is told through it.)
    if (m_bSteps)
        m_Log.Line("=== " + title + " on " + port);
}

void CTransferJob::EndStep(const std::string& result) {
    std::string title;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_LastResult = result;
        title = m_StepTitle;
    }
    if (m_bSteps)
        m_Log.Line("=== " + title + ": " + result);
}

void CTransferJob::End(bool succeeded, const std::string& failure) {
    std::string result;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_bEnded)
            return;
        m_bEnded = true;
        // Any last result that does not start with "success" counts as a failed step and is kept
        // over `failure`. For example, last "success" with succeeded false and failure "read-back
        // differs" ends with the failure, while last "timeout" ends with "timeout". With no step
        // ended, m_LastResult is empty and counts as failed, so the tail result is empty.
        const bool lastFailed = m_LastResult.rfind("success", 0) != 0;
        result = succeeded || lastFailed || failure.empty() ? m_LastResult : failure;
    }
    m_Log.Close(result);
}

std::string CTransferJob::TakeProblem() {
    // The problem is read before taking m_Mutex because the log has its own lock. m_bSaid then
    // decides whether the sink already had it.
    const std::string problem = m_Log.Problem();
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (problem.empty() || m_bSaid)
        return {};
    m_bSaid = true;
    return problem;
}

CTransferJobScope::CTransferJobScope(std::string operation, std::string title,
                                     CTransferLog::ProblemSink problem)
    : m_Job(std::make_shared<CTransferJob>(std::move(operation), std::move(title),
                                           std::move(problem))),
      m_Outer(t_Current) {
    t_Current = m_Job;
}

CTransferJobScope::~CTransferJobScope() {
    t_Current = m_Outer;
    // The outer job is current again before this one ends. After End the log file is closed, so
    // step lines from runs still holding the job are dropped by the log.
    m_Job->End();
}

std::shared_ptr<CTransferJob> CurrentTransferJob() {
    return t_Current;
}

std::string TakeTransferLogProblem() {
    return t_Current ? t_Current->TakeProblem() : std::string();
}

bool CRunLog::Open(const std::string& operation, const std::string& title,
                   const std::string& port) {
    m_Job = CurrentTransferJob();
    // A run that makes its own job also ends it in Close; a job taken from a scope is ended by
    // that scope.
    m_bOwnJob = !m_Job;
    // Without a job the run is one: its own log, named after it.
    if (m_bOwnJob)
        m_Job = std::make_shared<CTransferJob>(operation, title, nullptr, false);
    m_Job->BeginStep(TransferLogFolder(), title, port);
    m_bOpen = true;
    // A job whose log could not be made still accepts lines; the log drops them.
    return m_Job->Log().IsOpen();
}

void CRunLog::Line(std::string_view text) {
    if (m_Job)
        m_Job->Log().Line(text);
}

void CRunLog::Close(const std::string& result) {
    if (!m_bOpen)
        return;
    m_bOpen = false;
    m_Job->EndStep(result);
    if (m_bOwnJob)
        m_Job->End();
}

std::string CRunLog::Path() const {
    return m_Job ? m_Job->LogPath() : std::string();
}

bool CRunLog::IsOpen() const {
    return m_bOpen;
}
