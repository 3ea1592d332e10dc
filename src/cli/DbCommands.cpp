#include "cli/DbCommands.h"

#include "cli/CliArgs.h"
#include "common/OutputFile.h"
#include "common/TerminalText.h"
#include "db/Database.h"
#include "db/DatabaseCheck.h"
#include "db/DatabaseFindings.h"
#include "db/FdbExport.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"

#include <cstdio>

namespace {

// Loads FILE.UDB for a command; prints the one-line error otherwise.
bool LoadForCommand(const std::string& path) {
    const UdbLoadResult r = LoadUdbFile(path);
    if (r.status == UdbLoadStatus::Loaded)
        return true;
    CliError(path + ": " + r.error);
    return false;
}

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

} // namespace

int RunInfo(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {}, {});
    if (!ExpectPositional(args, 1, "sovrek-cli info FILE.UDB"))
        return EXIT_USAGE;
    const std::string& path = args.positional[0];
    if (!LoadForCommand(path))
        return EXIT_USAGE;

    std::printf("File:            %s\n", EscapeControlBytes(path).c_str());
    std::printf("Format mark:     %s\n", UDB_FORMAT_MARK);
    std::printf("Data version:    %s\n", EscapeControlBytes(g_FileDataVer).c_str());
    std::printf("Satellites:      %d\n", g_SatCount);
    std::printf("Transponders:    %d\n", g_TpCount);
    std::printf("TV channels:     %d\n", g_ChCount[ID_CH_TV_SERVICE]);
    std::printf("Radio channels:  %d\n", g_ChCount[ID_CH_RADIO_SERVICE]);
    const auto findings = CheckDatabaseConsistency();
    if (findings.empty()) {
        std::printf("Warnings:        none\n");
        return EXIT_OK;
    }
    std::printf("Warnings:        %zu\n", findings.size());
    for (const auto& f : findings)
        std::printf("  warning: %s\n", EscapeControlBytes(f).c_str());
    return EXIT_OK;
}

int RunCheck(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {}, {});
    if (!ExpectPositional(args, 1, "sovrek-cli check FILE.UDB"))
        return EXIT_USAGE;
    if (!LoadForCommand(args.positional[0]))
        return EXIT_USAGE;
    const std::vector<DatabaseFinding> findings = CheckDatabase();
    for (const DatabaseFinding& f : findings)
        std::printf("%s\n", EscapeControlBytes(f.text).c_str());
    return findings.empty() ? EXIT_OK : EXIT_FAILED;
}

int RunExportFdb(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {}, {});
    if (!ExpectPositional(args, 2, "sovrek-cli export-fdb FILE.UDB OUT.txt"))
        return EXIT_USAGE;
    std::string error;
    if (!CheckOutputIsNotInput(args.positional[1], args.positional[0], error)) {
        CliError(error);
        return EXIT_FAILED;
    }
    if (!LoadForCommand(args.positional[0]))
        return EXIT_USAGE;
    if (!ExportFdbFile(args.positional[1], error)) {
        CliError(error);
        return EXIT_FAILED;
    }
    std::printf("Success!   The file '%s' was created.  \n", args.positional[1].c_str());
    return EXIT_OK;
}

int RunMakeSample(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {}, {"full"});
    if (!ExpectPositional(args, 1, "sovrek-cli make-sample [--full] OUT.UDB"))
        return EXIT_USAGE;
    MakeSampleDatabase(args.has("full") ? SAMPLE_FULL : SAMPLE_SMALL);
    const UdbStoreResult r = StoreUdbFile(args.positional[0]);
    if (!r.ok) {
        CliError(r.error);
        return EXIT_FAILED;
    }
    std::printf("Wrote %s: %d satellites, %d transponders, %d TV and %d radio channels.\n",
                args.positional[0].c_str(), g_SatCount, g_TpCount, g_ChCount[0], g_ChCount[1]);
    return EXIT_OK;
}
