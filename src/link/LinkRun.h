#pragma once

#include "common/TransferJob.h"
#include "link/Comm.h"
#include "link/LinkContext.h"
#include "link/LinkOperation.h"
#include "link/LinkTiming.h"
#include "link/StopFlag.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

// What one transfer run came to.
struct LinkRunResult {
    bool opened = false;    // the port was opened and the procedure may run
    bool reported = false;  // a result was claimed before any cancel
    bool success = false;   // that result
    bool cancelled = false; // the job was stopped first, or nothing was claimed
    bool dataSent = false;  // the procedure began sending what changes the box's data
    std::string logPath;    // the run's transfer log, empty when none was written
    // RunLinkOperation, after a reported failure: CLinkRun::FailureAdvice.
    std::string failureAdvice;
};

// What one run needs. `reports.result` receives the procedure's report on the worker thread;
// whoever receives it decides where the report is claimed (CLinkRun::Claim), right there or
// queued to another thread. `portError` is called on the thread the port reports on.
struct LinkRunOptions {
    int operation = LINK_CONNECT;
    LinkPort port;
    LinkTiming timing;
    LinkReports reports;
    CComm::ErrorSink portError;
    MainImageReader mainImage;
    const uint32_t* size = nullptr;
    // The images a database download sends, or an upload fills (read on the caller's thread
    // once the run has ended).
    DatabaseImages* database = nullptr;
};

// One run of a transfer, shared by the progress dialog and the command line tool: the port
// opened on the caller's thread, the procedure run on a worker, a failing port reported once,
// and the rule that the first result (or a cancel) wins. Each run writes the trace lines of the
// threads that open and run it to a transfer log: its job's (see TransferJob.h), or its own.
//
// Two things end the procedure: its result claimed (this run's own flag, set by Claim; the
// pauses after a report stay as they are) and the job's stop (`stop`, shared by every run of
// one command; it ends the waits at once). A run of a job that is already stopped does not
// start.
class CLinkRun {
  public:
    // `stop` is the job's stop. The owner may set it from another thread or a signal handler
    // to cancel; a result claimed after that shows nothing.
    explicit CLinkRun(CStopFlag& stop);
    ~CLinkRun();
    CLinkRun(const CLinkRun&) = delete;
    CLinkRun& operator=(const CLinkRun&) = delete;

    // Caller's thread. Starts the run's log, sets up and opens the port for
    // `options.operation`; every port error goes straight to `options.portError`. A port this
    // user cannot open is refused before any open of the transfer's own, with the system's
    // error and, on a line after it, the reason and remedy CheckPortAccess finds. False when
    // the operation is unknown or the port cannot be used; after a port failure the stop flag
    // is set. Nothing may run then. A job already stopped opens nothing (the result is
    // cancelled).
    bool Open(const LinkRunOptions& options);

    // Worker thread, after a successful Open: runs the procedure to its end. Reports go to
    // `options.reports`; a failing port reaches `options.portError` once per run, since it
    // would otherwise fail every read of every attempt the same way.
    void Execute();

    // Any thread. The first result (or a cancel: the job's stop already set) wins and ends the
    // procedure; true when this one won and should be shown.
    bool Claim(bool success);
    // Any thread: the user's cancel. Stops the job and ends the procedure; true when no result
    // was claimed before it (the cancel is the run's outcome and should be shown).
    bool Cancel();
    // The procedure has been told to end (a claimed result, a cancel, a failed open).
    bool Stopped() const { return m_Claimed.load() != 0 || m_Stop.IsSet(); }

    LinkRunResult Result() const;

    // Releases the port once the worker has ended and ends the log with the result.
    void Close();

    // The run's log file; empty when none could be made. Known once Open has been called.
    std::string LogPath() const { return m_Log.Path(); }

    // After a failed connect (any thread, once it has reported): why the box did not answer
    // and what to check, for the lines under the failure text; empty for other operations.
    std::string FailureAdvice() const;

  private:
    CStopFlag& m_Stop;
    std::atomic<int> m_Claimed{0}; // this run's result was claimed (or it cannot run)
    LinkRunOptions m_Options;
    const LinkOperationInfo* m_pOperation = nullptr;
    CComm m_Comm;
    std::atomic<bool> m_bPortErrorReported{false};
    mutable std::mutex m_Mutex;
    LinkRunResult m_Result;   // guarded by m_Mutex
    bool m_bExecuted = false; // guarded by m_Mutex
    CRunLog m_Log;

    void EndLog();
};

// One run without a window: opens the port, runs the procedure on the calling thread and
// claims its results there. The caller may set `stop` from another thread or a signal handler
// to cancel; a cancel counts as failure.
LinkRunResult RunLinkOperation(const LinkRunOptions& options, CStopFlag& stop);

// The line that follows the result text of a job that was stopped (a Ctrl+C, a signal, the
// Cancel of the window or the bench): what the stop means for the box.
constexpr const char* CANCELLED_TEXT = "Cancelled.";
constexpr const char* CANCELLED_NOTHING_WRITTEN = "Cancelled: nothing was written to the box.";
constexpr const char* CANCELLED_AFTER_WRITE =
    "Cancelled after the write had ended: the box holds what was written.";
// The operations that change what the box holds (the database download, both main image
// operations, the CAS key, the Neotion image and the background picture).
bool IsWriteOperation(int operation);
// A stop during the write of `operation` (a write operation): the box may hold part of it.
const char* InterruptedWriteText(int operation);
// The line for a step of a job that a stop ended: `dataSent` the step had begun to write,
// `jobWrites` the job writes to the box, `jobWritten` its write had already ended.
const char* CancelledText(int operation, bool dataSent, bool jobWrites, bool jobWritten);
// The sentence naming the backup of the box's database after an interrupted write (%s: its
// path).
constexpr const char* BACKUP_KEPT_TEXT = "The box's previous database is kept in %s.";
