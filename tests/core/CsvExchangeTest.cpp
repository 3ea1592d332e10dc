#include "db/CsvExchange.h"

#include "TestSupport.h"
#include "common/CsvText.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using Texts = std::array<std::string, CSV_LIST_COUNT>;

Texts ExportTexts() {
    Texts texts;
    for (int list = LIST_SAT; list <= LIST_RADIO; ++list)
        texts[static_cast<size_t>(list)] = ListCsvText(list);
    return texts;
}

// The CSV text with the records changed by `edit` (record 0 is the header).
std::string EditCsv(const std::string& text,
                    const std::function<void(std::vector<CsvRecord>&)>& edit) {
    std::vector<CsvRecord> records;
    std::string error;
    EXPECT_TRUE(ParseCsv(text, records, error)) << error;
    edit(records);
    std::string out;
    for (const CsvRecord& r : records)
        out += CsvRecordLine(r.fields);
    return out;
}

std::string JoinedErrors(const CsvImportResult& r) {
    std::string text;
    for (const std::string& e : r.errors)
        text += e + "\n";
    return text;
}

class CsvExchangeTest : public DatabaseTest {};

TEST(CsvTextTest, QuotesWhatNeedsItAndReadsItBack) {
    const std::vector<std::string> fields{"plain", "a,b", "say \"hi\"", "two\r\nlines", ""};
    const std::string line = CsvRecordLine(fields);
    EXPECT_EQ(line, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\r\n");
    std::vector<CsvRecord> records;
    std::string error;
    ASSERT_TRUE(ParseCsv(line + "next\n", records, error)) << error;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fields, fields);
    EXPECT_EQ(records[1].line, 3); // the quoted line end counts
    EXPECT_EQ(records[1].fields, std::vector<std::string>{"next"});
}

TEST(CsvTextTest, RefusesBrokenQuotingNamingTheLine) {
    std::vector<CsvRecord> records;
    std::string error;
    EXPECT_FALSE(ParseCsv("a,b\n\"open,c\n", records, error));
    EXPECT_EQ(error, "line 2: a quoted field is not closed before the end of the file");
    EXPECT_FALSE(ParseCsv("a\n\"x\"y,z\n", records, error));
    EXPECT_EQ(error, "line 2: a quoted field is followed by text before the next comma");
}

TEST_F(CsvExchangeTest, FullSampleComesBackByteForByte) {
    MakeSampleDatabase(SAMPLE_FULL);
    // Names the lists show in code page 949, with CSV's special characters, a line end and a
    // byte that starts no character of the code page.
    StoreName(g_SatTable[3].nameField(), "\xC7\xD1\xB1\xDB \"K\"");
    StoreName(g_ChListHead[0][7].nameField(), "a,b\nc");
    StoreName(g_ChListHead[1][9].nameField(), "x\xFFy");
    const std::vector<uint8_t> before = BuildUdbImage();

    TempDir tmp;
    const CResult<> exported = ExportCsvFiles(tmp.path("csv"));
    ASSERT_TRUE(exported.Ok()) << exported.Error().Text();
    const std::string sats = ReadText(tmp.path("csv/satellites.csv"));
    EXPECT_NE(sats.find("\"\xED\x95\x9C\xEA\xB8\x80 \"\"K\"\"\""), std::string::npos);
    EXPECT_EQ(sats.substr(0, sats.find("\r\n")),
              "No,Sat Name,Sat Information,LNB Type,LNB Set,High Local,Low Local,DiSEqC,"
              "Polarity,0/12V Switch,0/22KHz Switch,Link Search,Moter Position,Moter State");

    const CsvImportResult r = ImportCsvFiles(tmp.path("csv"));
    ASSERT_TRUE(r.ok) << JoinedErrors(r);
    EXPECT_EQ(r.changed, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(BuildUdbImage(), before);
}

TEST_F(CsvExchangeTest, ChangedCellsGoThroughTheStoreRules) {
    MakeSampleDatabase(SAMPLE_SMALL);
    Texts texts = ExportTexts();
    const ChRecord tvBefore = g_ChListHead[0][4];
    texts[LIST_TV] = EditCsv(texts[LIST_TV], [](std::vector<CsvRecord>& rows) {
        rows[5].fields[1] = "\xED\x95\x9C\xEA\xB8\x80 TV"; // "한글 TV" in UTF-8
        rows[5].fields[5] = "0777";
        rows[5].fields[14] = "Lock";
    });
    texts[LIST_TP] = EditCsv(texts[LIST_TP], [](std::vector<CsvRecord>& rows) {
        rows[2].fields[2] = "11111";
        rows[2].fields[5] = "Auto";
        rows[2].fields[6] = "5/6";
    });
    // Rows in another order still name their records.
    texts[LIST_SAT] = EditCsv(texts[LIST_SAT], [](std::vector<CsvRecord>& rows) {
        std::swap(rows[1], rows[2]);
        rows[1].fields[3] = "OCS";
    });

    const CsvImportResult r = ImportCsvTexts(texts);
    ASSERT_TRUE(r.ok) << JoinedErrors(r);
    EXPECT_EQ(r.changed, (std::array<int, 4>{1, 1, 1, 0}));
    const ChRecord& tv = g_ChListHead[0][4];
    EXPECT_EQ(tv.name(), "\xC7\xD1\xB1\xDB TV");
    EXPECT_EQ(tv.videoPid(), 777);
    EXPECT_EQ(tv.lock(), 1u);
    EXPECT_EQ(tv.audioPid(), tvBefore.audioPid());
    EXPECT_TRUE(std::equal(tv.bytes.begin() + ChFields::BOX_DATA,
                           tv.bytes.begin() + ChFields::BOX_DATA + ChFields::BOX_DATA_SIZE,
                           tvBefore.bytes.begin() + ChFields::BOX_DATA));
    EXPECT_EQ(g_TpTable[1].freq(), 11111);
    EXPECT_EQ(g_TpTable[1].polar(), 2u);
    EXPECT_EQ(g_TpTable[1].fec(), 0x10u);
    EXPECT_EQ(g_SatTable[1].lnbType(), 2u);
}

TEST_F(CsvExchangeTest, FavoriteGroupsTravelByName) {
    MakeSampleDatabase(SAMPLE_SMALL);
    g_ChListHead[0][0].set(ChFields::favorite, 0x03);
    g_ChListHead[0][1].set(ChFields::favorite, 0);
    g_ChListHead[1][2].set(ChFields::favorite, 0x80);
    const std::vector<uint8_t> before = BuildUdbImage();
    Texts texts = ExportTexts();
    std::vector<CsvRecord> tv, radio;
    std::string error;
    ASSERT_TRUE(ParseCsv(texts[LIST_TV], tv, error)) << error;
    ASSERT_TRUE(ParseCsv(texts[LIST_RADIO], radio, error)) << error;
    EXPECT_EQ(tv[1].fields[11], "Movie+News");
    EXPECT_EQ(tv[2].fields[11], "None");
    EXPECT_EQ(radio[3].fields[11], "Misc");

    // Onto a database whose channels are in other groups: the file's groups come back.
    g_ChListHead[0][0].set(ChFields::favorite, 0x10);
    g_ChListHead[0][1].set(ChFields::favorite, 0x01);
    g_ChListHead[1][2].set(ChFields::favorite, 0);
    CsvImportResult r = ImportCsvTexts(texts);
    ASSERT_TRUE(r.ok) << JoinedErrors(r);
    EXPECT_EQ(r.changed, (std::array<int, 4>{0, 0, 2, 1}));
    EXPECT_EQ(BuildUdbImage(), before);

    // Groups written by hand, and the "Fav" of an older export, which keeps a channel's groups.
    texts[LIST_TV] = EditCsv(texts[LIST_TV], [](std::vector<CsvRecord>& rows) {
        rows[1].fields[11] = "Fav";
        rows[2].fields[11] = "Sports + Music";
        rows[3].fields[11] = "None";
    });
    r = ImportCsvTexts(texts);
    ASSERT_TRUE(r.ok) << JoinedErrors(r);
    EXPECT_EQ(g_ChListHead[0][0].favorite(), 0x03u);
    EXPECT_EQ(g_ChListHead[0][1].favorite(), 0x0Cu);
    EXPECT_EQ(g_ChListHead[0][2].favorite(), 0u);
}

struct ImportErrorCase {
    const char* what;
    int list;
    std::function<void(std::vector<CsvRecord>&)> edit;
    const char* error;
};

TEST_F(CsvExchangeTest, BadFilesAreRefusedWithLineColumnAndReasonAndChangeNothing) {
    const ImportErrorCase cases[] = {
        {"letters in a number", LIST_TP, [](auto& r) { r[3].fields[2] = "12a00"; },
         "transponders.csv line 4, column 3 (Freq): \xE2\x80\x9C"
         "12a00\xE2\x80\x9D is not a number"},
        {"number out of range", LIST_TP, [](auto& r) { r[3].fields[7] = "64"; },
         "transponders.csv line 4, column 8 (FineTune): Warning!! Beyond the bounds of number. "
         "(0\xE2\x88\xBC"
         "63)"},
        {"unknown choice", LIST_TP, [](auto& r) { r[2].fields[5] = "Diagonal"; },
         "transponders.csv line 3, column 6 (Polar): \xE2\x80\x9C"
         "Diagonal\xE2\x80\x9D is not one of Vertical, Horizon, Auto"},
        {"\"Fav\" for a channel in no group", LIST_TV,
         [](auto& r) {
             for (auto& row : r)
                 if (row.fields[11] == "None") {
                     row.fields[11] = "Fav";
                     break;
                 }
         },
         "(Favorite): \xE2\x80\x9C"
         "Fav\xE2\x80\x9D does not say which groups, and the channel is in none"},
        {"a group that does not exist", LIST_RADIO, [](auto& r) { r[4].fields[11] = "Cartoons"; },
         "radio.csv line 5, column 12 (Favorite): \xE2\x80\x9C"
         "Cartoons\xE2\x80\x9D is not \xE2\x80\x9CNone\xE2\x80\x9D or favourite groups "
         "joined by"},
        {"column the lists do not edit", LIST_RADIO, [](auto& r) { r[2].fields[3] = "77"; },
         "radio.csv line 3, column 4 (Program No): the column is not edited here; the "
         "database has \xE2\x80\x9C"
         "2\xE2\x80\x9D"},
        {"name longer than the box keeps", LIST_SAT,
         [](auto& r) { r[1].fields[1] = "Twelve bytes"; },
         "satellites.csv line 2, column 2 (Sat Name): the name \xE2\x80\x9CTwelve "
         "bytes\xE2\x80\x9D has 12 bytes in code page 949; the box keeps 11"},
        {"character the code page lacks", LIST_SAT,
         [](auto& r) { r[1].fields[1] = "\xF0\x9F\x98\x80"; },
         "satellites.csv line 2, column 2 (Sat Name): \xE2\x80\x9C\xF0\x9F\x98\x80\xE2\x80\x9D "
         "has a character code page 949 cannot hold"},
        {"wrong header", LIST_TV, [](auto& r) { r[0].fields[1] = "Name"; },
         "tv.csv line 1: column 2 of the header is \xE2\x80\x9CName\xE2\x80\x9D, the list's is "
         "\xE2\x80\x9CService Name\xE2\x80\x9D"},
        {"extra header column", LIST_TV, [](auto& r) { r[0].fields.push_back("More"); },
         "tv.csv line 1: the header has 17 columns, the list has 16"},
        {"row removed", LIST_RADIO, [](auto& r) { r.pop_back(); },
         "radio.csv: 29 rows, the database has 30 radio channels; an import changes records, "
         "it neither adds nor removes them"},
        {"row added", LIST_SAT, [](auto& r) { r.push_back(r.back()); },
         "satellites.csv: 7 rows, the database has 6 satellites"},
        {"unknown ID", LIST_TV, [](auto& r) { r[4].fields[0] = "999"; },
         "tv.csv line 5, column 1 (CH ID): no record has the ID \xE2\x80\x9C"
         "999\xE2\x80\x9D"},
        {"ID twice", LIST_TV, [](auto& r) { r[4].fields[0] = "1"; },
         "tv.csv line 5, column 1 (CH ID): the ID \xE2\x80\x9C"
         "1\xE2\x80\x9D is on line 2 already"},
        {"row with a field too few", LIST_TP, [](auto& r) { r[6].fields.pop_back(); },
         "transponders.csv line 7: 7 fields, the header has 8"},
        {"empty file", LIST_RADIO, [](auto& r) { r.clear(); },
         "radio.csv: the file is empty; it needs the header row"},
    };
    for (const ImportErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakeSampleDatabase(SAMPLE_SMALL);
        const std::vector<uint8_t> before = BuildUdbImage();
        Texts texts = ExportTexts();
        // A good change in another file is undone with the refusal.
        texts[LIST_SAT] = EditCsv(texts[LIST_SAT], [](auto& r) { r[6].fields[5] = "10000"; });
        texts[static_cast<size_t>(c.list)] = EditCsv(texts[static_cast<size_t>(c.list)], c.edit);
        const CsvImportResult r = ImportCsvTexts(texts);
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.errors.size(), 1u) << JoinedErrors(r);
        EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
        EXPECT_EQ(r.changed, (std::array<int, 4>{0, 0, 0, 0}));
        EXPECT_EQ(BuildUdbImage(), before);
    }
}

TEST_F(CsvExchangeTest, LinesCountTheLineEndsInsideQuotedNames) {
    MakeSampleDatabase(SAMPLE_SMALL);
    StoreName(g_ChListHead[0][0].nameField(), "a\nb\nc");
    Texts texts = ExportTexts();
    texts[LIST_TV] = EditCsv(texts[LIST_TV], [](auto& r) { r[2].fields[6] = "9000"; });
    const CsvImportResult r = ImportCsvTexts(texts);
    ASSERT_EQ(r.errors.size(), 1u) << JoinedErrors(r);
    EXPECT_EQ(r.errors[0].rfind("tv.csv line 5, column 7 (Audio PID): ", 0), 0u) << r.errors[0];
}

TEST_F(CsvExchangeTest, EveryBadCellIsListed) {
    MakeSampleDatabase(SAMPLE_SMALL);
    Texts texts = ExportTexts();
    texts[LIST_TV] = EditCsv(texts[LIST_TV], [](auto& r) {
        r[2].fields[5] = "x";
        r[9].fields[12] = "Mono";
    });
    texts[LIST_SAT] = EditCsv(texts[LIST_SAT], [](auto& r) { r[3].fields[12] = "7000"; });
    const CsvImportResult r = ImportCsvTexts(texts);
    ASSERT_EQ(r.errors.size(), 3u) << JoinedErrors(r);
    EXPECT_EQ(r.errors[0].rfind("satellites.csv line 4, column 13 (Moter Position)", 0), 0u);
    EXPECT_EQ(r.errors[1].rfind("tv.csv line 3, column 6 (Video PID)", 0), 0u);
    EXPECT_EQ(r.errors[2].rfind("tv.csv line 10, column 13 (Audio Mode)", 0), 0u);
}

TEST_F(CsvExchangeTest, MissingFileIsNamedAndNothingIsRead) {
    MakeSampleDatabase(SAMPLE_SMALL);
    TempDir tmp;
    const CResult<> exported = ExportCsvFiles(tmp.dir().string());
    ASSERT_TRUE(exported.Ok()) << exported.Error().Text();
    std::filesystem::remove(tmp.path("tv.csv"));
    const CsvImportResult r = ImportCsvFiles(tmp.dir().string());
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.errors.size(), 1u) << JoinedErrors(r);
    EXPECT_NE(r.errors[0].find(tmp.path("tv.csv")), std::string::npos) << r.errors[0];
}

TEST_F(CsvExchangeTest, ByteOrderMarkOfASpreadsheetIsSkipped) {
    MakeSampleDatabase(SAMPLE_SMALL);
    Texts texts = ExportTexts();
    texts[LIST_SAT] = "\xEF\xBB\xBF" + texts[LIST_SAT];
    const CsvImportResult r = ImportCsvTexts(texts);
    EXPECT_TRUE(r.ok) << JoinedErrors(r);
}

} // namespace
