#pragma once

#include "db/Records.h"

#include <string>
#include <vector>

// The transponder frequencies a satellite's LNB brings to the box's tuner, from its LNB type
// and local oscillators ("High Local", "Low Local", in MHz): the tuner takes 950-2150 MHz
// (290-2340 MHz behind a "Wideband" LNB), and a frequency reaches it as its distance from an
// oscillator (above a Ku band oscillator, 9750 MHz and up; below a C band one, 5150-5950 MHz).
// "Single" uses the high oscillator only (its low one is not edited); the others use both.
// An oscillator of 0 is none; a satellite without one has no band to judge by.

struct FreqRange {
    int low = 0;  // MHz, inclusive
    int high = 0; // MHz, inclusive
};

// The frequency ranges the satellite's LNB receives, ascending and merged; empty when it has
// no oscillator.
std::vector<FreqRange> LnbBands(const SatRecord& sat);

// Whether `mhz` lies in one of `bands` (true when there are none: nothing to judge by).
bool InLnbBands(const std::vector<FreqRange>& bands, int mhz);

// The LNB as a remark names it: "Universal, local oscillators 9750/10600 MHz:
// 10700-12750 MHz" (several ranges joined with ", ").
std::string LnbBandsText(const SatRecord& sat, const std::vector<FreqRange>& bands);
