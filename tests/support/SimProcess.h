#pragma once

#include "TestSupport.h"

#include <chrono>
#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

// The simulated box (stb-sim) as a child process on a pseudo-terminal of its own, for tests.
// It always runs with --log and --out-dir inside a temporary folder this object owns (given
// before the test's own arguments, so a test may override them). The destructor stops the
// box with SIGTERM, waits for it (SIGKILL after a bounded wait) and fails the test unless
// it exited with status 0: a crash or a hang of the box never passes unnoticed. With
// --device among the arguments the box prints no pty path; devicePath() is then that device.
class SimProcess {
  public:
    explicit SimProcess(const std::vector<std::string>& args = {});
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // True once the box printed its pty path; the constructor has failed the test otherwise.
    bool started() const { return !m_device.empty(); }
    const std::string& devicePath() const { return m_device; }
    std::string logPath() const { return m_dir.path("sim.log"); }
    std::string outDir() const { return m_dir.path("out"); }
    std::string readLog() const;
    std::string readStderr() const;
    pid_t pid() const { return m_pid; }

    // Waits until the log holds `text`; false when it did not within `limit`.
    bool waitForLog(const std::string& text,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Waits until the log holds `text` at least `count` times.
    bool waitForLogCount(const std::string& text, int count,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Waits for the box to end by itself; false when it still runs after `limit`.
    bool waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Sends `signal`, waits for the end (SIGKILL after a bounded wait); returns
    // exitedCleanly().
    bool stop(int signal = SIGTERM);

    bool running() const { return m_pid > 0 && !m_reaped; }
    // Ended by itself or by stop() with exit status 0.
    bool exitedCleanly() const;
    // The exit status, or -1 while running or after a death by signal.
    int exitStatus() const;

    // Runs stb-sim with `args` to its end and returns its exit status (-1 when it did not
    // exit normally or was still running after `limit` and had to be killed); `errors`
    // receives what it wrote to stderr.
    static int Run(const std::vector<std::string>& args, std::string* errors = nullptr,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));

  private:
    bool readPtyLine(int fd, std::chrono::milliseconds limit, std::string& line);
    bool reap(std::chrono::milliseconds limit);

    TempDir m_dir;
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_status = 0;
    std::string m_device;
};
