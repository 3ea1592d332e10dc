#pragma once

#include "common/Message.h"

#include <array>
#include <string>
#include <vector>

// The four lists as CSV files, for spreadsheets: per list the columns and cell texts the
// window shows, UTF-8 (names and texts converted from code page 949), a header row of the
// column titles, RFC 4180 quoting. The Favorite column names a channel's groups ("Movie+News",
// "None"), where the list only shows "Fav".
//
// Import takes the files back onto the database in memory. Rows name their records by the
// first column (the list's ID); a file must hold a row for each record of its table and no
// other (adding and removing records is for the record commands, so a row count that differs
// from the table's is refused, naming both). A cell equal to what the list shows changes
// nothing; any other goes through the column's store rule, as an edit in the window would
// (names are converted to code page 949 and may have at most 11 bytes; numbers must be
// decimal digits). A Favorite cell gives the channel the groups it names (see
// ParseFavoriteGroups: "Fav", which older exports wrote, keeps a channel's groups). Columns
// the lists do not edit must keep their texts, except the two that
// only show other records' fields ("Sat Information", a transponder's "Sat Name"). Everything
// the lists do not show and the system configuration block stay as they are, so an export
// imported again gives the same database byte for byte. Any bad cell refuses the whole
// import: the database is left exactly as it was.

constexpr int CSV_LIST_COUNT = 4;
// The files, indexed by LIST_SAT..LIST_RADIO.
extern const std::array<const char*, CSV_LIST_COUNT> CSV_FILE_NAMES;

// The CSV text of a list (LIST_SAT..LIST_RADIO).
std::string ListCsvText(int list);

// Writes the four files into `dir` (made when missing); otherwise the sentence that says why.
CResult<> ExportCsvFiles(const std::string& dir);

struct CsvImportResult {
    bool ok = false;
    // Each problem: "tv.csv line 12, column 6 (Audio PID): <the rule's message>" or a sentence
    // about a whole file.
    std::vector<std::string> errors;
    // Records whose bytes changed, per list LIST_SAT..LIST_RADIO.
    std::array<int, CSV_LIST_COUNT> changed{};
};

// Imports CSV texts (indexed by list) onto the database in memory.
CsvImportResult ImportCsvTexts(const std::array<std::string, CSV_LIST_COUNT>& texts);

// Reads the four files from `dir` and imports them; a missing or unreadable file is an error.
CsvImportResult ImportCsvFiles(const std::string& dir);
