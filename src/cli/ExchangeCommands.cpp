#include "cli/ExchangeCommands.h"

#include "cli/CliArgs.h"
#include "common/TerminalText.h"
#include "db/CsvExchange.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/UdbFile.h"

#include <cstdio>

namespace {

bool ExpectPositional(const CliArgs& args, size_t count, const char* usage) {
    if (!args.error.empty()) {
        CliError(args.error);
        return false;
    }
    if (args.positional.size() != count) {
        CliError(std::string("usage: ") + usage);
        return false;
    }
    return true;
}

bool LoadForCommand(const std::string& path) {
    const UdbLoadResult r = LoadUdbFile(path);
    if (r.status == UdbLoadStatus::Loaded)
        return true;
    CliError(path + ": " + r.error);
    return false;
}

// Writes the database to OUT.UDB; false (reported) when it cannot be written.
bool StoreForCommand(const std::string& path) {
    const UdbStoreResult r = StoreUdbFile(path);
    if (!r.ok)
        CliError(r.error);
    return r.ok;
}

} // namespace

int RunExportCsv(const std::vector<std::string>& words) {
    const char* usage = "sovrek-cli export-csv FILE.UDB DIR";
    const CliArgs args = ParseCliArgs(words, {}, {});
    if (!ExpectPositional(args, 2, usage))
        return EXIT_USAGE;
    if (!LoadForCommand(args.positional[0]))
        return EXIT_USAGE;
    std::string error;
    if (!ExportCsvFiles(args.positional[1], error)) {
        CliError(error);
        return EXIT_FAILED;
    }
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
    if (!out || out->empty()) {
        CliError(std::string("usage: ") + usage);
        return EXIT_USAGE;
    }
    if (!LoadForCommand(args.positional[0]))
        return EXIT_USAGE;
    const CsvImportResult r = ImportCsvFiles(args.positional[1]);
    if (!r.ok) {
        for (const std::string& e : r.errors)
            CliError(EscapeControlBytes(e));
        CliError("nothing imported; " + EscapeControlBytes(*out) + " not written");
        return EXIT_USAGE;
    }
    if (!StoreForCommand(*out))
        return EXIT_FAILED;
    std::printf("Wrote %s: %d satellites, %d transponders, %d TV and %d radio channels "
                "changed\n",
                EscapeControlBytes(*out).c_str(), r.changed[LIST_SAT], r.changed[LIST_TP],
                r.changed[LIST_TV], r.changed[LIST_RADIO]);
    return EXIT_OK;
}
