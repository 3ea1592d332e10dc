#pragma once

#include "common/Message.h"

#include "db/Records.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The valid records of one database's four tables and its configuration block, held apart
// from the database in memory, so two databases can be looked at side by side.
struct DatabaseTables {
    std::vector<SatRecord> sats;
    std::vector<TpRecord> tps;
    std::array<std::vector<ChRecord>, 2> channels; // ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE
    std::vector<uint8_t> config;                   // SYS_CONFIG_SIZE bytes
};

// The tables of a .UDB file image, checked like a load; the database in memory is not
// touched; otherwise the load's sentence. `unreadBytes`, when given, receives the number of
// bytes after the configuration block (see UdbLoadResult).
CResult<DatabaseTables> TablesFromUdbImage(const std::vector<uint8_t>& image,
                                           size_t* unreadBytes = nullptr);

// The tables of the database in memory, and back (the transponder index rebuilt; records
// beyond the new counts cleared).
DatabaseTables TablesInMemory();
void PutTablesInMemory(const DatabaseTables& tables);
