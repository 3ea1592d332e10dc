#pragma once

#include "db/Records.h"

#include <cstdint>

constexpr int MAX_TP_PER_SAT = 255;

// Per satellite slot: how many transponders it owns and their tpIds in table order.
struct SatTpIndexEntry {
    uint16_t count;
    uint16_t tpIds[MAX_TP_PER_SAT];
};
static_assert(sizeof(SatTpIndexEntry) == 512);

extern SatTpIndexEntry g_SatTpIndex[MAX_SAT];

// Rebuilds the index of one satellite, or of all when `satellite` is not below g_SatCount.
// Only the first g_TpCount slots (the records that arrived) are indexed and g_TpCount is
// left as it is. Slots of NO_SAT, of a satIndex without an index entry (254) and the
// 256th and later transponders of one satellite are not indexed; the return value counts
// those of them that do name a satellite (so callers can warn), NO_SAT slots excluded.
int RebuildTransponderIndex(int satellite);
