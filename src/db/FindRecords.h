#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Finding a record in the editor's lists by what the user types: a part of a name, or a
// channel's service ID. Lists are the editor's LIST_SAT..LIST_RADIO; records are indexes into
// their tables.

// Where a search looks: the TV and radio channels, or the list on the current tab alone.
enum class FindScope { TvAndRadio, CurrentList };

// The lists a search goes through, in order.
std::vector<int> ListsToSearch(FindScope scope, int currentList);

// Whether a record matches a text. A text of digits only (blanks around it allowed) is a
// channel's service ID, the "Program No" column, matched by value; any other text, and any
// text in the satellite and transponder lists, is a part of the name column ("Sat Name",
// "Service Name") in code page 949 bytes, ASCII letters in either case. A blank text matches
// nothing.
bool RecordMatches(int list, int record, std::string_view text);

// Whether `text` holds `part`, both code page 949 bytes: a match starts on a character, a
// double-byte character matches only itself, single-byte letters match in either case.
bool ContainsCp949NoCase(std::string_view text, std::string_view part);

// The rows of one list a search goes through: the records in the order the list shows them.
struct FindRows {
    int list;
    std::span<const int> records;
};

// A place in the rows searched: `rows` is an index into them, `position` a row there
// (-1: before its first row).
struct FindPlace {
    int rows = 0;
    int position = -1;
};

struct FindHit {
    int list = -1;
    int position = -1;
    int record = -1;
    // The search went past the last row (the first row going back) and on from the other end.
    bool wrapped = false;
};

// The first match after `from` going forward (step +1) or before it going back (step -1),
// through the other lists' rows in their order and then around; the row at `from` itself is
// looked at first when `inclusive` (a text typed further may still match where the search
// stands), otherwise last. nullopt when no row matches.
std::optional<FindHit> FindRecord(std::string_view text, std::span<const FindRows> rows,
                                  FindPlace from, int step, bool inclusive);
