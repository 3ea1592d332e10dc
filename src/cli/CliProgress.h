#pragma once

#include "link/LinkContext.h"

#include <string>

// Shows a transfer's progress on stderr: a live bar on a terminal, plain lines otherwise
// (the start and end of every image and every other status line).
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
    bool m_LineOpen = false;
};
