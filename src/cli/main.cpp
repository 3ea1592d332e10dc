// sovrek-cli: the database and link operations of Sovrek from a terminal, for scripts.

#include "cli/BackupCommands.h"
#include "cli/CliArgs.h"
#include "cli/CompareCommands.h"
#include "cli/DbCommands.h"
#include "cli/ExchangeCommands.h"
#include "cli/ImageCommands.h"
#include "cli/LinkCommands.h"
#include "cli/MpegCommands.h"
#include "cli/PortCommands.h"
#include "common/Version.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& words);
    const char* synopsis;
};

const Command kCommands[] = {
    {"info", RunInfo, "info FILE.UDB [--json]        mark, data version, counts, warnings"},
    {"check", RunCheck, "check FILE.UDB [--json]       findings, one a line (exit 1 when any)"},
    {"export-fdb", RunExportFdb, "export-fdb FILE.UDB OUT.txt   FDB C source"},
    {"diff", RunDiff, "diff A.UDB B.UDB [--json]     the differences per table (exit 1 when any)"},
    {"merge", RunMerge,
     "merge A.UDB B.UDB -o OUT.UDB [--tables sat,tp,tv,radio] [--take only-b|changed|all]  "
     "B's records into A"},
    {"export-csv", RunExportCsv,
     "export-csv FILE.UDB DIR       the four lists as CSV files (UTF-8, header row)"},
    {"import-csv", RunImportCsv,
     "import-csv FILE.UDB DIR -o OUT.UDB  the CSV files' cells onto FILE.UDB's records"},
    {"import-satellites", RunImportSatellites,
     "import-satellites FILE.UDB satellites.xml -o OUT.UDB [--sat NAME...]  add the missing "
     "satellites and transponders"},
    {"export-satellites", RunExportSatellites,
     "export-satellites FILE.UDB OUT.xml  satellites and transponders as satellites.xml"},
    {"connect", RunConnect, "connect    --port DEV [--json]  prints the box's identification"},
    {"upload", RunUpload, "upload     --port DEV -o OUT.UDB  box -> file"},
    {"download", RunDownload,
     "download   --port DEV [--verify] [--keep-config] [--no-backup] [--keep-backups N] "
     "FILE.UDB  file -> box (the box's database backed up first)"},
    {"backups", RunBackups,
     "backups    [--port DEV] [--json]  the backups kept (of the box on DEV)"},
    {"image-info", RunImageInfo, "image-info IMAGE.hex [--json]  marker, size, derived strings"},
    {"flash", RunFlash,
     "flash      --port DEV --via main|boot [--flash-wait SECONDS] [--no-backup] IMAGE.hex"},
    {"caskey", RunCasKey, "caskey     --port DEV FILE"},
    {"neotion", RunNeotion, "neotion    --port DEV FILE"},
    {"background", RunBackground,
     "background --port DEV PICTURE [--bitrate BITS_PER_S]  picture -> MPEG -> box"},
    {"mpeg-encode", RunMpegEncode,
     "mpeg-encode PICTURE [--bitrate BITS_PER_S] [--out-dir DIR]  MPEG still and C array"},
    {"ports", RunPorts,
     "ports      [DEV] [--json]       serial ports, descriptions, whether they may be opened"},
    {"make-sample", RunMakeSample,
     "make-sample [--full] OUT.UDB  write a sample database (--full: every table full)"},
};

void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: sovrek-cli COMMAND [ARGS]\n\ncommands:\n");
    for (const Command& c : kCommands)
        std::fprintf(to, "  sovrek-cli %s\n", c.synopsis);
    std::fprintf(to, "\nlink options: --port DEVICE (e.g. /dev/ttyUSB0), --timing-scale X "
                     "(divides every pause and time-out; tests), --trace\n");
    std::fprintf(to, "\nexit status: 0 success, 1 transfer failed or refused by a check, "
                     "2 usage error or bad input\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return EXIT_USAGE;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return EXIT_OK;
    }
    if (name == "--version") {
        std::printf("%s %s\n", SOVREK_PRODUCT_VERSION, SOVREK_EDITION);
        return EXIT_OK;
    }
    const std::vector<std::string> words(argv + 2, argv + argc);
    for (const Command& c : kCommands) {
        if (name == c.name)
            return c.run(words);
    }
    CliError("unknown command '" + name + "'");
    PrintUsage(stderr);
    return EXIT_USAGE;
}
