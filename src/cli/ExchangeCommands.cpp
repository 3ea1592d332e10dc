/*
 * Implements the commands that move a loaded database to and from CSV files and satellites.xml.
 * Each command parses its words, checks the positional count and the -o option, loads FILE.UDB
 * into the shared database with LoadForCommand, then hands the work to the db layer's import or
 * export call. Imports change the loaded database and only then write it with StoreForCommand, so
 * when an import is rejected this command does not write OUT.UDB. Exports write directly and
 * report counts read back from the loaded lists. Bad arguments, unloadable input and rejected
 * import data return EXIT_USAGE; write failures return EXIT_FAILED.
 */
#include "cli/ExchangeCommands.h"

#include "cli/CliArgs.h"
#include "common/OutputFile.h"
#include "common/TerminalText.h"
#include "db/CsvExchange.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SatellitesXml.h"
#include "db/UdbFile.h"

#include <cstdio>

namespace {

// Writes the database to OUT.UDB; false (reported) when it cannot be written.
bool StoreForCommand(const std::string& path) {
    // The result carries either the stored file or a message. The message goes to CliError, and
    // the caller only sees the boolean.
    const CResult<UdbStored> r = StoreUdbFile(path);
    if (!r)
        CliError(r.Error());
    return r.Ok();
}

} // namespace

int RunExportCsv(const std::vector<std::string>& words) {
    const char* usage = "sovrek-cli export-csv FILE.UDB DIR";
    // Empty option and flag lists: export-csv takes only FILE.UDB and DIR.
    const CliArgs args = ParseCliArgs(words, {}, {});
    if (!ExpectPositional(args, 2, usage))
        return EXIT_USAGE;
    if (!LoadForCommand(args.positional[0]))
        return EXIT_USAGE;
    if (CResult<> exported = ExportCsvFiles(args.positional[1]); !exported) {
        CliError(exported.Error());
        return EXIT_FAILED;
    }
    // One summary line per list from LIST_SAT through LIST_RADIO. This relies on those constants
    // being consecutive and on CSV_FILE_NAMES being indexed by them. The row counts come from the
    // loaded database, not from the written files.
    for (int list = LIST_SAT; list <= LIST_RADIO; ++list) {
        std::printf("Wrote %s/%s: %d rows\n", EscapeControlBytes(args.positional[1]).c_str(),
                    CSV_FILE_NAMES[static_cast<size_t>(list)], ListRecordCount(list));
    }
    return EXIT_OK;
}

int RunImportCsv(const std::vector<std::string>& words) {
    const char* usage = "sovrek-cli import-csv FILE.UDB DIR -o OUT.UDB";
    const CliArgs args = ParseCliArgs(words, {"o"}, {});
    if (!ExpectPositional(args, 2, usage))
        return EXIT_USAGE;
    const auto out = args.get("o");
    // An -o given with no value is treated as missing.
    if (!out || out->empty()) {
        CliError(std::string("usage: ") + usage);
        return EXIT_USAGE;
    }
    if (!LoadForCommand(args.positional[0]))
        return EXIT_USAGE;
    const CsvImportResult r = ImportCsvFiles(args.positional[1]);
    // Every import error is gathered in r.errors and printed escaped, so control bytes in it never
    // reach the terminal raw. When r.ok is false, nothing is stored.
    if (!r.ok) {
        for (const std::string& e : r.errors)
            CliError(EscapeControlBytes(e));
        CliError("nothing imported; " + EscapeControlBytes(*out) + " not written");
        return EXIT_USAGE;
    }
    if (!StoreForCommand(*out))
        return EXIT_FAILED;
    // r.changed is indexed by the same list constants; it counts changed records, not totals.
    std::printf("Wrote %s: %d satellites, %d transponders, %d TV and %d radio channels "
                "changed\n",
                EscapeControlBytes(*out).c_str(), r.changed[LIST_SAT], r.changed[LIST_TP],
                r.changed[LIST_TV], r.changed[LIST_RADIO]);
    return EXIT_OK;
}

int RunImportSatellites(const std::vector<std::string>& words) {
    const char* usage =
        "sovrek-cli import-satellites FILE.UDB satellites.xml -o OUT.UDB [--sat NAME...]";
    // --sat may be given for each satellite to take.
    std::vector<std::string> rest;
    // Repeated --sat values are pulled out by hand before ParseCliArgs sees the words. Both the
    // spaced and the = form are collected in order, and all other words pass through to rest.
    std::vector<std::string> only;
    for (size_t i = 0; i < words.size(); ++i) {
        // A --sat that is the last word, with no name after it, falls to the else branch and
        // reaches ParseCliArgs as an ordinary word.
        if (words[i] == "--sat" && i + 1 < words.size()) {
            only.push_back(words[++i]);
        } else if (words[i].rfind("--sat=", 0) == 0) {
            // 6 is the length of "--sat=", so "--sat=X" yields "X"; "--sat=" alone adds an empty
            // name.
            only.push_back(words[i].substr(6));
        } else {
            rest.push_back(words[i]);
        }
    }
    const CliArgs args = ParseCliArgs(rest, {"o"}, {});
    if (!ExpectPositional(args, 2, usage))
        return EXIT_USAGE;
    const auto out = args.get("o");
    if (!out || out->empty()) {
        CliError(std::string("usage: ") + usage);
        return EXIT_USAGE;
    }
    if (!LoadForCommand(args.positional[0]))
        return EXIT_USAGE;
    const SatellitesImport r = ImportSatellitesFile(args.positional[1], only);
    if (!r.ok) {
        CliError(EscapeControlBytes(r.error));
        return EXIT_USAGE;
    }
    // Report lines are printed before the store, so they appear even when writing OUT.UDB then
    // fails.
    for (const std::string& line : r.report)
        std::printf("%s\n", EscapeControlBytes(line).c_str());
    if (!StoreForCommand(*out))
        return EXIT_FAILED;
    std::printf("Wrote %s: %d satellites and %d transponders added, %d transponders there "
                "already, %d differing, %d left out\n",
                EscapeControlBytes(*out).c_str(), r.satellitesAdded, r.transpondersAdded,
                r.transpondersPresent, r.transpondersDiffering, r.transpondersLeftOut);
    return EXIT_OK;
}

int RunExportSatellites(const std::vector<std::string>& words) {
    const char* usage = "sovrek-cli export-satellites FILE.UDB OUT.xml";
    const CliArgs args = ParseCliArgs(words, {}, {});
    if (!ExpectPositional(args, 2, usage))
        return EXIT_USAGE;
    // The output path is compared with the input before loading, so writing the XML over FILE.UDB
    // is refused before anything is read.
    if (CResult<> refusal = CheckOutputIsNotInput(args.positional[1], args.positional[0]);
        !refusal) {
        CliError(refusal.Error());
        return EXIT_FAILED;
    }
    if (!LoadForCommand(args.positional[0]))
        return EXIT_USAGE;
    // Lines collected by ExportSatellitesFile are printed only after the export succeeded.
    std::vector<std::string> notes;
    if (CResult<> exported = ExportSatellitesFile(args.positional[1], notes); !exported) {
        CliError(exported.Error());
        return EXIT_FAILED;
    }
    for (const std::string& line : notes)
        std::printf("%s\n", EscapeControlBytes(line).c_str());
    std::printf("Wrote %s: %d satellites\n", EscapeControlBytes(args.positional[1]).c_str(),
                ListRecordCount(LIST_SAT));
    return EXIT_OK;
}
