/*
 * Tests the channel, satellite and transponder search: whether one record matches a typed text,
 * which lists a search scope covers, and how the next or previous match is found across lists. The
 * fixture first runs DatabaseTest::SetUp, then writes two satellites, two transponders, five TV
 * and three radio channels into the shared global tables. Each table's count is set only after its
 * records are written. RecordMatches checks a single record, ListsToSearch picks the lists for a
 * scope, and FindRecord walks the rows each list shows, applying the same match rule to every
 * record it visits.
 */
#include "db/FindRecords.h"

#include "TestSupport.h"
#include "db/Database.h"
#include "db/FieldRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One channel to store: a name in the database's byte encoding and the program number that a
// search of digits alone is compared against.
struct Channel {
    const char* name;
    uint16_t programNo;
};

// TV 3 starts with a double-byte character whose second byte is 'A' (81 41); 81 61 is
// another character. C7 D1 is a Hangul syllable.
const Channel kTv[] = {
    {"News 24", 24}, {"Sport One", 7}, {"sport two", 124}, {"\x81\x41TV", 5}, {"KBS \xC7\xD1", 9}};
// Radio shares the program numbers 7 and 24 with TV, so a search for those digits can hit records
// in both lists.
const Channel kRadio[] = {{"Radio One", 7}, {"Jazz", 24}, {"Sport Talk", 300}};

class FindRecordsTest : public DatabaseTest {
  protected:
    // The base SetUp must run first, since the records below are written on top of whatever state
    // it prepares.
    void SetUp() override {
        DatabaseTest::SetUp();
        StoreName(g_SatTable[0].nameField(), "Astra");
        StoreName(g_SatTable[1].nameField(), "Hotbird");
        g_SatCount = 2;
        // Transponder i gets satellite index i, so transponder 1 belongs to "Hotbird" and
        // transponder 0 to "Astra"; the transponder cases search by that satellite name.
        for (int i = 0; i < 2; ++i) {
            g_TpTable[i].setTpId(static_cast<uint16_t>(i));
            g_TpTable[i].setFreq(static_cast<uint16_t>(11000 + 1000 * i));
            g_TpTable[i].set(TpFields::satIndex, static_cast<uint32_t>(i));
        }
        g_TpCount = 2;
        Fill(ID_CH_TV_SERVICE, kTv, std::size(kTv));
        Fill(ID_CH_RADIO_SERVICE, kRadio, std::size(kRadio));
    }
    // Record i receives the i-th channel and ID i + 1, so the record index equals the array index:
    // kTv[1], "Sport One", is TV record 1.
    static void Fill(int kind, const Channel* channels, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            ChRecord& ch = g_ChListHead[kind][i];
            ch.setChId(static_cast<uint16_t>(i + 1));
            StoreName(ch.nameField(), channels[i].name);
            ch.setProgramNo(channels[i].programNo);
        }
        g_ChCount[kind] = static_cast<uint16_t>(count);
    }
};

// Name matching finds a part anywhere in the name and ignores case, so "s 24" hits "News 24". Text
// made only of digits and spaces is a program number compared by value, so "024" equals 24, while
// "2" fails on record 0 even though its name contains a 2.
TEST_F(FindRecordsTest, ANameIsFoundByAnyPartInEitherCaseAndDigitsByServiceId) {
    const struct {
        int list;
        int record;
        std::string text;
        bool matches;
    } cases[] = {
        {LIST_TV, 1, "sport", true},
        {LIST_TV, 1, "SPORT ONE", true},
        {LIST_TV, 1, "port o", true},
        {LIST_TV, 1, "Sports", false},
        {LIST_TV, 0, "s 24", true},
        // Digits alone are a service ID ("Program No"), matched by value, not a name part.
        {LIST_TV, 0, "24", true},
        {LIST_TV, 0, " 24 ", true},
        {LIST_TV, 0, "024", true},
        {LIST_TV, 0, "2", false},
        {LIST_TV, 2, "24", false},
        {LIST_TV, 2, "124", true},
        {LIST_RADIO, 1, "24", true},
        {LIST_RADIO, 2, "300", true},
        {LIST_TV, 1, "65543", false}, // 7 + 65536 must not wrap to 7
        {LIST_TV, 1, "99999999999999999999", false},
        {LIST_TV, 0, "", false},
        {LIST_TV, 0, "   ", false},
        // Code page 949: a double-byte character matches only itself, from its first byte.
        {LIST_TV, 3, "\x81\x41", true},
        {LIST_TV, 3, "\x81\x61", false},
        {LIST_TV, 3, "A", false},
        {LIST_TV, 3, "a", false},
        {LIST_TV, 3, "AT", false},
        {LIST_TV, 3, "tv", true},
        {LIST_TV, 4, "kbs \xC7\xD1", true},
        {LIST_TV, 4, "\xC7", false},
        // Satellites and transponders: the "Sat Name" column, digits included.
        {LIST_SAT, 1, "BIRD", true},
        {LIST_SAT, 0, "1", false},
        {LIST_TP, 1, "hotbird", true},
        {LIST_TP, 0, "hotbird", false},
        {LIST_TP, 0, "astra", true},
        // No such record or list.
        {LIST_TV, 5, "sport", false},
        {LIST_TV, -1, "sport", false},
        {7, 0, "sport", false},
    };
    // The message names the list, record and text, because every case shares this one loop.
    for (const auto& c : cases)
        EXPECT_EQ(RecordMatches(c.list, c.record, c.text), c.matches)
            << "list " << c.list << " record " << c.record << " text '" << c.text << "'";
}

// The TV-and-radio scope gives the same two lists in the same order whichever list is current; the
// current-list scope gives just that list, or none for list 4.
TEST_F(FindRecordsTest, AScopeNamesTheListsInSearchOrder) {
    EXPECT_EQ(ListsToSearch(FindScope::TvAndRadio, LIST_SAT), std::vector<int>({2, 3}));
    EXPECT_EQ(ListsToSearch(FindScope::TvAndRadio, LIST_RADIO), std::vector<int>({2, 3}));
    EXPECT_EQ(ListsToSearch(FindScope::CurrentList, LIST_TP), std::vector<int>({1}));
    EXPECT_EQ(ListsToSearch(FindScope::CurrentList, 4), std::vector<int>{});
}

// Each FindRows entry holds a list and its records in the order shown. A FindPlace is an index
// into those entries plus a position in that list, where -1 stands before the first row. The step
// is +1 or -1, and inclusive lets the starting row itself match. A hit reports the position and
// the record separately, and sets wrapped when the search passed the last or first row.
TEST_F(FindRecordsTest, TheNextMatchGoesThroughTheListsAndAround) {
    const std::vector<int> tv = {0, 1, 2, 3, 4};
    const std::vector<int> radio = {0, 1, 2};
    // Reversed order makes position and record differ. From {0, 2}, stepping forward: position 2
    // is record 2, "sport two", which is skipped; position 3 holds record 1, "Sport One", which is
    // the hit.
    const std::vector<int> tvSorted = {4, 3, 2, 1, 0};
    const std::vector<int> none;
    const std::vector<FindRows> both = {{LIST_TV, tv}, {LIST_RADIO, radio}};
    const std::vector<FindRows> sorted = {{LIST_TV, tvSorted}, {LIST_RADIO, radio}};
    const std::vector<FindRows> emptyTv = {{LIST_TV, none}, {LIST_RADIO, radio}};
    const std::vector<FindRows> radioOnly = {{LIST_RADIO, radio}};
    struct Expected {
        int list;
        int position;
        int record;
        bool wrapped;
    };
    const struct {
        const char* what;
        const std::vector<FindRows>& rows;
        std::string text;
        FindPlace from;
        int step;
        bool inclusive;
        std::optional<Expected> hit;
    } cases[] = {
        {"from the start", both, "sport", {0, -1}, 1, true, Expected{LIST_TV, 1, 1, false}},
        {"typing keeps a match", both, "sport", {0, 1}, 1, true, Expected{LIST_TV, 1, 1, false}},
        {"next", both, "sport", {0, 1}, 1, false, Expected{LIST_TV, 2, 2, false}},
        {"into the next list", both, "sport", {0, 2}, 1, false, Expected{LIST_RADIO, 2, 2, false}},
        {"around the end", both, "sport", {1, 2}, 1, false, Expected{LIST_TV, 1, 1, true}},
        {"previous, around the start",
         both,
         "sport",
         {0, 1},
         -1,
         false,
         Expected{LIST_RADIO, 2, 2, true}},
        {"previous, into the list before",
         both,
         "sport",
         {1, 2},
         -1,
         false,
         Expected{LIST_TV, 2, 2, false}},
        {"previous, typing", both, "sport", {1, 0}, -1, true, Expected{LIST_TV, 2, 2, false}},
        {"previous from the start",
         both,
         "sport",
         {0, -1},
         -1,
         false,
         Expected{LIST_RADIO, 2, 2, true}},
        {"the only match is where the search stands",
         both,
         "jazz",
         {1, 1},
         1,
         false,
         Expected{LIST_RADIO, 1, 1, true}},
        {"service ID in both lists",
         both,
         "7",
         {0, 1},
         1,
         false,
         Expected{LIST_RADIO, 0, 0, false}},
        {"the order shown", sorted, "sport", {0, -1}, 1, false, Expected{LIST_TV, 2, 2, false}},
        {"the order shown, next",
         sorted,
         "sport",
         {0, 2},
         1,
         false,
         Expected{LIST_TV, 3, 1, false}},
        {"a place beyond the rows starts over",
         both,
         "sport",
         {5, 9},
         1,
         false,
         Expected{LIST_TV, 1, 1, false}},
        {"an empty list", emptyTv, "sport", {0, -1}, 1, false, Expected{LIST_RADIO, 2, 2, false}},
        {"one list", radioOnly, "one", {0, 0}, 1, false, Expected{LIST_RADIO, 0, 0, true}},
        {"the current list only", radioOnly, "news", {0, -1}, 1, false, std::nullopt},
        {"no match", both, "nothing", {0, 0}, 1, false, std::nullopt},
        {"a blank text", both, " ", {0, 0}, 1, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<FindHit> hit = FindRecord(c.text, c.rows, c.from, c.step, c.inclusive);
        // ASSERT stops at a presence mismatch, so the expected hit below is never read from an
        // empty optional.
        ASSERT_EQ(hit.has_value(), c.hit.has_value()) << c.what;
        if (!hit)
            continue;
        EXPECT_EQ(hit->list, c.hit->list) << c.what;
        EXPECT_EQ(hit->position, c.hit->position) << c.what;
        EXPECT_EQ(hit->record, c.hit->record) << c.what;
        EXPECT_EQ(hit->wrapped, c.hit->wrapped) << c.what;
    }
}

} // namespace
