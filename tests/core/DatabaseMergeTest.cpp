/*
 * Tests merging a second set of tables, B, into the tables in memory, A. MergeIntoMemory takes
 * records by table and kind, changed or only in B, while TakeRecordsIntoMemory takes chosen
 * records of one list. SetUp builds B by editing memory, captures it and puts A back, so each test
 * starts from A. The expectations have new channels added at the end, changed records updated in
 * place and A's records kept. New channels bring along the satellites and transponders they need,
 * and a merge that does not fit changes nothing.
 */
#include "db/DatabaseMerge.h"

#include "TestSupport.h"
#include "db/Database.h"
#include "db/DatabaseCheck.h"
#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "db/SampleDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts of changed / only-in-B records per table, "S T TV R".
std::string Left(const DatabaseDiff& d) {
    // For example, "1/0 0/0 1/0 0/0" after a merge means satellite and TV each still differ by one
    // changed record, and nothing remains only in B.
    std::string out;
    for (const TableDiff& t : d.tables)
        out += (out.empty() ? "" : " ") + std::to_string(t.changed) + "/" + std::to_string(t.onlyB);
    return out;
}

class DatabaseMergeTest : public DatabaseTest {
  protected:
    // A: the small sample. B: A with a new satellite, two transponders on it, three TV
    // channels on those and a radio channel on an old transponder; TV channel 8's video PID
    // and satellite 2's low local changed; TV channel 5 deleted.
    void SetUp() override {
        DatabaseTest::SetUp();
        MakeSampleDatabase(SAMPLE_SMALL); // 6 satellites, 48 transponders, 120 TV, 30 radio
        a = TablesInMemory();
        SatRecord sat = g_SatTable[0];
        StoreName(sat.nameField(), "New Sat");
        sat.set(SatFields::position, 1234);
        // The new satellite is a copy of satellite 1 with another name and position; later counts
        // expect it as a record only in B.
        ASSERT_TRUE(AddSatellite(sat).ok);
        std::vector<int> slots;
        for (uint16_t freq : {11111, 12222}) {
            TpRecord tp = g_TpTable[0];
            tp.setFreq(freq);
            // Each transponder is a copy of A's first with a new frequency, placed on the new
            // satellite; the slot it got is kept for the channels.
            const RecordOpResult r = AddTransponder(g_SatCount - 1, tp);
            ASSERT_TRUE(r.ok) << r.error;
            slots.push_back(r.records.front());
        }
        std::vector<ChRecord> tv;
        for (int i = 0; i < 3; ++i) {
            ChRecord ch = g_ChListHead[0][0];
            // Channels alternate between the two new slots: 0 and 2 on the first, 1 on the second.
            // Each gets a new service ID from 900 to 902 and a new name.
            ch.setTpIndex(static_cast<uint16_t>(slots[i % 2]));
            ch.setProgramNo(static_cast<uint16_t>(900 + i));
            StoreName(ch.nameField(), "New TV " + std::to_string(i));
            tv.push_back(ch);
        }
        // B holds the new channels at position 10; merged into A, they are expected at the end.
        ASSERT_TRUE(InsertChannels(LIST_TV, 10, tv).ok);
        ChRecord radio = g_ChListHead[1][0];
        radio.setProgramNo(950);
        StoreName(radio.nameField(), "New Radio");
        // The new radio channel keeps radio channel 1's transponder, so nothing needs to come
        // along with it.
        ASSERT_TRUE(InsertChannels(LIST_RADIO, 0, {radio}).ok);
        g_ChListHead[0][8].setVideoPid(4321);
        g_SatTable[2].setLowLocal(10600);
        // Deleting channel 5 shifts A's channel 8 to position 7 in B and leaves channel 5 only in
        // A.
        ASSERT_TRUE(DeleteChannels(LIST_TV, {5}).ok);
        b = TablesInMemory();
        // B must itself be consistent before it serves as a merge source.
        ASSERT_EQ(CheckDatabaseConsistency(), std::vector<std::string>());
        // Memory goes back to A, while b keeps the edited copy.
        PutTablesInMemory(a);
    }

    MergeResult Merge(const MergeOptions& options) {
        // Compares current memory with B at each call, so the diff follows whatever A the test put
        // in memory.
        return MergeIntoMemory(b, CompareDatabases(TablesInMemory(), b), options);
    }

    DatabaseTables a, b;
};

TEST_F(DatabaseMergeTest, TakesWhatTheOptionsName) {
    struct Case {
        const char* what;
        MergeOptions options;
        std::string leftAfter; // Left() of memory against B after the merge
        std::array<int, 4> added, updated;
        size_t cameAlong;
    };
    // Empty options take the only-in-B records of every table: 1 satellite, 2 transponders, 3 TV
    // and 1 radio channel. The changed satellite and TV channel are left. Going by the case names,
    // the two bools after the table flags take only-in-B and changed records. Taking TV alone
    // brings the new satellite and both transponders along, so 3 names come along, while the radio
    // channel stays only in B.
    const Case cases[] = {
        {"only in B, every table", {}, "1/0 0/0 1/0 0/0", {1, 2, 3, 1}, {0, 0, 0, 0}, 0},
        {"only in B, TV only",
         {{false, false, true, false}, true, false},
         "1/0 0/0 1/0 0/1",
         {1, 2, 3, 0},
         {0, 0, 0, 0},
         3},
        {"changed only",
         {{true, true, true, true}, false, true},
         "0/1 0/2 0/3 0/1",
         {0, 0, 0, 0},
         {1, 0, 1, 0},
         0},
        {"all",
         {{true, true, true, true}, true, true},
         "0/0 0/0 0/0 0/0",
         {1, 2, 3, 1},
         {1, 0, 1, 0},
         0},
        {"radio only, changed and only in B",
         {{false, false, false, true}, true, true},
         "1/1 0/2 1/3 0/0",
         {0, 0, 0, 1},
         {0, 0, 0, 0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutTablesInMemory(a);
        const MergeResult r = Merge(c.options);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.added, c.added);
        EXPECT_EQ(r.updated, c.updated);
        EXPECT_EQ(r.cameAlong.size(), c.cameAlong);
        EXPECT_EQ(CheckDatabaseConsistency(), std::vector<std::string>());
        const DatabaseDiff after = CompareDatabases(TablesInMemory(), b);
        EXPECT_EQ(Left(after), c.leftAfter);
        // A's records stay: the channel B deleted is still there.
        EXPECT_EQ(after.tables[LIST_TV].onlyA, 1);
        // Position 5 still holds A's channel: nothing was removed and nothing inserted before it.
        EXPECT_EQ(g_ChListHead[0][5].name(), a.channels[0][5].name());
    }
}

TEST_F(DatabaseMergeTest, NamesWhatCameAlongAndRenumbers) {
    const MergeResult r = Merge({{false, false, true, false}, true, false});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.cameAlong, (std::vector<std::string>{
                               "Satellite \"New Sat\"",
                               "Transponder 11111 " + TpCellText(b.tps[0], 5, std::nullopt) + " " +
                                   std::to_string(b.tps[0].symbol()) + " of \"New Sat\"",
                               "Transponder 12222 " + TpCellText(b.tps[0], 5, std::nullopt) + " " +
                                   std::to_string(b.tps[0].symbol()) + " of \"New Sat\"",
                           }));
    // The new channels are at the end, numbered after A's, on the transponders that came
    // along, which belong to the satellite that came along.
    ASSERT_EQ(g_ChCount[0], 123);
    // A had 120 TV channels, so the new ones are 120 to 122 with CH IDs 121 to 123. They sit on
    // transponders of satellite index 6, added after A's six; even i is expected on 11111 and odd
    // i on 12222.
    for (int i = 0; i < 3; ++i) {
        const ChRecord& ch = g_ChListHead[0][120 + i];
        EXPECT_EQ(ch.name(), "New TV " + std::to_string(i));
        EXPECT_EQ(ch.chId(), 121 + i);
        ASSERT_LT(ch.tpIndex(), g_TpCount);
        EXPECT_EQ(g_TpTable[ch.tpIndex()].satIndex(), 6u);
        EXPECT_EQ(g_TpTable[ch.tpIndex()].freq(), i % 2 ? 12222 : 11111);
    }
    EXPECT_EQ(g_SatTable[6].name(), "New Sat");
}

TEST_F(DatabaseMergeTest, ChangedRecordsKeepTheirPlaceAndId) {
    ASSERT_TRUE(Merge({{true, true, true, true}, false, true}).ok);
    // A's channel 8 got B's video PID (B lost channel 5: there it is channel 7).
    int pid = -1;
    // Finds the channel by its new PID and checks that its position, CH ID, transponder and name
    // are A's.
    for (int i = 0; i < g_ChCount[0]; ++i) {
        if (g_ChListHead[0][i].videoPid() == 4321) {
            pid = i;
            EXPECT_EQ(g_ChListHead[0][i].chId(), i + 1);
            EXPECT_EQ(g_ChListHead[0][i].tpIndex(), a.channels[0][i].tpIndex());
            EXPECT_EQ(g_ChListHead[0][i].name(), a.channels[0][i].name());
        }
    }
    // The channel is expected at position 8, as in A, not at position 7 where B holds it.
    EXPECT_EQ(pid, 8);
    EXPECT_EQ(g_SatTable[2].lowLocal(), 10600);
    // Updates add nothing, so the count stays 120.
    EXPECT_EQ(g_ChCount[0], 120);
}

TEST_F(DatabaseMergeTest, NamesTheCapacityThatStopsItAndChangesNothing) {
    // A's TV table is full; B has one TV channel A lacks.
    MakeSampleDatabase(SAMPLE_FULL);
    const DatabaseTables full = TablesInMemory();
    // B swaps channel 0 for a new channel. It also has 4000 channels, but one that A lacks.
    ChRecord extra = g_ChListHead[0][0];
    extra.setProgramNo(65000);
    StoreName(extra.nameField(), "One More");
    ASSERT_TRUE(DeleteChannels(LIST_TV, {0}).ok);
    ASSERT_TRUE(InsertChannels(LIST_TV, 0, {extra}).ok);
    b = TablesInMemory();
    PutTablesInMemory(full);
    ASSERT_EQ(g_ChCount[0], MAX_CH);
    const MergeResult r = Merge({});
    // The merge must fail naming the TV capacity. Memory must compare equal to the full tables
    // afterwards, with nothing counted as added.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "No room for 1 more TV channels: the database holds at most 4000 TV "
                       "channels, and has 4000.");
    const DatabaseTables after = TablesInMemory();
    EXPECT_EQ(after.channels[0].size(), full.channels[0].size());
    EXPECT_TRUE(CompareDatabases(full, after).equal());
    EXPECT_EQ(r.added, (std::array<int, 4>{}));
}

TEST_F(DatabaseMergeTest, TakesTheChosenRecordsOnly) {
    // B's TV channels: "New TV 0" (on a transponder of the new satellite), channel 8 of A with
    // another video PID, and one that A has the same.
    const auto inB = [this](const std::string& name) {
        for (size_t i = 0; i < b.channels[0].size(); ++i) {
            if (b.channels[0][i].name() == name)
                return static_cast<int>(i);
        }
        return -1;
    };
    // These are positions in B's TV list, which differ from A's because B inserted and deleted
    // channels.
    const int newTv = inB("New TV 0");
    const int changed = inB(a.channels[0][8].name());
    const int same = inB(a.channels[0][0].name());
    ASSERT_GE(newTv, 0);
    ASSERT_GE(changed, 0);
    ASSERT_GE(same, 0);
    struct Case {
        const char* what;
        int list;
        std::vector<int> records;
        std::string leftAfter;
        std::array<int, 4> added, updated;
        size_t cameAlong;
    };
    // A new channel brings its satellite and one transponder along, 2 names in all. Index 9999
    // lies past B's channels and is passed over without failing. Satellite 2, with its changed low
    // local, counts as updated.
    const Case cases[] = {
        {"a new channel with its transponder and satellite",
         LIST_TV,
         {newTv},
         "1/0 0/1 1/2 0/1",
         {1, 1, 1, 0},
         {0, 0, 0, 0},
         2},
        {"a changed channel", LIST_TV, {changed}, "1/1 0/2 0/3 0/1", {}, {0, 0, 1, 0}, 0},
        {"a same record is left", LIST_TV, {same}, "1/1 0/2 1/3 0/1", {}, {}, 0},
        {"both, and a record B does not have",
         LIST_TV,
         {changed, newTv, 9999},
         "1/0 0/1 0/2 0/1",
         {1, 1, 1, 0},
         {0, 0, 1, 0},
         2},
        {"a changed satellite", LIST_SAT, {2}, "0/1 0/2 1/3 0/1", {}, {1, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutTablesInMemory(a);
        const DatabaseDiff diff = CompareDatabases(TablesInMemory(), b);
        // A trial says the same and changes nothing.
        const MergeResult trial = TakeRecordsIntoMemory(b, diff, c.list, c.records, true);
        ASSERT_TRUE(trial.ok) << trial.error;
        EXPECT_TRUE(CompareDatabases(a, TablesInMemory()).equal());
        const MergeResult r = TakeRecordsIntoMemory(b, diff, c.list, c.records);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.added, c.added);
        EXPECT_EQ(r.updated, c.updated);
        EXPECT_EQ(r.cameAlong.size(), c.cameAlong);
        // The trial run predicts exactly what the real run adds and brings along.
        EXPECT_EQ(trial.added, r.added);
        EXPECT_EQ(trial.cameAlong, r.cameAlong);
        EXPECT_EQ(CheckDatabaseConsistency(), std::vector<std::string>());
        EXPECT_EQ(Left(CompareDatabases(TablesInMemory(), b)), c.leftAfter);
    }
    // List 4 lies past the four tables and must be refused.
    EXPECT_FALSE(TakeRecordsIntoMemory(b, CompareDatabases(a, b), 4, {0}).ok);
}

} // namespace
