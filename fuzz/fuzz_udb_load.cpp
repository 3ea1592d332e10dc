// The .UDB loader fed with any file image. A file it takes becomes the database in memory
// byte for byte: saved again it gives the same file (up to the version bytes behind their
// first NUL, which memory does not keep), the counts fit the tables, and the transponder index
// lists each satellite's transponders in table order. A file it refuses leaves every byte of
// memory as it was. The consistency check runs on whatever was loaded.
//
// Input: the file's bytes.

#include "DatabaseSnapshot.h"
#include "FuzzCheck.h"
#include "PcSide.h"

#include "db/DatabaseCheck.h"
#include "db/UdbFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int VERSION_OFFSET = 12;

void CheckIndex() {
    static SatTpIndexEntry expected[MAX_SAT];
    for (auto& entry : expected)
        entry.count = 0;
    for (int i = 0; i < g_TpCount; ++i) {
        const int s = static_cast<int>(g_TpTable[i].satIndex());
        if (s < MAX_SAT && expected[s].count < MAX_TP_PER_SAT)
            expected[s].tpIds[expected[s].count++] = g_TpTable[i].tpId();
    }
    for (int s = 0; s < MAX_SAT; ++s) {
        FUZZ_CHECK(g_SatTpIndex[s].count == expected[s].count);
        FUZZ_CHECK(std::equal(expected[s].tpIds, expected[s].tpIds + expected[s].count,
                              g_SatTpIndex[s].tpIds));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DatabaseSnapshot& before = BeforeDatabase(3);
    const std::vector<uint8_t> bytes(data, data + size);

    const UdbLoadResult check = CheckUdbImage(bytes);
    FUZZ_CHECK(before.Matches());
    const UdbLoadResult load = LoadUdbImage(bytes);
    FUZZ_CHECK(load.status == check.status);
    FUZZ_CHECK(load.error == check.error);
    if (load.status != UdbLoadStatus::Loaded) {
        FUZZ_CHECK(!load.error.Empty());
        FUZZ_CHECK(before.Matches());
        return 0;
    }

    FUZZ_CHECK(load.error.Empty());
    FUZZ_CHECK(g_SatCount <= MAX_SAT && g_TpCount <= MAX_TP);
    FUZZ_CHECK(g_ChCount[0] <= MAX_CH && g_ChCount[1] <= MAX_CH);
    const size_t described = UdbFileSize(g_SatCount, g_TpCount, g_ChCount[0], g_ChCount[1]);
    FUZZ_CHECK(size == described + load.unreadBytes);
    FUZZ_CHECK(g_DataVerSource == 1);
    FUZZ_CHECK(std::strcmp(g_FileDataVer, g_CurDataVer) == 0);

    // A save writes the database the counts describe, without what followed it.
    std::vector<uint8_t> expected(bytes.begin(), bytes.begin() + static_cast<long>(described));
    const auto version = expected.begin() + VERSION_OFFSET;
    std::fill(std::find(version, version + DATA_VERSION_LEN, 0), version + DATA_VERSION_LEN, 0);
    FUZZ_CHECK(BuildUdbImage() == expected);
    CheckIndex();
    CheckDatabaseConsistency();
    return 0;
}
