#pragma once

#include <string>
#include <vector>

// sovrek-cli ports [DEVICE | --port DEVICE] [--json]: the serial ports, what they are and
// whether this user may open them (why not, and what to do). Without a device every port is
// listed (exit 0, also when there is none); with one only that one (exit 1 when it is missing
// or cannot be opened).
int RunPorts(const std::vector<std::string>& words);
