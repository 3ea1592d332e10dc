/*
 * Implements the diff and merge commands over two .UDB files. Diff reads both files into
 * DatabaseTables with ReadTables, compares them with CompareDatabases and prints the result as
 * text or JSON, and its exit status says whether the files are equal. Merge reads B into tables,
 * but loads A with LoadUdbFile into the database in memory, compares that with B, and merges B
 * into memory under the --tables and --take choices. It then stores that memory to the output
 * file. Record numbers are shown one-based, and names and values are escaped for the terminal or
 * converted from CP949 to UTF-8 for JSON.
 */
#include "cli/CompareCommands.h"

#include "cli/CliArgs.h"
#include "cli/JsonText.h"
#include "common/Cp949Utf8.h"
#include "common/Format.h"
#include "common/OutputFile.h"
#include "common/TerminalText.h"
#include "db/Database.h"
#include "db/DatabaseCompare.h"
#include "db/DatabaseMerge.h"
#include "db/FieldRules.h"
#include "db/UdbFile.h"

#include <array>
#include <cstdio>
#include <sstream>

namespace {

// Indexed by TableDiff::list, so list numbers 0 to 3 map to these keys in this order.
const char* const kJsonTableKeys[] = {"satellites", "transponders", "tv", "radio"};

// Reads a file into `tables` without using the database in memory. A read or parse failure is
// printed as "<path>: <reason>" and leaves `tables` as it was, while bytes left after the parsed
// data only produce a warning.
bool ReadTables(const std::string& path, DatabaseTables& tables) {
    const CResult<std::vector<uint8_t>> image = ReadUdbFile(path);
    if (!image) {
        CliError(path + ": " + image.Error().Text());
        return false;
    }
    size_t unread = 0;
    CResult<DatabaseTables> read = TablesFromUdbImage(*image, &unread);
    if (!read) {
        CliError(path + ": " + read.Error().Text());
        return false;
    }
    tables = std::move(*read);
    WarnUnreadBytes(path, unread);
    return true;
}

// A record's number as the lists show it (No, TP ID, CH ID), or an empty text for none.
std::string Number(int record) {
    // Example: record 0 shows as 1, and -1 shows as an empty text.
    return record < 0 ? std::string() : std::to_string(record + 1);
}

void PrintText(const DatabaseDiff& d) {
    for (const TableDiff& t : d.tables) {
        std::printf("%s: %d same, %d changed, %d moved, %d only in A, %d only in B\n",
                    ListTitle(t.list), t.same, t.changed, t.moved, t.onlyA, t.onlyB);
        for (const RecordDiff& r : t.records) {
            // Example: a changed record that is 3 in A and 5 in B prints its kind padded to 10
            // columns, then "A 3     B 5     ", then the quoted name.
            std::string line = Format("  %-10s A %-5s B %-5s \"%s\"", RecordDiffKindText(r.kind),
                                      Number(r.a).c_str(), Number(r.b).c_str(),
                                      EscapeControlBytes(r.name).c_str());
            // Only a changed record gets the " (moved)" mark. Its field changes follow as ": col a
            // -> b; col a -> b".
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
    // The configuration block is compared as a whole and reported in one line after the tables.
    std::printf("System configuration: %s\n", d.configSame ? "same" : "different");
    std::printf("%s\n", d.equal() ? "The databases are equal." : "The databases differ.");
}

std::string JsonNumber(int record) {
    // A missing record is JSON null, not 0, so it cannot be mistaken for record 1 minus one.
    return record < 0 ? "null" : std::to_string(record + 1);
}

std::string JsonText(const std::string& cp949) {
    // The names and field values are CP949, while JSON needs UTF-8, so they are converted before
    // quoting.
    return JsonString(Cp949ToUtf8(cp949));
}

void PrintJson(const std::string& pathA, const std::string& pathB, const DatabaseDiff& d) {
    std::string out = "{\"a\": " + JsonString(pathA) + ", \"b\": " + JsonString(pathB) +
                      ", \"equal\": " + (d.equal() ? "true" : "false") +
                      ", \"systemConfigurationSame\": " + (d.configSame ? "true" : "false") +
                      ", \"tables\": {";
    for (const TableDiff& t : d.tables) {
        // A comma goes before every table except the one with list 0, so the object is valid when
        // that table comes first.
        out += Format("%s\n  \"%s\": {\"same\": %d, \"changed\": %d, \"moved\": %d, "
                      "\"onlyA\": %d, \"onlyB\": %d, \"differences\": [",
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
    // Closes the tables object and the outer object; the whole document goes out in a single
    // fputs.
    out += "\n}}\n";
    std::fputs(out.c_str(), stdout);
}

// "sat,tp,tv,radio" (any of them) into the tables a merge takes; false for another word.
bool ParseTables(const std::string& text, std::array<bool, 4>& tables) {
    // Example: "tv,radio" sets entries 2 and 3. "tv,,radio" fails on the empty word. An empty text
    // yields no word, so `any` stays false and the text is refused.
    const char* const names[] = {"sat", "tp", "tv", "radio"};
    tables = {};
    std::istringstream in(text);
    std::string word;
    bool any = false;
    while (std::getline(in, word, ',')) {
        bool known = false;
        for (int list = 0; list < 4; ++list) {
            if (word == names[list]) {
                tables[list] = known = any = true;
            }
        }
        if (!known)
            return false;
    }
    return any;
}

} // namespace

int RunDiff(const std::vector<std::string>& words) {
    // Only --json is accepted, and it is a flag. Any other option is a parse error.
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
    // A file that cannot be read is bad input (2), which keeps it apart from "they differ" (1).
    if (!ReadTables(args.positional[0], a) || !ReadTables(args.positional[1], b))
        return EXIT_USAGE;
    const DatabaseDiff d = CompareDatabases(a, b);
    if (args.has("json"))
        PrintJson(args.positional[0], args.positional[1], d);
    else
        PrintText(d);
    return d.equal() ? EXIT_OK : EXIT_FAILED;
}

int RunMerge(const std::vector<std::string>& words) {
    const char* usage = "sovrek-cli merge A.UDB B.UDB -o OUT.UDB [--tables sat,tp,tv,radio] "
                        "[--take only-b|changed|all]";
    // "-o" is parsed as the option "o", and it must have a value.
    const CliArgs args = ParseCliArgs(words, {"o", "tables", "take"}, {});
    if (!args.error.empty()) {
        CliError(args.error);
        return EXIT_USAGE;
    }
    const auto out = args.get("o");
    // An empty -o value is a usage error too.
    if (args.positional.size() != 2 || !out || out->empty()) {
        CliError(std::string("usage: ") + usage);
        return EXIT_USAGE;
    }
    MergeOptions options;
    if (const auto tables = args.get("tables"); tables && !ParseTables(*tables, options.tables)) {
        CliError("--tables takes sat, tp, tv and radio, separated by commas, not '" +
                 EscapeControlBytes(*tables) + "'");
        return EXIT_USAGE;
    }
    const std::string take = args.get("take").value_or("only-b");
    if (take != "only-b" && take != "changed" && take != "all") {
        CliError("--take is only-b, changed or all, not '" + EscapeControlBytes(take) + "'");
        return EXIT_USAGE;
    }
    // Example: only-b takes B's new records alone, changed takes only records that differ, and all
    // takes both, which matches the truth table of these two lines.
    options.takeOnlyB = take != "changed";
    options.takeChanged = take != "only-b";

    const std::string& pathA = args.positional[0];
    const std::string& pathB = args.positional[1];
    // OUT is checked against both inputs before anything is read, and a match is refused with exit
    // 1.
    for (const std::string* input : {&pathA, &pathB}) {
        if (CResult<> refusal = CheckOutputIsNotInput(*out, *input); !refusal) {
            CliError(refusal.Error());
            return EXIT_FAILED;
        }
    }
    // B is read into its own tables first. A then goes into the database in memory, which the
    // merge changes and StoreUdbFile writes.
    DatabaseTables b;
    if (!ReadTables(pathB, b))
        return EXIT_USAGE;
    const UdbLoadResult loaded = LoadUdbFile(pathA);
    if (loaded.status != UdbLoadStatus::Loaded) {
        CliError(pathA + ": " + loaded.error.Text());
        return EXIT_USAGE;
    }
    WarnUnreadBytes(pathA, loaded.unreadBytes);
    // The comparison runs from A in memory to B, and the merge applies that difference to the
    // memory under `options`.
    const MergeResult r = MergeIntoMemory(b, CompareDatabases(TablesInMemory(), b), options);
    if (!r.ok) {
        // A refusal stops before StoreUdbFile, so OUT is not written at all.
        CliError("merge refused: " + EscapeControlBytes(r.error) + " " + EscapeControlBytes(*out) +
                 " not written");
        return EXIT_FAILED;
    }
    const CResult<UdbStored> stored = StoreUdbFile(*out);
    if (!stored) {
        CliError(stored.Error());
        return EXIT_FAILED;
    }
    // For each list, the number of records added and the number updated by the merge.
    for (int list : {LIST_SAT, LIST_TP, LIST_TV, LIST_RADIO})
        std::printf("%-16s %d added, %d changed\n", (std::string(ListTitle(list)) + ":").c_str(),
                    r.added[list], r.updated[list]);
    // Each text in cameAlong is printed on a line of its own.
    for (const std::string& along : r.cameAlong)
        std::printf("Came along: %s\n", EscapeControlBytes(along).c_str());
    // The counts are read from the globals after the merge, so they describe the file just
    // written.
    std::printf("Wrote %s: %d satellites, %d transponders, %d TV and %d radio channels.\n",
                EscapeControlBytes(*out).c_str(), g_SatCount, g_TpCount, g_ChCount[0],
                g_ChCount[1]);
    return EXIT_OK;
}
