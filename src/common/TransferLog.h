#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Every transfer with the box leaves a log file in the user's cache folder: a head (time,
// port, operation), the trace lines with their times, and a tail (the result). The folder
// keeps the newest few; older ones are deleted when a new one starts.

// How many logs the folder keeps.
constexpr size_t TRANSFER_LOGS_KEPT = 20;

// $XDG_CACHE_HOME/sovrek/logs, or ~/.cache/sovrek/logs; empty when neither is known.
std::string TransferLogFolder();

// The name of a log started at `time` (local time): "20261213-105501-download.log".
std::string TransferLogName(std::time_t time, const std::string& operation);

// The logs of `folder` (full paths), oldest first: by the time in their name, then by the
// time they were last written to. Files of other names are no logs and stay out of it.
std::vector<std::string> TransferLogs(const std::string& folder);

// The newest log of `folder`; empty when there is none.
std::string LastTransferLog(const std::string& folder);

// Deletes the oldest logs of `folder` until at most `keep` are left.
void PruneTransferLogs(const std::string& folder, size_t keep);

// One transfer's log file. Lines may come from any thread: the port is opened on one
// thread and the procedure runs on another.
class CTransferLog {
  public:
    CTransferLog() = default;
    ~CTransferLog();
    CTransferLog(const CTransferLog&) = delete;
    CTransferLog& operator=(const CTransferLog&) = delete;

    // Makes the folder and a new log in it (a name already taken gets "-2", "-3", ...)
    // and writes the head. `operation` names the file, `title` and `port` go into the head.
    // False when no file could be made; the transfer then goes on without a log.
    bool Open(const std::string& folder, const std::string& operation, const std::string& title,
              const std::string& port);
    // One trace line with the time it arrived.
    void Line(std::string_view text);
    // Writes the tail with `result` and closes the file; later calls do nothing.
    void Close(const std::string& result);

    // The file's path; empty when none was made.
    std::string Path() const;
    bool IsOpen() const;

  private:
    mutable std::mutex m_Mutex;
    std::FILE* m_File = nullptr; // guarded by m_Mutex
    std::string m_Path;          // guarded by m_Mutex
    std::chrono::steady_clock::time_point m_Start;
};
