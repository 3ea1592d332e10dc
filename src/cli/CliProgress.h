#pragma once

#include "link/LinkContext.h"
#include "link/ProgressStream.h"

#include <chrono>
#include <string>

// Shows a transfer's progress on stderr: a live bar on a terminal, followed by the whole
// transfer's progress, rate and time left; plain lines otherwise (the start and end of every
// image and every other status line); with `json` one progress event a line, flushed at once,
// for a program that runs the command (the batch, the service bench).
class CliProgress {
  public:
    explicit CliProgress(bool json = false);
    LinkReports Reports();
    // Ends the live line, if one is showing.
    void Done();

  private:
    void OnStatus(const std::string& text);
    void Draw();

    bool m_Tty;
    bool m_Json;
    int m_LastPercent = -1;
    std::chrono::steady_clock::time_point m_LastOverall{};
    std::string m_Status;
    int m_Low = 0, m_High = 100, m_Pos = 0;
    std::string m_Overall; // " | 45% of all, 11.5 kB/s, 2 s left" once a transfer has begun
    bool m_LineOpen = false;
};

// Writes one progress event to stderr as its line of `--progress json`, flushed at once.
void WriteProgressEvent(const ProgressEvent& event);
