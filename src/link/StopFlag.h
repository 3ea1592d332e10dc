#pragma once

#include <atomic>

// The stop of one job (a command line command, a window command, a batch): set from any
// thread or from a signal handler in one call, and seen at once by every wait of the job,
// which waits on the port (or the clock) and on the flag's wake-up together. Once set it stays
// set: a job that was stopped does not start another step.
class CStopFlag {
  public:
    CStopFlag();
    ~CStopFlag();
    CStopFlag(const CStopFlag&) = delete;
    CStopFlag& operator=(const CStopFlag&) = delete;

    // Async-signal-safe (an atomic add and a write() to an eventfd). Counts the calls: true
    // for the first one.
    bool Set() noexcept;
    bool IsSet() const noexcept { return m_Count.load() != 0; }
    // How often Set was called (a second Ctrl+C ends a batch at once).
    int Count() const noexcept { return m_Count.load(); }

    // Readable from the first Set on (poll for POLLIN); -1 when no eventfd could be made, in
    // which case waits end at their own time.
    int WakeFd() const noexcept { return m_Fd; }
    // Waits up to `milliseconds` and ends early when the flag is set; true when it is set.
    bool Wait(int milliseconds) const;
    // For a flag with one waiter that counts the stops (the batch): empties the wake-up, so
    // the fd is readable again only after the next Set.
    void Acknowledge() const noexcept;

  private:
    std::atomic<int> m_Count{0};
    int m_Fd = -1;
};
