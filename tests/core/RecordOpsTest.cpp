/*
 * Tests the record operations on the global database tables of satellites, transponders, TV and
 * radio channels. The operations cover delete, duplicate, insert, move, reorder, sort, add and set
 * one field on many records. The fixture builds a sample database, and each test checks results
 * through the same globals: g_SatTable, g_TpTable, g_ChListHead, g_SatTpIndex and the counts.
 * ExpectSound follows each change and checks consistency, all-zero slots beyond each count, and an
 * index equal to a fresh rebuild. Refusals are checked by comparing WholeDatabase bytes before and
 * after. The undo test takes a CDatabaseSnapshot before an operation and a CDatabaseDelta since
 * it, and replays undo and redo.
 */
#include "db/RecordOps.h"

#include "TestSupport.h"
#include "db/Database.h"
#include "db/DatabaseCheck.h"
#include "db/DatabaseDelta.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/TransponderIndex.h"
#include "db/UdbFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

class RecordOpsTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        MakeSampleDatabase(SAMPLE_SMALL); // 6 satellites, 48 transponders, 120 TV, 30 radio
    }

    // g_ChListHead is indexed by kind, and only the first g_ChCount[kind] records count as
    // present.
    static std::vector<std::string> Names(int kind) {
        std::vector<std::string> names;
        for (int i = 0; i < g_ChCount[kind]; ++i)
            names.push_back(g_ChListHead[kind][i].name());
        return names;
    }

    // Every numbering and reference the box relies on holds, and the bytes beyond the counts
    // hold no stale copy of a record.
    static void ExpectSound() {
        // An empty list means the check found nothing wrong.
        EXPECT_EQ(CheckDatabaseConsistency(), std::vector<std::string>());
        for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE}) {
            // Every unused slot must equal a default-constructed record byte for byte. A deleted
            // or moved record must not leave a copy behind.
            for (int i = g_ChCount[kind]; i < MAX_CH; ++i)
                ASSERT_EQ(g_ChListHead[kind][i].bytes, ChRecord{}.bytes) << i;
        }
        for (int i = g_SatCount; i < MAX_SAT; ++i)
            ASSERT_EQ(g_SatTable[i].bytes, SatRecord{}.bytes) << i;
        // The index matches a fresh rebuild.
        std::vector<SatTpIndexEntry> index(g_SatTpIndex, g_SatTpIndex + MAX_SAT);
        // The live index was copied just before, because the rebuild writes over g_SatTpIndex in
        // place.
        RebuildTransponderIndex(g_SatCount);
        for (int s = 0; s < g_SatCount; ++s) {
            ASSERT_EQ(index[s].count, g_SatTpIndex[s].count) << s;
            // Only the first count ids of each satellite's entry are compared, since entries are
            // not checked beyond that count.
            ASSERT_EQ(0, std::memcmp(index[s].tpIds, g_SatTpIndex[s].tpIds,
                                     sizeof(uint16_t) * index[s].count))
                << s;
        }
    }
};

// The whole database as bytes: every table at full capacity and the counts.
std::vector<uint8_t> WholeDatabase() {
    // Whole tables are taken at capacity, not just the counted records, so stale bytes past a
    // count also show as a difference. g_SysConfig and the counts are included too.
    std::vector<uint8_t> all;
    const auto add = [&](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        all.insert(all.end(), b, b + n);
    };
    add(g_SatTable, sizeof g_SatTable);
    add(g_TpTable, sizeof g_TpTable);
    add(g_ChListHead, sizeof g_ChListHead);
    add(g_SysConfig, sizeof g_SysConfig);
    add(&g_SatCount, sizeof g_SatCount);
    add(&g_TpCount, sizeof g_TpCount);
    add(g_ChCount, sizeof g_ChCount);
    return all;
}

// tables lists which tables the delta must report as touched. Reordering or deleting transponders
// also touches both channel tables, because channels refer to transponders by index. Deleting a
// satellite touches all four.
TEST_F(RecordOpsTest, EveryOperationUndoesAndRedoesToTheExactBytes) {
    struct Case {
        const char* what;
        std::function<RecordOpResult()> run;
        unsigned tables;
    };
    const Case cases[] = {
        {"delete channels",
         [] {
             // 119 is the last of the 120 TV channels.
             return DeleteChannels(LIST_TV, {0, 5, 6, 119});
         },
         TABLE_BIT_TV},
        {"duplicate channels",
         [] {
             return DuplicateChannels(LIST_RADIO, {2, 29});
         },
         TABLE_BIT_RADIO},
        {"move channels",
         [] {
             return MoveRecordsTo(LIST_TV, {3, 4}, 100);
         },
         TABLE_BIT_TV},
        {"sort channels",
         [] {
             std::vector<int> all(g_ChCount[0]);
             std::iota(all.begin(), all.end(), 0);
             // Column 1 is the name, as the sort test below shows, and here it is sorted ascending
             // over every TV record.
             return ReorderRecords(LIST_TV, SortedByColumn(LIST_TV, 1, true, all));
         },
         TABLE_BIT_TV},
        {"reorder transponders",
         [] {
             std::vector<int> order(g_TpCount);
             // iota over reverse iterators fills the vector descending, from g_TpCount - 1 down to
             // 0, so the table is reversed.
             std::iota(order.rbegin(), order.rend(), 0);
             return ReorderRecords(LIST_TP, order);
         },
         TABLE_BIT_TP | TABLE_BIT_TV | TABLE_BIT_RADIO},
        {"delete transponder with channels",
         [] {
             return DeleteTransponders({1, 47}, true);
         },
         TABLE_BIT_TP | TABLE_BIT_TV | TABLE_BIT_RADIO},
        {"delete satellite with dependents", [] { return DeleteSatellites({2}, true); },
         TABLE_BIT_SAT | TABLE_BIT_TP | TABLE_BIT_TV | TABLE_BIT_RADIO},
        {"add satellite", [] { return AddSatellite(g_SatTable[0]); }, TABLE_BIT_SAT},
        {"bulk favourites",
         [] {
             // Column 11 is the favourite field, which the bulk-field test below checks.
             return SetFieldOnRecords(LIST_TV, {1, 2, 3}, 11, "   News");
         },
         TABLE_BIT_TV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh sample, since the previous case changed the globals.
        MakeSampleDatabase(SAMPLE_SMALL);
        const std::vector<uint8_t> original = WholeDatabase();
        // The snapshot must be taken before the run, because the delta built since it is what Undo
        // and Redo replay.
        const CDatabaseSnapshot snapshot;
        const RecordOpResult result = c.run();
        ASSERT_TRUE(result.ok) << result.error;
        ExpectSound();
        const std::vector<uint8_t> changed = WholeDatabase();
        const CDatabaseDelta delta = CDatabaseDelta::Since(snapshot);
        EXPECT_EQ(delta.Tables(), c.tables);
        delta.Undo();
        // EXPECT_TRUE on == reports only a mismatch, instead of printing both whole byte vectors.
        EXPECT_TRUE(WholeDatabase() == original);
        ExpectSound();
        delta.Redo();
        EXPECT_TRUE(WholeDatabase() == changed);
    }
}

TEST_F(RecordOpsTest, AOneFieldEditCostsOneRecordInTheDelta) {
    // The full sample holds 4000 TV channels, as the capacity test's message shows, so channel
    // 2000 exists.
    MakeSampleDatabase(SAMPLE_FULL);
    const CDatabaseSnapshot snapshot;
    const EditResult edit = StoreCellText(LIST_TV, 2000, 5, "4000");
    ASSERT_TRUE(edit.modified);
    const CDatabaseDelta delta = CDatabaseDelta::Since(snapshot);
    EXPECT_EQ(delta.Tables(), TABLE_BIT_TV);
    // Two copies of one 48-byte record plus bookkeeping.
    EXPECT_LT(delta.Bytes(), 400u);
    // Nothing changed: an empty delta.
    const CDatabaseSnapshot again;
    // Taken after the edit with nothing changed since, so the delta must be empty.
    EXPECT_TRUE(CDatabaseDelta::Since(again).Empty());
}

TEST_F(RecordOpsTest, DeletedChannelsLeaveTheRestInOrderRenumbered) {
    const std::vector<std::string> before = Names(ID_CH_TV_SERVICE);
    const ChRecord third = g_ChListHead[0][2];
    // The repeated 1 and the out-of-range 500 are ignored, so only 2 records go and the result
    // lists position 0.
    const RecordOpResult r = DeleteChannels(LIST_TV, {1, 0, 1, 500});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.changed, 2);
    EXPECT_EQ(r.records, std::vector<int>{0});
    ASSERT_EQ(g_ChCount[0], 118);
    EXPECT_EQ(Names(ID_CH_TV_SERVICE), std::vector<std::string>(before.begin() + 2, before.end()));
    // The record that moved up is the same bytes but for its CH ID.
    ChRecord expected = third;
    // CH IDs are renumbered from 1 after a deletion. The record now at index 0 gets ID 1 and is
    // otherwise unchanged.
    expected.setChId(1);
    EXPECT_EQ(g_ChListHead[0][0].bytes, expected.bytes);
    ExpectSound();
}

TEST_F(RecordOpsTest, MovesByOneStepKeepRunsTogetherAndStopAtTheEdges) {
    struct Case {
        std::vector<int> selected;
        int step;
        std::vector<int> order; // first six positions afterwards, as original indexes
        std::vector<int> selectedAfter;
    };
    // {0, 3} up by one: 0 is already at the top and stays, 3 passes 2, giving 0,1,3,2. {0, 1} up:
    // both are blocked by the edge and nothing moves. {1, 4} down: each passes its lower
    // neighbour, giving 0,2,1,3,5,4 with the selection at 2 and 5.
    const Case cases[] = {
        {{2}, -1, {0, 2, 1, 3, 4, 5}, {1}},       {{2, 3}, -1, {0, 2, 3, 1, 4, 5}, {1, 2}},
        {{0, 3}, -1, {0, 1, 3, 2, 4, 5}, {0, 2}}, {{0, 1}, -1, {0, 1, 2, 3, 4, 5}, {0, 1}},
        {{2}, 1, {0, 1, 3, 2, 4, 5}, {3}},        {{1, 4}, 1, {0, 2, 1, 3, 5, 4}, {2, 5}},
    };
    for (const Case& c : cases) {
        MakeSampleDatabase(SAMPLE_SMALL);
        const std::vector<std::string> before = Names(ID_CH_TV_SERVICE);
        const RecordOpResult r = MoveRecordsBy(LIST_TV, c.selected, c.step);
        ASSERT_TRUE(r.ok);
        const std::vector<std::string> after = Names(ID_CH_TV_SERVICE);
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(after[i], before[static_cast<size_t>(c.order[i])]) << i;
        EXPECT_EQ(r.records, c.selectedAfter);
        ExpectSound();
    }
    // Down at the bottom edge: nothing moves.
    MakeSampleDatabase(SAMPLE_SMALL);
    // 29 is the last of the 30 radio channels.
    EXPECT_EQ(MoveRecordsBy(LIST_RADIO, {29}, 1).changed, 0);
}

TEST_F(RecordOpsTest, AnOrderOfSomeRecordsFillsTheirOwnPositions) {
    // Records 1, 4 and 6 shown in the order 6, 1, 4: the others keep their places.
    EXPECT_EQ(OrderWithin(LIST_SAT, {5, 1, 4}), (std::vector<int>{0, 5, 2, 3, 1, 4}));
    // A record named twice or outside the table: no change of order.
    EXPECT_EQ(OrderWithin(LIST_SAT, {1, 1}), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The small sample has 6 satellites, so 9 is outside the table.
    EXPECT_EQ(OrderWithin(LIST_SAT, {9, 1}), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(RecordOpsTest, PastedChannelsGoInAtThePositionRenumbered) {
    // TV channels are copied into the radio list, so kind does not block an insert.
    const std::vector<ChRecord> copied{g_ChListHead[0][7], g_ChListHead[0][8]};
    const std::vector<std::string> before = Names(ID_CH_RADIO_SERVICE);
    // Inserted at 1, the two land at 1 and 2, and IDs follow positions. copied[1] at index 2 gets
    // ID 3, and the old radio record 1 shifts to 3.
    const RecordOpResult r = InsertChannels(LIST_RADIO, 1, copied);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.records, (std::vector<int>{1, 2}));
    ASSERT_EQ(g_ChCount[1], 32);
    ChRecord expected = copied[1];
    expected.setChId(3);
    EXPECT_EQ(g_ChListHead[1][2].bytes, expected.bytes);
    EXPECT_EQ(g_ChListHead[1][3].name(), before[1]);
    ExpectSound();
    // A channel of another database whose transponder is not here: refused.
    ChRecord stranger = copied[0];
    // 900 is far beyond the 48 transponders of the small sample.
    stranger.setTpIndex(900);
    const std::vector<uint8_t> now = WholeDatabase();
    EXPECT_FALSE(InsertChannels(LIST_TV, 0, {stranger}).ok);
    EXPECT_TRUE(WholeDatabase() == now);
}

TEST_F(RecordOpsTest, MoveToAPositionPutsTheRecordsThereInTheirOrder) {
    const std::vector<std::string> before = Names(ID_CH_RADIO_SERVICE);
    // The moved records keep their table order, 3 then 10, not the order they were named in.
    const RecordOpResult r = MoveRecordsTo(LIST_RADIO, {10, 3}, 0);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.records, (std::vector<int>{0, 1}));
    const std::vector<std::string> after = Names(ID_CH_RADIO_SERVICE);
    EXPECT_EQ(after[0], before[3]);
    EXPECT_EQ(after[1], before[10]);
    EXPECT_EQ(after[2], before[0]);
    // Beyond the end: they go last.
    ASSERT_TRUE(MoveRecordsTo(LIST_RADIO, {0}, 1000).ok);
    EXPECT_EQ(Names(ID_CH_RADIO_SERVICE).back(), before[3]);
    ExpectSound();
}

TEST_F(RecordOpsTest, ReorderedSatellitesAndTranspondersTakeTheirReferencesAlong) {
    // Each channel's transponder frequency and satellite name stay what they were.
    const auto describe = [] {
        std::vector<std::string> out;
        for (int kind : {0, 1}) {
            for (int i = 0; i < g_ChCount[kind]; ++i) {
                const TpRecord& tp = g_TpTable[g_ChListHead[kind][i].tpIndex()];
                out.push_back(std::to_string(tp.freq()) + "/" + g_SatTable[tp.satIndex()].name());
            }
        }
        return out;
    };
    const std::vector<std::string> before = describe();
    std::vector<int> satOrder{5, 4, 3, 2, 1, 0};
    ASSERT_TRUE(ReorderRecords(LIST_SAT, satOrder).ok);
    std::vector<int> tpOrder(48);
    std::iota(tpOrder.begin(), tpOrder.end(), 0);
    // The rotation by 7 starts the new order at old record 7, and old records 0..6 go last.
    std::rotate(tpOrder.begin(), tpOrder.begin() + 7, tpOrder.end());
    ASSERT_TRUE(ReorderRecords(LIST_TP, tpOrder).ok);
    EXPECT_EQ(describe(), before);
    ExpectSound();
    // Not a permutation: refused, nothing changes.
    const std::vector<uint8_t> now = WholeDatabase();
    // A repeated index and a list shorter than the table are both refused.
    EXPECT_FALSE(ReorderRecords(LIST_SAT, {0, 0, 1, 2, 3, 4}).ok);
    EXPECT_FALSE(ReorderRecords(LIST_SAT, {0, 1}).ok);
    EXPECT_TRUE(WholeDatabase() == now);
}

TEST_F(RecordOpsTest, SortsNumbersByValueAndTextsWithoutCase) {
    // Only the count is cut to 4, and the first four records are overwritten below.
    g_ChCount[0] = 4;
    const char* names[] = {"beta", "Alpha", "alpha", "10"};
    const int videoPids[] = {100, 20, 3000, 20};
    for (int i = 0; i < 4; ++i) {
        StoreName(g_ChListHead[0][i].nameField(), names[i]);
        g_ChListHead[0][i].setVideoPid(static_cast<uint16_t>(videoPids[i]));
    }
    const std::vector<int> all{0, 1, 2, 3};
    // By name ascending: "10" comes first, then "Alpha" and "alpha" in their stored order, since
    // they differ only in case. Descending keeps that tie order too, giving 0,1,2,3. By video PID:
    // 20, 20, 100, 3000 gives 1,3,0,2, with 3000 after 100 as numbers and not as text.
    EXPECT_EQ(SortedByColumn(LIST_TV, 1, true, all), (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(SortedByColumn(LIST_TV, 1, false, all), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(SortedByColumn(LIST_TV, 5, true, all), (std::vector<int>{1, 3, 0, 2}));
    // Only the given records, in their sorted order.
    EXPECT_EQ(SortedByColumn(LIST_TV, 5, false, {0, 2}), (std::vector<int>{2, 0}));
}

TEST_F(RecordOpsTest, ChannelOrdersByNameFrequencyAndServiceId) {
    // Four channels on three transponders of other frequencies and polarities.
    g_ChCount[0] = 4;
    // Two transponders share 11000 and differ only in polarity, so the frequency order needs a
    // second key.
    g_TpTable[0].setFreq(12000);
    g_TpTable[1].setFreq(11000);
    g_TpTable[1].set(TpFields::polar, 1);
    g_TpTable[2].setFreq(11000);
    g_TpTable[2].set(TpFields::polar, 0);
    const struct {
        const char* name;
        int tp;
        int service;
    } channels[] = {{"delta", 0, 7}, {"Alpha", 1, 9}, {"charlie", 2, 9}, {"bravo", 1, 1}};
    for (int i = 0; i < 4; ++i) {
        StoreName(g_ChListHead[0][i].nameField(), channels[i].name);
        g_ChListHead[0][i].setTpIndex(static_cast<uint16_t>(channels[i].tp));
        g_ChListHead[0][i].setProgramNo(static_cast<uint16_t>(channels[i].service));
    }
    // By name, case ignored: Alpha, bravo, charlie, delta gives 1,3,2,0.
    EXPECT_EQ(ChannelOrder(LIST_TV, ChannelOrderKey::Name), (std::vector<int>{1, 3, 2, 0}));
    // 11000 vertical (charlie), 11000 horizontal (Alpha, bravo by name), 12000 (delta).
    EXPECT_EQ(ChannelOrder(LIST_TV, ChannelOrderKey::TransponderFrequency),
              (std::vector<int>{2, 1, 3, 0}));
    // Service ids 1, 7, 9, 9 give 3,0,1,2, with the tie at 9 coming out as 1 then 2.
    EXPECT_EQ(ChannelOrder(LIST_TV, ChannelOrderKey::ServiceId), (std::vector<int>{3, 0, 1, 2}));
    // Asking for a channel order on a non-channel table gives an empty result.
    EXPECT_TRUE(ChannelOrder(LIST_TP, ChannelOrderKey::Name).empty());
}

TEST_F(RecordOpsTest, TranspondersAreRefusedWhileUsedAndFreeTheirSlotsWhenDeleted) {
    // TransponderDependents counts the channels that would go with transponder slot 0.
    const Dependents used = TransponderDependents({0});
    ASSERT_GT(used.channels, 0);
    const std::vector<uint8_t> now = WholeDatabase();
    const RecordOpResult refused = DeleteTransponders({0}, false);
    EXPECT_FALSE(refused.ok);
    // Messages number transponders from 1, so slot 0 is "Transponder 1". A refusal leaves every
    // byte as it was.
    EXPECT_EQ(refused.error,
              "Transponder 1 is used by " + std::to_string(used.channels) + " channels.");
    EXPECT_TRUE(WholeDatabase() == now);

    const int channels = g_ChCount[0] + g_ChCount[1];
    const int onBoth = TransponderDependents({0, 47}).channels;
    ASSERT_TRUE(DeleteTransponders({0, 47}, true).ok);
    EXPECT_EQ(g_ChCount[0] + g_ChCount[1], channels - onBoth);
    // Slot 0 stays as a free slot (channels name slots); the last slot goes.
    EXPECT_EQ(g_TpCount, 47);
    // A freed slot is marked by NO_SAT and a frequency of 0, because channels name slots by index.
    EXPECT_EQ(g_TpTable[0].satIndex(), static_cast<uint32_t>(NO_SAT));
    EXPECT_EQ(g_TpTable[0].freq(), 0);
    ExpectSound();

    // A new transponder takes the free slot, a second one goes after the last.
    TpRecord like = g_TpTable[5];
    // A free slot is reused before the table grows, so the first add lands in slot 0 with tpId 0.
    // The second add lands in slot 47 and brings the count back to 48.
    RecordOpResult added = AddTransponder(3, like);
    ASSERT_TRUE(added.ok);
    EXPECT_EQ(added.records, std::vector<int>{0});
    EXPECT_EQ(g_TpTable[0].satIndex(), 3u);
    EXPECT_EQ(g_TpTable[0].freq(), like.freq());
    EXPECT_EQ(g_TpTable[0].tpId(), 0);
    added = AddTransponder(3, like);
    EXPECT_EQ(added.records, std::vector<int>{47});
    EXPECT_EQ(g_TpCount, 48);
    // The small sample's satellites are 0..5, so 6 names none.
    EXPECT_FALSE(AddTransponder(6, like).ok); // no such satellite
    ExpectSound();
}

TEST_F(RecordOpsTest, DeletedSatellitesTakeTheirTranspondersAndChannelsAfterConfirmation) {
    // Satellite index 1 owns 8 transponders, slots 8..15, as the loop below checks.
    const Dependents d = SatelliteDependents({1});
    EXPECT_EQ(d.transponders, 8);
    const RecordOpResult refused = DeleteSatellites({1}, false);
    EXPECT_FALSE(refused.ok);
    // As with transponders, the message numbers satellites from 1.
    EXPECT_EQ(refused.error,
              "Satellite 2 has 8 transponders and " + std::to_string(d.channels) + " channels.");
    const std::string third = g_SatTable[2].name();
    const int tpOfThird = 16; // slots 16..23 belong to satellite 3
    ASSERT_TRUE(DeleteSatellites({1}, true).ok);
    EXPECT_EQ(g_SatCount, 5);
    // Later satellites move up one place, and their transponders' satIndex follows, so slot 16 now
    // points at 1. The deleted satellite's transponders become free NO_SAT slots rather than being
    // removed.
    EXPECT_EQ(g_SatTable[1].name(), third);
    EXPECT_EQ(g_TpTable[tpOfThird].satIndex(), 1u);
    for (int t = 8; t < 16; ++t)
        EXPECT_EQ(g_TpTable[t].satIndex(), static_cast<uint32_t>(NO_SAT));
    ExpectSound();
}

TEST_F(RecordOpsTest, AddingBeyondCapacityIsRefusedNamingTheLimit) {
    // The full sample fills every table to capacity: 254 satellites, 1536 transponders and 4000 TV
    // channels. Any add must therefore fail and name the limit.
    MakeSampleDatabase(SAMPLE_FULL);
    struct Case {
        const char* what;
        std::function<RecordOpResult()> run;
        const char* error;
    };
    const Case cases[] = {
        {"satellite", [] { return AddSatellite(g_SatTable[0]); },
         "No room for 1 more satellites: the database holds at most 254 satellites, and has 254."},
        {"transponder", [] { return AddTransponder(200, g_TpTable[0]); },
         "No room for 1 more transponders: the database holds at most 1536 transponders, and "
         "has 1536."},
        {"TV channels",
         [] {
             return DuplicateChannels(LIST_TV, {0, 1});
         },
         "No room for 2 more TV channels: the database holds at most 4000 TV channels, and has "
         "4000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> now = WholeDatabase();
        const RecordOpResult r = c.run();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        // A refused add changes no byte, counts included.
        EXPECT_TRUE(WholeDatabase() == now);
    }
}

TEST_F(RecordOpsTest, OneFieldSetOnManyRecords) {
    // A favourite group chosen on the first record: every record gets the first one's groups.
    g_ChListHead[0][1].set(ChFields::favorite, 0);
    g_ChListHead[0][2].set(ChFields::favorite, 0x80);
    g_ChListHead[0][3].set(ChFields::favorite, 0x02);
    // The text sets every record to the same favourite value, 0x02, replacing bits such as record
    // 2's 0x80. Record 3 already held it, so only 2 records count as changed.
    RecordOpResult r = SetFieldOnRecords(LIST_TV, {1, 2, 3}, 11, "   News");
    ASSERT_TRUE(r.ok);
    for (int i : {1, 2, 3})
        EXPECT_EQ(g_ChListHead[0][i].favorite(), 0x02u) << i;
    EXPECT_EQ(r.changed, 2); // record 3 had just News already

    // A choice and a number: the same value on each.
    ASSERT_TRUE(SetFieldOnRecords(LIST_TV, {4, 9}, 14, "Lock").ok);
    EXPECT_EQ(g_ChListHead[0][4].lock(), 1u);
    EXPECT_EQ(g_ChListHead[0][9].lock(), 1u);
    // On the satellite table, column 5 is the high local frequency.
    ASSERT_TRUE(SetFieldOnRecords(LIST_SAT, {0, 1, 2}, 5, "11300").ok);
    for (int i : {0, 1, 2})
        EXPECT_EQ(g_SatTable[i].highLocal(), 11300);

    // A refused number changes no record and carries the rule's warning.
    const std::vector<uint8_t> now = WholeDatabase();
    // On the TV table, column 5 is the video PID. 9000 exceeds its limit of 8191, so the edit is
    // refused with the range warning for 8191.
    r = SetFieldOnRecords(LIST_TV, {4, 9}, 5, "9000");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, RangeWarningText(8191));
    EXPECT_TRUE(WholeDatabase() == now);
}

} // namespace
