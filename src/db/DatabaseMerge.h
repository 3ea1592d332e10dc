#pragma once

#include "db/DatabaseCompare.h"

#include <array>
#include <string>
#include <vector>

// Records of another database (B) taken into the database in memory (A), from a comparison of
// the two: records only in B are added at the end of their tables, and matched records that
// changed get B's fields (keeping their place and ID). The satellites and transponders the
// taken records need and A lacks come along. Order differences ("moved") are left as A has
// them. Every numbering and reference the box relies on holds afterwards.

struct MergeOptions {
    std::array<bool, 4> tables{true, true, true, true}; // LIST_SAT .. LIST_RADIO taken
    bool takeOnlyB = true;                              // add B's records A does not have
    bool takeChanged = false;                           // give A's matched records B's fields
    bool trial = false; // only find what a merge would do: the database in memory stays as it was
};

struct MergeResult {
    bool ok = true;
    std::string error;            // why the merge stopped (a capacity named), nothing changed then
    std::array<int, 4> added{};   // records added per list, those that came along included
    std::array<int, 4> updated{}; // matched records given B's fields
    // Satellites and transponders added only because taken records need them, one text each
    // (`Satellite "Astra"`, `Transponder 11778 H 27500 of "Astra"`).
    std::vector<std::string> cameAlong;
};

// `diff` compares the database in memory (as A) with `b`. A refused merge leaves the
// database in memory as it was.
MergeResult MergeIntoMemory(const DatabaseTables& b, const DatabaseDiff& diff,
                            const MergeOptions& options);

// Only B's records `records` (indices into B's table of `list`) taken: those only in B added,
// changed ones given B's fields; the satellites and transponders they need come along. Records
// A has the same (or only moved) are left.
MergeResult TakeRecordsIntoMemory(const DatabaseTables& b, const DatabaseDiff& diff, int list,
                                  const std::vector<int>& records, bool trial = false);
