#include "common/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace {
std::mutex g_traceMutex;
TraceSink g_traceSink;
} // namespace

void SetTraceSink(TraceSink sink) {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    g_traceSink = std::move(sink);
}

bool TraceEnabled() {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    return static_cast<bool>(g_traceSink);
}

void Trace(const char* format, ...) {
    std::lock_guard<std::mutex> lock(g_traceMutex);
    if (!g_traceSink)
        return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    g_traceSink(line);
}
