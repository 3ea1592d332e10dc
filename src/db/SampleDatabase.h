#pragma once

// A plausible channel database made up in memory, for the demo, the simulated box, the
// benchmarks and the tests. Follows the box's numbering (tpId = slot, chId = index + 1).

constexpr const char* SAMPLE_DATA_VERSION = "UDB-2006-12-21.1";

struct SampleSize {
    int satellites;
    int transponders;
    int tvChannels;
    int radioChannels;
};

constexpr SampleSize SAMPLE_SMALL{6, 48, 120, 30};
constexpr SampleSize SAMPLE_FULL{254, 1536, 4000, 4000};

// Replaces the database in memory (tables, counts, version state, index) with a sample of
// the given size (clipped to the capacities); deterministic for a given size and seed.
void MakeSampleDatabase(const SampleSize& size, unsigned seed = 1);
