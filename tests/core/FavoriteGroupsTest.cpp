/*
 * Checks both directions of the favourite-group conversion. FavoriteGroupsText names each set bit
 * of a mask, lowest bit first, joined by "+". ParseFavoriteGroups reads such text back against the
 * channel's current mask. The parse cases fix which spellings are accepted, that "Fav" keeps a
 * non-zero current mask and is refused on zero, and the exact refusal messages. A loop over all
 * 256 masks checks that text and parse undo each other.
 */
#include "db/FavoriteGroups.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The order is by bit, not by the order the bits were set: 0x84 holds bits 2 and 7, so the text is
// Sports then Misc, and 0xFF names all eight groups from bit 0 to bit 7.
TEST(FavoriteGroupsTest, NamesTheGroupsOfAMaskInGroupOrder) {
    EXPECT_EQ(FavoriteGroupsText(0), "None");
    EXPECT_EQ(FavoriteGroupsText(0x01), "Movie");
    EXPECT_EQ(FavoriteGroupsText(0x03), "Movie+News");
    EXPECT_EQ(FavoriteGroupsText(0x84), "Sports+Misc");
    EXPECT_EQ(FavoriteGroupsText(0xFF), "Movie+News+Sports+Music+Children+Drama+Family+Misc");
}

// One parse row. A present expected mask must come back with an empty error, and nullopt means the
// text must be refused.
struct ParseCase {
    const char* text;
    uint32_t current;                 // the channel's groups before
    std::optional<uint32_t> expected; // nullopt: refused
};

// Spaces around the text and around "+" are dropped, as is a leading "*" choice mark. Names are
// case-sensitive and may repeat in any order. An empty name, a plural, another separator, or None
// mixed with names is refused.
TEST(FavoriteGroupsTest, ReadsNamesNoneAndTheListsFav) {
    const ParseCase cases[] = {
        {"None", 0x05, 0u},
        {"  None ", 0x05, 0u},
        {"   None", 0x05, 0u},  // the choice list's entry
        {"Movie", 0x02, 0x01u}, // names the groups, it does not add one
        {"Movie", 0x01, 0x01u}, // and never takes one away
        {"Movie+News", 0, 0x03u},
        {"News+Movie+News", 0, 0x03u},
        {"Misc + Sports", 0, 0x84u},
        {"*  Drama", 0, 0x20u}, // a choice with its mark
        {"Fav", 0x12, 0x12u},   // an older export: the channel keeps its groups
        {" Fav", 0x40, 0x40u},
        {"Fav", 0, std::nullopt}, // which group is not known
        {"", 0x01, std::nullopt},
        {"Movies", 0, std::nullopt},
        {"movie", 0, std::nullopt},
        {"Movie+", 0, std::nullopt},
        {"Movie+None", 0, std::nullopt},
        {"Movie,News", 0, std::nullopt},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const FavoriteGroupsParse parsed = ParseFavoriteGroups(c.text, c.current);
        EXPECT_EQ(parsed.favorite, c.expected);
        // The error is empty exactly when a mask is returned, so a refusal never also yields a
        // mask.
        EXPECT_EQ(parsed.error.empty(), c.expected.has_value()) << parsed.error;
    }
}

// Current is 0 so a "Fav" fallback cannot hide a bad round trip; mask 0 must come back from
// "None".
TEST(FavoriteGroupsTest, EveryMaskComesBackFromItsText) {
    for (uint32_t mask = 0; mask <= 0xFF; ++mask)
        EXPECT_EQ(ParseFavoriteGroups(FavoriteGroupsText(mask), 0).favorite, mask) << mask;
}

// Each refusal quotes the input between the shown byte sequences. The second message lists the
// eight names in bit order as the accepted vocabulary.
TEST(FavoriteGroupsTest, RefusalsSayWhatIsAccepted) {
    EXPECT_EQ(ParseFavoriteGroups("Fav", 0).error,
              "\xE2\x80\x9C"
              "Fav\xE2\x80\x9D does not say which groups, and the channel is in none; name them, "
              "as \xE2\x80\x9CMovie+News\xE2\x80\x9D, or write \xE2\x80\x9CNone\xE2\x80\x9D");
    EXPECT_EQ(ParseFavoriteGroups("Movie+Cartoons", 0).error,
              "\xE2\x80\x9CMovie+Cartoons\xE2\x80\x9D is not \xE2\x80\x9CNone\xE2\x80\x9D or "
              "favourite groups joined by \xE2\x80\x9C+\xE2\x80\x9D (Movie, News, Sports, Music, "
              "Children, Drama, Family, Misc)");
}

} // namespace
