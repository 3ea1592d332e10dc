#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

// Ends the test program with a failure when a test has not finished long after it should
// have: a transfer that hangs must fail the run, not stall it. The bound is generous (the
// rows take seconds); it measures nothing. Before the program ends, the simulated box the
// test started is killed so it does not outlive the run.
class HangGuard {
  public:
    HangGuard(std::string what, std::chrono::seconds limit);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    void SetChild(pid_t pid);

  private:
    std::string m_What;
    std::mutex m_Mutex;
    std::condition_variable m_Done;
    bool m_bDone = false;
    pid_t m_Child = -1;
    std::thread m_Thread;
};
