/*
 * Fills g_SatTpIndex from g_TpTable, listing the tpIds of each satellite slot's transponders in
 * table order.
 */
#include "db/TransponderIndex.h"

#include "db/Database.h"

#include <cstring>

SatTpIndexEntry g_SatTpIndex[MAX_SAT];

namespace {
// Appends a tpId to an entry; false when the entry is full.
bool Append(SatTpIndexEntry& entry, uint16_t tpId) {
    if (entry.count >= MAX_TP_PER_SAT)
        return false;
    entry.tpIds[entry.count++] = tpId;
    return true;
}
} // namespace

int RebuildTransponderIndex(int satellite) {
    // Any value outside 0 to g_SatCount - 1 means all satellites.
    const bool one = satellite >= 0 && satellite < g_SatCount;
    if (one) {
        g_SatTpIndex[satellite].count = 0;
    } else {
        for (auto& entry : g_SatTpIndex)
            entry.count = 0;
    }

    int unindexed = 0;
    const int slots = g_TpCount < MAX_TP ? g_TpCount : MAX_TP;
    for (int i = 0; i < slots; ++i) {
        const int s = static_cast<int>(g_TpTable[i].satIndex());
        if (s == NO_SAT)
            continue;
        if (one && s != satellite)
            continue;
        // A satIndex of MAX_SAT or above, or an entry already holding 255 tpIds, counts as
        // unindexed.
        if (s >= MAX_SAT || !Append(g_SatTpIndex[s], g_TpTable[i].tpId()))
            ++unindexed;
    }
    return unindexed;
}
