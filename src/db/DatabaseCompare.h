#pragma once

#include "db/DatabaseTables.h"

#include <array>
#include <string>
#include <vector>

// Two databases compared record by record. Records are matched per table: satellites by
// name and position (then by position, then by name); transponders by their satellite's match,
// frequency, polarisation and symbol rate; channels by their transponder's match and service
// ID (Program No), then by name. Empty transponder slots take no part.

enum class RecordDiffKind {
    Same,    // matched, the same fields, in the same order
    Changed, // matched, some fields differ
    Moved,   // matched, the same fields, but out of the order of the others
    OnlyA,
    OnlyB,
};

struct FieldChange {
    // The list column's header; "other bytes F-L" ("other byte F") for record bytes at offsets
    // F to L that differ where no changed column explains them.
    std::string column;
    // Cell texts (code page 949 bytes, as the lists show them; the favourite groups by name,
    // "Movie+News"), or the bytes in hex.
    std::string a, b;
};

struct RecordDiff {
    RecordDiffKind kind = RecordDiffKind::Same;
    int a = -1;         // record index in A's table, -1 for OnlyB
    int b = -1;         // record index in B's table, -1 for OnlyA
    bool moved = false; // also out of order (a changed record can be moved too)
    std::string name;   // the record's name (channels, satellites) or its frequency text
    std::vector<FieldChange> fields;
};

struct TableDiff {
    int list = 0;                    // LIST_SAT .. LIST_RADIO
    std::vector<RecordDiff> records; // every difference (not the same ones): A's order, then B's
    int same = 0, changed = 0, moved = 0, onlyA = 0, onlyB = 0;
    // For each record of A, its match in B (-1 for none); and for each of B, its match in A.
    std::vector<int> aToB, bToA;

    bool equal() const { return changed == 0 && moved == 0 && onlyA == 0 && onlyB == 0; }
};

struct DatabaseDiff {
    std::array<TableDiff, 4> tables; // indexed by LIST_SAT .. LIST_RADIO
    bool configSame = true;

    bool equal() const;
};

DatabaseDiff CompareDatabases(const DatabaseTables& a, const DatabaseTables& b);

// "same", "changed", "moved", "only in A", "only in B".
const char* RecordDiffKindText(RecordDiffKind kind);
// "Satellites", "Transponders", "TV channels", "Radio channels".
const char* ListTitle(int list);
