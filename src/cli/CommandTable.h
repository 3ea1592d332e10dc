#pragma once

#include <cstdio>
#include <string>
#include <vector>

// One command of sovrek-cli as the usage shows it. The usage, the completion script and the
// tests read the commands and their options from this table only.
struct CliCommand {
    const char* name;
    int (*run)(const std::vector<std::string>& words);
    // What follows the name: positional placeholders (FILE.UDB, DIR, PICTURE, a literal word)
    // and options, optional ones in brackets, "--name VALUE" for one with a value.
    const char* arguments;
    const char* description;
    bool link; // also takes the link options
};

const std::vector<CliCommand>& CliCommands();

// The arguments of the link options every link command takes.
extern const char* const kLinkArguments;

// An option of a command: "--port" with the placeholder "DEV", or a flag with none.
struct CliOptionSpec {
    std::string name;
    std::string value;
};

// The options of `command` (the link options included), in the order of its arguments.
std::vector<CliOptionSpec> CommandOptions(const CliCommand& command);

// The positional placeholders of `command`, brackets and "..." removed.
std::vector<std::string> CommandPlaceholders(const CliCommand& command);

void PrintUsage(std::FILE* to);
