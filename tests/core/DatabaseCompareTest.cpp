/*
 * Tests CompareDatabases, which pairs the records of two sets of tables and counts, per table, the
 * records that changed, moved or exist on only one side. It lists each difference with the columns
 * and raw bytes that differ. A is captured from the small sample in SetUp; each case puts A back
 * into the global tables, edits memory into B and compares A with a fresh capture. Summary and
 * Lines turn a diff into strings so a whole expectation fits one comparison. Tables read from file
 * images are compared the same way and leave memory alone.
 */
#include "db/DatabaseCompare.h"

#include "TestSupport.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Counts of a comparison, table by table: "changed/moved/only A/only B" for satellites,
// transponders, TV and radio channels.
std::string Summary(const DatabaseDiff& d) {
    // Joins the four tables' counts with spaces. For example, one renamed TV channel gives
    // "0/0/0/0 0/0/0/0 1/0/0/0 0/0/0/0".
    std::string out;
    for (const TableDiff& t : d.tables) {
        out += (out.empty() ? "" : " ") + std::to_string(t.changed) + "/" +
               std::to_string(t.moved) + "/" + std::to_string(t.onlyA) + "/" +
               std::to_string(t.onlyB);
    }
    return out;
}

// The differences of one table as "kind a b name: column a -> b; ...", one a line.
std::string Lines(const TableDiff& t) {
    std::string out;
    for (const RecordDiff& r : t.records) {
        // a and b are the record's positions in the two tables, so a shifted record shows two
        // different numbers. The first field follows a colon and later fields follow a semicolon.
        out += std::string(RecordDiffKindText(r.kind)) + " " + std::to_string(r.a) + " " +
               std::to_string(r.b) + " " + r.name;
        for (size_t i = 0; i < r.fields.size(); ++i)
            out += (i ? "; " : ": ") + r.fields[i].column + " " + r.fields[i].a + " -> " +
                   r.fields[i].b;
        out += "\n";
    }
    return out;
}

// Channels of a list on a transponder slot.
int ChannelsOn(int kind, int slot) {
    int n = 0;
    // Adds each comparison as 0 or 1, counting the channels of list kind whose transponder index
    // equals slot.
    for (int i = 0; i < g_ChCount[kind]; ++i)
        n += g_ChListHead[kind][i].tpIndex() == slot;
    return n;
}

class DatabaseCompareTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        MakeSampleDatabase(SAMPLE_SMALL); // 6 satellites, 48 transponders, 120 TV, 30 radio
        // a is captured once per test. Table-driven cases put it back before each edit, and tests
        // that need another A capture it again.
        a = TablesInMemory();
    }
    DatabaseTables a;
};

// edit runs on memory already reset to A, so its expected string can depend on values it reads
// before changing anything.
struct CompareCase {
    const char* what;
    // Makes B from A in memory; returns the expected Summary().
    std::function<std::string()> edit;
};

TEST_F(DatabaseCompareTest, ClassifiesEachKindOfDifference) {
    // Each expected string is the Summary of A against the edited memory. A rename or PID change
    // counts as changed and a move as moved. A deletion counts as only A. A record whose service
    // ID and name both change counts as one only-A plus one only-B record.
    const std::vector<CompareCase> cases = {
        {"identical", [] { return "0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"; }},
        {"renamed channel",
         [] {
             StoreName(g_ChListHead[0][5].nameField(), "Renamed");
             return "0/0/0/0 0/0/0/0 1/0/0/0 0/0/0/0";
         }},
        {"changed PID",
         [] {
             g_ChListHead[0][7].setVideoPid(
                 static_cast<uint16_t>(g_ChListHead[0][7].videoPid() + 1));
             return "0/0/0/0 0/0/0/0 1/0/0/0 0/0/0/0";
         }},
        {"moved channel",
         [] {
             // Moving channel 3 to position 100 shifts the channels in between, yet only the
             // channel that was moved is expected to count as moved.
             EXPECT_TRUE(MoveRecordsTo(LIST_TV, {3}, 100).ok);
             return "0/0/0/0 0/0/0/0 0/1/0/0 0/0/0/0";
         }},
        {"deleted transponder with its channels",
         [] {
             // Counts the TV and radio channels on that slot before deleting it. With the true
             // argument they are expected to go too, each becoming an only-A channel.
             const int slot = g_ChListHead[0][0].tpIndex();
             const int tv = ChannelsOn(0, slot), radio = ChannelsOn(1, slot);
             EXPECT_GT(tv, 0);
             EXPECT_TRUE(DeleteTransponders({slot}, true).ok);
             return "0/0/0/0 0/0/1/0 0/0/" + std::to_string(tv) + "/0 0/0/" +
                    std::to_string(radio) + "/0";
         }},
        {"renamed satellite keeps its transponders",
         [] {
             // Only the satellite counts as changed; its transponders are expected to stay matched
             // rather than show as changed.
             StoreName(g_SatTable[2].nameField(), "Other Sat");
             return "1/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0";
         }},
        {"channel with a new service ID and name",
         [] {
             // With both service ID and name new, the radio channel is no longer matched: A's copy
             // counts as only in A and the edited one as only in B.
             g_ChListHead[1][4].setProgramNo(60000);
             StoreName(g_ChListHead[1][4].nameField(), "Fresh");
             return "0/0/0/0 0/0/0/0 0/0/0/0 0/0/1/1";
         }},
        {"bytes no column shows",
         [] {
             // Flips one bit in a byte that has no named column; the record must still count as
             // changed.
             g_ChListHead[0][9].bytes[ChFields::BOX_DATA] ^= 0x40;
             return "0/0/0/0 0/0/0/0 1/0/0/0 0/0/0/0";
         }},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.what);
        PutTablesInMemory(a);
        // edit runs before TablesInMemory because it changes memory and computes its counts from
        // the state before the change.
        const std::string expected = c.edit();
        const DatabaseDiff d = CompareDatabases(a, TablesInMemory());
        EXPECT_EQ(Summary(d), expected);
        // equal() is expected only for the untouched case, so every edit must make the diff
        // unequal.
        EXPECT_EQ(d.equal(), std::string(c.what) == "identical");
    }
}

TEST_F(DatabaseCompareTest, NamesTheFieldsOfAChangeAndTheRecordsOfAMove) {
    g_ChListHead[0][7].setVideoPid(513);
    g_ChListHead[0][7].setAudioPid(514);
    StoreName(g_ChListHead[0][5].nameField(), "Renamed");
    // Names and PIDs are read from a, captured before the edits, so the expected lines show the
    // old values.
    const std::string old5 = a.channels[0][5].name(), old7 = a.channels[0][7].name();
    const std::string pid7 = std::to_string(a.channels[0][7].videoPid());
    const std::string apid7 = std::to_string(a.channels[0][7].audioPid());
    ASSERT_TRUE(MoveRecordsTo(LIST_TV, {20}, 0).ok); // 0..19 shift by one: only 20 moved
    const DatabaseDiff d = CompareDatabases(a, TablesInMemory());
    // Moving 20 to the front shifts 0 to 19 by one, so A's channel 5 is B's 6 and A's 7 is B's 8.
    // Both PID columns of channel 7 share one line.
    EXPECT_EQ(Lines(d.tables[LIST_TV]),
              "changed 5 6 " + old5 + ": Service Name " + old5 + " -> Renamed\n" + "changed 7 8 " +
                  old7 + ": Video PID " + pid7 + " -> 513; Audio PID " + apid7 + " -> 514\n" +
                  "moved 20 0 " + a.channels[0][20].name() + "\n");
}

// Formats a byte as two lowercase hex digits, the form the expected raw-byte texts use. The buffer
// holds the two digits and the terminating zero.
std::string HexByte(uint8_t b) {
    char text[4];
    std::snprintf(text, sizeof text, "%02x", b);
    return text;
}

// makeA runs on a fresh small sample and its result becomes A, so each case sets its own starting
// value. makeB then edits memory into B.
struct FieldCase {
    const char* what;
    int list;
    // Makes A (from the sample) and then B (from A) in memory.
    std::function<void()> makeA, makeB;
    // The table's Lines(), once B is made.
    std::function<std::string(const DatabaseTables& a)> expected;
};

TEST_F(DatabaseCompareTest, NamesFavouriteGroupsAndTheBytesNoChangedColumnExplains) {
    auto channel = [](int i) -> ChRecord& { return g_ChListHead[0][i]; };
    // Builds the start of a changed line for TV channel i, which keeps its position in both
    // tables.
    auto head = [](const DatabaseTables& a, int i) {
        return "changed " + std::to_string(i) + " " + std::to_string(i) + " " +
               a.channels[0][i].name() + ": ";
    };
    // These expectations read the favourite byte as group names: 0x01 as Movie, 0x03 as
    // Movie+News, 0x05 as Movie+Sports, 0x90 as Children+Misc and 0 as None.
    const FieldCase cases[] = {
        {"another group", LIST_TV, [&] { channel(3).set(ChFields::favorite, 0x01); },
         [&] { channel(3).set(ChFields::favorite, 0x03); },
         [&](const DatabaseTables& a) { return head(a, 3) + "Favorite Movie -> Movie+News\n"; }},
        {"out of every group", LIST_TV, [&] { channel(3).set(ChFields::favorite, 0x90); },
         [&] { channel(3).set(ChFields::favorite, 0); },
         [&](const DatabaseTables& a) { return head(a, 3) + "Favorite Children+Misc -> None\n"; }},
        {"another group and another PID", LIST_TV,
         [&] {
             channel(3).set(ChFields::favorite, 0x01);
             channel(3).setVideoPid(100);
         },
         [&] {
             // The expected text lists Video PID before Favorite, the diff's own column order,
             // whatever order the values were set in.
             channel(3).set(ChFields::favorite, 0x05);
             channel(3).setVideoPid(101);
         },
         [&](const DatabaseTables& a) {
             return head(a, 3) + "Video PID 100 -> 101; Favorite Movie -> Movie+Sports\n";
         }},
        {"a byte no column shows, beside a PID", LIST_TV, [] {},
         [&] {
             // The byte after BOX_DATA is expected as "other byte 21" with old and new hex values,
             // after the named Audio PID column.
             channel(9).bytes[ChFields::BOX_DATA + 1] ^= 0x40;
             channel(9).setAudioPid(77);
         },
         [&](const DatabaseTables& a) {
             const uint8_t was = a.channels[0][9].bytes[ChFields::BOX_DATA + 1];
             return head(a, 9) + "Audio PID " + std::to_string(a.channels[0][9].audioPid()) +
                    " -> 77; other byte 21 " + HexByte(was) + " -> " +
                    HexByte(static_cast<uint8_t>(was ^ 0x40)) + "\n";
         }},
        {"a reserved bit in the byte of the lock", LIST_TV,
         [&] { channel(5).set(ChFields::lock, 0); },
         [&] {
             channel(5).set(ChFields::lock, 1);
             channel(5).bytes[ChFields::ATTR + 3] ^= 0x20; // bit 29
         },
         [&](const DatabaseTables& a) {
             // The raw byte is expected to flip by 0x30. That is the 0x20 flipped above plus 0x10,
             // the lock going from 0 to 1, so the whole byte is shown after the Lock column.
             const uint8_t was = a.channels[0][5].bytes[ChFields::ATTR + 3];
             return head(a, 5) + "Lock Unlock -> Lock; other byte 19 " + HexByte(was) + " -> " +
                    HexByte(static_cast<uint8_t>(was ^ 0x30)) + "\n";
         }},
        {"bytes after the end of a name", LIST_TV, [&] { StoreName(channel(2).nameField(), "Ab"); },
         [&] {
             // Writes past the end of the two-letter name. Both bytes are expected to be zero
             // before and to be reported together as one range; 78 and 79 are the hex codes of x
             // and y.
             channel(2).bytes[ChFields::NAME + 5] = 'x';
             channel(2).bytes[ChFields::NAME + 6] = 'y';
         },
         [&](const DatabaseTables& a) {
             return head(a, 2) + "other bytes 38-39 00 00 -> 78 79\n";
         }},
        {"a band the cell shows alike", LIST_SAT, [] { g_SatTable[1].set(SatFields::band, 1); },
         [] { g_SatTable[1].set(SatFields::band, 2); },
         [](const DatabaseTables& a) {
             // Band 1 to 2 changes the low two bits of this byte. The band cell shows both values
             // alike, so only the raw byte is expected: the low two bits cleared, then 2 set.
             const uint8_t was = a.sats[1].bytes[SatFields::CONFIG + 3];
             return "changed 1 1 " + a.sats[1].name() + ": other byte 19 " + HexByte(was) + " -> " +
                    HexByte(static_cast<uint8_t>((was & ~3) | 2)) + "\n";
         }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakeSampleDatabase(SAMPLE_SMALL);
        c.makeA();
        // A is captured after makeA, so the two tables differ only by makeB's edit, and exactly
        // one changed record is expected.
        const DatabaseTables before = TablesInMemory();
        c.makeB();
        const DatabaseDiff d = CompareDatabases(before, TablesInMemory());
        EXPECT_EQ(Lines(d.tables[static_cast<size_t>(c.list)]), c.expected(before));
        EXPECT_EQ(d.tables[static_cast<size_t>(c.list)].changed, 1);
    }
}

TEST_F(DatabaseCompareTest, MatchesCp949NamesByTheirBytes) {
    const std::string news = "\xb4\xba\xbd\xba"; // two double-byte characters
    const std::string moved = "\xb9\xae\xc8\xad";
    StoreName(g_ChListHead[0][2].nameField(), news);
    StoreName(g_ChListHead[0][3].nameField(), moved);
    // A is captured again with the two double-byte names in place.
    a = TablesInMemory();
    // The channel with the second name goes to another transponder and service ID: it is
    // matched by its name and shows the transponder change; the first is renamed in place.
    const int otherSlot = g_ChListHead[0][3].tpIndex() == 0 ? 1 : 0;
    // Picks slot 1 if the channel is on slot 0, else slot 0, so the transponder surely changes.
    // The diff shows TP ID as slot plus one.
    g_ChListHead[0][3].setTpIndex(static_cast<uint16_t>(otherSlot));
    g_ChListHead[0][3].setProgramNo(61000);
    // The first name gets a suffix while its transponder and service ID stay, so it is still
    // matched and shown as a rename.
    StoreName(g_ChListHead[0][2].nameField(), news + "2");
    const TableDiff t = CompareDatabases(a, TablesInMemory()).tables[LIST_TV];
    EXPECT_EQ(Lines(t), "changed 2 2 " + news + ": Service Name " + news + " -> " + news + "2\n" +
                            "changed 3 3 " + moved + ": TP ID " +
                            std::to_string(a.channels[0][3].tpIndex() + 1) + " -> " +
                            std::to_string(otherSlot + 1) + "; Program No " +
                            std::to_string(a.channels[0][3].programNo()) + " -> 61000\n");
}

TEST_F(DatabaseCompareTest, ReadsBothDatabasesFromFileImages) {
    const std::vector<uint8_t> imageA = BuildUdbImage();
    // Flips one bit of the configuration block only, so the record tables of the two images are
    // alike.
    g_SysConfig[100] ^= 1;
    const std::vector<uint8_t> imageB = BuildUdbImage();
    // Clears memory, so the check below can show that reading images does not load them into the
    // global tables.
    ResetDatabaseState();
    const CResult<DatabaseTables> readA = TablesFromUdbImage(imageA);
    const CResult<DatabaseTables> readB = TablesFromUdbImage(imageB);
    ASSERT_TRUE(readA.Ok()) << readA.Error().Text();
    ASSERT_TRUE(readB.Ok()) << readB.Error().Text();
    const DatabaseTables& ta = *readA;
    const DatabaseTables& tb = *readB;
    EXPECT_EQ(g_ChCount[0], 0); // memory untouched
    EXPECT_TRUE(CompareDatabases(ta, ta).equal());
    const DatabaseDiff d = CompareDatabases(ta, tb);
    EXPECT_FALSE(d.configSame);
    EXPECT_FALSE(d.equal());
    // All record counts are zero. The difference lies in configSame alone, and it still makes
    // equal() false.
    EXPECT_EQ(Summary(d), "0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0");

    // An image one byte short is expected to be refused with a non-empty error text.
    std::vector<uint8_t> cut(imageA.begin(), imageA.end() - 1);
    const CResult<DatabaseTables> refused = TablesFromUdbImage(cut);
    EXPECT_FALSE(refused.Ok());
    EXPECT_NE(refused.Error().Text(), "");
}

TEST_F(DatabaseCompareTest, FullDatabasesCompareEqual) {
    MakeSampleDatabase(SAMPLE_FULL);
    const DatabaseTables full = TablesInMemory();
    const DatabaseDiff d = CompareDatabases(full, full);
    EXPECT_TRUE(d.equal());
    // same counts matched records: 4000 TV and 4000 radio channels and 254 satellites in the full
    // sample.
    EXPECT_EQ(d.tables[LIST_TV].same, 4000);
    EXPECT_EQ(d.tables[LIST_RADIO].same, 4000);
    EXPECT_EQ(d.tables[LIST_SAT].same, 254);
}

} // namespace
