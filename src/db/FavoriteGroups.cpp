/*
 * Converts between a channel's favourite mask and the text naming its groups. FavoriteGroupsText
 * walks bits 0 to 7 in group order. ParseFavoriteGroups trims the text and answers "None" and
 * "Fav" first; otherwise it splits on "+", looks each piece up in FAVORITE_GROUP_NAMES and ORs in
 * one bit per name.
 */
#include "db/FavoriteGroups.h"

const std::array<const char*, FAVORITE_GROUP_COUNT> FAVORITE_GROUP_NAMES{
    "Movie", "News", "Sports", "Music", "Children", "Drama", "Family", "Misc"};

namespace {

constexpr std::string_view kNone = "None";
constexpr std::string_view kFav = "Fav";

// Strips blanks, tabs and "*" at the front but only blanks and tabs at the end, so " *Movie "
// gives "Movie" while "Movie*" keeps its star and fails the lookup.
std::string_view Trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t*");
    if (start == std::string_view::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

std::string Quoted(std::string_view text) {
    return "\xE2\x80\x9C" + std::string(text) + "\xE2\x80\x9D";
}

std::string GroupList() {
    std::string list;
    for (const char* name : FAVORITE_GROUP_NAMES)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

} // namespace

std::string FavoriteGroupsText(uint32_t favorite) {
    std::string text;
    // Bits above group 7 are never read, so 0x103 still gives "Movie+News".
    for (int k = 0; k < FAVORITE_GROUP_COUNT; ++k) {
        if ((favorite >> k) & 1u)
            text += (text.empty() ? "" : "+") + std::string(FAVORITE_GROUP_NAMES[k]);
    }
    return text.empty() ? std::string(kNone) : text;
}

FavoriteGroupsParse ParseFavoriteGroups(std::string_view text, uint32_t current) {
    const std::string_view whole = Trimmed(text);
    if (whole == kNone)
        return {0u, {}};
    if (whole == kFav) {
        // "Fav" keeps the groups the channel already has; a channel with none has nothing to keep,
        // so the text is refused.
        if (current != 0)
            return {current, {}};
        return {std::nullopt, Quoted(text) +
                                  " does not say which groups, and the channel is in "
                                  "none; name them, as " +
                                  Quoted("Movie+News") + ", or write " + Quoted(kNone)};
    }
    // Each piece between "+" signs is trimmed alone. An empty piece, as in "" or "Movie++News",
    // matches no name and fails the whole text. A repeated name sets its bit again, so
    // "News+Movie+News" gives 0x03.
    uint32_t favorite = 0;
    std::string_view rest = text;
    while (true) {
        const size_t plus = rest.find('+');
        const std::string_view name = Trimmed(rest.substr(0, plus));
        int group = -1;
        for (int k = 0; k < FAVORITE_GROUP_COUNT; ++k) {
            if (name == FAVORITE_GROUP_NAMES[k])
                group = k;
        }
        if (group < 0) {
            return {std::nullopt, Quoted(text) + " is not " + Quoted(kNone) +
                                      " or favourite groups joined by " + Quoted("+") + " (" +
                                      GroupList() + ")"};
        }
        favorite |= 1u << group;
        if (plus == std::string_view::npos)
            break;
        rest.remove_prefix(plus + 1);
    }
    return {favorite, {}};
}
