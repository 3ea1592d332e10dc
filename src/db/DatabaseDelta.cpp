/*
 * Undo support over raw table bytes. CDatabaseSnapshot copies every table at full capacity, along
 * with the counts and the data-version state, and can restore them. CDatabaseDelta::Since compares
 * a snapshot with the tables now and keeps, per changed table, both counts plus the whole records
 * between the first and the last differing byte, before and after. Apply(false) writes the before
 * side back and Apply(true) the after side. A delta only fits tables in the state it started from
 * or led to. The transponder index is rebuilt whenever satellites or transponders are written,
 * since it is derived from them.
 */
#include "db/DatabaseDelta.h"

#include "db/Database.h"
#include "db/TransponderIndex.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// One table of the database as bytes.
struct TableView {
    uint8_t* data;
    size_t recordSize;
    int capacity;
    uint16_t* count; // nullptr for the configuration block
};

// Tables 0 to 4: satellites, transponders, TV channels, radio channels, then the configuration
// block.
constexpr int TABLE_COUNT = 5;

TableView Table(int table) {
    switch (table) {
    case 0:
        return {reinterpret_cast<uint8_t*>(g_SatTable), SAT_RECORD_SIZE, MAX_SAT, &g_SatCount};
    case 1:
        return {reinterpret_cast<uint8_t*>(g_TpTable), TP_RECORD_SIZE, MAX_TP, &g_TpCount};
    case 2:
        return {reinterpret_cast<uint8_t*>(g_ChListHead[ID_CH_TV_SERVICE]), CH_RECORD_SIZE, MAX_CH,
                &g_ChCount[ID_CH_TV_SERVICE]};
    case 3:
        return {reinterpret_cast<uint8_t*>(g_ChListHead[ID_CH_RADIO_SERVICE]), CH_RECORD_SIZE,
                MAX_CH, &g_ChCount[ID_CH_RADIO_SERVICE]};
    default:
        // Any other number is the configuration block, one record with no count.
        return {g_SysConfig, SYS_CONFIG_SIZE, 1, nullptr};
    }
}

// The whole capacity, not just the counted records, so bytes past a count are captured and
// compared too.
size_t ViewBytes(const TableView& t) {
    return t.recordSize * static_cast<size_t>(t.capacity);
}

} // namespace

struct CDatabaseSnapshot::Tables {
    std::array<std::vector<uint8_t>, TABLE_COUNT> bytes;
    std::array<uint16_t, TABLE_COUNT> counts{};
    char fileDataVer[DATA_VERSION_LEN + 1] = {};
    char curDataVer[DATA_VERSION_LEN + 1] = {};
    uint8_t dataVerSource = 0;
};

CDatabaseSnapshot::CDatabaseSnapshot() : m_Tables(std::make_unique<Tables>()) {
    Retake();
}

CDatabaseSnapshot::~CDatabaseSnapshot() = default;

// Overwrites the snapshot with the current tables; each vector is resized to its table's full
// capacity.
void CDatabaseSnapshot::Retake() {
    for (int t = 0; t < TABLE_COUNT; ++t) {
        const TableView view = Table(t);
        m_Tables->bytes[t].assign(view.data, view.data + ViewBytes(view));
        m_Tables->counts[t] = view.count ? *view.count : 0;
    }
    std::memcpy(m_Tables->fileDataVer, g_FileDataVer, sizeof g_FileDataVer);
    std::memcpy(m_Tables->curDataVer, g_CurDataVer, sizeof g_CurDataVer);
    m_Tables->dataVerSource = g_DataVerSource;
}

void CDatabaseSnapshot::Restore() const {
    for (int t = 0; t < TABLE_COUNT; ++t) {
        const TableView view = Table(t);
        std::memcpy(view.data, m_Tables->bytes[t].data(), ViewBytes(view));
        if (view.count)
            *view.count = m_Tables->counts[t];
    }
    std::memcpy(g_FileDataVer, m_Tables->fileDataVer, sizeof g_FileDataVer);
    std::memcpy(g_CurDataVer, m_Tables->curDataVer, sizeof g_CurDataVer);
    g_DataVerSource = m_Tables->dataVerSource;
    // The index is not part of the snapshot, so it is rebuilt from the restored tables.
    RebuildTransponderIndex(g_SatCount);
}

const uint8_t* CDatabaseSnapshot::TableBytes(int table) const {
    return m_Tables->bytes[static_cast<size_t>(table)].data();
}

uint16_t CDatabaseSnapshot::Count(int table) const {
    return m_Tables->counts[static_cast<size_t>(table)];
}

CDatabaseDelta CDatabaseDelta::Since(const CDatabaseSnapshot& before) {
    CDatabaseDelta delta;
    for (int t = 0; t < TABLE_COUNT; ++t) {
        const TableView view = Table(t);
        const std::vector<uint8_t>& old = before.m_Tables->bytes[t];
        const uint16_t countBefore = before.m_Tables->counts[t];
        const uint16_t countAfter = view.count ? *view.count : 0;
        const size_t size = ViewBytes(view);
        // The first and the last differing byte, widened to whole records.
        const auto firstDiff =
            std::mismatch(old.begin(), old.end(), view.data, view.data + size).first;
        // A table with neither a byte change nor a count change produces no part.
        if (firstDiff == old.end() && countBefore == countAfter)
            continue;
        Part part;
        part.table = t;
        part.countBefore = countBefore;
        part.countAfter = countAfter;
        // A count-only change leaves before and after empty, and Apply then writes only the count.
        if (firstDiff != old.end()) {
            const size_t firstByte = static_cast<size_t>(firstDiff - old.begin());
            size_t lastByte = size - 1;
            // This stops at firstByte at the latest, since that byte is known to differ.
            while (old[lastByte] == view.data[lastByte])
                --lastByte;
            // Example: with 20-byte records and differences at bytes 45 and 61, the part covers
            // records 2 and 3, bytes 40 to 79.
            const size_t firstRecord = firstByte / view.recordSize;
            const size_t endRecord = lastByte / view.recordSize + 1;
            const size_t from = firstRecord * view.recordSize;
            const size_t to = endRecord * view.recordSize;
            part.first = static_cast<int>(firstRecord);
            part.before.assign(old.begin() + static_cast<std::ptrdiff_t>(from),
                               old.begin() + static_cast<std::ptrdiff_t>(to));
            part.after.assign(view.data + from, view.data + to);
        }
        delta.m_Parts.push_back(std::move(part));
    }
    return delta;
}

unsigned CDatabaseDelta::Tables() const {
    unsigned bits = 0;
    // Bit n is set when table n has a part.
    for (const Part& p : m_Parts)
        bits |= 1u << p.table;
    return bits;
}

size_t CDatabaseDelta::Bytes() const {
    // An estimate of the memory held, counting vector capacity rather than size.
    size_t bytes = sizeof(*this);
    for (const Part& p : m_Parts)
        bytes += sizeof(Part) + p.before.capacity() + p.after.capacity();
    return bytes;
}

void CDatabaseDelta::Apply(bool after) const {
    for (const Part& p : m_Parts) {
        const TableView view = Table(p.table);
        const std::vector<uint8_t>& bytes = after ? p.after : p.before;
        // Records are written back at the same record offset they were taken from.
        if (!bytes.empty())
            std::memcpy(view.data + static_cast<size_t>(p.first) * view.recordSize, bytes.data(),
                        bytes.size());
        if (view.count)
            *view.count = after ? p.countAfter : p.countBefore;
    }
    // The index is rebuilt, from the restored satellite count, only when satellites or
    // transponders changed.
    if (Tables() & (TABLE_BIT_SAT | TABLE_BIT_TP))
        RebuildTransponderIndex(g_SatCount);
}
