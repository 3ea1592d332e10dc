#pragma once

#include "link/LinkContext.h"

#include <string>

// Shows a transfer's progress on stderr: a live bar on a terminal, followed by the whole
// transfer's progress, rate and time left; plain lines otherwise (the start and end of every
// image and every other status line).
class CliProgress {
  public:
    CliProgress();
    LinkReports Reports();
    // Ends the live line, if one is showing.
    void Done();

  private:
    void OnStatus(const std::string& text);
    void Draw();

    bool m_Tty;
    std::string m_Status;
    int m_Low = 0, m_High = 100, m_Pos = 0;
    std::string m_Overall; // " | 45% of all, 11.5 kB/s, 2 s left" once a transfer has begun
    bool m_LineOpen = false;
};
