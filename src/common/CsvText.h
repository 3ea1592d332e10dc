#pragma once

#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as RFC 4180 writes them: fields separated by commas, records ended
// by CRLF, a field holding a comma, a double quote, CR or LF put in double quotes with its
// double quotes doubled.

// One record's line, CRLF included.
std::string CsvRecordLine(const std::vector<std::string>& fields);

struct CsvRecord {
    int line = 0; // line of the file the record starts on, from 1
    std::vector<std::string> fields;
    std::vector<int> fieldLines; // line each field starts on (a quoted field may span lines)
};

// The records of a CSV text (LF or CRLF line ends; a last record without a line end is a
// record; empty lines are skipped). False with a sentence naming the line when a quoted field
// is not closed or a quote is followed by something other than a comma or the line end.
bool ParseCsv(std::string_view text, std::vector<CsvRecord>& records, std::string& error);
