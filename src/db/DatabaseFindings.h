#pragma once

#include "common/Message.h"

#include <cstddef>
#include <string>
#include <vector>

// What a check of the database in memory finds before it is written to a file or the box:
// each finding names the list and the record it concerns, so a window can lead to that row,
// and carries one sentence for people (names in it are the records' code page 949 bytes).

enum class FindingKind {
    // Consistency: what the box or the editor would trip over.
    TpIdNumbering,      // a transponder's TP ID is not its slot
    TpSatelliteMissing, // a transponder belongs to a satellite that does not exist
    TpIndexOverflow,    // a satellite has more transponders than its index holds
    ChIdNumbering,      // a channel's CH ID is not its position + 1
    ChTpBeyond,         // a channel names a transponder slot beyond the table
    ChTpEmpty,          // a channel names an empty transponder slot
    // Content: what makes a channel list wrong although every reference holds.
    DuplicateService, // same transponder and service ID as an earlier channel of the list
    DuplicateName,    // same name on the same transponder as an earlier channel of the list
    EmptyName,        // a satellite or channel without a name
    PidOutOfRange,    // a PID above 8191, which 13 bits cannot hold
};

struct DatabaseFinding {
    int list = 0;    // LIST_SAT, LIST_TP, LIST_TV or LIST_RADIO (db/FieldRules.h)
    int record = -1; // index in that list's table, -1 for the table as a whole
    FindingKind kind = FindingKind::TpIdNumbering;
    std::string text;

    bool operator==(const DatabaseFinding&) const = default;
};

// The highest value a 13-bit PID holds; 0x1FFF itself is the null PID, the usual "no PID".
constexpr unsigned MAX_PID = 0x1FFF;

// Every finding of the database in memory: the consistency findings
// (CheckDatabaseConsistency's sentences) and the content findings, in table order (satellites,
// transponders, TV, radio; by record; a record's findings in the order the checks run).
std::vector<DatabaseFinding> CheckDatabase();

// The same check of the database in the .UDB file `path`; the database in memory is as it was
// afterwards; the sentence that says why when the file cannot be loaded.
CResult<std::vector<DatabaseFinding>> CheckDatabaseFile(const std::string& path);

// The findings as one text for a question box: the first `shown` sentences, one a line, then
// "and N more." when there are more.
std::string FindingsSummary(const std::vector<DatabaseFinding>& findings, size_t shown = 20);
