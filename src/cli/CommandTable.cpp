/*
 * Holds the table of sovrek-cli's commands and derives, from each entry's argument text, the
 * options and positional placeholders that the usage and the completion script read. WalkArguments
 * splits an argument text with Words, strips brackets and "..." with Bare, and tells options from
 * placeholders with IsOption. It pairs an option with the next word when that word is the option's
 * value. CommandOptions adds the link options for link commands and keeps only the first spec of
 * each name, and PrintUsage prints each entry's name, arguments and description.
 */
#include "cli/CommandTable.h"

#include "cli/BackupCommands.h"
#include "cli/BatchCommand.h"
#include "cli/CompareCommands.h"
#include "cli/CompletionCommand.h"
#include "cli/DbCommands.h"
#include "cli/ExchangeCommands.h"
#include "cli/ImageCommands.h"
#include "cli/LinkCommands.h"
#include "cli/MpegCommands.h"
#include "cli/PortCommands.h"
#include "link/BatchPlan.h"

#include <algorithm>
#include <sstream>

// The batch's line in the usage names its default number of ports at a time.
static_assert(DEFAULT_BATCH_JOBS == 32);

// Walked the same way as a command's arguments: --port pairs with DEVICE, --timing-scale with X
// and --progress with "json|bar", while "[--trace]" closes its bracket and has no value.
const char* const kLinkArguments =
    "--port DEVICE [--timing-scale X] [--progress json|bar] [--trace]";

const std::vector<CliCommand>& CliCommands() {
    // Built once, on the first call. The last field marks the link commands that also take
    // kLinkArguments; batch lists its own --port in its arguments and is not marked.
    static const std::vector<CliCommand> commands = {
        {"info", RunInfo, "FILE.UDB [--json]", "mark, data version, counts, warnings", false},
        {"check", RunCheck, "FILE.UDB [--json]", "findings, one a line (exit 1 when any)", false},
        {"export-fdb", RunExportFdb, "FILE.UDB OUT.txt", "FDB C source", false},
        {"diff", RunDiff, "A.UDB B.UDB [--json]", "the differences per table (exit 1 when any)",
         false},
        {"merge", RunMerge,
         "A.UDB B.UDB -o OUT.UDB [--tables sat,tp,tv,radio] [--take only-b|changed|all]",
         "B's records into A", false},
        {"export-csv", RunExportCsv, "FILE.UDB DIR",
         "the four lists as CSV files (UTF-8, header row)", false},
        {"import-csv", RunImportCsv, "FILE.UDB DIR -o OUT.UDB",
         "the CSV files' cells onto FILE.UDB's records", false},
        {"import-satellites", RunImportSatellites,
         "FILE.UDB satellites.xml -o OUT.UDB [--sat NAME...]",
         "add the missing satellites and transponders", false},
        {"export-satellites", RunExportSatellites, "FILE.UDB OUT.xml",
         "satellites and transponders as satellites.xml", false},
        {"connect", RunConnect, "--port DEV [--json]", "prints the box's identification", true},
        {"upload", RunUpload, "--port DEV -o OUT.UDB", "box -> file", true},
        {"download", RunDownload,
         "--port DEV [--verify] [--keep-config] [--no-backup] [--keep-backups N] FILE.UDB",
         "file -> box (the box's database backed up first)", true},
        {"backups", RunBackups, "[--port DEV] [--json]", "the backups kept (of the box on DEV)",
         true},
        {"image-info", RunImageInfo, "IMAGE.hex [--json]", "marker, size, derived strings", false},
        {"flash", RunFlash,
         "--port DEV --via main|boot [--flash-wait SECONDS] [--no-backup] [--keep-backups N] "
         "IMAGE.hex",
         "main software image -> box", true},
        {"caskey", RunCasKey, "--port DEV FILE", "CAS key -> box", true},
        {"neotion", RunNeotion, "--port DEV FILE", "CI-module image -> box", true},
        {"background", RunBackground, "--port DEV PICTURE [--bitrate BITS_PER_S]",
         "picture -> MPEG -> box", true},
        {"mpeg-encode", RunMpegEncode, "PICTURE [--bitrate BITS_PER_S] [--out-dir DIR] [--trace]",
         "MPEG still and C array", false},
        {"ports", RunPorts, "[DEV | --port DEV] [--json]",
         "serial ports, descriptions, whether they may be opened", false},
        {"batch", RunBatch,
         "--port DEV [--port DEV...] [--ports-from FILE] [--jobs N] -- COMMAND ARGS...",
         "one link command on many ports, at most 32 at a time unless --jobs says", false},
        {"make-sample", RunMakeSample, "[--full] OUT.UDB",
         "write a sample database (--full: every table full)", false},
        {"completion", RunCompletion, "bash", "the bash completion script of sovrek-cli", false},
    };
    return commands;
}

namespace {

std::vector<std::string> Words(const char* text) {
    // Splits on any run of whitespace, so the extra spaces in an argument text produce no empty
    // words.
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string Bare(std::string word) {
    // Example: "[--sat" becomes "--sat", "NAME...]" becomes "NAME" and "[DEV" becomes "DEV". The
    // size check leaves a bare "..." as it is.
    while (!word.empty() && word.front() == '[')
        word.erase(0, 1);
    while (!word.empty() && word.back() == ']')
        word.pop_back();
    if (word.size() > 3 && word.compare(word.size() - 3, 3, "...") == 0)
        word.resize(word.size() - 3);
    return word;
}

bool IsOption(const std::string& bare) {
    // "--" ends the options (batch: the command follows it).
    return bare.size() >= 2 && bare[0] == '-' && bare != "->" && bare != "--";
}

// Walks `arguments`, handing each option (with its placeholder) and each positional
// placeholder to the callbacks.
template <typename OnOption, typename OnPlaceholder>
void WalkArguments(const char* arguments, OnOption onOption, OnPlaceholder onPlaceholder) {
    const std::vector<std::string> words = Words(arguments);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string bare = Bare(words[i]);
        // Example: in "[DEV | --port DEV]" the "|" is skipped, "DEV" is a placeholder and "--port"
        // takes "DEV" as its value.
        if (bare.empty() || bare == "|")
            continue;
        // Anything else is a placeholder, including the "--" before batch's command.
        if (!IsOption(bare)) {
            onPlaceholder(bare);
            continue;
        }
        std::string value;
        // "--name VALUE" unless the option closes its bracket or the next word is another.
        if (words[i].back() != ']' && i + 1 < words.size() && words[i + 1][0] != '-' &&
            words[i + 1][0] != '[' && words[i + 1] != "|")
            value = Bare(words[++i]);
        onOption(CliOptionSpec{bare, value});
    }
}

} // namespace

std::vector<CliOptionSpec> CommandOptions(const CliCommand& command) {
    std::vector<CliOptionSpec> options;
    // Only the first spec of a name is kept, so a command's own "--port DEV" wins over the link
    // options' "--port DEVICE".
    auto add = [&options](const CliOptionSpec& option) {
        const bool known =
            std::any_of(options.begin(), options.end(),
                        [&option](const CliOptionSpec& o) { return o.name == option.name; });
        if (!known)
            options.push_back(option);
    };
    // The command's own arguments come first, which keeps their order in the result and lets them
    // win the name check.
    WalkArguments(command.arguments, add, [](const std::string&) {});
    if (command.link)
        WalkArguments(kLinkArguments, add, [](const std::string&) {});
    return options;
}

std::vector<std::string> CommandPlaceholders(const CliCommand& command) {
    std::vector<std::string> placeholders;
    // Options are ignored here, so an option's value word (such as OUT.UDB after -o) is never
    // counted as a placeholder.
    WalkArguments(
        command.arguments, [](const CliOptionSpec&) {},
        [&placeholders](const std::string& p) { placeholders.push_back(p); });
    return placeholders;
}

void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: sovrek-cli COMMAND [ARGS]\n"
                     "       sovrek-cli --help | -h | help\n"
                     "       sovrek-cli --version\n\ncommands:\n");
    for (const CliCommand& c : CliCommands()) {
        // %-30s pads the name and arguments to 30 columns, and a longer synopsis pushes its
        // description further right.
        const std::string synopsis = std::string(c.name) + " " + c.arguments;
        std::fprintf(to, "  sovrek-cli %-30s %s\n", synopsis.c_str(), c.description);
    }
    std::fprintf(to, "\nlink options (every command that talks to the box):\n"
                     "  --port DEVICE      the serial port (e.g. /dev/ttyUSB0)\n"
                     "  --timing-scale X   divides every pause and time-out (tests)\n"
                     "  --progress json|bar  json: one progress event a line on stderr, flushed\n"
                     "                     (for programs that run the command)\n"
                     "  --trace            the link's trace lines on stderr\n");
    // These figures match EXIT_OK, EXIT_FAILED and EXIT_USAGE.
    std::fprintf(to, "\nexit status: 0 success, 1 transfer failed or refused by a check, "
                     "2 usage error or bad input\n");
}
