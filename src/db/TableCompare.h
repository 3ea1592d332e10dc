#pragma once

#include <string>

class CDatabaseSnapshot;
struct DatabaseImages;

// Whether the database in memory holds what a snapshot holds, table by table: the counts, the
// valid records of the four tables and the system configuration block. The bytes beyond the
// counts do not take part.
struct TableDifference {
    bool same = true;
    int table = -1;  // 0 satellites, 1 transponders, 2 TV, 3 radio, 4 configuration
    int record = -1; // the first record (or configuration byte) that differs, -1 for a count
    // One sentence naming the table and the first differing record, empty when the same.
    std::string text;
};

TableDifference CompareWithSnapshot(const CDatabaseSnapshot& expected);

// The same comparison between the images written to the box and the images read back.
TableDifference CompareImages(const DatabaseImages& written, const DatabaseImages& read);
