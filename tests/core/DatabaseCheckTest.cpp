/*
 * Tests CheckDatabaseConsistency, which returns one sentence per broken link between the
 * satellite, transponder and channel tables, and an empty list when they all agree. Each test
 * fills the global tables, breaks them on purpose and compares the exact sentences. The sentences
 * count records from one, while the array slots count from zero.
 */
#include "db/DatabaseCheck.h"

#include "TestSupport.h"
#include "db/SampleDatabase.h"

#include <gtest/gtest.h>

namespace {

class DatabaseCheckTest : public DatabaseTest {};

TEST_F(DatabaseCheckTest, TheSampleDatabaseIsConsistent) {
    MakeSampleDatabase(SAMPLE_SMALL);
    EXPECT_TRUE(CheckDatabaseConsistency().empty());
    MakeSampleDatabase(SAMPLE_FULL);
    EXPECT_TRUE(CheckDatabaseConsistency().empty());
}

TEST_F(DatabaseCheckTest, NamesEachBrokenReference) {
    MakeSampleDatabase(SAMPLE_SMALL);
    g_TpTable[3].set(TpFields::satIndex, 9); // satellite 10 of 6
    g_ChListHead[0][4].setTpIndex(200);      // beyond the 48 transponders
    g_TpTable[7].setFreq(0);                 // empty transponder ...
    g_ChListHead[1][0].setTpIndex(7);        // ... used by radio channel 1
    g_ChListHead[0][9].setChId(77);          // numbering the editor relies on
    const auto findings = CheckDatabaseConsistency();
    // The check is at least four, not exactly four. Transponder and TV sentences are expected
    // first, and the radio one is read from the back, so other findings may come between them.
    ASSERT_GE(findings.size(), 4u);
    EXPECT_EQ(findings[0],
              "Transponder slot 3 belongs to satellite 10, which does not exist (6 satellites).");
    EXPECT_EQ(findings[1],
              "TV channel 5 (\"Music Hits\") names transponder slot 200, beyond the 48 "
              "transponders.");
    EXPECT_EQ(findings[2], "TV channel 10 has CH ID 77; the editor expects 10.");
    EXPECT_EQ(findings.back(),
              "Radio channel 1 (\"Radio One\") names transponder slot 7, which is empty.");
}

TEST_F(DatabaseCheckTest, WarnsOnceWhenASatelliteOverflowsItsIndex) {
    // One satellite gets 300 transponders, each slot i given TP ID i and a nonzero frequency. The
    // only expected finding is then a single warning for the whole overflow, not one per
    // transponder past 255.
    g_SatCount = 1;
    g_TpCount = 300;
    for (int i = 0; i < 300; ++i) {
        g_TpTable[i].setTpId(static_cast<uint16_t>(i));
        g_TpTable[i].setFreq(11000);
    }
    const auto findings = CheckDatabaseConsistency();
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0], "Satellite 1 has more than 255 transponders; the rest are left out "
                           "of its transponder index.");
}

} // namespace
