#pragma once

#include "db/Records.h"

#include <string>
#include <string_view>
#include <vector>

// Operations on whole records of the database in memory: delete, move, duplicate, add, sort,
// and one field set on many records. Each keeps the numbering the box and the editor rely on:
// a channel's CH ID is its position + 1, a transponder's TP ID is its slot, channels name
// existing transponders and transponders existing satellites (or NO_SAT); references follow
// every move; the transponder index is rebuilt when satellites or transponders change.
// Lists are the editor's LIST_SAT..LIST_RADIO; records are indexes into their tables.
// An operation that is refused changes nothing.

struct RecordOpResult {
    bool ok = true;
    // Why the operation was refused, one sentence for the user.
    std::string error;
    // How many records the operation changed, added or removed.
    int changed = 0;
    // Where the records the user acted on are now (to select them again), in table order.
    std::vector<int> records;
};

// Records that would go with a satellite or transponder deletion.
struct Dependents {
    int transponders = 0;
    int channels = 0;
};

// Puts a table into a new order: `order[i]` is the record that takes position i; it must hold
// each of the table's records once. Satellites take their transponders' references along,
// transponders (slot = TP ID) their channels'.
RecordOpResult ReorderRecords(int list, const std::vector<int>& order);

// The records in the order of a column's cell texts (numbers by value, texts by their bytes
// without regard to case), equal ones in their table order; descending when !ascending.
std::vector<int> SortedByColumn(int list, int column, bool ascending, std::vector<int> records);

// Orders of a channel table by what the box's users sort by.
enum class ChannelOrderKey {
    Name,                 // by name, without regard to case
    TransponderFrequency, // by the frequency of the transponder, then its polarity, then name
    ServiceId,            // by the service ID (Program No), then name
};
// The whole channel table in that order, for ReorderRecords; equal ones keep their order.
std::vector<int> ChannelOrder(int list, ChannelOrderKey key);

// A new order of the whole table in which `records` (some of its records, in the order they
// are to take) fill the positions they hold now, and every other record stays where it is.
// An order for ReorderRecords.
std::vector<int> OrderWithin(int list, const std::vector<int>& records);

// Moves the records (in their table order) so the first of them lands at position `target`
// of the table as it is after taking them out; the rest follow it.
RecordOpResult MoveRecordsTo(int list, const std::vector<int>& records, int target);
// One step up (-1) or down (+1): each run of selected records swaps with its neighbour; a
// run at the edge stays.
RecordOpResult MoveRecordsBy(int list, const std::vector<int>& records, int step);

// TV or radio channels: deleted, the rest move up. Duplicates go right after each original.
RecordOpResult DeleteChannels(int list, const std::vector<int>& records);
RecordOpResult DuplicateChannels(int list, const std::vector<int>& records);

// Channels copied earlier (from either list) put in at `position` (clamped to the table);
// their transponder references are kept, so they must name transponders of this database.
RecordOpResult InsertChannels(int list, int position, const std::vector<ChRecord>& channels);

// Channels of both lists on these transponder slots.
Dependents TransponderDependents(const std::vector<int>& slots);
// Transponders (and their channels) of these satellites.
Dependents SatelliteDependents(const std::vector<int>& satellites);

// A transponder for a satellite, like `like` (its satellite replaced), in the first free slot
// (no satellite and no channel on it) or after the last one.
RecordOpResult AddTransponder(int satellite, const TpRecord& like);
// Deleted transponders free their slots (the slots at the end of the table go). Refused while
// channels use them, unless `withChannels`: then those channels go too.
RecordOpResult DeleteTransponders(const std::vector<int>& slots, bool withChannels);

// A satellite like `like` after the last one.
RecordOpResult AddSatellite(const SatRecord& like);
// Refused while transponders belong to them, unless `withDependents`: then their
// transponders and those transponders' channels go too. Later satellites move up.
RecordOpResult DeleteSatellites(const std::vector<int>& satellites, bool withDependents);

// One column set on many records: the column's edit rule applied to `records[0]` with
// `text`, and the field it set given to the rest the same way (a favourite group choice
// toggles the group on the first record; the others get the first record's groups).
// Refused, with the rule's warning, when the rule refuses the text; nothing changes then.
RecordOpResult SetFieldOnRecords(int list, const std::vector<int>& records, int column,
                                 std::string_view text);

// Record capacity of a list's table and its name for the messages ("TV channels", ...).
int ListCapacity(int list);
