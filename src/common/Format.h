#pragma once

#include <string>

#if defined(__GNUC__)
#define SOVREK_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define SOVREK_PRINTF(a, b)
#endif

// printf-style formatting into a std::string of any length.
std::string Format(const char* format, ...) SOVREK_PRINTF(1, 2);
