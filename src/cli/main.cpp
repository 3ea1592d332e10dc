// sovrek-cli: the database and link operations of Sovrek from a terminal, for scripts.

#include "cli/CliArgs.h"
#include "cli/CommandTable.h"
#include "common/TerminalText.h"
#include "common/TransferJob.h"
#include "common/Version.h"

#include <cstdio>
#include <string>
#include <vector>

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
    for (const CliCommand& c : CliCommands()) {
        if (name != c.name)
            continue;
        if (!c.link)
            return c.run(words);
        // One log for the command's transfers (a write's connect, backup, write and
        // read-back); a log that cannot be written is said once.
        CTransferJobScope job(c.name, std::string("sovrek-cli ") + c.name,
                              [](const std::string& problem) {
                                  std::fprintf(stderr, "%s\n", EscapeControlBytes(problem).c_str());
                              });
        const int status = c.run(words);
        job.Job().End(status == EXIT_OK, "failure: exit status " + std::to_string(status));
        return status;
    }
    CliError("unknown command '" + name + "'");
    PrintUsage(stderr);
    return EXIT_USAGE;
}
