/*
 * Tests the per-column rules of the satellite, transponder, TV and radio lists. The rules cover
 * the column tables, cell texts, which editor a click opens or why none opens, what ending an edit
 * stores, and the fills that choose listed rows. The fixture writes three named satellites, six
 * transponders with varied satellite indices and five channels per channel list straight into the
 * globals. That makes lookups across tables and count bounds meet known gaps. Tests that need no
 * table state use plain TEST with records built on the spot.
 */
#include "db/FieldRules.h"

#include "TestSupport.h"
#include "db/Database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The four range warnings differ only in the top number; the bytes between "0" and the top are
// kept exactly as the rule emits them.
const std::string W29999 = "Warning!!\n\nBeyond the bounds of number. (0\xA1\xAD"
                           "29999)";
const std::string W6000 = "Warning!!\n\nBeyond the bounds of number. (0\xA1\xAD"
                          "6000)";
const std::string W63 = "Warning!!\n\nBeyond the bounds of number. (0\xA1\xAD"
                        "63)";
const std::string W8191 = "Warning!!\n\nBeyond the bounds of number. (0\xA1\xAD"
                          "8191)";

// Zero-fills the whole field before copying so no old byte follows the name; the text must not
// exceed size bytes.
void SetName(uint8_t* field, int size, const char* text) {
    std::memset(field, 0, static_cast<size_t>(size));
    std::memcpy(field, text, std::strlen(text));
}

class FieldRulesTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        const char* satNames[] = {"Astra", "Hotbird", "Thor"};
        for (int i = 0; i < 3; ++i) {
            SetName(g_SatTable[i].nameField(), SatFields::NAME_SIZE, satNames[i]);
        }
        g_SatCount = 3;
        // Slot i: tpId i; satellites 0, 1, 2, NO_SAT, 0 (empty), 9 (no such satellite).
        const int sats[] = {0, 1, 2, NO_SAT, 0, 9};
        for (int i = 0; i < 6; ++i) {
            TpRecord& tp = g_TpTable[i];
            tp.setTpId(static_cast<uint16_t>(i));
            // Slot 4 gets frequency 0, the empty-transponder case: its satellite name cell stays
            // blank and FillTpList writes automatic settings into it.
            tp.setFreq(i == 4 ? 0 : static_cast<uint16_t>(11000 + i));
            tp.set(TpFields::satIndex, static_cast<uint32_t>(sats[i]));
            // A fixed FEC code that later tests expect non-empty transponders to keep.
            tp.set(TpFields::fec, 0x04);
        }
        g_TpCount = 6;
        // Kind 0 and 1 index the two channel lists; ids start at 1 so row text "1" selects index
        // 0.
        for (int kind = 0; kind < 2; ++kind) {
            for (int i = 0; i < 5; ++i) {
                ChRecord& ch = g_ChListHead[kind][i];
                ch.setChId(static_cast<uint16_t>(i + 1));
                SetName(ch.nameField(), ChFields::NAME_SIZE, "Service");
            }
            g_ChCount[kind] = 5;
        }
    }

    static ChRecord& Tv(int i) { return g_ChListHead[ID_CH_TV_SERVICE][i]; }
};

// A code written into `field` and the text its list cell must show in `column`.
struct CodeCell {
    BitField field;
    uint32_t code;
    int column;
    std::string text;
};

// --- columns ---------------------------------------------------------------------------

TEST(FieldColumns, TablesHaveTheirColumnsInOrder) {
    // Expected column count of the table, plus the header and width of one column in it.
    struct Case {
        int table;
        size_t count;
        int column;
        std::string header;
        int width;
    };
    const Case cases[] = {
        {LIST_SAT, 14, 0, "No", 30},
        {LIST_SAT, 14, 2, "Sat Information", 120},
        {LIST_SAT, 14, 10, "0/22KHz Switch", 103},
        {LIST_SAT, 14, 13, "Moter State", 85},
        {LIST_TP, 8, 0, "TP ID", 50},
        {LIST_TP, 8, 7, "FineTune", 80},
        {LIST_TV, 16, 8, "data PID", 70},
        {LIST_RADIO, 16, 15, "Hide CH", 70},
        {LIST_RADIO, 16, 10, "Free/CA Mode", 100},
    };
    for (const Case& c : cases) {
        std::span<const ColumnDef> cols = ListColumns(c.table);
        ASSERT_EQ(cols.size(), c.count) << c.table;
        EXPECT_EQ(cols[c.column].header, c.header);
        EXPECT_EQ(cols[c.column].width, c.width) << c.header;
    }
    // Table numbers run 0 to 3, so table 4 has no columns.
    EXPECT_TRUE(ListColumns(4).empty());
}

// --- cell texts ------------------------------------------------------------------------

TEST(FieldCellText, SatInformationFormat) {
    // Band 0 shows " C-Band" and the other codes shown give "KU-Band". Position is in tenths,
    // printed with one decimal at least four wide after two spaces: 5 becomes "   0.5", 2047
    // becomes "  204.7". The west flag chooses W or E.
    struct Case {
        uint32_t band, position, west;
        std::string text;
    };
    const Case cases[] = {
        {0, 192, 0, " C-Band  19.2\xA2\xAA E"},
        {1, 130, 1, "KU-Band  13.0\xA2\xAA W"},
        {3, 5, 0, "KU-Band   0.5\xA2\xAA E"},
        {2, 2047, 1, "KU-Band  204.7\xA2\xAA W"},
    };
    for (const Case& c : cases) {
        SatRecord sat;
        sat.set(SatFields::band, c.band);
        sat.set(SatFields::position, c.position);
        sat.set(SatFields::west, c.west);
        EXPECT_EQ(SatCellText(sat, 2), c.text);
    }
}

// A code without a name prints as its decimal value, as diseqc 5 and 7 or polarity 3 do, while
// diseqc 4 still has a name.
TEST(FieldCellText, SatelliteCodesIncludingOnesWithoutText) {
    const CodeCell cases[] = {
        {SatFields::lnbType, 3, 3, "Wideband"}, {SatFields::lnbSet, 1, 4, "On"},
        {SatFields::diseqc, 4, 7, "D"},         {SatFields::diseqc, 5, 7, "5"},
        {SatFields::diseqc, 7, 7, "7"},         {SatFields::polarity, 2, 8, "0/22KHz"},
        {SatFields::polarity, 3, 8, "3"},       {SatFields::switch12V, 1, 9, "12V"},
        {SatFields::switch22k, 2, 10, "22KHz"}, {SatFields::switch22k, 3, 10, "3"},
        {SatFields::linkSearch, 0, 11, "Off"},
    };
    for (const CodeCell& c : cases) {
        SatRecord sat;
        sat.set(c.field, c.code);
        EXPECT_EQ(SatCellText(sat, c.column), c.text) << c.column << " " << c.code;
    }
    SatRecord sat;
    sat.setHighLocal(10600);
    sat.setMotorState(255);
    SetName(sat.nameField(), SatFields::NAME_SIZE, "Astra 1");
    EXPECT_EQ(SatCellText(sat, 1), "Astra 1");
    EXPECT_EQ(SatCellText(sat, 5), "10600");
    EXPECT_EQ(SatCellText(sat, 13), "255");
}

// Single-bit FEC codes and 0xFF have names; 0, and codes with two bits such as 0x03 or 0x41, show
// None. Column 0 shows tpId plus one, so 7 shows "8".
TEST(FieldCellText, TransponderFecPolarAndSatName) {
    struct Case {
        uint32_t fec;
        std::string text;
    };
    const Case fecs[] = {{0x01, "1/2"},  {0x10, "5/6"},  {0x20, "6/7"},  {0x80, "8/9"},
                         {0xFF, "Auto"}, {0x00, "None"}, {0x03, "None"}, {0x41, "None"}};
    for (const Case& c : fecs) {
        TpRecord tp;
        tp.set(TpFields::fec, c.fec);
        EXPECT_EQ(TpCellText(tp, 6, std::nullopt), c.text) << c.fec;
    }
    TpRecord tp;
    tp.setTpId(7);
    tp.setFreq(12000);
    tp.set(TpFields::polar, 3);
    tp.set(TpFields::fineTune, 63);
    tp.set(TpFields::skew, 200);
    EXPECT_EQ(TpCellText(tp, 0, std::nullopt), "8");
    EXPECT_EQ(TpCellText(tp, 1, std::string("Astra")), "Astra");
    // With no satellite name given, and on a transponder whose frequency is 0, the satellite
    // column is blank.
    EXPECT_EQ(TpCellText(tp, 1, std::nullopt), "");
    EXPECT_EQ(TpCellText(tp, 4, std::nullopt), "200");
    EXPECT_EQ(TpCellText(tp, 5, std::nullopt), "None");
    EXPECT_EQ(TpCellText(tp, 7, std::nullopt), "63");
    tp.setFreq(0);
    EXPECT_EQ(TpCellText(tp, 1, std::string("Astra")), "");
}

// Any non-zero favourite mask shows as "Fav", not as group names. Column 0 shows chId as it is,
// while column 2 shows tpIndex plus one (4 gives "5").
TEST(FieldCellText, ChannelCells) {
    ChRecord ch;
    ch.setChId(12);
    ch.setTpIndex(4);
    ch.set(ChFields::subtitlePid, 65535);
    const CodeCell cases[] = {
        {ChFields::favorite, 0, 11, "None"},   {ChFields::favorite, 0x80, 11, "Fav"},
        {ChFields::ca, 1, 10, "CA"},           {ChFields::audioMode, 3, 12, "None"},
        {ChFields::audioMode, 2, 12, "Right"}, {ChFields::serviceType, 1, 13, "RADIO"},
        {ChFields::lock, 1, 14, "Lock"},       {ChFields::hide, 1, 15, "On"},
        {ChFields::hide, 0, 15, "Off"},
    };
    for (const CodeCell& c : cases) {
        ChRecord rec = ch;
        rec.set(c.field, c.code);
        EXPECT_EQ(ChCellText(rec, c.column), c.text) << c.column;
    }
    EXPECT_EQ(ChCellText(ch, 0), "12");
    EXPECT_EQ(ChCellText(ch, 2), "5");
    EXPECT_EQ(ChCellText(ch, 9), "65535");
}

// CellText looks records up through the global counts. A row past the count or below 0, a
// satellite index of NO_SAT, or one beyond g_SatCount gives an empty cell instead of reading a
// stale slot.
TEST_F(FieldRulesTest, SatNameCellOfTransponderNeverReadsPastTheSatelliteTable) {
    EXPECT_EQ(CellText(LIST_TP, 1, 1), "Hotbird");
    EXPECT_EQ(CellText(LIST_TP, 3, 1), ""); // NO_SAT
    EXPECT_EQ(CellText(LIST_TP, 5, 1), ""); // satIndex 9, only 3 satellites
    EXPECT_EQ(CellText(LIST_SAT, 2, 0), "3");
    EXPECT_EQ(CellText(LIST_SAT, 3, 1), ""); // beyond the count
    EXPECT_EQ(CellText(LIST_TV, -1, 1), "");
}

// --- click rule ------------------------------------------------------------------------

TEST_F(FieldRulesTest, ClickOpensEditorsByColumn) {
    using K = CellEditor::Kind;
    struct Case {
        int table, column;
        K kind;
    };
    // Record 0 of each fixture table. Column 14 of the satellite list is one past its fourteen
    // columns and must open nothing.
    const Case cases[] = {
        {LIST_SAT, 0, K::None},    {LIST_SAT, 1, K::Edit},       {LIST_SAT, 2, K::None},
        {LIST_SAT, 3, K::Choices}, {LIST_SAT, 5, K::Edit},       {LIST_SAT, 6, K::Edit},
        {LIST_SAT, 12, K::Edit},   {LIST_SAT, 13, K::Edit},      {LIST_SAT, 14, K::None},
        {LIST_TP, 0, K::None},     {LIST_TP, 1, K::None},        {LIST_TP, 2, K::Edit},
        {LIST_TP, 3, K::Edit},     {LIST_TP, 4, K::None},        {LIST_TP, 5, K::Choices},
        {LIST_TP, 6, K::Choices},  {LIST_TP, 7, K::Edit},        {LIST_TV, 0, K::None},
        {LIST_TV, 1, K::Edit},     {LIST_TV, 2, K::None},        {LIST_TV, 4, K::None},
        {LIST_RADIO, 5, K::Edit},  {LIST_RADIO, 7, K::Edit},     {LIST_RADIO, 8, K::None},
        {LIST_RADIO, 10, K::None}, {LIST_RADIO, 11, K::Choices}, {LIST_TV, 13, K::None},
        {LIST_TV, 15, K::Choices},
    };
    for (const Case& c : cases) {
        // ClickRule takes table, record index and column.
        EXPECT_EQ(ClickRule(c.table, 0, c.column).kind, c.kind) << c.table << "/" << c.column;
    }
}

// Per table, the columns whose values come from a fixed set. Columns from -1 through the count are
// checked, so both out-of-range ends must be non-fixed.
TEST_F(FieldRulesTest, FixedValueColumnsAreTheSettingsColumns) {
    const std::vector<int> fixed[] = {
        {3, 4, 7, 8, 9, 10, 11}, {5, 6}, {10, 11, 12, 13, 14, 15}, {10, 11, 12, 13, 14, 15}};
    for (int list : {LIST_SAT, LIST_TP, LIST_TV, LIST_RADIO}) {
        const int columns = static_cast<int>(ListColumns(list).size());
        for (int column = -1; column <= columns; ++column) {
            const std::vector<int>& expected = fixed[list];
            const bool isFixed =
                std::find(expected.begin(), expected.end(), column) != expected.end();
            EXPECT_EQ(IsFixedValueColumn(list, column), isFixed) << list << "/" << column;
            // Every drop-down offers fixed values.
            if (column >= 0 && column < columns &&
                ClickRule(list, 0, column).kind == CellEditor::Kind::Choices) {
                EXPECT_TRUE(IsFixedValueColumn(list, column)) << list << "/" << column;
            }
        }
    }
    // Unknown table numbers have no fixed columns.
    EXPECT_FALSE(IsFixedValueColumn(4, 5));
    EXPECT_FALSE(IsFixedValueColumn(-1, 5));
}

// Satellite 1 has lnbType code 1, which disables column 6. On satellite 2, polarity code 1
// disables column 9 and leaves column 10 as choices; code 2 reverses the two.
TEST_F(FieldRulesTest, ClickConditionsReadTheRowsRecord) {
    using K = CellEditor::Kind;
    g_SatTable[1].set(SatFields::lnbType, 1);
    g_SatTable[2].set(SatFields::polarity, 1);
    EXPECT_EQ(ClickRule(LIST_SAT, 1, 6).kind, K::None);
    EXPECT_EQ(ClickRule(LIST_SAT, 0, 6).kind, K::Edit);
    EXPECT_EQ(ClickRule(LIST_SAT, 2, 9).kind, K::None);
    EXPECT_EQ(ClickRule(LIST_SAT, 2, 10).kind, K::Choices);
    g_SatTable[2].set(SatFields::polarity, 2);
    EXPECT_EQ(ClickRule(LIST_SAT, 2, 9).kind, K::Choices);
    EXPECT_EQ(ClickRule(LIST_SAT, 2, 10).kind, K::None);
}

// settingColumn names the column whose value disables the cell: 3 for the LNB type, 8 for
// polarity, and -1 for every other reason. Record 3 of the satellites is past the count, so it has
// no cell.
TEST_F(FieldRulesTest, ACellWithoutEditorSaysWhy) {
    using K = NoEditorReason::Kind;
    g_SatTable[1].set(SatFields::lnbType, 1);
    g_SatTable[2].set(SatFields::polarity, 1);
    struct Case {
        int table, record, column;
        K kind;
        int settingColumn;
    };
    const Case cases[] = {
        {LIST_SAT, 0, 1, K::HasEditor, -1},        {LIST_SAT, 0, 0, K::RecordNumber, -1},
        {LIST_SAT, 0, 2, K::MadeFromFields, -1},   {LIST_SAT, 0, 6, K::HasEditor, -1},
        {LIST_SAT, 1, 6, K::UnusedWithSetting, 3}, {LIST_SAT, 2, 9, K::UnusedWithSetting, 8},
        {LIST_SAT, 2, 10, K::HasEditor, -1},       {LIST_SAT, 0, 14, K::NoCell, -1},
        {LIST_SAT, 3, 1, K::NoCell, -1},           {LIST_TP, 0, 0, K::RecordNumber, -1},
        {LIST_TP, 0, 1, K::OtherRecord, -1},       {LIST_TP, 0, 4, K::ReadOnly, -1},
        {LIST_TV, 0, 0, K::RecordNumber, -1},      {LIST_TV, 0, 2, K::OtherRecord, -1},
        {LIST_TV, 0, 3, K::ReadOnly, -1},          {LIST_RADIO, 0, 13, K::ReadOnly, -1},
        {LIST_RADIO, 0, 14, K::HasEditor, -1},     {LIST_TV, 0, -1, K::NoCell, -1},
    };
    for (const Case& c : cases) {
        const NoEditorReason why = WhyNoEditor(c.table, c.record, c.column);
        EXPECT_EQ(why.kind, c.kind) << c.table << "/" << c.record << "/" << c.column;
        EXPECT_EQ(why.settingColumn, c.settingColumn) << c.table << "/" << c.column;
    }
}

// Preselect is the entry index of the record's code, or -1 when the code has no entry, as diseqc
// 6, polarity 3, polar 3 and audio mode 3 do.
TEST_F(FieldRulesTest, DropDownEntriesAndPreselection) {
    struct Case {
        int table, column;
        BitField field;
        uint32_t code;
        std::vector<std::string> entries;
        int preselect;
    };
    const std::vector<std::string> lnb{"Universal", "Single", "OCS", "Wideband"};
    const std::vector<std::string> polar{"Vertical", "Horizon", "Auto"};
    const std::vector<std::string> audio{"Surround", "Left", "Right"};
    const Case cases[] = {
        {LIST_SAT, 3, SatFields::lnbType, 2, lnb, 2},
        {LIST_SAT, 7, SatFields::diseqc, 4, {"None", "A", "B", "C", "D"}, 4},
        {LIST_SAT, 7, SatFields::diseqc, 6, {"None", "A", "B", "C", "D"}, -1},
        {LIST_SAT, 8, SatFields::polarity, 3, {"14/18V", "0/12V", "0/22KHz"}, -1},
        {LIST_SAT, 10, SatFields::switch22k, 1, {"Auto", "0KHz", "22KHz"}, 1},
        {LIST_SAT, 11, SatFields::linkSearch, 1, {"Off", "On"}, 1},
        {LIST_TP, 5, TpFields::polar, 1, polar, 1},
        {LIST_TP, 5, TpFields::polar, 3, polar, -1},
        {LIST_TV, 12, ChFields::audioMode, 0, audio, 0},
        {LIST_TV, 12, ChFields::audioMode, 3, audio, -1},
        {LIST_TV, 14, ChFields::lock, 1, {"Unlock", "Lock"}, 1},
        {LIST_RADIO, 15, ChFields::hide, 0, {"Off", "On"}, 0},
    };
    for (const Case& c : cases) {
        // The code is written into record 0 of the table that the column reads; channel tables map
        // to channel lists through table minus LIST_TV.
        if (c.table == LIST_SAT) {
            g_SatTable[0].set(c.field, c.code);
        } else if (c.table == LIST_TP) {
            g_TpTable[0].set(c.field, c.code);
        } else {
            g_ChListHead[c.table - LIST_TV][0].set(c.field, c.code);
        }
        CellEditor e = ClickRule(c.table, 0, c.column);
        EXPECT_EQ(e.entries, c.entries) << c.table << "/" << c.column;
        EXPECT_EQ(e.preselect, c.preselect) << c.table << "/" << c.column << " " << c.code;
    }
}

// The entries are not in bit order, so preselection goes by the code's cell text. 0x10 shows
// "5/6", found at index 6, and 0x20 shows "6/7" at index 4. Codes whose cell is "None" match no
// entry and give -1.
TEST_F(FieldRulesTest, FecListInItsOwnOrderPreselectsByText) {
    const std::vector<std::string> entries{"1/2", "2/3", "3/4", "4/5", "6/7",
                                           "8/9", "5/6", "7/8", "Auto"};
    struct Case {
        uint32_t fec;
        int preselect;
    };
    const Case cases[] = {{0x01, 0}, {0x08, 3}, {0x10, 6},  {0x20, 4}, {0x40, 7},
                          {0x80, 5}, {0xFF, 8}, {0x00, -1}, {0x03, -1}};
    for (const Case& c : cases) {
        g_TpTable[2].set(TpFields::fec, c.fec);
        CellEditor e = ClickRule(LIST_TP, 2, 6);
        EXPECT_EQ(e.kind, CellEditor::Kind::Choices);
        EXPECT_EQ(e.entries, entries);
        EXPECT_EQ(e.preselect, c.preselect) << c.fec;
    }
}

// Each group entry gets "*  " when its bit is set and three spaces otherwise, after None and
// before Fav. Preselect is 9, the Fav entry, for any non-zero mask, and 0, the None entry, for
// mask 0.
TEST_F(FieldRulesTest, FavouritesListMarksMemberGroups) {
    Tv(0).set(ChFields::favorite, 0x03); // Movie and News
    CellEditor e = ClickRule(LIST_TV, 0, 11);
    const std::vector<std::string> expected{"   None",  "*  Movie",    "*  News",  "   Sports",
                                            "   Music", "   Children", "   Drama", "   Family",
                                            "   Misc",  "   Fav"};
    EXPECT_EQ(e.entries, expected);
    EXPECT_EQ(e.preselect, 9);
    Tv(0).set(ChFields::favorite, 0);
    EXPECT_EQ(ClickRule(LIST_TV, 0, 11).preselect, 0);
}

TEST_F(FieldRulesTest, ClickOutsideTheTableOpensNothing) {
    struct Case {
        int table, index;
    };
    // Index -1, an index equal to the count, index 4000 and table 7 all fall outside.
    const Case cases[] = {{LIST_SAT, -1},  {LIST_SAT, 3},   {LIST_TP, 6}, {LIST_TV, -1},
                          {LIST_RADIO, 5}, {LIST_TV, 4000}, {7, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClickRule(c.table, c.index, 1).kind, CellEditor::Kind::None)
            << c.table << "/" << c.index;
    }
}

// --- end-of-edit rule ------------------------------------------------------------------

TEST(FieldParse, LeadingNumberSaturates) {
    struct Case {
        std::string text;
        int value;
    };
    // Reads optional spaces, a sign and digits up to the first non-digit, and no digits gives 0.
    // Out-of-range values clamp to INT_MAX or INT_MIN: 4294967297, which is 2^32 + 1, must not
    // wrap to 1.
    const Case cases[] = {{"", 0},
                          {"abc", 0},
                          {"123", 123},
                          {"12ab3", 12},
                          {"  42", 42},
                          {"-5", -5},
                          {"+7", 7},
                          {"99999999999", INT_MAX},
                          {"4294967297", INT_MAX},
                          {"-99999999999", INT_MIN},
                          {"2147483647", INT_MAX}};
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLeadingNumber(c.text), c.value) << c.text;
    }
}

TEST(FieldParse, RecordIndexFromRowText) {
    struct Case {
        std::string text;
        int index;
    };
    // Row text is one-based: the index is the number minus one, and zero, negative or non-numeric
    // text gives -1.
    const Case cases[] = {{"1", 0}, {"12", 11}, {"0", -1}, {"", -1}, {"x", -1}, {"-3", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(RecordIndexFromRowText(c.text), c.index) << c.text;
    }
}

// Each case edits record 0 through row text "1". Ranges checked here are 0..29999 for local
// frequencies and transponder frequency, 0..6000 for motor position, 0..63 for fine tune and
// 0..8191 for PIDs. Motor state accepts up to 6000 but holds at most 255, so "256" and "6000" both
// read back 255. Empty text parses to 0 and is stored.
TEST_F(FieldRulesTest, NumberRulesStoreOrWarnAtTheirBounds) {
    struct Case {
        int table, column;
        std::string text;
        std::string warning; // empty: stored
        int expected;        // value read back (the old value when refused)
    };
    // Reads the field behind a column of record 0; satellite column 13 falls to the default
    // branch.
    auto read = [](int table, int column) -> int {
        if (table == LIST_SAT) {
            const SatRecord& s = g_SatTable[0];
            switch (column) {
            case 5:
                return s.highLocal();
            case 6:
                return s.lowLocal();
            case 12:
                return s.motorPosition();
            default:
                return s.motorState();
            }
        }
        if (table == LIST_TP) {
            const TpRecord& t = g_TpTable[0];
            return column == 2   ? t.freq()
                   : column == 3 ? t.symbol()
                                 : static_cast<int>(t.fineTune());
        }
        const ChRecord& c = g_ChListHead[table - LIST_TV][0];
        return column == 5 ? c.videoPid() : column == 6 ? c.audioPid() : c.pcrPid();
    };
    const Case cases[] = {
        {LIST_SAT, 5, "29999", "", 29999},
        {LIST_SAT, 5, "30000", W29999, 29999},
        {LIST_SAT, 6, "0", "", 0},
        {LIST_SAT, 6, "-1", W29999, 0},
        {LIST_SAT, 12, "6000", "", 6000},
        {LIST_SAT, 12, "6001", W6000, 6000},
        {LIST_SAT, 13, "255", "", 255},
        {LIST_SAT, 13, "17", "", 17},
        {LIST_SAT, 13, "256", "", 255},
        {LIST_SAT, 13, "6000", "", 255},
        {LIST_SAT, 13, "6001", W6000, 255},
        {LIST_TP, 2, "29999", "", 29999},
        {LIST_TP, 2, "30000", W29999, 29999},
        {LIST_TP, 3, "59999", "", 59999},
        {LIST_TP, 3, "60000", W29999, 59999},
        {LIST_TP, 3, "", "", 0},
        {LIST_TP, 7, "63", "", 63},
        {LIST_TP, 7, "64", W63, 63},
        {LIST_TV, 5, "8191", "", 8191},
        {LIST_TV, 5, "8192", W8191, 8191},
        {LIST_TV, 6, "12abc", "", 12},
        {LIST_RADIO, 7, "8191", "", 8191},
        {LIST_RADIO, 7, "99999999999", W8191, 8191},
        {LIST_TP, 2, "4294967297", W29999, 29999},
    };
    for (const Case& c : cases) {
        const int before = read(c.table, c.column);
        EditResult r = EndOfEdit(c.table, "1", c.column, c.text, "old");
        // Modified only when the value read back differs from the one before, so a refused edit or
        // the same value is no change.
        EXPECT_EQ(r.modified, c.expected != before) << c.text;
        EXPECT_EQ(r.WarningText(), c.warning) << c.table << "/" << c.column << " " << c.text;
        EXPECT_EQ(r.stored, c.warning.empty()) << c.text;
        if (c.warning.empty()) {
            // A stored cell keeps the typed text, so "12abc" stays as typed while 12 is stored.
            EXPECT_EQ(r.cellText, c.text);
        } else {
            EXPECT_FALSE(r.cellText.has_value()) << c.text;
        }
        EXPECT_EQ(read(c.table, c.column), c.expected)
            << c.table << "/" << c.column << " " << c.text;
    }
}

// The window translates the warning as one pattern and fills in the top of the range: the
// number is an argument, never part of the pattern, and the English is the list's text.
TEST_F(FieldRulesTest, RangeWarningIsOnePatternWithTheTopAsArgument) {
    const struct {
        int table, column;
        const char* text;
        const char* top;
    } cases[] = {
        {LIST_SAT, 6, "30000", "29999"}, {LIST_SAT, 13, "6001", "6000"},
        {LIST_TP, 3, "60000", "29999"},  {LIST_TP, 7, "64", "63"},
        {LIST_RADIO, 5, "8192", "8191"},
    };
    for (const auto& c : cases) {
        const EditResult r = EndOfEdit(c.table, "1", c.column, std::string(c.text), "old");
        const CMessage& m = r.warning;
        EXPECT_EQ(m.Pattern(), "Warning!!\n\nBeyond the bounds of number. (0\u223C%1)")
            << c.table << "/" << c.column;
        ASSERT_EQ(m.Args().size(), 1u) << c.table << "/" << c.column;
        EXPECT_EQ(m.Args()[0].Text(), c.top);
        // WarningText equals RangeWarningText for the same top.
        EXPECT_EQ(r.WarningText(), RangeWarningText(std::stoul(c.top)));
    }
    EXPECT_EQ(RangeWarningText(8191), W8191);
    // A stored edit leaves the warning empty.
    EXPECT_TRUE(EndOfEdit(LIST_TV, "1", 5, std::string("12"), "old").warning.Empty());
}

// Fine tune is the 6 bits at shift 10 of the param word. Skew, polarisation and every other bit of
// the word must come through the edit unchanged.
TEST_F(FieldRulesTest, FineTuneLeavesSkewAndPolarisation) {
    g_TpTable[1].set(TpFields::skew, 0xAB);
    g_TpTable[1].set(TpFields::polar, 1);
    const uint32_t before = g_TpTable[1].param();
    EndOfEdit(LIST_TP, "2", 7, std::string("63"), "0");
    EXPECT_EQ(g_TpTable[1].fineTune(), 63u);
    EXPECT_EQ(g_TpTable[1].param() & ~(0x3Fu << 10), before & ~(0x3Fu << 10));
}

TEST_F(FieldRulesTest, ChoiceRuleStoresCodeOrMaskAndLeavesOtherBits) {
    struct Case {
        int table, column;
        std::string text;
        BitField field;
        uint32_t expected;
        bool stored;
    };
    // Texts that are no entry are refused and keep the previous value. Cases run in order on the
    // same record, so "single" after "Wideband" expects 3, and "9/10" after "Auto" expects 0xFF.
    // The cell still shows the typed text.
    const Case cases[] = {
        {LIST_SAT, 3, "Wideband", SatFields::lnbType, 3, true},
        {LIST_SAT, 4, "On", SatFields::lnbSet, 1, true},
        {LIST_SAT, 7, "C", SatFields::diseqc, 3, true},
        {LIST_SAT, 8, "0/22KHz", SatFields::polarity, 2, true},
        {LIST_SAT, 9, "12V", SatFields::switch12V, 1, true},
        {LIST_SAT, 10, "22KHz", SatFields::switch22k, 2, true},
        {LIST_SAT, 11, "On", SatFields::linkSearch, 1, true},
        {LIST_SAT, 3, "single", SatFields::lnbType, 3, false},
        {LIST_TP, 5, "Horizon", TpFields::polar, 1, true},
        {LIST_TP, 5, "None", TpFields::polar, 1, false},
        {LIST_TP, 6, "5/6", TpFields::fec, 0x10, true},
        {LIST_TP, 6, "8/9", TpFields::fec, 0x80, true},
        {LIST_TP, 6, "Auto", TpFields::fec, 0xFF, true},
        {LIST_TP, 6, "9/10", TpFields::fec, 0xFF, false},
        {LIST_TV, 12, "Right", ChFields::audioMode, 2, true},
        {LIST_TV, 14, "Lock", ChFields::lock, 1, true},
        {LIST_RADIO, 15, "On", ChFields::hide, 1, true},
    };
    for (const Case& c : cases) {
        uint8_t* bytes = c.table == LIST_SAT  ? g_SatTable[0].bytes.data()
                         : c.table == LIST_TP ? g_TpTable[0].bytes.data()
                                              : g_ChListHead[c.table - LIST_TV][0].bytes.data();
        // Bits of the field's word outside the field, captured before the edit to prove the edit
        // leaves them alone.
        const uint32_t others =
            ReadU32LE(bytes + c.field.wordOffset) & ~(c.field.mask() << c.field.shift);
        EditResult r = EndOfEdit(c.table, "1", c.column, c.text, "x");
        EXPECT_EQ(r.stored, c.stored) << c.text;
        EXPECT_EQ(r.cellText, c.text);
        EXPECT_EQ(GetBits(bytes, c.field), c.expected) << c.text;
        EXPECT_EQ(ReadU32LE(bytes + c.field.wordOffset) & ~(c.field.mask() << c.field.shift),
                  others);
    }
}

// Names hold at most 11 bytes. A double-byte character whose second byte would fall past byte 10
// is dropped whole: ten letters plus one character keep ten bytes, and six characters, 12 bytes,
// keep five.
TEST_F(FieldRulesTest, NameRuleCutsAtElevenBytesWithoutSplittingACharacter) {
    struct Case {
        std::string text;
        std::string stored;
    };
    const std::string ga = "\xB0\xA1"; // one double-byte character
    const Case cases[] = {
        {"Eutelsat", "Eutelsat"},
        {"ABCDEFGHIJKLMN", "ABCDEFGHIJK"},
        {"", ""},
        {"ABCDEFGHIJ" + ga, "ABCDEFGHIJ"},          // lead byte would be byte 10
        {"ABCDEFGHI" + ga + "Z", "ABCDEFGHI" + ga}, // character fits exactly
        {ga + ga + ga + ga + ga + ga, ga + ga + ga + ga + ga},
    };
    for (const Case& c : cases) {
        // 0x5A prefill makes any byte left over from before visible.
        std::memset(g_SatTable[0].bytes.data(), 0x5A, SatFields::NAME_SIZE);
        EditResult r = EndOfEdit(LIST_SAT, "1", 1, c.text, "something else");
        EXPECT_TRUE(r.stored);
        EXPECT_EQ(g_SatTable[0].name(), c.stored) << c.text;
        // Every byte from the end of the name through index 11 must be zero.
        for (size_t i = c.stored.size(); i < 12; ++i) {
            EXPECT_EQ(g_SatTable[0].bytes[i], 0) << c.text << " byte " << i;
        }
    }
}

// The 11 stored bytes end at index 43, and only a NUL at 44 follows. Bytes 45 to 47 of the field
// keep their old 'x', while the cell shows the full typed text.
TEST_F(FieldRulesTest, ChannelNameWritesNulAtByte44AndKeepsTheRest) {
    ChRecord& ch = Tv(2);
    std::memset(ch.nameField(), 'x', ChFields::NAME_SIZE);
    EditResult r = EndOfEdit(LIST_TV, "3", 1, std::string("News 24 Channel"), "xxx");
    EXPECT_TRUE(r.stored);
    EXPECT_EQ(ch.name(), "News 24 Cha");
    EXPECT_EQ(ch.bytes[44], 0);
    EXPECT_EQ(ch.bytes[45], 'x');
    EXPECT_EQ(ch.bytes[47], 'x');
    EXPECT_EQ(r.cellText, "News 24 Channel");
}

TEST_F(FieldRulesTest, UnchangedTextStoresNothing) {
    // A 14-byte name written by the box: leaving its editor unchanged must not cut it.
    ChRecord& ch = Tv(0);
    std::memcpy(ch.nameField(), "ABCDEFGHIJKLMN", 14);
    ch.nameField()[14] = 0;
    const auto before = ch.bytes;
    // The old cell text equals the new text, so the rule writes nothing, not even the 11-byte cut.
    EditResult r = EndOfEdit(LIST_TV, "1", 1, std::string("ABCDEFGHIJKLMN"), "ABCDEFGHIJKLMN");
    EXPECT_FALSE(r.stored);
    EXPECT_FALSE(r.modified);
    EXPECT_FALSE(r.cellText.has_value());
    EXPECT_EQ(ch.bytes, before);
}

// Modified compares the record's bytes before and after, not the texts. Equal numbers written
// otherwise, refused values, the choice or mask already held, and a name cut back to the stored
// bytes all count as no edit.
TEST_F(FieldRulesTest, OnlyAChangeOfTheRecordsBytesIsAnEdit) {
    g_SatTable[0].setHighLocal(12);
    g_SatTable[0].set(SatFields::lnbType, 2);
    SetName(g_SatTable[0].nameField(), SatFields::NAME_SIZE, "ABCDEFGHIJK");
    g_TpTable[0].set(TpFields::fec, 0x40);
    Tv(0).set(ChFields::favorite, 0x05);
    Tv(0).setVideoPid(100);
    struct Case {
        int table, column;
        std::string text, cell;
        bool modified;
    };
    const Case cases[] = {
        {LIST_SAT, 5, "012", "12", false},                    // the same number written otherwise
        {LIST_SAT, 5, "12abc", "12", false},                  // the number at the start is the same
        {LIST_SAT, 5, "30000", "12", false},                  // refused with the warning
        {LIST_SAT, 5, "13", "12", true},                      // a new value
        {LIST_SAT, 3, "OCS", "Wideband", false},              // the choice the record holds
        {LIST_SAT, 3, "Single", "OCS", true},                 // another choice
        {LIST_SAT, 3, "single", "OCS", false},                // no such entry: nothing stored
        {LIST_SAT, 1, "ABCDEFGHIJKLM", "ABCDEFGHIJK", false}, // cut to the name it holds
        {LIST_TP, 6, "7/8", "Auto", false},                   // the mask it holds
        {LIST_TV, 11, "   Fav", "Fav", false},                // "Fav" toggles no group
        {LIST_TV, 11, "*  Movie", "Fav", true},
        {LIST_TV, 5, "0100", "100", false},
        {LIST_TV, 3, "77", "0", false}, // a column without a store rule
    };
    for (const Case& c : cases) {
        EditResult r = EndOfEdit(c.table, "1", c.column, c.text, c.cell);
        EXPECT_EQ(r.modified, c.modified) << c.table << "/" << c.column << " " << c.text;
    }
}

TEST_F(FieldRulesTest, CancelColumnZeroAndBadRowsChangeNothing) {
    struct Case {
        int table;
        std::string row;
        int column;
        std::optional<std::string> text;
    };
    // A cancelled edit (no text), column 0, row texts giving index -1 or an index past the count,
    // empty row text and row 4001.
    const Case cases[] = {
        {LIST_SAT, "1", 1, std::nullopt},          {LIST_SAT, "1", 0, std::string("9")},
        {LIST_TV, "0", 1, std::string("New")}, // chId 0 gives index -1
        {LIST_TV, "6", 1, std::string("New")}, // past the TV count
        {LIST_TP, "7", 2, std::string("100")},     {LIST_SAT, "", 1, std::string("New")},
        {LIST_RADIO, "4001", 5, std::string("1")},
    };
    const auto satBefore = g_SatTable[0].bytes;
    const auto tvBefore = Tv(4).bytes;
    for (const Case& c : cases) {
        EditResult r = EndOfEdit(c.table, c.row, c.column, c.text, "old");
        EXPECT_FALSE(r.stored) << c.row;
        EXPECT_FALSE(r.modified) << c.row;
        EXPECT_TRUE(r.warning.Empty());
        EXPECT_FALSE(r.cellText.has_value()) << c.row;
    }
    // Satellite 0 and TV record 4 are the records a wrongly mapped row could reach.
    EXPECT_EQ(g_SatTable[0].bytes, satBefore);
    EXPECT_EQ(Tv(4).bytes, tvBefore);
}

// TV column 3 has no store rule: the cell takes the text but the record stays as it was.
TEST_F(FieldRulesTest, ColumnsWithoutStoreRuleOnlySetTheCell) {
    const auto before = Tv(0).bytes;
    EditResult r = EndOfEdit(LIST_TV, "1", 3, std::string("77"), "0");
    EXPECT_FALSE(r.stored);
    EXPECT_FALSE(r.modified);
    EXPECT_EQ(r.cellText, "77");
    EXPECT_EQ(Tv(0).bytes, before);
}

TEST_F(FieldRulesTest, FavouritesRuleTogglesOneGroup) {
    struct Case {
        uint32_t before;
        std::string chosen;
        uint32_t after;
        std::string cell;
    };
    // Choosing a group flips its bit, "None" clears all bits, and "Fav" flips none. For example,
    // 0x03 with "*  News" clears bit 1 to 0x01. The cell then shows "Fav" for a non-zero mask and
    // "None" for zero, except that choosing None keeps its entry text.
    const Case cases[] = {
        {0x03, "*  News", 0x01, "Fav"},      {0x03, "   None", 0x00, "   None"},
        {0x00, "   Misc", 0x80, "Fav"},      {0x01, "*  Movie", 0x00, "None"},
        {0x05, "   Fav", 0x05, "Fav"},       {0x00, "   Fav", 0x00, "None"},
        {0x10, "   Children", 0x00, "None"},
    };
    for (const Case& c : cases) {
        Tv(1).set(ChFields::favorite, c.before);
        EditResult r = EndOfEdit(LIST_TV, "2", 11, c.chosen, "Fav");
        EXPECT_EQ(r.modified, c.after != c.before) << c.chosen;
        EXPECT_EQ(Tv(1).favorite(), c.after) << c.chosen;
        EXPECT_EQ(r.cellText, c.cell) << c.chosen;
    }
}

// --- fills -----------------------------------------------------------------------------

TEST_F(FieldRulesTest, FillSatListMatchesNameIgnoringCase) {
    struct Case {
        std::string text;
        std::vector<int> rows;
    };
    // Empty text lists every counted satellite. Otherwise the text is a substring matched
    // regardless of case: "o" finds Hotbird and Thor, "HOT" finds Hotbird.
    const Case cases[] = {{"", {0, 1, 2}}, {"o", {1, 2}}, {"HOT", {1}}, {"xyz", {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(FillSatList(c.text), c.rows) << c.text;
    }
}

TEST_F(FieldRulesTest, FillTpListSelections) {
    struct Case {
        int value;
        std::string text;
        std::vector<int> rows;
    };
    // ALL_SATELLITES lists all transponders whatever the text. A satellite index lists
    // transponders with that satIndex, so 0 also gives the empty slot 4. NO_SATELLITE matches the
    // text against satellite names, or lists all when the text is empty. Slots 3 (NO_SAT) and 5
    // (index 9) have no satellite name to match.
    const Case cases[] = {
        {ALL_SATELLITES, "", {0, 1, 2, 3, 4, 5}},
        {ALL_SATELLITES, "zzz", {0, 1, 2, 3, 4, 5}},
        {2, "None", {2}},
        {0, "None", {0, 4}},
        {NO_SATELLITE, "ast", {0, 4}},
        {NO_SATELLITE, "", {0, 1, 2, 3, 4, 5}},
        {NO_SATELLITE, "THOR", {2}},
        {NO_SAT, "None", {}}, // NO_SAT is no satellite of any filter
        {9, "None", {5}},     // satIndex 9 has no satellite record but equals the value
        {NO_SATELLITE, "o", {1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillTpList(c.value, c.text), c.rows) << c.value << " " << c.text;
    }
}

// Only listed transponders with frequency 0 get polar 2 and FEC 0xFF; the first call leaves slot 4
// alone because satellite 1 does not list it.
TEST_F(FieldRulesTest, FillTpListWritesAutoIntoListedEmptyTransponders) {
    g_TpTable[4].set(TpFields::polar, 0);
    g_TpTable[4].set(TpFields::fec, 0x01);
    FillTpList(1, "None"); // transponder 4 not listed
    EXPECT_EQ(g_TpTable[4].polar(), 0u);
    EXPECT_EQ(g_TpTable[4].fec(), 0x01u);
    FillTpList(0, "None");
    EXPECT_EQ(g_TpTable[4].polar(), 2u);
    EXPECT_EQ(g_TpTable[4].fec(), 0xFFu);
    EXPECT_EQ(g_TpTable[0].fec(), 0x04u); // non-empty transponders keep theirs
}

TEST_F(FieldRulesTest, FillChannelListsBySatelliteAndFavourites) {
    // Channels 0..4 on transponders 0, 1, 3 (NO_SAT), 4 (satellite 0), 200 (no such slot).
    const int tps[] = {0, 1, 3, 4, 200};
    const uint32_t favs[] = {0x01, 0x02, 0x00, 0x03, 0x80};
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 0; i < 5; ++i) {
            g_ChListHead[kind][i].setTpIndex(static_cast<uint16_t>(tps[i]));
            g_ChListHead[kind][i].set(ChFields::favorite, favs[i]);
        }
    }
    // With a radio count of 4, radio channel 4, the only 0x80 one, is never listed.
    g_ChCount[ID_CH_RADIO_SERVICE] = 4;
    struct Case {
        int value;
        unsigned mask;
        std::vector<int> tv;
        std::vector<int> radio;
    };
    // Mask 0xFF lists channels whatever their favourites, even channel 2 with none; other masks
    // need a shared bit. The satellite filter follows tpIndex to the transponder's satIndex, so
    // satellite 0 gets channels 0 and 3. Channels on NO_SAT or on slot 200 match no satellite.
    const Case cases[] = {
        {ALL_SATELLITES, 0xFF, {0, 1, 2, 3, 4}, {0, 1, 2, 3}},
        {0, 0xFF, {0, 3}, {0, 3}},
        {1, 0xFF, {1}, {1}},
        {NO_SATELLITE, 0xFF, {}, {}},
        {NO_SAT, 0xFF, {}, {}},
        {ALL_SATELLITES, 0x02, {1, 3}, {1, 3}},
        {0, 0x02, {3}, {3}},
        {ALL_SATELLITES, 0x80, {4}, {}},
        {ALL_SATELLITES, 0x00, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillTvList(c.value, c.mask), c.tv) << c.value << " " << c.mask;
        EXPECT_EQ(FillRadioList(c.value, c.mask), c.radio) << c.value << " " << c.mask;
    }
}

// Counts above the capacity are clamped to MAX_SAT, MAX_TP and MAX_CH, and record MAX_SAT opens no
// editor.
TEST_F(FieldRulesTest, FillsStopAtTheTableCapacity) {
    g_SatCount = 0xFFFF;
    g_TpCount = 0xFFFF;
    g_ChCount[ID_CH_TV_SERVICE] = 0xFFFF;
    EXPECT_EQ(FillSatList("").size(), static_cast<size_t>(MAX_SAT));
    EXPECT_EQ(FillTpList(ALL_SATELLITES, "").size(), static_cast<size_t>(MAX_TP));
    EXPECT_EQ(FillTvList(ALL_SATELLITES, 0xFF).size(), static_cast<size_t>(MAX_CH));
    EXPECT_EQ(ClickRule(LIST_SAT, MAX_SAT, 1).kind, CellEditor::Kind::None);
}

} // namespace
