#pragma once

#include "common/TransferLog.h"

#include <memory>
#include <mutex>
#include <string>

// One job with the box: a command of sovrek-cli or of the window, with every transfer it makes
// (the connect, the backup read, the write, the read-back). Its transfers write one log: the
// first opens it on its port, each adds its steps' lines between a line that names the step and
// one with its result, and the job ends it with the job's result.
class CTransferJob {
  public:
    // `operation` names the log's file, `title` goes into its head. `problem` is told once when
    // the log cannot be made or written. Without `steps` (a job of one transfer) the log has no
    // lines naming the steps.
    CTransferJob(std::string operation, std::string title, CTransferLog::ProblemSink problem = {},
                 bool steps = true);
    // Ends the log with the last step's result, unless End came first.
    ~CTransferJob();
    CTransferJob(const CTransferJob&) = delete;
    CTransferJob& operator=(const CTransferJob&) = delete;

    // A step begins on `port` (the log is opened with the first, in `folder`, and the port's
    // oldest logs beyond TRANSFER_LOGS_KEPT are pruned then); its lines go to Log().
    void BeginStep(const std::string& folder, const std::string& title, const std::string& port);
    void EndStep(const std::string& result);
    CTransferLog& Log() { return m_Log; }

    // Ends the log: with the last step's result when the job `succeeded` or its last step
    // failed, else with `failure` (a refusal after a successful step, a read-back that differs).
    void End(bool succeeded, const std::string& failure);
    void End() { End(true, {}); }

    std::string LogPath() const { return m_Log.Path(); }
    // The problem with the log, the first time it is asked for (for a window's result box);
    // empty after, and when there is none.
    std::string TakeProblem();

  private:
    std::string m_Operation, m_Title;
    CTransferLog::ProblemSink m_ProblemSink;
    CTransferLog m_Log;
    const bool m_bSteps;
    std::mutex m_Mutex;
    std::string m_StepTitle;  // guarded by m_Mutex
    bool m_bOpened = false;   // guarded by m_Mutex
    bool m_bEnded = false;    // guarded by m_Mutex
    bool m_bSaid = false;     // guarded by m_Mutex
    std::string m_LastResult; // guarded by m_Mutex
};

// Makes a job the current one of this thread while it lasts: the transfers that open on this
// thread then (CLinkRun) log into it instead of into logs of their own. Scopes nest; the inner
// one is current.
class CTransferJobScope {
  public:
    CTransferJobScope(std::string operation, std::string title,
                      CTransferLog::ProblemSink problem = {});
    ~CTransferJobScope();
    CTransferJobScope(const CTransferJobScope&) = delete;
    CTransferJobScope& operator=(const CTransferJobScope&) = delete;

    CTransferJob& Job() { return *m_Job; }

  private:
    std::shared_ptr<CTransferJob> m_Job;
    std::shared_ptr<CTransferJob> m_Outer;
};

// The job current on this thread; null when none.
std::shared_ptr<CTransferJob> CurrentTransferJob();

// The current job's log problem, the first time it is asked for; empty otherwise.
std::string TakeTransferLogProblem();

// A transfer's log as a transfer run writes it (see CLinkRun): the current job's when there is
// one, else a log of its own.
class CRunLog {
  public:
    CRunLog() = default;
    CRunLog(const CRunLog&) = delete;
    CRunLog& operator=(const CRunLog&) = delete;

    // Begins the run's step (or its own log) in the transfer log folder.
    bool Open(const std::string& operation, const std::string& title, const std::string& port);
    void Line(std::string_view text);
    // Ends the step with `result` (and the run's own log); later calls do nothing.
    void Close(const std::string& result);
    std::string Path() const;
    bool IsOpen() const;

  private:
    std::shared_ptr<CTransferJob> m_Job;
    bool m_bOwnJob = false;
    bool m_bOpen = false;
};
