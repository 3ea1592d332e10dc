#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What follows "Error! Connect with the SetTopBox." once the box has not answered: why, from
// what came back on the line (nothing at all, or only bytes that made no valid reply), and
// what to check, ending with the serial ports there are. One sentence a line.
std::string ConnectFailureAdvice(const std::string& device, uint64_t bytesReceived, int tries,
                                 const std::vector<std::string>& presentPorts);
