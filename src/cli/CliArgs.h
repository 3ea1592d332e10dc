#pragma once

#include "common/Message.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Exit codes of sovrek-cli.
constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1; // a transfer failed or a check refused it
constexpr int EXIT_USAGE = 2;  // a usage error or bad input

// The words after the command: options of the form --name VALUE or --name=VALUE (or bare
// flags from a known set) and positional arguments.
struct CliArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::string error; // non-empty when the words could not be parsed

    bool has(const std::string& name) const { return options.count(name) != 0; }
    std::optional<std::string> get(const std::string& name) const;
};

// `withValue` names the options that take a value, `flags` those that do not; any other
// option is an error.
CliArgs ParseCliArgs(const std::vector<std::string>& words,
                     const std::vector<std::string>& withValue,
                     const std::vector<std::string>& flags);

// False, after printing why, when the words could not be parsed or the number of positional
// arguments is not `count` (the usage is printed then).
bool ExpectPositional(const CliArgs& args, size_t count, const char* usage);

// Loads a .UDB file into memory; false, after printing "<path>: <reason>", when it is refused.
// Bytes after the file's configuration block are not read: without `unreadBytes` that is said
// on stderr, with it the caller is told how many and says it itself.
bool LoadForCommand(const std::string& path, size_t* unreadBytes = nullptr);

// Prints "sovrek-cli: warning: <path>: <warning>" for a loaded file that had `unreadBytes` after
// its configuration block; nothing when it had none.
void WarnUnreadBytes(const std::string& path, size_t unreadBytes);

// Prints "sovrek-cli: <text>" to stderr.
void CliError(const std::string& text);
// The same with a core message's English.
void CliError(const CMessage& message);
