/*
 * Moves whole tables between three places: a .UDB file image, the arrays in memory, and
 * DatabaseTables values held apart from them. TablesFromUdbImage reads the records after the
 * header, using the counts stored in it, once CheckUdbImage accepts the image. TablesInMemory
 * copies the valid records and the configuration block. PutTablesInMemory writes tables back,
 * clears records beyond the new counts, clamps counts to capacity and rebuilds the transponder
 * index.
 */
#include "db/DatabaseTables.h"

#include "db/Database.h"
#include "db/TransponderIndex.h"
#include "db/UdbFile.h"

#include <algorithm>
#include <cstring>

namespace {

// The four record counts follow the file mark and the data version in the header.
constexpr int COUNTS_OFFSET = UDB_MARK_SIZE + DATA_VERSION_LEN;

template <typename Record>
const uint8_t* ReadRecords(const uint8_t* p, int count, std::vector<Record>& out) {
    out.resize(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(out.data(), p, static_cast<size_t>(count) * sizeof(Record));
    return p + static_cast<size_t>(count) * sizeof(Record);
}

} // namespace

CResult<DatabaseTables> TablesFromUdbImage(const std::vector<uint8_t>& image, size_t* unreadBytes) {
    const UdbLoadResult check = CheckUdbImage(image);
    // Only an image that CheckUdbImage accepts is read further; otherwise its sentence is
    // returned.
    if (check.status != UdbLoadStatus::Loaded)
        return check.error;
    DatabaseTables tables;
    if (unreadBytes)
        *unreadBytes = check.unreadBytes;
    const uint8_t* counts = image.data() + COUNTS_OFFSET;
    const uint8_t* p = image.data() + UDB_HEADER_SIZE;
    // The counts are little-endian 16-bit values, two bytes apart, in the same order as the tables
    // that follow.
    p = ReadRecords(p, ReadU16LE(counts), tables.sats);
    p = ReadRecords(p, ReadU16LE(counts + 2), tables.tps);
    p = ReadRecords(p, ReadU16LE(counts + 4), tables.channels[ID_CH_TV_SERVICE]);
    p = ReadRecords(p, ReadU16LE(counts + 6), tables.channels[ID_CH_RADIO_SERVICE]);
    tables.config.assign(p, p + SYS_CONFIG_SIZE);
    return tables;
}

DatabaseTables TablesInMemory() {
    DatabaseTables t;
    t.sats.assign(g_SatTable, g_SatTable + g_SatCount);
    t.tps.assign(g_TpTable, g_TpTable + g_TpCount);
    for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE})
        t.channels[kind].assign(g_ChListHead[kind], g_ChListHead[kind] + g_ChCount[kind]);
    t.config.assign(g_SysConfig, g_SysConfig + SYS_CONFIG_SIZE);
    return t;
}

void PutTablesInMemory(const DatabaseTables& t) {
    // Records the tables held beyond the new counts go, so no stale copy stays behind them.
    std::fill(g_SatTable + std::min<size_t>(t.sats.size(), g_SatCount), g_SatTable + g_SatCount,
              SatRecord{});
    std::fill(g_TpTable + std::min<size_t>(t.tps.size(), g_TpCount), g_TpTable + g_TpCount,
              TpRecord{});
    for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE})
        std::fill(g_ChListHead[kind] + std::min<size_t>(t.channels[kind].size(), g_ChCount[kind]),
                  g_ChListHead[kind] + g_ChCount[kind], ChRecord{});
    // Counts are clamped to capacity, so a held table with MAX_SAT + 3 satellites loses its last
    // three.
    g_SatCount = static_cast<uint16_t>(std::min<size_t>(t.sats.size(), MAX_SAT));
    std::copy_n(t.sats.begin(), g_SatCount, g_SatTable);
    g_TpCount = static_cast<uint16_t>(std::min<size_t>(t.tps.size(), MAX_TP));
    std::copy_n(t.tps.begin(), g_TpCount, g_TpTable);
    for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE}) {
        g_ChCount[kind] = static_cast<uint16_t>(std::min<size_t>(t.channels[kind].size(), MAX_CH));
        std::copy_n(t.channels[kind].begin(), g_ChCount[kind], g_ChListHead[kind]);
    }
    // A configuration of any other size leaves the block in memory as it was.
    if (t.config.size() == SYS_CONFIG_SIZE)
        std::copy(t.config.begin(), t.config.end(), g_SysConfig);
    // Satellites and transponders may have changed, so the index is rebuilt from them after the
    // copy.
    RebuildTransponderIndex(g_SatCount);
}
