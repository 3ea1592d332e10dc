#pragma once

#include "link/ProgressStream.h"

#include <chrono>
#include <string>
#include <vector>

// What a batch knows of one port's run: fed with the lines of its progress stream and ended
// with the command's exit status.
class CPortJob {
  public:
    enum State { Waiting, Running, Succeeded, Failed, Cancelled };
    using Clock = std::chrono::steady_clock;

    explicit CPortJob(std::string device);

    void Start(Clock::time_point now);
    // One line of the command's output (a progress event or a message).
    void Take(std::string_view line);
    void Apply(const ProgressEvent& event);
    // `exitCode` as the command ended (-1 when it was killed by a signal); `cancelled` when the
    // batch cancelled it.
    void Finish(int exitCode, bool cancelled, Clock::time_point now);

    const std::string& Device() const { return m_Device; }
    State GetState() const { return m_State; }
    bool Done() const { return m_State >= Succeeded; }
    const std::string& Identity() const { return m_Identity; }
    const std::string& Status() const { return m_Status; }
    // The current transfer's progress in percent (a command may make several: the backup,
    // then the download), -1 before anything was measured; 100 once the command succeeded.
    int Percent() const { return m_Percent; }
    // Bytes a second, 0 while not known; seconds left, -1 while not known.
    double Rate() const { return m_Rate; }
    int SecondsLeft() const { return m_Left; }
    const std::string& LogPath() const { return m_Log; }
    // The last operation's result text ("Completed successfully!"), empty before one ended.
    const std::string& ResultText() const { return m_ResultText; }
    // As the command ended: 2 when it refused its own words or files before using the port.
    int ExitCode() const { return m_ExitCode; }
    double Seconds(Clock::time_point now) const;
    // "waiting", "running", "ok", "failed", "cancelled".
    const char* StateText() const;
    // Why the run failed: the command's own lines (a port that cannot be opened, a refusal)
    // and its last operation's result text unless that one succeeded (a read-back that found a
    // difference comes after a successful read); empty unless it failed or was cancelled.
    std::string Reason() const;
    // The same sentences one by one (Reason joins them with spaces), for a window that shows
    // each in its own language.
    std::vector<std::string> ReasonParts() const;

  private:
    std::string m_Device;
    State m_State = Waiting;
    std::string m_Identity, m_Status, m_Log, m_ResultText;
    bool m_ResultOk = false;             // the last operation's result
    std::vector<std::string> m_Messages; // the last few, for the reason
    int m_Low = 0, m_High = 0, m_Position = 0;
    int m_Percent = -1;
    bool m_HaveOverall = false;
    double m_Rate = 0;
    int m_Left = -1;
    int m_ExitCode = 0;
    Clock::time_point m_Start{}, m_End{};
};
