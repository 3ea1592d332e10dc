/*
 * Tests CheckDatabase, which gathers findings on the tables in memory, each a list, a record
 * index, a kind and a sentence. Results are compared as whole vectors, so order matters. A
 * record's consistency findings come before its content findings, such as repeated services or
 * names, empty names and PIDs above 8191. The same checks run on a UDB file without touching
 * memory. The consistency sentences equal those of CheckDatabaseConsistency, and FindingsSummary
 * shortens a list for display.
 */
#include "db/DatabaseFindings.h"

#include "TestSupport.h"
#include "db/DatabaseCheck.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class DatabaseFindingsTest : public DatabaseTest {};

// Shorthands for TV and radio channel i in the global lists; the references let cases edit records
// in place.
ChRecord& Tv(int i) {
    return g_ChListHead[ID_CH_TV_SERVICE][i];
}
ChRecord& Radio(int i) {
    return g_ChListHead[ID_CH_RADIO_SERVICE][i];
}

TEST_F(DatabaseFindingsTest, TheSampleDatabasesHaveNoFindings) {
    // TV channel 1 and radio channel 1 share a transponder and a service ID there: the two
    // lists are apart, so that is no repeat.
    MakeSampleDatabase(SAMPLE_SMALL);
    // Guards the premise stated above: without these shared values the test would show nothing
    // about the lists being checked apart.
    ASSERT_EQ(Tv(0).tpIndex(), Radio(0).tpIndex());
    ASSERT_EQ(Tv(0).programNo(), Radio(0).programNo());
    EXPECT_EQ(CheckDatabase(), std::vector<DatabaseFinding>{});
    MakeSampleDatabase(SAMPLE_FULL);
    EXPECT_EQ(CheckDatabase(), std::vector<DatabaseFinding>{});
}

// In the small sample TV channels 1 to 3 ("News 24", "Sport One", "Movie Max", service IDs
// 1 to 3) are on TP ID 1, TV channels 4 and 5 ("Kids TV", "Music Hits") on TP ID 2.
struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<DatabaseFinding> expected;
};

TEST_F(DatabaseFindingsTest, EachCheckFindsWhatItIsFor) {
    // Each case starts from a fresh small sample. Findings keep the record index from zero, while
    // their sentences number channels and TP IDs from one.
    const std::vector<Case> cases = {
        {"same transponder and service ID",
         [] { Tv(2).setProgramNo(1); },
         {{LIST_TV, 2, FindingKind::DuplicateService,
           "TV channel 3 (\"Movie Max\") repeats TV channel 1 (\"News 24\"): the same transponder "
           "(TP ID 1) and service ID (Program No 1)."}}},
        {"every repeat names the first channel",
         [] {
             // Channel 2 gets service ID 3 first and channel 1 next, so channels 1 to 3 all share
             // service ID 3. Both repeats name channel 1, the first of the group, and channel 3
             // does not name channel 2.
             Tv(1).setProgramNo(3);
             Tv(0).setProgramNo(3);
         },
         {{LIST_TV, 1, FindingKind::DuplicateService,
           "TV channel 2 (\"Sport One\") repeats TV channel 1 (\"News 24\"): the same transponder "
           "(TP ID 1) and service ID (Program No 3)."},
          {LIST_TV, 2, FindingKind::DuplicateService,
           "TV channel 3 (\"Movie Max\") repeats TV channel 1 (\"News 24\"): the same transponder "
           "(TP ID 1) and service ID (Program No 3)."}}},
        {"same service ID on another transponder", [] { Tv(3).setProgramNo(1); }, {}},
        {"same Program ID is no service ID", [] { Tv(2).setProgramId(Tv(0).programId()); }, {}},
        {"same name on the same transponder",
         [] { StoreName(Tv(1).nameField(), "News 24"); },
         {{LIST_TV, 1, FindingKind::DuplicateName,
           "TV channel 2 has the same name (\"News 24\") as TV channel 1 on transponder TP ID "
           "1."}}},
        {"same name on another transponder", [] { StoreName(Tv(3).nameField(), "News 24"); }, {}},
        {"a copied channel is reported once, as a repeated service",
         [] {
             // A whole copy has the same name and the same service on the same transponder, yet
             // only the repeated service is expected. Setting CH ID 2 keeps a numbering finding
             // away.
             Tv(1) = Tv(0);
             Tv(1).setChId(2);
         },
         {{LIST_TV, 1, FindingKind::DuplicateService,
           "TV channel 2 (\"News 24\") repeats TV channel 1 (\"News 24\"): the same transponder "
           "(TP ID 1) and service ID (Program No 1)."}}},
        {"radio channels are checked in their own list",
         [] {
             // Radio channel 2 moves onto radio channel 1's transponder and service ID. The
             // finding carries LIST_RADIO and names radio channels.
             Radio(1).setTpIndex(Radio(0).tpIndex());
             Radio(1).setProgramNo(1);
         },
         {{LIST_RADIO, 1, FindingKind::DuplicateService,
           "Radio channel 2 (\"Jazz FM\") repeats Radio channel 1 (\"Radio One\"): the same "
           "transponder (TP ID 1) and service ID (Program No 1)."}}},
        {"empty channel names",
         [] {
             // One empty name and two all-blank names each give EmptyName. Findings come TV first,
             // then radio, each in record order.
             StoreName(Radio(4).nameField(), "");
             StoreName(Tv(0).nameField(), "   ");
             StoreName(Tv(1).nameField(), "   "); // blank names do not repeat each other
         },
         {{LIST_TV, 0, FindingKind::EmptyName, "TV channel 1 has no name."},
          {LIST_TV, 1, FindingKind::EmptyName, "TV channel 2 has no name."},
          {LIST_RADIO, 4, FindingKind::EmptyName, "Radio channel 5 has no name."}}},
        {"empty satellite name",
         [] { StoreName(g_SatTable[2].nameField(), ""); },
         {{LIST_SAT, 2, FindingKind::EmptyName, "Satellite 3 has no name."}}},
        {"the null PID 8191 is in range",
         [] {
             // MAX_PID itself is allowed in every PID column, so no finding is expected.
             Tv(4).setVideoPid(MAX_PID);
             Tv(4).setAudioPid(MAX_PID);
             Tv(4).setPcrPid(MAX_PID);
             Tv(4).setDataPid(MAX_PID);
             Tv(4).set(ChFields::subtitlePid, MAX_PID);
         },
         {}},
        {"each PID above 8191",
         [] {
             // Each PID column past the limit gives its own finding, in the order video, audio,
             // PCR, data, subtitle. 0x2000 shows as 8192 and 0xFFFF as 65535.
             Tv(4).setVideoPid(8192);
             Tv(4).setAudioPid(0xFFFF);
             Tv(4).setPcrPid(9000);
             Tv(4).setDataPid(0x2000);
             Tv(4).set(ChFields::subtitlePid, 65535);
         },
         {{LIST_TV, 4, FindingKind::PidOutOfRange,
           "TV channel 5 (\"Music Hits\") has Video PID 8192, beyond 8191."},
          {LIST_TV, 4, FindingKind::PidOutOfRange,
           "TV channel 5 (\"Music Hits\") has Audio PID 65535, beyond 8191."},
          {LIST_TV, 4, FindingKind::PidOutOfRange,
           "TV channel 5 (\"Music Hits\") has PCR PID 9000, beyond 8191."},
          {LIST_TV, 4, FindingKind::PidOutOfRange,
           "TV channel 5 (\"Music Hits\") has data PID 8192, beyond 8191."},
          {LIST_TV, 4, FindingKind::PidOutOfRange,
           "TV channel 5 (\"Music Hits\") has Subtitle PID 65535, beyond 8191."}}},
        {"consistency findings with their records, in table order",
         [] {
             // Radio numbering is broken first, yet the transponder finding comes first, then TV,
             // then radio. Findings follow table order, not the order of the edits.
             Radio(0).setChId(9);
             g_TpTable[3].set(TpFields::satIndex, 9);
             Tv(9).setChId(77);
         },
         {{LIST_TP, 3, FindingKind::TpSatelliteMissing,
           "Transponder slot 3 belongs to satellite 10, which does not exist (6 satellites)."},
          {LIST_TV, 9, FindingKind::ChIdNumbering,
           "TV channel 10 has CH ID 77; the editor expects 10."},
          {LIST_RADIO, 0, FindingKind::ChIdNumbering,
           "Radio channel 1 has CH ID 9; the editor expects 1."}}},
        {"a record's consistency finding comes before its content findings",
         [] {
             // Channel 3 takes channel 1's service ID, and both move to slot 500, past the 48
             // transponders. The repeat is still found there as TP ID 501, listed after channel
             // 3's own slot finding.
             Tv(2).setProgramNo(1);
             Tv(2).setTpIndex(500);
             Tv(0).setTpIndex(500);
         },
         {{LIST_TV, 0, FindingKind::ChTpBeyond,
           "TV channel 1 (\"News 24\") names transponder slot 500, beyond the 48 transponders."},
          {LIST_TV, 2, FindingKind::ChTpBeyond,
           "TV channel 3 (\"Movie Max\") names transponder slot 500, beyond the 48 transponders."},
          {LIST_TV, 2, FindingKind::DuplicateService,
           "TV channel 3 (\"Movie Max\") repeats TV channel 1 (\"News 24\"): the same transponder "
           "(TP ID 501) and service ID (Program No 1)."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeSampleDatabase(SAMPLE_SMALL);
        c.change();
        EXPECT_EQ(CheckDatabase(), c.expected);
    }
}

TEST_F(DatabaseFindingsTest, AnOverflowingSatelliteIsTheSatellitesFinding) {
    g_SatCount = 1;
    g_TpCount = 300;
    for (int i = 0; i < 300; ++i) {
        g_TpTable[i].setTpId(static_cast<uint16_t>(i));
        g_TpTable[i].setFreq(11000);
    }
    // Named so that no empty-name finding joins the overflow warning.
    StoreName(g_SatTable[0].nameField(), "Astra");
    // Stores 8 in slot 7, which shows as TP ID 9 where 8 is expected. The satellite finding is
    // expected before the transponder finding.
    g_TpTable[7].setTpId(8);
    const std::vector<DatabaseFinding> expected = {
        {LIST_SAT, 0, FindingKind::TpIndexOverflow,
         "Satellite 1 has more than 255 transponders; the rest are left out of its transponder "
         "index."},
        {LIST_TP, 7, FindingKind::TpIdNumbering,
         "Transponder slot 7 has TP ID 9; the editor expects 8."}};
    EXPECT_EQ(CheckDatabase(), expected);
}

TEST_F(DatabaseFindingsTest, TheConsistencySentencesAreThoseOfTheConsistencyCheck) {
    MakeSampleDatabase(SAMPLE_SMALL);
    g_TpTable[3].set(TpFields::satIndex, 9);
    Tv(4).setTpIndex(200);
    g_TpTable[7].setFreq(0);
    Radio(0).setTpIndex(7);
    Tv(9).setChId(77);
    // The same breakage is checked both ways: the text of each ConsistencyFindings entry must
    // equal the sentence at the same place.
    const std::vector<std::string> sentences = CheckDatabaseConsistency();
    std::vector<std::string> fromFindings;
    for (const DatabaseFinding& f : ConsistencyFindings())
        fromFindings.push_back(f.text);
    EXPECT_EQ(fromFindings, sentences);
    EXPECT_GE(sentences.size(), 4u);
}

// A file is checked as the database in memory would be, and the database in memory is as it
// was afterwards, also when the file is refused.
TEST_F(DatabaseFindingsTest, AFileIsCheckedWithoutTouchingTheDatabaseInMemory) {
    // Two files are written from the small sample: one with channel 3 repeating channel 1's
    // service, and one unchanged. expected keeps the single finding of the first.
    TempDir dir;
    MakeSampleDatabase(SAMPLE_SMALL);
    Tv(2).setProgramNo(1);
    const std::vector<DatabaseFinding> expected = CheckDatabase();
    ASSERT_EQ(expected.size(), 1u);
    ASSERT_TRUE(StoreUdbFile(dir.path("repeat.UDB")).Ok());
    MakeSampleDatabase(SAMPLE_SMALL);
    ASSERT_TRUE(StoreUdbFile(dir.path("clean.UDB")).Ok());
    // Eight bytes of text that are no database, so the file must be refused.
    WriteBytes(dir.path("damaged.UDB"), {'n', 'o', 't', ' ', 'a', ' ', 'd', 'b'});

    MakeSampleDatabase(SAMPLE_FULL);
    // Memory then holds other tables, the full sample with an emptied name, so a check that read
    // memory instead of the file would give other findings.
    StoreName(Tv(0).nameField(), "");
    // own is the byte image of memory, kept to prove that checking files changes nothing.
    const std::vector<uint8_t> own = BuildUdbImage();
    const std::vector<DatabaseFinding> ownFindings = CheckDatabase();
    ASSERT_FALSE(ownFindings.empty());
    const CResult<std::vector<DatabaseFinding>> repeat = CheckDatabaseFile(dir.path("repeat.UDB"));
    ASSERT_TRUE(repeat.Ok()) << repeat.Error().Text();
    EXPECT_EQ(*repeat, expected);
    const CResult<std::vector<DatabaseFinding>> clean = CheckDatabaseFile(dir.path("clean.UDB"));
    ASSERT_TRUE(clean.Ok()) << clean.Error().Text();
    EXPECT_EQ(*clean, std::vector<DatabaseFinding>{});
    EXPECT_EQ(BuildUdbImage(), own);
    // A damaged file and one never written must both fail with a non-empty error text.
    for (const char* refused : {"damaged.UDB", "missing.UDB"}) {
        const CResult<std::vector<DatabaseFinding>> r = CheckDatabaseFile(dir.path(refused));
        EXPECT_FALSE(r.Ok()) << refused;
        EXPECT_NE(r.Error().Text(), "") << refused;
    }
    EXPECT_EQ(BuildUdbImage(), own);
    // After the refused files, memory still gives the same image and the same findings.
    EXPECT_EQ(CheckDatabase(), ownFindings);
}

TEST_F(DatabaseFindingsTest, TheSummaryListsTheFirstFindingsAndCountsTheRest) {
    std::vector<DatabaseFinding> findings;
    // An empty list gives an empty string. Lines are joined by newlines, with none after the last.
    EXPECT_EQ(FindingsSummary(findings), "");
    for (int i = 0; i < 3; ++i)
        findings.push_back({LIST_TV, i, FindingKind::EmptyName, "F" + std::to_string(i + 1)});
    EXPECT_EQ(FindingsSummary(findings), "F1\nF2\nF3");
    EXPECT_EQ(FindingsSummary(findings, 3), "F1\nF2\nF3");
    // With a limit of 2, the third finding becomes a count line.
    EXPECT_EQ(FindingsSummary(findings, 2), "F1\nF2\nand 1 more.");
    for (int i = 3; i < 25; ++i)
        findings.push_back({LIST_TV, i, FindingKind::EmptyName, "F" + std::to_string(i + 1)});
    const std::string summary = FindingsSummary(findings);
    // Without a limit argument, 20 lines are shown: of 25 findings, F1 to F20 appear and 5 are
    // counted. That gives 19 newlines between them plus one before the count, 20 in all.
    EXPECT_EQ(summary.substr(summary.size() - 19), "F19\nF20\nand 5 more.");
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 20);
}

} // namespace
