#include "cli/CompareCommands.h"

#include "cli/CliArgs.h"
#include "cli/JsonText.h"
#include "common/Cp949Utf8.h"
#include "common/Format.h"
#include "common/TerminalText.h"
#include "db/DatabaseCompare.h"
#include "db/FieldRules.h"
#include "db/UdbFile.h"

#include <cstdio>

namespace {

const char* const kJsonTableKeys[] = {"satellites", "transponders", "tv", "radio"};

bool ReadTables(const std::string& path, DatabaseTables& tables) {
    std::vector<uint8_t> image;
    std::string error;
    if (!ReadUdbFile(path, image, error) || !TablesFromUdbImage(image, tables, error)) {
        CliError(path + ": " + error);
        return false;
    }
    return true;
}

// A record's number as the lists show it (No, TP ID, CH ID), or an empty text for none.
std::string Number(int record) {
    return record < 0 ? std::string() : std::to_string(record + 1);
}

void PrintText(const DatabaseDiff& d) {
    for (const TableDiff& t : d.tables) {
        std::printf("%s: %d same, %d changed, %d moved, %d only in A, %d only in B\n",
                    ListTitle(t.list), t.same, t.changed, t.moved, t.onlyA, t.onlyB);
        for (const RecordDiff& r : t.records) {
            std::string line = Format("  %-10s A %-5s B %-5s \"%s\"", RecordDiffKindText(r.kind),
                                      Number(r.a).c_str(), Number(r.b).c_str(),
                                      EscapeControlBytes(r.name).c_str());
            if (r.kind == RecordDiffKind::Changed && r.moved)
                line += " (moved)";
            for (size_t i = 0; i < r.fields.size(); ++i) {
                const FieldChange& f = r.fields[i];
                line += (i ? "; " : ": ") + f.column + " " + EscapeControlBytes(f.a) + " -> " +
                        EscapeControlBytes(f.b);
            }
            std::printf("%s\n", line.c_str());
        }
    }
    std::printf("System configuration: %s\n", d.configSame ? "same" : "different");
    std::printf("%s\n", d.equal() ? "The databases are equal." : "The databases differ.");
}

std::string JsonNumber(int record) {
    return record < 0 ? "null" : std::to_string(record + 1);
}

std::string JsonText(const std::string& cp949) {
    return JsonString(Cp949ToUtf8(cp949));
}

void PrintJson(const std::string& pathA, const std::string& pathB, const DatabaseDiff& d) {
    std::string out = "{\"a\": " + JsonString(pathA) + ", \"b\": " + JsonString(pathB) +
                      ", \"equal\": " + (d.equal() ? "true" : "false") +
                      ", \"system_configuration_same\": " + (d.configSame ? "true" : "false") +
                      ", \"tables\": {";
    for (const TableDiff& t : d.tables) {
        out += Format("%s\n  \"%s\": {\"same\": %d, \"changed\": %d, \"moved\": %d, "
                      "\"only_a\": %d, \"only_b\": %d, \"differences\": [",
                      t.list ? "," : "", kJsonTableKeys[t.list], t.same, t.changed, t.moved,
                      t.onlyA, t.onlyB);
        for (size_t k = 0; k < t.records.size(); ++k) {
            const RecordDiff& r = t.records[k];
            out += std::string(k ? "," : "") +
                   "\n    {\"kind\": " + JsonString(RecordDiffKindText(r.kind)) +
                   ", \"a\": " + JsonNumber(r.a) + ", \"b\": " + JsonNumber(r.b) +
                   ", \"moved\": " + (r.moved ? "true" : "false") +
                   ", \"name\": " + JsonText(r.name) + ", \"fields\": [";
            for (size_t i = 0; i < r.fields.size(); ++i) {
                const FieldChange& f = r.fields[i];
                out += std::string(i ? ", " : "") + "{\"column\": " + JsonString(f.column) +
                       ", \"a\": " + JsonText(f.a) + ", \"b\": " + JsonText(f.b) + "}";
            }
            out += "]}";
        }
        out += "]}";
    }
    out += "\n}}\n";
    std::fputs(out.c_str(), stdout);
}

} // namespace

int RunDiff(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {}, {"json"});
    if (!args.error.empty()) {
        CliError(args.error);
        return EXIT_USAGE;
    }
    if (args.positional.size() != 2) {
        CliError("usage: sovrek-cli diff A.UDB B.UDB [--json]");
        return EXIT_USAGE;
    }
    DatabaseTables a, b;
    if (!ReadTables(args.positional[0], a) || !ReadTables(args.positional[1], b))
        return EXIT_USAGE;
    const DatabaseDiff d = CompareDatabases(a, b);
    if (args.has("json"))
        PrintJson(args.positional[0], args.positional[1], d);
    else
        PrintText(d);
    return d.equal() ? EXIT_OK : EXIT_FAILED;
}
