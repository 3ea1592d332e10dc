/*
 * Maps each table index to the global array and record count that hold it, and moves images in and
 * out of them. HeldTableImage copies out the counted records, HoldTableImage copies an image in
 * and resets the count, and CheckTableSize decides beforehand whether an announced size fits. The
 * configuration block has no count and is handled as one record of its own size.
 */
#include "BoxTables.h"

#include "common/Format.h"
#include "db/Database.h"

#include <algorithm>
#include <cstring>

const BoxTable kBoxTables[TABLE_COUNT] = {
    {"satellite", SAT_RECORD_SIZE, MAX_SAT* SAT_RECORD_SIZE},
    {"transponder", TP_RECORD_SIZE, MAX_TP* TP_RECORD_SIZE},
    {"TV channel", CH_RECORD_SIZE, MAX_CH* CH_RECORD_SIZE},
    {"radio channel", CH_RECORD_SIZE, MAX_CH* CH_RECORD_SIZE},
    {"system configuration", SYS_CONFIG_SIZE, SYS_CONFIG_SIZE},
};

namespace {

struct TableStore {
    void* data;
    uint16_t* count; // none for the configuration block
};

// Any index other than 0 to 3 falls to the configuration block, so an out-of-range table reads and
// writes that block rather than failing.
TableStore StoreOf(int table) {
    switch (table) {
    case 0:
        return {g_SatTable, &g_SatCount};
    case 1:
        return {g_TpTable, &g_TpCount};
    case 2:
        return {g_ChListHead[ID_CH_TV_SERVICE], &g_ChCount[ID_CH_TV_SERVICE]};
    case 3:
        return {g_ChListHead[ID_CH_RADIO_SERVICE], &g_ChCount[ID_CH_RADIO_SERVICE]};
    default:
        return {g_SysConfig, nullptr};
    }
}

} // namespace

std::vector<uint8_t> HeldTableImage(int table) {
    const TableStore store = StoreOf(table);
    // The cap keeps a count larger than the table from reading past its end; a count of zero gives
    // an empty image and skips the copy.
    const size_t records = store.count ? *store.count : 1;
    const size_t size =
        std::min<size_t>(records * kBoxTables[table].recordSize, kBoxTables[table].capacity);
    std::vector<uint8_t> image(size);
    if (size != 0)
        std::memcpy(image.data(), store.data, size);
    return image;
}

void HoldTableImage(int table, const std::vector<uint8_t>& image) {
    const TableStore store = StoreOf(table);
    const size_t size = std::min<size_t>(image.size(), kBoxTables[table].capacity);
    if (size != 0)
        std::memcpy(store.data, image.data(), size);
    // Bytes after the last whole record are copied but not counted, and the count is narrowed to
    // 16 bits.
    if (store.count)
        *store.count = static_cast<uint16_t>(size / kBoxTables[table].recordSize);
}

std::string CheckTableSize(int table, uint32_t size) {
    const BoxTable& t = kBoxTables[table];
    // Checks run in this order, so a configuration block of the wrong size is reported as such
    // before the record and capacity checks.
    if (table == TABLE_SYS_CONFIG && size != t.capacity)
        return Format("the %s is %u bytes", t.name, t.capacity);
    if (size % t.recordSize != 0)
        return Format("not a multiple of the %s record (%u bytes)", t.name, t.recordSize);
    if (size > t.capacity)
        return Format("above the %s table's capacity of %u bytes", t.name, t.capacity);
    return {};
}
