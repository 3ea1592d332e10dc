/*
 * Copies the whole database in memory into a snapshot and back, and compares the two byte for
 * byte, so a fuzz target can check that a refused input left every table, count, version text and
 * the transponder index as it was.
 */
#include "DatabaseSnapshot.h"

#include <cstring>

namespace {
// T is deduced from both arguments, so a snapshot field whose type differs from its global fails
// to compile instead of copying the wrong number of bytes.
template <typename T> void Copy(T& to, const T& from) {
    std::memcpy(&to, &from, sizeof to);
}
template <typename T> bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

std::unique_ptr<DatabaseSnapshot> DatabaseSnapshot::Take() {
    auto s = std::make_unique<DatabaseSnapshot>();
    Copy(s->sats, g_SatTable);
    s->satCount = g_SatCount;
    Copy(s->tps, g_TpTable);
    s->tpCount = g_TpCount;
    Copy(s->channels, g_ChListHead);
    Copy(s->chCount, g_ChCount);
    Copy(s->sysConfig, g_SysConfig);
    Copy(s->fileDataVer, g_FileDataVer);
    Copy(s->curDataVer, g_CurDataVer);
    s->dataVerSource = g_DataVerSource;
    Copy(s->index, g_SatTpIndex);
    return s;
}

void DatabaseSnapshot::Restore() const {
    Copy(g_SatTable, sats);
    g_SatCount = satCount;
    Copy(g_TpTable, tps);
    g_TpCount = tpCount;
    Copy(g_ChListHead, channels);
    Copy(g_ChCount, chCount);
    Copy(g_SysConfig, sysConfig);
    Copy(g_FileDataVer, fileDataVer);
    Copy(g_CurDataVer, curDataVer);
    g_DataVerSource = dataVerSource;
    Copy(g_SatTpIndex, index);
}

bool DatabaseSnapshot::Matches() const {
    return Same(g_SatTable, sats) && g_SatCount == satCount && Same(g_TpTable, tps) &&
           g_TpCount == tpCount && Same(g_ChListHead, channels) && Same(g_ChCount, chCount) &&
           Same(g_SysConfig, sysConfig) && Same(g_FileDataVer, fileDataVer) &&
           Same(g_CurDataVer, curDataVer) && g_DataVerSource == dataVerSource &&
           Same(g_SatTpIndex, index);
}
