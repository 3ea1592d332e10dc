#pragma once

#include <cstdio>
#include <cstdlib>

// A broken expectation of a fuzz target: name it and abort, so the fuzzer keeps the input and
// the regression driver fails.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: expectation broken: %s\n", __FILE__, __LINE__,            \
                         #condition);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
