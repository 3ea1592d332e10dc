#pragma once

#include <functional>
#include <string_view>

// Debug trace lines. The application routes them to qDebug, the command line tool to
// stderr when --trace is given; without a sink they go nowhere.
using TraceSink = std::function<void(std::string_view line)>;

void SetTraceSink(TraceSink sink);
bool TraceEnabled();

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void Trace(const char* format, ...);
