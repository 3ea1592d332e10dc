#pragma once

#include "common/Format.h"

#include <cstdio>
#include <string>

// One line per event, flushed at once, so a test can read what the box saw while the box is
// still running. Without a file the lines go nowhere.
class EventLog {
  public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool open(const std::string& path, std::string& error);
    void line(const char* format, ...) SOVREK_PRINTF(2, 3);

  private:
    std::FILE* m_file = nullptr;
};
