#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The eight favourite groups of a channel (bit k of its favourite mask is group k), named the
// way the filter bar's Favorite list names them. The Favorite cell of the lists only says
// "Fav" or "None"; where the groups themselves matter (a compare, a CSV file, the cell's
// tooltip) they are written as their names joined by "+", in group order: "Movie+News".

constexpr int FAVORITE_GROUP_COUNT = 8;
extern const std::array<const char*, FAVORITE_GROUP_COUNT> FAVORITE_GROUP_NAMES;

// "Movie+News" for a mask with groups 0 and 1, "None" for 0.
std::string FavoriteGroupsText(uint32_t favorite);

struct FavoriteGroupsParse {
    std::optional<uint32_t> favorite; // the mask the text names; nullopt when it names none
    std::string error;                // why not, one clause: "“X” is not ..."
};

// The mask a text names: "None", or group names joined by "+" (blanks around a name and the
// choice list's marks "*" before it are left out; each group once or more, in any order).
// "Fav", which the lists and older CSV files show for any group, names the channel's groups
// as they are (`current`), and nothing for a channel without a group.
FavoriteGroupsParse ParseFavoriteGroups(std::string_view text, uint32_t current);
