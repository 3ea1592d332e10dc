#pragma once

#include "common/Message.h"

#include <string>

// How fast a transfer goes and how long it still takes, as the programs write it. Two forms:
// the long one of the link dialog and the command line's progress ("11.5 kB/s, 2 min 05 s
// left"), and the compact one of the batch lines and the service bench's table ("11.5 kB/s",
// "1:05").

// Long form: "850 B/s" below 1000 bytes a second, else "11.5 kB/s".
std::string RateText(double bytesPerSecond);
// Long form: "2 s left", "2 min 05 s left", "1 h 02 min left".
CMessage TimeLeftMessage(int seconds);
// Long form of both: "11.5 kB/s, 2 s left" (the rate's number an argument of the pattern), or
// the rate alone when `secondsLeft` is negative.
CMessage RateAndTimeLeftMessage(double bytesPerSecond, int secondsLeft);

// Compact form: "11.5 kB/s"; empty while nothing moves (0 or less).
std::string CompactRateText(double bytesPerSecond);
// Compact form: "1:05" for 65 s, "1:02:03" from an hour on; empty for a negative (unknown)
// time.
std::string ClockText(int seconds);
