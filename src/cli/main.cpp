// sovrek-cli: the database and link operations of Sovrek from a terminal, for scripts.

#include "cli/CliArgs.h"
#include "cli/CommandTable.h"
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
        if (name == c.name)
            return c.run(words);
    }
    CliError("unknown command '" + name + "'");
    PrintUsage(stderr);
    return EXIT_USAGE;
}
