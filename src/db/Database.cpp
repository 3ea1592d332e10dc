/*
 * Defines the process-wide channel tables, their counts, the configuration block and the
 * data-version state, plus helpers that clear them. ClearDatabase resets only counts and versions,
 * so records past each count keep their old bytes. ResetDatabaseState also zeroes every table, the
 * configuration and g_SatTpIndex.
 */
#include "db/Database.h"

#include "db/TransponderIndex.h"

#include <algorithm>
#include <cstring>
#include <iterator>

SatRecord g_SatTable[MAX_SAT];
uint16_t g_SatCount = 0;
TpRecord g_TpTable[MAX_TP];
uint16_t g_TpCount = 0;
ChRecord g_ChListHead[2][MAX_CH];
uint16_t g_ChCount[2] = {0, 0};
uint8_t g_SysConfig[SYS_CONFIG_SIZE];

char g_FileDataVer[DATA_VERSION_LEN + 1];
char g_CurDataVer[DATA_VERSION_LEN + 1];
uint8_t g_DataVerSource = 0;

void SetFixedText(char* dest, int size, std::string_view text) {
    if (size <= 0)
        return;
    size_t len = text.size();
    // The text is cut at its first embedded NUL and then to size - 1 bytes; "ABCDEFG" in an 8-byte
    // buffer keeps all 7 bytes, and the memset supplies the final NUL.
    if (const void* nul = std::memchr(text.data(), 0, len))
        len = static_cast<size_t>(static_cast<const char*>(nul) - text.data());
    if (len > static_cast<size_t>(size - 1))
        len = static_cast<size_t>(size - 1);
    std::memset(dest, 0, static_cast<size_t>(size));
    std::memcpy(dest, text.data(), len);
}

const char* SelectedDataVersion() {
    switch (g_DataVerSource) {
    case 1:
        return g_FileDataVer;
    case 2:
        return g_CurDataVer;
    // Any source other than 1 or 2 selects no version.
    default:
        return nullptr;
    }
}

void ClearDatabase() {
    SetFixedText(g_FileDataVer, "");
    // Unlike ResetDatabaseState, which leaves g_CurDataVer empty, New sets it to "0".
    SetFixedText(g_CurDataVer, "0");
    g_DataVerSource = 0;
    g_SatCount = 0;
    g_TpCount = 0;
    g_ChCount[ID_CH_TV_SERVICE] = 0;
    g_ChCount[ID_CH_RADIO_SERVICE] = 0;
}

void ResetDatabaseState() {
    std::fill(std::begin(g_SatTable), std::end(g_SatTable), SatRecord{});
    std::fill(std::begin(g_TpTable), std::end(g_TpTable), TpRecord{});
    for (auto& row : g_ChListHead)
        std::fill(std::begin(row), std::end(row), ChRecord{});
    std::memset(g_SysConfig, 0, sizeof g_SysConfig);
    std::memset(g_SatTpIndex, 0, sizeof g_SatTpIndex);
    g_SatCount = 0;
    g_TpCount = 0;
    g_ChCount[0] = g_ChCount[1] = 0;
    SetFixedText(g_FileDataVer, "");
    SetFixedText(g_CurDataVer, "");
    g_DataVerSource = 0;
}
