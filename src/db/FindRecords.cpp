/*
 * Searches the editor's lists for a typed text without changing any table. CharWidth steps through
 * code page 949 characters, MatchesAt and ContainsCp949NoCase compare them with ASCII letters
 * folded, and RecordMatches chooses a service-ID match by value or a name part match for one
 * record. FindRecord joins the given rows of several lists into one sequence through start
 * offsets, begins after or at a place, and visits each row once in the step's direction, wrapping
 * at the ends.
 */
#include "db/FindRecords.h"

#include "db/Database.h"
#include "db/FieldRules.h"

#include <cstdint>
#include <string>

namespace {

// Bytes of the character at `i`: a code page 949 lead byte and the byte after it, or one.
size_t CharWidth(std::string_view text, size_t i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    // A lead byte that is the text's last byte counts as one byte, so a character cut at the end
    // never makes a comparison read past the text.
    return byte >= 0x81 && byte <= 0xFE && i + 1 < text.size() ? 2 : 1;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MatchesAt(std::string_view text, size_t i, std::string_view part) {
    for (size_t j = 0; j < part.size();) {
        if (i >= text.size())
            return false;
        // The part's width must equal the text's width here, so a single-byte character never
        // matches half of a double-byte one: part "a" against a lead byte followed by 'a' fails.
        const size_t width = CharWidth(part, j);
        if (CharWidth(text, i) != width)
            return false;
        // Only single bytes go through Lower; a double-byte character is compared whole, so its
        // trail byte is never case-folded.
        if (width == 1 ? Lower(text[i]) != Lower(part[j]) : text.substr(i, 2) != part.substr(j, 2))
            return false;
        i += width;
        j += width;
    }
    return true;
}

std::string_view Trimmed(std::string_view text) {
    // Only spaces are trimmed; tabs and other blanks stay part of the text.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value of a text of decimal digits only; nullopt for any other text or one beyond 16 bits.
std::optional<unsigned> ServiceId(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // The check after each digit keeps the value from wrapping: "65536" fails on its last
        // digit, and "00012" gives 12.
        if (value > 0xFFFF)
            return std::nullopt;
    }
    return value;
}

} // namespace

std::vector<int> ListsToSearch(FindScope scope, int currentList) {
    if (scope == FindScope::TvAndRadio)
        return {LIST_TV, LIST_RADIO};
    // An unknown current list gives no lists to search.
    if (currentList < LIST_SAT || currentList > LIST_RADIO)
        return {};
    return {currentList};
}

bool ContainsCp949NoCase(std::string_view text, std::string_view part) {
    if (part.empty())
        return true;
    // The index moves by whole characters, so a match starts only on a character boundary.
    for (size_t i = 0; i < text.size(); i += CharWidth(text, i)) {
        if (MatchesAt(text, i, part))
            return true;
    }
    return false;
}

bool RecordMatches(int list, int record, std::string_view text) {
    // The range check against the list's count keeps the table access below in range.
    if (record < 0 || record >= ListRecordCount(list) || Trimmed(text).empty())
        return false;
    if (list == LIST_TV || list == LIST_RADIO) {
        const ChRecord& ch =
            g_ChListHead[list == LIST_TV ? ID_CH_TV_SERVICE : ID_CH_RADIO_SERVICE][record];
        const std::string_view number = Trimmed(text);
        // A trimmed text of digits only is a service ID: "0123" finds programNo 123, and a number
        // above 65535 matches nothing instead of falling back to a name search, which takes the
        // text with its blanks.
        if (number.find_first_not_of("0123456789") == std::string_view::npos) {
            const std::optional<unsigned> id = ServiceId(number);
            return id && ch.programNo() == *id;
        }
        return ContainsCp949NoCase(ch.name(), text);
    }
    // Satellites and transponders are matched on the text of their column 1 cell.
    return ContainsCp949NoCase(CellText(list, record, 1), text);
}

std::optional<FindHit> FindRecord(std::string_view text, std::span<const FindRows> rows,
                                  FindPlace from, int step, bool inclusive) {
    if (Trimmed(text).empty() || rows.empty())
        return std::nullopt;
    // Any step that is not negative counts as forward, so a step of 0 searches forward.
    step = step < 0 ? -1 : 1;
    // The rows of all lists as one sequence.
    std::vector<long> offsets;
    long total = 0;
    for (const FindRows& r : rows) {
        // offsets[r] is the place in the joined sequence of rows r's first row: lists with 3 and 5
        // rows give offsets {0, 3} and a total of 8.
        offsets.push_back(total);
        total += static_cast<long>(r.records.size());
    }
    if (total == 0)
        return std::nullopt;
    // A place outside the rows falls back to before the first row of the first rows.
    if (from.rows < 0 || from.rows >= static_cast<int>(rows.size()) || from.position < -1 ||
        from.position >= static_cast<int>(rows[static_cast<size_t>(from.rows)].records.size()))
        from = FindPlace{};
    // With position -1 this is the place just before the list's first row, the previous list's
    // last row when there is one.
    const long here = offsets[static_cast<size_t>(from.rows)] + from.position;
    // Before the first row of a list there is no row to look at: going forward the first one
    // is that list's first row, going back the row before it.
    long first = here + step;
    // With from {1, -1} and offsets {0, 3}, here is 2: forward starts at 3 (list 1, row 0), back
    // at 2 (list 0, row 2); inclusive plays no part there. Without inclusive the row at `from`
    // comes up last, at k = total - 1.
    if (from.position < 0)
        first = step > 0 ? here + 1 : here;
    else if (inclusive)
        first = here;
    for (long k = 0; k < total; ++k) {
        const long unwrapped = first + k * step;
        // The double modulo keeps a negative place in range: -1 in a total of 8 gives 7.
        const long at = ((unwrapped % total) + total) % total;
        size_t r = rows.size() - 1;
        // This finds the last rows whose offset is at or before the place, which skips empty
        // lists: offsets {0, 0, 3} put place 0 in the second rows.
        while (offsets[r] > at)
            --r;
        const int position = static_cast<int>(at - offsets[r]);
        const int record = rows[r].records[static_cast<size_t>(position)];
        if (RecordMatches(rows[r].list, record, text))
            return FindHit{rows[r].list, position, record, unwrapped < 0 || unwrapped >= total};
    }
    return std::nullopt;
}
