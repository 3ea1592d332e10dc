/*
 * Runs one transfer operation from start to end. Open prepares the log and the port on the
 * caller's thread, Execute runs the operation's procedure in a LinkContext, and Close releases the
 * port and writes the outcome to the log. Claim and Cancel race for m_Claimed under m_Mutex, so
 * whichever sets it first decides between a reported result and a cancel. RunLinkOperation chains
 * these calls on one thread.
 */
#include "link/LinkRun.h"

#include "common/Trace.h"
#include "link/ConnectAdvice.h"
#include "link/PortAccess.h"
#include "link/PortFinder.h"

namespace {

// The word a run's log file is named after.
const char* LogWord(int operation) {
    // Every code without its own word, including an unknown one, shares the word "transfer".
    switch (operation) {
    case LINK_CONNECT:
        return "connect";
    case LINK_MAIN_VIA_MAIN:
        return "flash-main";
    case LINK_MAIN_VIA_BOOT:
        return "flash-boot";
    case LINK_UPLOAD_UDB:
        return "upload";
    case LINK_DOWNLOAD_UDB:
        return "download";
    case LINK_CAS_KEY:
        return "caskey";
    case LINK_NEOTION:
        return "neotion";
    case LINK_BACKGROUND:
        return "background";
    default:
        return "transfer";
    }
}

} // namespace

CLinkRun::CLinkRun(CStopFlag& stop) : m_Stop(stop) {}

CLinkRun::~CLinkRun() {
    EndLog();
}

bool CLinkRun::Open(const LinkRunOptions& options) {
    m_Options = options;
    m_pOperation = FindLinkOperation(options.operation);
    if (!m_pOperation || !m_pOperation->procedure)
        return false;
    if (m_Stop.IsSet()) {
        // The job was stopped before this step: it does not begin, and nothing goes to the
        // box.
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Setting m_Claimed to 1 makes Stopped() true and makes any later Claim or Cancel return
        // false.
        m_Claimed = 1;
        m_Result.cancelled = true;
        return false;
    }
    m_Comm.SetPort(options.port.number, LINK_QUEUE_SIZE, LINK_QUEUE_SIZE);
    m_Comm.SetDevice(options.port.device);
    const std::string device = m_Comm.DeviceName();
    m_Log.Open(LogWord(options.operation), m_pOperation->title, device);
    // The tap lasts until Open returns, so only the trace lines written during this setup reach
    // the log.
    CTraceTap tap([this](std::string_view line) { m_Log.Line(line); });
    m_Comm.SetErrorSink(options.portError);
    // One look before the transfer's own opens: a port this user may not open gets one
    // message with the reason found, instead of one per open.
    const PortAccess access = CheckPortAccess(device);
    if (!access.openable) {
        std::string text = PortErrorText(access.error, device);
        const std::string line = PortAccessLine(access);
        if (!line.empty())
            text += "\n" + line;
        Trace("%s\n", text.c_str());
        if (options.portError)
            options.portError(text, PORT_ERROR_CAPTION);
        m_Claimed = 1;
        return false;
    }
    // The stop flag is handed to the port before any open, so a stop set from here on can end the
    // port's waits.
    m_Comm.SetStopFlag(&m_Stop);
    if (!OpenLinkPort(m_Comm, options.port, options.timing)) {
        m_Claimed = 1;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Result.opened = true;
    }
    return true;
}

void CLinkRun::Execute() {
    // Does nothing after a failed or refused Open, so m_bExecuted stays false and Result does not
    // mark the run cancelled.
    if (!Result().opened)
        return;
    // Replaces the sink that Open installed. The exchange lets only the first port error of the
    // procedure through, whatever thread reports it.
    m_Comm.SetErrorSink([this](const std::string& text, const std::string& caption) {
        if (m_bPortErrorReported.exchange(true))
            return;
        if (m_Options.portError)
            m_Options.portError(text, caption);
    });
    // m_Claimed is passed in so that the context's Stopped(), and with it every stop check, also
    // ends the procedure once a result has been claimed.
    LinkContext ctx(m_Comm, m_Stop, m_Options.timing, m_Options.reports, &m_Claimed);
    ctx.mainImage = m_Options.mainImage;
    ctx.size = m_Options.size;
    ctx.database = m_Options.database;
    {
        CTraceTap tap([this](std::string_view line) { m_Log.Line(line); });
        m_pOperation->procedure(ctx);
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Result.dataSent = ctx.DataSent();
    m_bExecuted = true;
}

bool CLinkRun::Claim(bool success) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The exchange makes the first of Claim and Cancel the winner; a later Claim returns false and
    // changes nothing.
    if (m_Claimed.exchange(1) != 0)
        return false;
    // A claim that wins the exchange after the job's stop was set is not shown, and it marks the
    // run cancelled.
    if (m_Stop.IsSet()) {
        if (!m_Result.reported)
            m_Result.cancelled = true;
        return false;
    }
    m_Result.reported = true;
    m_Result.success = success;
    return true;
}

bool CLinkRun::Cancel() {
    // The stop is set before the lock is taken, so the port's waits end even while another thread
    // holds the mutex. A cancel that loses the exchange leaves the earlier result in place.
    m_Stop.Set();
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Claimed.exchange(1) != 0)
        return false;
    m_Result.cancelled = true;
    return true;
}

std::string CLinkRun::FailureAdvice() const {
    if (!m_pOperation || m_pOperation->code != LINK_CONNECT)
        return {};
    return ConnectFailureAdvice(m_Comm.DeviceName(), m_Comm.BytesReceived(),
                                m_Options.timing.connectAttempts + 1, SerialPortDevices());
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
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Comm.Close();
    }
    EndLog();
}

void CLinkRun::EndLog() {
    if (!m_Log.IsOpen())
        return;
    const LinkRunResult r = Result();
    std::string result;
    // The checks run in this order: a port that never opened outranks every other state, and a
    // cancel counts only when no result was claimed first.
    if (!r.opened)
        result = "the port could not be opened";
    else if (r.reported && r.success)
        result = m_pOperation->successText ? std::string("success: ") + m_pOperation->successText
                                           : std::string("success");
    else if (r.cancelled && !r.reported)
        result = r.dataSent ? "cancelled during the write: the box holds part of it" : "cancelled";
    else
        result = std::string("failure: ") + m_pOperation->failureText;
    m_Log.Close(result);
}

LinkRunResult RunLinkOperation(const LinkRunOptions& options, CStopFlag& stop) {
    CLinkRun run(stop);
    LinkRunOptions claimHere = options;
    // The result report is wrapped so that each report is claimed on the worker, which here is the
    // calling thread. The caller's own callback sees only the report that wins.
    claimHere.reports.result = [&run, show = options.reports.result](bool success) {
        if (run.Claim(success) && show)
            show(success);
    };
    if (run.Open(claimHere))
        run.Execute();
    LinkRunResult result = run.Result();
    run.Close();
    result.logPath = run.LogPath();
    if (result.opened && result.reported && !result.success)
        result.failureAdvice = run.FailureAdvice();
    return result;
}

bool IsWriteOperation(int operation) {
    switch (operation) {
    case LINK_MAIN_VIA_MAIN:
    case LINK_MAIN_VIA_BOOT:
    case LINK_DOWNLOAD_UDB:
    case LINK_CAS_KEY:
    case LINK_NEOTION:
    case LINK_BACKGROUND:
        return true;
    default:
        return false;
    }
}

const char* InterruptedWriteText(int operation) {
    switch (operation) {
    case LINK_MAIN_VIA_MAIN:
        return "Cancelled during the write: the box's software may now be incomplete. Write the "
               "image again, through the boot loader if the box no longer starts.";
    case LINK_MAIN_VIA_BOOT:
        return "Cancelled during the write: the box's software may now be incomplete. Write the "
               "image again through the boot loader.";
    case LINK_CAS_KEY:
        return "Cancelled during the write: the box may now hold only part of the CAS key. "
               "Write it again.";
    case LINK_NEOTION:
        return "Cancelled during the write: the box may now hold only part of the Neotion "
               "image. Write it again.";
    case LINK_BACKGROUND:
        return "Cancelled during the write: the box may now hold only part of the background "
               "picture. Write it again.";
    default:
        return "Cancelled during the write: the box may now hold only part of the database. "
               "Write it again.";
    }
}

// Example: a database upload is not a write operation, so with dataSent set, jobWrites true and
// jobWritten false it gives CANCELLED_NOTHING_WRITTEN. The interrupted-write text needs a write
// operation that had begun sending.
const char* CancelledText(int operation, bool dataSent, bool jobWrites, bool jobWritten) {
    if (IsWriteOperation(operation) && dataSent)
        return InterruptedWriteText(operation);
    if (jobWritten)
        return CANCELLED_AFTER_WRITE;
    if (jobWrites || IsWriteOperation(operation))
        return CANCELLED_NOTHING_WRITTEN;
    return CANCELLED_TEXT;
}
