/*
 * Routes printf-style trace lines to a global sink and to the calling thread's tap. CTraceTap
 * installs a tap for its lifetime and then restores the previous one, so taps must end in reverse
 * order on their thread.
 */
#include "common/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace {
std::mutex g_traceMutex;
TraceSink g_traceSink;
// The calling thread's tap: a transfer's log gets only the lines of the threads running it.
thread_local const TraceSink* t_traceTap = nullptr;
} // namespace

void SetTraceSink(TraceSink sink) {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    g_traceSink = std::move(sink);
}

bool TraceEnabled() {
    if (t_traceTap)
        return true;
    std::lock_guard<std::mutex> lock(g_traceMutex);
    return static_cast<bool>(g_traceSink);
}

void Trace(const char* format, ...) {
    const TraceSink* tap = t_traceTap;
    std::lock_guard<std::mutex> lock(g_traceMutex);
    if (!g_traceSink && !tap)
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // Lines longer than 1023 characters are truncated, and trailing CR and LF characters are
    // removed.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (g_traceSink)
        g_traceSink(line);
    if (tap)
        (*tap)(line);
}

CTraceTap::CTraceTap(TraceSink tap) : m_Tap(std::move(tap)), m_pPrevious(t_traceTap) {
    // An empty tap leaves the enclosing tap in force.
    t_traceTap = m_Tap ? &m_Tap : m_pPrevious;
}

CTraceTap::~CTraceTap() {
    t_traceTap = m_pPrevious;
}
