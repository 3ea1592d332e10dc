/*
 * Implements info, check, export-fdb and make-sample. Each one loads a .UDB file into the database
 * in memory, or builds a sample there, and then reads that database or writes it out. info and
 * check print text or a single JSON line, with CP949 texts converted for JSON; ListKey and KindKey
 * give the JSON names of lists and finding kinds. A usage error or a file that fails to load exits
 * 2. Check findings or a refused or failed write exit 1.
 */
#include "cli/DbCommands.h"

#include "cli/CliArgs.h"
#include "cli/JsonText.h"
#include "common/OutputFile.h"
#include "common/TerminalText.h"
#include "db/Database.h"
#include "db/DatabaseCheck.h"
#include "db/DatabaseFindings.h"
#include "db/FdbExport.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"

#include <cstdio>

namespace {

const char* ListKey(int list) {
    // Any list number other than the three named ones falls to "radio".
    switch (list) {
    case LIST_SAT:
        return "satellites";
    case LIST_TP:
        return "transponders";
    case LIST_TV:
        return "tv";
    default:
        return "radio";
    }
}

const char* KindKey(FindingKind kind) {
    switch (kind) {
    case FindingKind::TpIdNumbering:
        return "tpIdNumbering";
    case FindingKind::TpSatelliteMissing:
        return "tpSatelliteMissing";
    case FindingKind::TpIndexOverflow:
        return "tpIndexOverflow";
    case FindingKind::ChIdNumbering:
        return "chIdNumbering";
    case FindingKind::ChTpBeyond:
        return "chTpBeyond";
    case FindingKind::ChTpEmpty:
        return "chTpEmpty";
    case FindingKind::DuplicateService:
        return "duplicateService";
    case FindingKind::DuplicateName:
        return "duplicateName";
    case FindingKind::EmptyName:
        return "emptyName";
    case FindingKind::PidOutOfRange:
        return "pidOutOfRange";
    }
    // A kind not named in the switch gives an empty key.
    return "";
}

void PrintInfoJson(const std::string& path, const std::vector<std::string>& warnings,
                   size_t unreadBytes) {
    // The warnings are CP949 texts, converted for JSON one by one.
    std::vector<std::string> texts;
    for (const std::string& w : warnings)
        texts.push_back(JsonCp949String(w));
    JsonObject o;
    // The counts come from the globals that the load filled, and unreadBytes is given alongside
    // the warning about those bytes.
    o.Text("file", path)
        .Text("formatMark", UDB_FORMAT_MARK)
        .Text("dataVersion", g_FileDataVer)
        .Number("satellites", g_SatCount)
        .Number("transponders", g_TpCount)
        .Number("tv", g_ChCount[ID_CH_TV_SERVICE])
        .Number("radio", g_ChCount[ID_CH_RADIO_SERVICE])
        .Number("unreadBytes", static_cast<long long>(unreadBytes))
        .Raw("warnings", JsonArray(texts));
    std::printf("%s\n", o.Str().c_str());
}

void PrintCheckJson(const std::string& path, const std::vector<DatabaseFinding>& findings) {
    std::vector<std::string> items;
    for (const DatabaseFinding& f : findings) {
        JsonObject o;
        o.Text("list", ListKey(f.list));
        // A finding about a list as a whole has no record and gets JSON null.
        if (f.record < 0)
            o.Null("record");
        else
            o.Number("record", f.record);
        o.Text("kind", KindKey(f.kind)).Raw("text", JsonCp949String(f.text));
        items.push_back(o.Str());
    }
    std::printf("{\"file\": %s, \"findings\": %s}\n", JsonString(path).c_str(),
                JsonArray(items, true).c_str());
}

} // namespace

int RunInfo(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {}, {"json"});
    if (!ExpectPositional(args, 1, "sovrek-cli info FILE.UDB [--json]"))
        return EXIT_USAGE;
    const std::string& path = args.positional[0];
    size_t unread = 0;
    // A load failure is bad input (2). Passing `unread` keeps the load quiet about trailing bytes,
    // so they can be listed here as the first warning.
    if (!LoadForCommand(path, &unread))
        return EXIT_USAGE;
    // What the load left unread comes first among the warnings.
    std::vector<std::string> findings;
    if (unread > 0)
        findings.push_back(UdbUnreadWarning(unread));
    for (std::string& f : CheckDatabaseConsistency())
        findings.push_back(std::move(f));
    // JSON output exits 0 as well, whatever the warnings.
    if (args.has("json")) {
        PrintInfoJson(path, findings, unread);
        return EXIT_OK;
    }

    std::printf("File:            %s\n", EscapeControlBytes(path).c_str());
    std::printf("Format mark:     %s\n", UDB_FORMAT_MARK);
    std::printf("Data version:    %s\n", EscapeControlBytes(g_FileDataVer).c_str());
    std::printf("Satellites:      %d\n", g_SatCount);
    std::printf("Transponders:    %d\n", g_TpCount);
    std::printf("TV channels:     %d\n", g_ChCount[ID_CH_TV_SERVICE]);
    std::printf("Radio channels:  %d\n", g_ChCount[ID_CH_RADIO_SERVICE]);
    if (findings.empty()) {
        std::printf("Warnings:        none\n");
        return EXIT_OK;
    }
    std::printf("Warnings:        %zu\n", findings.size());
    for (const auto& f : findings)
        std::printf("  warning: %s\n", EscapeControlBytes(f).c_str());
    // Warnings never change the exit status of info; check is the command that fails on findings.
    return EXIT_OK;
}

int RunCheck(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {}, {"json"});
    if (!ExpectPositional(args, 1, "sovrek-cli check FILE.UDB [--json]"))
        return EXIT_USAGE;
    // No pointer is passed, so the load itself reports any bytes it left unread.
    if (!LoadForCommand(args.positional[0]))
        return EXIT_USAGE;
    const std::vector<DatabaseFinding> findings = CheckDatabase();
    if (args.has("json")) {
        PrintCheckJson(args.positional[0], findings);
    } else {
        for (const DatabaseFinding& f : findings)
            std::printf("%s\n", EscapeControlBytes(f.text).c_str());
    }
    // Any finding gives exit 1, even though the text lines were already printed.
    return findings.empty() ? EXIT_OK : EXIT_FAILED;
}

int RunExportFdb(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {}, {});
    if (!ExpectPositional(args, 2, "sovrek-cli export-fdb FILE.UDB OUT.txt"))
        return EXIT_USAGE;
    // The output is checked against the input before the load, so a refused path never reads the
    // file.
    if (CResult<> refusal = CheckOutputIsNotInput(args.positional[1], args.positional[0]);
        !refusal) {
        CliError(refusal.Error());
        return EXIT_FAILED;
    }
    if (!LoadForCommand(args.positional[0]))
        return EXIT_USAGE;
    if (CResult<> exported = ExportFdbFile(args.positional[1]); !exported) {
        CliError(exported.Error());
        return EXIT_FAILED;
    }
    std::printf("Success!   The file '%s' was created.  \n", args.positional[1].c_str());
    return EXIT_OK;
}

int RunMakeSample(const std::vector<std::string>& words) {
    const CliArgs args = ParseCliArgs(words, {}, {"full"});
    if (!ExpectPositional(args, 1, "sovrek-cli make-sample [--full] OUT.UDB"))
        return EXIT_USAGE;
    // --full picks SAMPLE_FULL; the sample replaces whatever is in memory before it is stored.
    MakeSampleDatabase(args.has("full") ? SAMPLE_FULL : SAMPLE_SMALL);
    const CResult<UdbStored> r = StoreUdbFile(args.positional[0]);
    if (!r) {
        CliError(r.Error());
        return EXIT_FAILED;
    }
    // These counts are those of the database just built.
    std::printf("Wrote %s: %d satellites, %d transponders, %d TV and %d radio channels.\n",
                args.positional[0].c_str(), g_SatCount, g_TpCount, g_ChCount[0], g_ChCount[1]);
    return EXIT_OK;
}
