/*
 * CsvRecordLine writes one record, quoting only the fields that need it. ParseCsv reads a whole
 * text back, counting lines so that each record and each field carries the line it starts on, for
 * error messages.
 */
#include "common/CsvText.h"

std::string CsvRecordLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        const std::string& f = fields[i];
        // For example, the fields a, b,c and x"y give a,"b,c","x""y" followed by CRLF.
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            line += f;
            continue;
        }
        line += '"';
        for (char c : f) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    line += "\r\n";
    return line;
}

bool ParseCsv(std::string_view text, std::vector<CsvRecord>& records, std::string& error) {
    // On failure, records keeps the records completed before the bad one.
    records.clear();
    // Only LF advances the line count; a CR not followed by LF stays in the field's text.
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        // An empty line is no record.
        if (text[i] == '\n' || (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
            i += text[i] == '\r' ? 2 : 1;
            ++line;
            continue;
        }
        CsvRecord record;
        record.line = line;
        for (;;) {
            std::string field;
            record.fieldLines.push_back(line);
            if (i < n && text[i] == '"') {
                // The error names the line the quote opened on, since line advances inside the
                // field.
                const int openLine = line;
                ++i;
                for (;;) {
                    if (i >= n) {
                        error = "line " + std::to_string(openLine) +
                                ": a quoted field is not closed before the end of the file";
                        return false;
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        if (i < n && text[i] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n')
                        ++line;
                    field += c;
                }
                if (i < n && text[i] != ',' && text[i] != '\n' &&
                    !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
                    error = "line " + std::to_string(line) +
                            ": a quoted field is followed by text before the next comma";
                    return false;
                }
            } else {
                while (i < n && text[i] != ',' && text[i] != '\n' &&
                       !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n'))
                    field += text[i++];
            }
            record.fields.push_back(std::move(field));
            // A comma always opens another field, so a line ending in a comma gets an empty last
            // field.
            if (i < n && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        // Skips the CRLF or LF; text that ends without one needs no skip.
        if (i < n)
            i += text[i] == '\r' ? 2 : 1;
        ++line;
        records.push_back(std::move(record));
    }
    return true;
}
