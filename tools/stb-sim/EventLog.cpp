/*
 * Writes the event log to a file opened by path; until open succeeds, every line is dropped.
 */
#include "EventLog.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

EventLog::~EventLog() {
    if (m_file)
        std::fclose(m_file);
}

bool EventLog::open(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = Format("cannot write the log \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The old file is closed only after the new one opened, so a failed open leaves the current
    // log in use.
    if (m_file)
        std::fclose(m_file);
    m_file = file;
    return true;
}

void EventLog::line(const char* format, ...) {
    if (!m_file)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(m_file, format, args);
    va_end(args);
    std::fputc('\n', m_file);
    std::fflush(m_file);
}
