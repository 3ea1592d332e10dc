#pragma once

#include "BoxSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// Exit statuses of stb-sim.
constexpr int SIM_EXIT_OK = 0;     // stopped by SIGTERM or SIGINT, or hung up by a fault
constexpr int SIM_EXIT_FAILED = 1; // the line could not be made or failed
constexpr int SIM_EXIT_USAGE = 2;  // a bad option or bad input

struct SimOptions {
    BoxSettings box;
    std::string device; // empty: make a pseudo-terminal
    std::string udbPath;
    std::string logPath;
    uint32_t baud = 0; // 0: no pacing
    bool help = false;
    bool bootOrderGiven = false;
};

// Reads the command line (without the program name). Options take their value as the next
// word or after "=". On failure returns false and one sentence naming what is wrong.
bool ParseSimOptions(const std::vector<std::string>& words, SimOptions& options,
                     std::string& error);

std::string SimUsage();
