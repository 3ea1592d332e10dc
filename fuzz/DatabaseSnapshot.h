#pragma once

#include "db/Database.h"
#include "db/TransponderIndex.h"

#include <memory>

// Every byte of the database in memory: the tables with the bytes behind their counts, the
// counts, the version state and the transponder index. A target takes one before it feeds
// an input and compares afterwards, to see that a refused input changed nothing at all.
struct DatabaseSnapshot {
    SatRecord sats[MAX_SAT];
    uint16_t satCount;
    TpRecord tps[MAX_TP];
    uint16_t tpCount;
    ChRecord channels[2][MAX_CH];
    uint16_t chCount[2];
    uint8_t sysConfig[SYS_CONFIG_SIZE];
    char fileDataVer[DATA_VERSION_LEN + 1];
    char curDataVer[DATA_VERSION_LEN + 1];
    uint8_t dataVerSource;
    SatTpIndexEntry index[MAX_SAT];

    // The database in memory now (the snapshot is large: keep it on the heap).
    static std::unique_ptr<DatabaseSnapshot> Take();
    void Restore() const;
    // True when the database in memory is byte for byte this snapshot.
    bool Matches() const;
};
