#pragma once

#include "common/Message.h"
#include "db/Records.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the four lists show of the database and how an edit in a cell goes back into a
// record. The list control only asks these functions; it keeps no rules of its own.
// Every text here is in code page 949 bytes, as the box and its names use them.

// The four lists of the editor, in tab order. (The five byte images a database travels to
// the box in are another thing: TableImage in db/DatabaseImage.h.)
constexpr int LIST_SAT = 0;
constexpr int LIST_TP = 1;
constexpr int LIST_TV = 2;
constexpr int LIST_RADIO = 3;

// Satellite filter values besides a satellite index.
constexpr int ALL_SATELLITES = 0x7FFFFFFF;
constexpr int NO_SATELLITE = -1;
constexpr unsigned ALL_FAVORITES = 0xFF;

// A column of a list: its header and its width in pixels. (The lists' columns, with what
// their cells hold and how an edit is stored, are one rule table per list in FieldRules.cpp.)
struct ColumnDef {
    const char* header;
    int width;
};

// Columns of a list; empty for an unknown list.
std::span<const ColumnDef> ListColumns(int list);

// Number of valid records behind a list (its table's global count), 0 for an unknown list.
int ListRecordCount(int list);

// Cell texts. A column outside the table gives an empty text. Codes without a text of
// their own (diseqc 5-7, polarity 3, switch22k 3) are shown as their decimal code, so an
// odd record stands out instead of passing for a valid setting.
std::string SatCellText(const SatRecord& sat, int column);
// `satName` is the name of the transponder's satellite, or nullopt when its satIndex names
// no valid satellite (the cell is then empty).
std::string TpCellText(const TpRecord& tp, int column, const std::optional<std::string>& satName);
std::string ChCellText(const ChRecord& ch, int column);

// Cell text of a list's record in the global tables; empty when the index is outside the
// table.
std::string CellText(int list, int recordIndex, int column);

// True for a column whose cells show one of a fixed set of texts (a setting's name, a mode),
// never a name or a number the user typed; a code without a text still shows its number.
bool IsFixedValueColumn(int list, int column);

// Name of the satellite a transponder belongs to, nullopt for NO_SAT or an index not below
// the satellite count.
std::optional<std::string> SatelliteNameOf(const TpRecord& tp);

// Record index behind a row: the number in its first column minus one; -1 when the text
// holds no number.
int RecordIndexFromRowText(std::string_view firstColumnText);

struct CellEditor {
    enum class Kind { None, Edit, Choices };
    Kind kind = Kind::None;
    std::vector<std::string> entries; // for Choices
    int preselect = -1;               // entry to preselect, -1 for none
};

// What a click on a cell of the focused row opens. An index outside the table opens nothing.
CellEditor ClickRule(int list, int recordIndex, int column);

// Why a cell opens no editor, for a note to the user.
struct NoEditorReason {
    enum class Kind {
        HasEditor,         // the cell opens an editor
        NoCell,            // no such record or column
        RecordNumber,      // the first column: the record's number in its table
        OtherRecord,       // another record's (a transponder's satellite, a channel's transponder)
        MadeFromFields,    // made from fields the list does not show on their own
        ReadOnly,          // a stored value the list shows only
        UnusedWithSetting, // turned off by the setting in `settingColumn` of the same row
    };
    Kind kind = Kind::HasEditor;
    int settingColumn = -1;
};
NoEditorReason WhyNoEditor(int list, int recordIndex, int column);

struct EditResult {
    bool stored = false;   // a field of the record was written
    bool modified = false; // the record's bytes changed: the list's modified flag is to be set
    CMessage warning;      // message box text to show, empty for none
    // The warning's English in the records' code page (what the list and the CLI show).
    std::string WarningText() const;
    // New text of the cell; nullopt leaves the cell as it was.
    std::optional<std::string> cellText;
};

// End of an in-place edit. `delivered` is nullopt when the editor was cancelled.
// A delivered text equal to the cell's current text changes nothing (no store, no flag),
// so merely opening and leaving an editor never rewrites a record. Only a store that changes
// the record's bytes reports `modified`; a refused number or a value equal to the stored one
// does not.
EditResult EndOfEdit(int list, std::string_view firstColumnText, int column,
                     const std::optional<std::string>& delivered, std::string_view currentCellText);

// The store part of an edit: the column's rule applied to a record with a text, whether or not
// the text differs from the cell's. Nothing is stored for column 0 or an index outside the
// table.
EditResult StoreCellText(int list, int recordIndex, int column, std::string_view text);

// Value of the decimal number at the start of a text (leading blanks and a sign allowed,
// 0 when there is none), saturated to the int range so a long paste cannot wrap into range.
int ParseLeadingNumber(std::string_view text);

// Writes a name the way the box expects it: at most 11 bytes, the rest of those 11 bytes
// NUL and a NUL in the byte after them. A double-byte character is never cut in half.
void StoreName(uint8_t* field, std::string_view text);

// Length of the longest prefix of `text` of at most `maxBytes` bytes that does not end
// inside a code page 949 double-byte character.
size_t Cp949Prefix(std::string_view text, size_t maxBytes);

// The warning of the number rule for a number outside 0 to `top`: a pattern with the top as
// its argument, and its English as the list shows it (code page 949).
CMessage RangeWarning(uint32_t top);
std::string RangeWarningText(uint32_t top);

// Row selections: the record indexes a fill lists, in table order.
std::vector<int> FillSatList(std::string_view text);
// Also writes polar "Auto" and fec "Auto" into every selected transponder with frequency 0.
std::vector<int> FillTpList(int satFilter, std::string_view text);
std::vector<int> FillTvList(int satFilter, unsigned favoriteMask);
std::vector<int> FillRadioList(int satFilter, unsigned favoriteMask);
