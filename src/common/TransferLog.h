#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <functional>

// Every job with the box (a command: its connect, backup, write and read-back) leaves one log
// file in the user's cache folder: a head (time, port, operation), the trace lines with their
// times, and a tail (the result). The folder keeps the newest few of each port; older ones of
// the port are deleted when a new one starts. Logs hold the box's data: the folder is made for
// the user alone and the files are readable by the user alone.

// How many logs of one port the folder keeps.
constexpr size_t TRANSFER_LOGS_KEPT = 20;

// $XDG_CACHE_HOME/sovrek/logs, or ~/.cache/sovrek/logs; empty when neither is known.
std::string TransferLogFolder();

// The name of a log started at `time` (local time) on `port`:
// "20261213-105501-download@ttyUSB0.log" (the port's path without "/dev/", every byte that is
// not a letter, a digit, '.', '_' or '-' made '_'); without "@..." when no port is given.
std::string TransferLogName(std::time_t time, const std::string& operation,
                            const std::string& port = {});

// The port a log's head names; empty when it names none (not a log).
std::string TransferLogPort(const std::string& path);

// The logs of `folder` (full paths), oldest first: by the time in their name, then by the
// time they were last written to. Files of other names are no logs and stay out of it.
std::vector<std::string> TransferLogs(const std::string& folder);

// The newest log of `folder`; empty when there is none.
std::string LastTransferLog(const std::string& folder);

// Deletes the oldest logs of `port` in `folder` (of every port when it is empty) until at most
// `keep` of them are left; `spared` (the log just begun) is never deleted.
void PruneTransferLogs(const std::string& folder, size_t keep, const std::string& port = {},
                       const std::string& spared = {});

// One log file. Lines may come from any thread: the port is opened on one thread and the
// procedure runs on another.
class CTransferLog {
  public:
    // Told once, with a sentence, when the log cannot be made or written (the folder is a file
    // or may not be written, the disk is full); the transfer goes on without it.
    using ProblemSink = std::function<void(const std::string&)>;

    CTransferLog() = default;
    ~CTransferLog();
    CTransferLog(const CTransferLog&) = delete;
    CTransferLog& operator=(const CTransferLog&) = delete;

    // Makes the folder and a new log in it (a name already taken gets "-2", "-3", ...)
    // and writes the head. `operation` names the file, `title` and `port` go into the head.
    // The file is named after `port` too. False when no file could be made (the problem is
    // told then); the transfer then goes on without a log.
    bool Open(const std::string& folder, const std::string& operation, const std::string& title,
              const std::string& port, ProblemSink problem = {});
    // One trace line with the time it arrived.
    void Line(std::string_view text);
    // Writes the tail with `result` and closes the file; later calls do nothing.
    void Close(const std::string& result);

    // The file's path; empty when none was made.
    std::string Path() const;
    bool IsOpen() const;
    // Why the log is missing or incomplete; empty while all went into it.
    std::string Problem() const;

  private:
    mutable std::mutex m_Mutex;
    std::FILE* m_File = nullptr; // guarded by m_Mutex
    std::string m_Path;          // guarded by m_Mutex
    std::string m_Problem;       // guarded by m_Mutex
    ProblemSink m_ProblemSink;
    std::chrono::steady_clock::time_point m_Start;

    // Notes the first problem and tells it (m_Mutex held).
    void Fail(const std::string& text);
    // Checks a write just made (m_Mutex held).
    void CheckWritten(bool written);
    // Hands a problem that the last write found (none before it) to the sink, unlocking first.
    void SayNewProblem(std::unique_lock<std::mutex>& lock, bool hadProblem);
};
