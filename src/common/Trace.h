#pragma once

#include <functional>
#include <string_view>

// Debug trace lines. The application routes them to qDebug, the command line tool to
// stderr when --trace is given; without a sink they go nowhere.
using TraceSink = std::function<void(std::string_view line)>;

void SetTraceSink(TraceSink sink);
// True when a line of the calling thread would reach the sink or a tap.
bool TraceEnabled();

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void Trace(const char* format, ...);

// While it lives, the trace lines of the calling thread also go to `tap` (a transfer's log
// file), whether or not there is a sink. Taps nest: the innermost one receives the lines, and
// its end restores the one before; an empty tap leaves the one before in place. The tap is called
// on the thread that traces and must guard itself when it is shared with other threads.
class CTraceTap {
  public:
    explicit CTraceTap(TraceSink tap);
    ~CTraceTap();
    CTraceTap(const CTraceTap&) = delete;
    CTraceTap& operator=(const CTraceTap&) = delete;

  private:
    TraceSink m_Tap;
    const TraceSink* m_pPrevious;
};
