#include "link/LinkRun.h"

CLinkRun::CLinkRun(std::atomic<int>& stop) : m_Stop(stop) {}

bool CLinkRun::Open(const LinkRunOptions& options) {
    m_Options = options;
    m_pOperation = FindLinkOperation(options.operation);
    if (!m_pOperation || !m_pOperation->procedure)
        return false;
    m_Comm.SetErrorSink(options.portError);
    if (!OpenLinkPort(m_Comm, options.port, options.timing)) {
        m_Stop = 1;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Result.opened = true;
    }
    m_Stop = 0;
    return true;
}

void CLinkRun::Execute() {
    if (!Result().opened)
        return;
    m_Comm.SetErrorSink([this](const std::string& text, const std::string& caption) {
        if (m_bPortErrorReported.exchange(true))
            return;
        if (m_Options.portError)
            m_Options.portError(text, caption);
    });
    LinkContext ctx(m_Comm, m_Stop, m_Options.timing, m_Options.reports);
    ctx.mainImage = m_Options.mainImage;
    ctx.size = m_Options.size;
    m_pOperation->procedure(ctx);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bExecuted = true;
}

bool CLinkRun::Claim(bool success) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Stop.exchange(1) != 0) {
        if (!m_Result.reported)
            m_Result.cancelled = true;
        return false;
    }
    m_Result.reported = true;
    m_Result.success = success;
    return true;
}

LinkRunResult CLinkRun::Result() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    LinkRunResult result = m_Result;
    // A procedure that ended without a claimed result was stopped from outside.
    if (m_bExecuted && !result.reported)
        result.cancelled = true;
    return result;
}

void CLinkRun::Close() {
    // Taken after the worker's last lock in Execute: what the procedure wrote (the port's
    // state, the tables, the box identity) is the caller's from here on, in an order the
    // thread checker can see as well (QThread::wait() is inside an uninstrumented library).
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Comm.Close();
}

LinkRunResult RunLinkOperation(const LinkRunOptions& options, std::atomic<int>& stop) {
    CLinkRun run(stop);
    LinkRunOptions claimHere = options;
    claimHere.reports.result = [&run, show = options.reports.result](bool success) {
        if (run.Claim(success) && show)
            show(success);
    };
    if (run.Open(claimHere))
        run.Execute();
    return run.Result();
}
