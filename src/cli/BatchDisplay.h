#pragma once

#include "link/PortJob.h"

#include <cstdio>
#include <vector>

// How a batch shows its ports: on a terminal one live line per port (port, box, percent, rate,
// time left, state), redrawn in place and cut to the terminal's width (with more ports than
// lines, the running ones and the failures and a line counting all); otherwise a plain line
// whenever a port starts, names its box, passes ten percent more of a transfer, or ends. At the
// end a table of every port.
class CBatchDisplay {
  public:
    CBatchDisplay(std::FILE* to, bool live);
    void Show(const std::vector<CPortJob>& jobs);
    void Summary(const std::vector<CPortJob>& jobs);

  private:
    struct Seen {
        int state = -1;
        bool identity = false;
        int tenth = 0;    // the last tenth of the current transfer said
        int percent = -1; // the percent last seen, to know a new transfer
    };
    void Draw(const std::vector<CPortJob>& jobs);
    void Lines(const std::vector<CPortJob>& jobs);

    std::FILE* m_To;
    bool m_Live;
    int m_Drawn = 0; // lines of the live block on screen
    CPortJob::Clock::time_point m_LastDraw{};
    std::vector<Seen> m_Seen;
};
