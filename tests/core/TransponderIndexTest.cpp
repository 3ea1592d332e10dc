/*
 * Checks RebuildTransponderIndex, which groups the transponder slots below g_TpCount into
 * per-satellite lists of tpIds in g_SatTpIndex and returns how many slots it could not place.
 * Passing g_SatCount rebuilds every entry, and passing one satellite's index rebuilds only that
 * entry. Each test fills g_TpTable and the counts directly, runs a rebuild, then reads entries
 * back through Ids.
 */
#include "db/TransponderIndex.h"

#include "TestSupport.h"
#include "db/Database.h"

#include <gtest/gtest.h>

namespace {

class TransponderIndexTest : public DatabaseTest {
  protected:
    // Slot i gets tpId i and the given satellite.
    void SetSlots(std::initializer_list<int> satIndexes) {
        int i = 0;
        for (int s : satIndexes) {
            g_TpTable[i].setTpId(static_cast<uint16_t>(i));
            g_TpTable[i].setFreq(11000);
            g_TpTable[i].set(TpFields::satIndex, static_cast<uint32_t>(s));
            ++i;
        }
        // Every slot given is counted, NO_SAT ones included, so the rebuild sees them all; e.g.
        // {0, 1, NO_SAT} sets 3.
        g_TpCount = static_cast<uint16_t>(i);
    }

    // Copies only the first count ids of the entry; anything in tpIds past count is ignored.
    static std::vector<int> Ids(int sat) {
        const SatTpIndexEntry& e = g_SatTpIndex[sat];
        return std::vector<int>(e.tpIds, e.tpIds + e.count);
    }
};

TEST_F(TransponderIndexTest, AllSatellitesIndexesEachSlotUnderItsSatellite) {
    g_SatCount = 3;
    // Slot 2 has no satellite, so it is skipped and is not part of the returned number, which
    // stays 0.
    SetSlots({0, 1, NO_SAT, 0, 2, 1});
    EXPECT_EQ(RebuildTransponderIndex(g_SatCount), 0);
    EXPECT_EQ(Ids(0), (std::vector<int>{0, 3}));
    EXPECT_EQ(Ids(1), (std::vector<int>{1, 5}));
    EXPECT_EQ(Ids(2), (std::vector<int>{4}));
    // The count is the number of records that arrived; a NO_SAT gap cuts nothing off.
    EXPECT_EQ(g_TpCount, 6);
}

TEST_F(TransponderIndexTest, SatIndexNotBelowTheCountIsIndexedButNothingIsDropped) {
    g_SatCount = 2;
    SetSlots({0, 5, 1});
    RebuildTransponderIndex(g_SatCount);
    EXPECT_EQ(Ids(5), (std::vector<int>{1}));
    EXPECT_EQ(g_TpCount, 3);
}

TEST_F(TransponderIndexTest, StaleSlotsBeyondTheCountAreNotIndexed) {
    g_SatCount = 2;
    SetSlots({0, 1, 0, 1});
    g_TpCount = 2; // slots 2 and 3 are a previous database's leftovers
    RebuildTransponderIndex(g_SatCount);
    EXPECT_EQ(Ids(0), (std::vector<int>{0}));
    EXPECT_EQ(Ids(1), (std::vector<int>{1}));
    EXPECT_EQ(g_TpCount, 2);
}

TEST_F(TransponderIndexTest, ZeroedSlotsAreNotCountedAsSatelliteZero) {
    g_SatCount = 1;
    g_TpCount = 0;
    // Nothing lies below g_TpCount 0, so entry 0 gets no ids.
    RebuildTransponderIndex(g_SatCount);
    EXPECT_EQ(g_SatTpIndex[0].count, 0);
    EXPECT_EQ(g_TpCount, 0);
}

TEST_F(TransponderIndexTest, RebuildingAllResetsEntriesOfSatellitesThatNoLongerExist) {
    g_SatCount = 10;
    SetSlots({9, 9});
    RebuildTransponderIndex(g_SatCount);
    ASSERT_EQ(g_SatTpIndex[9].count, 2);

    // The second full rebuild must clear entry 9 even though 9 is now beyond g_SatCount 1.
    g_SatCount = 1;
    SetSlots({0});
    RebuildTransponderIndex(g_SatCount);
    EXPECT_EQ(g_SatTpIndex[9].count, 0);
    EXPECT_EQ(Ids(0), (std::vector<int>{0}));
}

TEST_F(TransponderIndexTest, OneSatelliteTouchesOnlyItsOwnEntry) {
    g_SatCount = 3;
    SetSlots({0, 1, 2, 1});
    RebuildTransponderIndex(g_SatCount);
    g_TpTable[0].set(TpFields::satIndex, 1); // moved from satellite 0 to 1
    // Only entry 1 is rebuilt: slot 0 joins slots 1 and 3 there, while entry 0 still lists slot 0.
    RebuildTransponderIndex(1);
    EXPECT_EQ(Ids(1), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(Ids(0), (std::vector<int>{0})); // untouched until its own rebuild
    EXPECT_EQ(Ids(2), (std::vector<int>{2}));
    EXPECT_EQ(g_TpCount, 4);
}

TEST_F(TransponderIndexTest, AnEntryHoldsAtMost255AndTheRestIsReported) {
    g_SatCount = 2;
    for (int i = 0; i < 300; ++i) {
        g_TpTable[i].setTpId(static_cast<uint16_t>(i));
        g_TpTable[i].set(TpFields::satIndex, 0);
    }
    g_TpTable[300].setTpId(300);
    g_TpTable[300].set(TpFields::satIndex, 1);
    g_TpCount = 301;
    // Satellite 0 has 300 slots and its entry keeps 255, so 300 - 255 = 45 are reported; slot 300
    // still reaches entry 1.
    EXPECT_EQ(RebuildTransponderIndex(g_SatCount), 45);
    EXPECT_EQ(g_SatTpIndex[0].count, 255);
    // The kept ids are the first 255 slots in table order, 0 through 254.
    EXPECT_EQ(g_SatTpIndex[0].tpIds[254], 254);
    // The neighbour entry is intact.
    EXPECT_EQ(Ids(1), (std::vector<int>{300}));
    EXPECT_EQ(RebuildTransponderIndex(0), 45);
    EXPECT_EQ(g_SatTpIndex[0].count, 255);
}

TEST_F(TransponderIndexTest, SatIndex254HasNoEntryAndIsReported) {
    g_SatCount = 254;
    SetSlots({254, 253, NO_SAT});
    // Slot 0 names satellite 254, which has no entry, and makes the 1; slot 2's NO_SAT is not
    // reported.
    EXPECT_EQ(RebuildTransponderIndex(g_SatCount), 1);
    EXPECT_EQ(Ids(253), (std::vector<int>{1}));
}

TEST_F(TransponderIndexTest, TheLastSlotOfAFullTableIsIndexed) {
    g_SatCount = 254;
    for (int i = 0; i < MAX_TP; ++i) {
        g_TpTable[i].setTpId(static_cast<uint16_t>(i));
        g_TpTable[i].set(TpFields::satIndex, static_cast<uint32_t>(i % 254));
    }
    g_TpCount = MAX_TP;
    EXPECT_EQ(RebuildTransponderIndex(g_SatCount), 0);
    // The last slot, 1535, belongs to satellite 1535 % 254 = 11, so it must be the last id of
    // entry 11.
    const SatTpIndexEntry& e = g_SatTpIndex[1535 % 254];
    EXPECT_EQ(e.tpIds[e.count - 1], 1535);
    EXPECT_EQ(g_TpCount, MAX_TP);
}

} // namespace
