/*
 * Derives the transponder frequency ranges a satellite's LNB can bring to the tuner. Oscillators
 * gathers the distinct non-zero oscillators the LNB type uses, LnbBands maps each through the
 * tuner's input range and merges overlapping or touching results, InLnbBands tests a frequency
 * against them, and LnbBandsText writes oscillators and ranges for a remark.
 */
#include "db/LnbBands.h"

#include "db/FieldRules.h"

#include <algorithm>

namespace {

constexpr int LNB_SINGLE = 1;
constexpr int LNB_WIDEBAND = 3;

// The tuner's input range behind an LNB.
constexpr FreqRange IF_RANGE{950, 2150};
constexpr FreqRange WIDEBAND_IF_RANGE{290, 2340};
// Oscillators below this are C band ones (5150-5950 MHz), the rest Ku band ones (9750 and up).
constexpr int C_BAND_OSCILLATOR_LIMIT = 7000;

std::vector<int> Oscillators(const SatRecord& sat) {
    std::vector<int> los;
    // A Single LNB's low oscillator is left out; an equal low and high oscillator is kept once
    // after the unique step.
    if (sat.lowLocal() != 0 && sat.lnbType() != LNB_SINGLE)
        los.push_back(sat.lowLocal());
    if (sat.highLocal() != 0)
        los.push_back(sat.highLocal());
    std::sort(los.begin(), los.end());
    los.erase(std::unique(los.begin(), los.end()), los.end());
    return los;
}

} // namespace

std::vector<FreqRange> LnbBands(const SatRecord& sat) {
    const FreqRange tuner = sat.lnbType() == LNB_WIDEBAND ? WIDEBAND_IF_RANGE : IF_RANGE;
    std::vector<FreqRange> ranges;
    for (int lo : Oscillators(sat)) {
        // A C band LNB's oscillator (5150 MHz and the like) lies above the band it receives,
        // a Ku band one below.
        if (lo < C_BAND_OSCILLATOR_LIMIT) {
            // With an oscillator of 5150 and the 950-2150 input, the range is 3000-4200 MHz; an
            // oscillator not above 950 gives no range, and max keeps the low end at 1 MHz or
            // above.
            if (lo - tuner.low >= 1)
                ranges.push_back({std::max(1, lo - tuner.high), lo - tuner.low});
        } else {
            // 9750 gives 10700-11900 and 10600 gives 11550-12750, which the merge below joins into
            // 10700-12750.
            ranges.push_back({lo + tuner.low, lo + tuner.high});
        }
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const FreqRange& a, const FreqRange& b) { return a.low < b.low; });
    std::vector<FreqRange> merged;
    for (const FreqRange& r : ranges) {
        // Touching ranges merge too: 100-200 and 201-300 become 100-300.
        if (!merged.empty() && r.low <= merged.back().high + 1)
            merged.back().high = std::max(merged.back().high, r.high);
        else
            merged.push_back(r);
    }
    return merged;
}

bool InLnbBands(const std::vector<FreqRange>& bands, int mhz) {
    // No bands means nothing to judge by, so every frequency passes.
    if (bands.empty())
        return true;
    return std::any_of(bands.begin(), bands.end(),
                       [mhz](const FreqRange& r) { return mhz >= r.low && mhz <= r.high; });
}

std::string LnbBandsText(const SatRecord& sat, const std::vector<FreqRange>& bands) {
    const std::vector<int> los = Oscillators(sat);
    // The text begins with the satellite's column 3 cell text, then the oscillator list in
    // ascending order.
    std::string text =
        SatCellText(sat, 3) + (los.size() == 1 ? ", local oscillator " : ", local oscillators ");
    for (size_t i = 0; i < los.size(); ++i)
        text += (i ? "/" : "") + std::to_string(los[i]);
    text += " MHz: ";
    for (size_t i = 0; i < bands.size(); ++i)
        text +=
            (i ? " and " : "") + std::to_string(bands[i].low) + "-" + std::to_string(bands[i].high);
    return text + " MHz";
}
