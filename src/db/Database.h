#pragma once

#include "db/Records.h"

#include <cstdint>
#include <string_view>

// The channel database lives in process-wide tables of fixed capacity. A table's valid
// records are its first `count` records; the bytes beyond stay in place until overwritten.

extern SatRecord g_SatTable[MAX_SAT];
extern uint16_t g_SatCount;
extern TpRecord g_TpTable[MAX_TP];
extern uint16_t g_TpCount;
extern ChRecord g_ChListHead[2][MAX_CH];
extern uint16_t g_ChCount[2];
extern uint8_t g_SysConfig[SYS_CONFIG_SIZE];

constexpr int DATA_VERSION_LEN = 16;

// Data-version state: what the database in memory was made from.
extern char g_FileDataVer[DATA_VERSION_LEN + 1];
extern char g_CurDataVer[DATA_VERSION_LEN + 1];
// Which version a save or an export writes: 0 none, 1 g_FileDataVer, 2 the version of the
// box the database was uploaded from (held in g_CurDataVer).
extern uint8_t g_DataVerSource;

// Copies at most `size - 1` bytes of `text` (up to its first NUL) into `dest` and fills the
// rest of `dest` with NULs, so no stale byte survives behind a shorter text.
void SetFixedText(char* dest, int size, std::string_view text);

template <int N> void SetFixedText(char (&dest)[N], std::string_view text) {
    SetFixedText(dest, N, text);
}

// The 16-byte version a save or an FDB export writes for the current g_DataVerSource,
// or nullptr for source 0.
const char* SelectedDataVersion();

// The database part of "New": counts to 0 (the tables keep their bytes), no file version,
// current version "0", source 0.
void ClearDatabase();

// Start-of-run state: every table, count, version and index zeroed. Tests use it.
void ResetDatabaseState();
