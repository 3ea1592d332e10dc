/*
 * Handles CSV export and import of the four lists against the database in memory. Export builds
 * each list's text from the same cells the window shows, converted from code page 949 to UTF-8,
 * and writes one file per list. Import reads all four files first, then hands the texts to
 * Importer. Importer snapshots the database, works through the lists in order, and sends each
 * differing cell through the column's store rule. If any error was collected, it restores the
 * snapshot, so a failed import changes nothing.
 */
#include "db/CsvExchange.h"

#include "common/Cp949Utf8.h"
#include "common/CsvText.h"
#include "common/InputFile.h"
#include "common/OutputFile.h"
#include "db/Database.h"
#include "db/DatabaseDelta.h"
#include "db/FavoriteGroups.h"
#include "db/FieldRules.h"

#include <filesystem>
#include <map>
#include <set>

// Indexed by list number, both to name the files on disk and to prefix every import message about
// a file.
const std::array<const char*, CSV_LIST_COUNT> CSV_FILE_NAMES{"satellites.csv", "transponders.csv",
                                                             "tv.csv", "radio.csv"};

namespace {

// More problems than this are summed up in one line.
constexpr size_t MAX_REPORTED_ERRORS = 50;
// 64 MiB (64 × 1048576 bytes) is the most ReadRegularFile will accept for one CSV file.
constexpr uint64_t MAX_CSV_FILE_SIZE = 64u << 20;
constexpr size_t NAME_BYTES = 11;

// Every value quoted in an import message goes through here, so all messages quote alike.
std::string Quoted(const std::string& text) {
    return "\xE2\x80\x9C" + text + "\xE2\x80\x9D";
}

// A column that only shows fields of other records or several fields together: not read.
bool IsDerivedColumn(int list, int column) {
    // ImportCell returns false for these columns before any check, so a changed text there is
    // ignored silently rather than reported.
    return (list == LIST_SAT && column == 2) || (list == LIST_TP && column == 1);
}

// Column 1 is the name in every list but transponders; ImportCell applies the 11-byte limit there
// instead of the decimal test.
bool IsNameColumn(int list, int column) {
    return column == 1 && list != LIST_TP;
}

bool IsFavoriteColumn(int list, int column) {
    return column == 11 && (list == LIST_TV || list == LIST_RADIO);
}

// Any list other than LIST_TV maps to the radio table, so callers pass only LIST_TV or LIST_RADIO.
ChRecord& Channel(int list, int record) {
    return g_ChListHead[list == LIST_TV ? ID_CH_TV_SERVICE : ID_CH_RADIO_SERVICE][record];
}

// A cell as the file holds it: the list's text, but the favourite groups by name
// ("Movie+News"), where the list only says "Fav".
std::string CsvCellText(int list, int record, int column) {
    if (IsFavoriteColumn(list, column))
        return FavoriteGroupsText(Channel(list, record).favorite());
    return CellText(list, record, column);
}

// An empty text, a sign or a decimal point all fail, so "", "-5" and "1.0" are each reported as
// not a number.
bool IsDecimal(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// The rule's message box text on one line, in UTF-8.
std::string MessageLine(const std::string& warning) {
    // A newline becomes one space unless the line is still empty or already ends in a space. For
    // example, "Too big\nMax 99" gives "Too big Max 99", and a leading newline is dropped.
    std::string line;
    for (char c : Cp949ToUtf8(warning)) {
        if (c == '\n') {
            if (!line.empty() && line.back() != ' ')
                line += ' ';
        } else {
            line += c;
        }
    }
    return line;
}

std::string ChoiceList(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        // The favourite groups' entries carry a mark column of three characters.
        size_t start = entry.find_first_not_of(" *");
        const std::string plain = start == std::string::npos ? entry : entry.substr(start);
        if (plain == "Fav")
            continue;
        text += (text.empty() ? "" : ", ") + Cp949ToUtf8(plain);
    }
    return text;
}

class Importer {
  public:
    CsvImportResult result;

    void Import(const std::array<std::string, CSV_LIST_COUNT>& texts) {
        // Taken before any list is touched, so Restore undoes changes in every list, not just the
        // one that failed.
        CDatabaseSnapshot before;
        // Once the error list is full, the remaining lists are not read; the errors are not empty,
        // so the snapshot is restored anyway.
        for (int list = LIST_SAT; list <= LIST_RADIO && !Full(); ++list)
            ImportList(list, texts[static_cast<size_t>(list)]);
        if (!result.errors.empty()) {
            before.Restore();
            // Counts are zeroed because the restore leaves no record changed.
            result.changed = {};
            // This note comes after the 50th problem, so the list holds at most 51 lines.
            if (Full())
                result.errors.push_back("(further problems are not listed)");
            return;
        }
        result.ok = true;
    }

  private:
    bool Full() const { return result.errors.size() >= MAX_REPORTED_ERRORS; }

    // Messages past the limit are dropped; the loops test Full() to stop early.
    void Error(const std::string& text) {
        if (!Full())
            result.errors.push_back(text);
    }

    // Columns are shown counted from 1, as a spreadsheet numbers them.
    void CellError(int list, int line, int column, const std::string& text) {
        Error(std::string(CSV_FILE_NAMES[static_cast<size_t>(list)]) + " line " +
              std::to_string(line) + ", column " + std::to_string(column + 1) + " (" +
              ListColumns(list)[static_cast<size_t>(column)].header + "): " + text);
    }

    void ImportList(int list, const std::string& text) {
        const std::string file = CSV_FILE_NAMES[static_cast<size_t>(list)];
        std::string_view body(text);
        if (body.substr(0, 3) == "\xEF\xBB\xBF")
            body.remove_prefix(3); // a byte order mark some spreadsheets write
        std::vector<CsvRecord> records;
        std::string error;
        if (!ParseCsv(body, records, error)) {
            Error(file + " " + error);
            return;
        }
        if (records.empty()) {
            Error(file + ": the file is empty; it needs the header row");
            return;
        }
        const auto columns = ListColumns(list);
        const CsvRecord& header = records[0];
        // Titles are compared one by one first, so a wrong or missing title is named. Only then
        // does the size test below catch extra columns.
        for (size_t c = 0; c < columns.size(); ++c) {
            if (c >= header.fields.size() || header.fields[c] != columns[c].header) {
                Error(file + " line " + std::to_string(header.line) + ": column " +
                      std::to_string(c + 1) + " of the header is " +
                      (c < header.fields.size() ? Quoted(header.fields[c]) : "missing") +
                      ", the list's is " + Quoted(columns[c].header));
                return;
            }
        }
        if (header.fields.size() != columns.size()) {
            Error(file + " line " + std::to_string(header.line) + ": the header has " +
                  std::to_string(header.fields.size()) + " columns, the list has " +
                  std::to_string(columns.size()));
            return;
        }
        const int count = ListRecordCount(list);
        // Rows exclude the header. A count mismatch (3 rows for 4 records, say) refuses the whole
        // list before any cell is looked at.
        const int rows = static_cast<int>(records.size()) - 1;
        if (rows != count) {
            Error(file + ": " + std::to_string(rows) + " rows, the database has " +
                  std::to_string(count) + " " + RecordsName(list) +
                  "; an import changes records, it neither adds nor removes them");
            return;
        }
        // The IDs the list shows, to find each row's record.
        std::map<std::string, int> recordById;
        // emplace keeps the first record when two show the same ID text, so only that one can be
        // reached by a row.
        for (int i = 0; i < count; ++i)
            recordById.emplace(CellText(list, i, 0), i);
        std::map<int, int> lineOfRecord;
        std::set<int> changed;
        // A bad row is skipped with `continue`, so one pass reports problems from many rows.
        for (size_t r = 1; r < records.size() && !Full(); ++r) {
            const CsvRecord& row = records[r];
            if (row.fields.size() != columns.size()) {
                Error(file + " line " + std::to_string(row.line) + ": " +
                      std::to_string(row.fields.size()) + " fields, the header has " +
                      std::to_string(columns.size()));
                continue;
            }
            const auto found = recordById.find(row.fields[0]);
            if (found == recordById.end()) {
                CellError(list, row.line, 0, "no record has the ID " + Quoted(row.fields[0]));
                continue;
            }
            // The map remembers which line first named each record; a second row for it is
            // refused, quoting that earlier line.
            const auto [previous, first] = lineOfRecord.emplace(found->second, row.line);
            if (!first) {
                CellError(list, row.line, 0,
                          "the ID " + Quoted(row.fields[0]) + " is on line " +
                              std::to_string(previous->second) + " already");
                continue;
            }
            // Column 0 is the ID and is never stored. A set counts a record once however many of
            // its cells changed.
            for (size_t c = 1; c < columns.size(); ++c) {
                if (ImportCell(list, found->second, static_cast<int>(c), row.fields[c],
                               row.fieldLines[c]))
                    changed.insert(found->second);
            }
        }
        result.changed[static_cast<size_t>(list)] = static_cast<int>(changed.size());
    }

    static std::string RecordsName(int list) {
        static const char* const names[] = {"satellites", "transponders", "TV channels",
                                            "radio channels"};
        // Indexed by list in the LIST_SAT..LIST_RADIO order.
        return names[list];
    }

    // The groups a cell names replace the channel's (the list's choice adds or removes one).
    bool ImportFavorite(int list, int record, int column, const std::string& text, int line) {
        ChRecord& ch = Channel(list, record);
        // The current groups are passed in, so that "Fav" can keep them as they are.
        const FavoriteGroupsParse parsed = ParseFavoriteGroups(text, ch.favorite());
        if (!parsed.favorite) {
            CellError(list, line, column, parsed.error);
            return false;
        }
        // The same groups count as no change, which keeps the record out of the changed count.
        if (*parsed.favorite == ch.favorite())
            return false;
        ch.set(ChFields::favorite, *parsed.favorite);
        return true;
    }

    // True when the record's bytes changed.
    bool ImportCell(int list, int record, int column, const std::string& text, int line) {
        // The comparison uses the exact text an export writes, so a cell re-imported untouched
        // never reaches a rule; this keeps an unchanged export byte for byte.
        const std::string shown = Cp949ToUtf8(CsvCellText(list, record, column));
        if (text == shown || IsDerivedColumn(list, column))
            return false;
        if (IsFavoriteColumn(list, column))
            return ImportFavorite(list, record, column, text, line);
        // Kind None means the window offers no editor here, so any differing text is an error.
        const CellEditor editor = ClickRule(list, record, column);
        if (editor.kind == CellEditor::Kind::None) {
            CellError(list, line, column,
                      "the column is not edited here; the database has " + Quoted(shown));
            return false;
        }
        const std::optional<std::string> bytes = Utf8ToCp949(text);
        if (!bytes) {
            CellError(list, line, column,
                      Quoted(text) + " has a character code page 949 cannot hold");
            return false;
        }
        // Only free-text editors get the name or number checks here. Choice editors go straight to
        // StoreCellText, and an unknown entry comes back as not stored.
        if (editor.kind == CellEditor::Kind::Edit) {
            if (IsNameColumn(list, column)) {
                // A NUL byte is refused along with a name longer than 11 bytes.
                if (bytes->size() > NAME_BYTES || bytes->find('\0') != std::string::npos) {
                    CellError(list, line, column,
                              "the name " + Quoted(text) + " has " + std::to_string(bytes->size()) +
                                  " bytes in code page 949; the box keeps 11");
                    return false;
                }
            } else if (!IsDecimal(*bytes)) {
                CellError(list, line, column, Quoted(text) + " is not a number");
                return false;
            }
        }
        const EditResult stored = StoreCellText(list, record, column, *bytes);
        // A warning means the rule refused the value; its message box text is reported on one
        // line.
        if (!stored.warning.Empty()) {
            CellError(list, line, column, MessageLine(stored.WarningText()));
            return false;
        }
        if (!stored.stored) {
            CellError(list, line, column,
                      Quoted(text) + " is not one of " + ChoiceList(editor.entries));
            return false;
        }
        // A stored value equal to the old bytes leaves modified false, so the record is not
        // counted.
        return stored.modified;
    }
};

} // namespace

std::string ListCsvText(int list) {
    const auto columns = ListColumns(list);
    std::vector<std::string> fields;
    for (const ColumnDef& column : columns)
        fields.push_back(column.header);
    // The header row reuses `fields`; each record then overwrites it column by column.
    std::string text = CsvRecordLine(fields);
    const int count = ListRecordCount(list);
    for (int i = 0; i < count; ++i) {
        for (size_t c = 0; c < columns.size(); ++c)
            fields[c] = Cp949ToUtf8(CsvCellText(list, i, static_cast<int>(c)));
        text += CsvRecordLine(fields);
    }
    return text;
}

CResult<> ExportCsvFiles(const std::string& dir) {
    std::error_code ec;
    // No error when the folder already exists.
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return CMessage(SOVREK_TEXT("Messages", "Cannot make the folder %1: %2."), dir,
                        ec.message());
    // Stops at the first failed write; files already written stay in place.
    for (int list = LIST_SAT; list <= LIST_RADIO; ++list) {
        const std::string text = ListCsvText(list);
        const std::string path =
            (std::filesystem::path(dir) / CSV_FILE_NAMES[static_cast<size_t>(list)]).string();
        if (CResult<> written =
                WriteOutputFile(path, std::vector<uint8_t>(text.begin(), text.end()));
            !written)
            return written;
    }
    return {};
}

CsvImportResult ImportCsvTexts(const std::array<std::string, CSV_LIST_COUNT>& texts) {
    Importer importer;
    importer.Import(texts);
    return importer.result;
}

CsvImportResult ImportCsvFiles(const std::string& dir) {
    std::array<std::string, CSV_LIST_COUNT> texts;
    CsvImportResult failed;
    // Every file is read before anything is imported, and every failure is reported, not just the
    // first one.
    for (int list = LIST_SAT; list <= LIST_RADIO; ++list) {
        const std::string path =
            (std::filesystem::path(dir) / CSV_FILE_NAMES[static_cast<size_t>(list)]).string();
        const CResult<std::vector<uint8_t>> bytes =
            ReadRegularFile(path, MAX_CSV_FILE_SIZE, CMessage(SOVREK_TEXT("Messages", "CSV file")));
        if (!bytes)
            failed.errors.push_back(bytes.Error().Text());
        else
            texts[static_cast<size_t>(list)].assign(bytes->begin(), bytes->end());
    }
    if (!failed.errors.empty())
        return failed;
    return ImportCsvTexts(texts);
}
