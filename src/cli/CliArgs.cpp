/*
 * Parses a command's words into options and positional words against two lists of names given by
 * the caller. It also offers helpers that print errors as "sovrek-cli: ..." on stderr and load a
 * UDB file for a command. ParseCliArgs stops at the first bad option and leaves its text in
 * args.error; ExpectPositional reports that text before it counts the positional words.
 */
#include "cli/CliArgs.h"

#include "common/TerminalText.h"
#include "db/UdbFile.h"

#include <algorithm>
#include <cstdio>

std::optional<std::string> CliArgs::get(const std::string& name) const {
    auto it = options.find(name);
    if (it == options.end())
        return std::nullopt;
    return it->second;
}

// Example: with "o" in withValue, "-o x" sets options["o"] to "x", while "-v" and "-o=x" stay
// positional. A repeated option keeps its last value. A lone "--" is positional, and the words
// after it are still parsed as options.
CliArgs ParseCliArgs(const std::vector<std::string>& words,
                     const std::vector<std::string>& withValue,
                     const std::vector<std::string>& flags) {
    CliArgs args;
    auto known = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // "-o" is the one-letter spelling of a known option "o".
        const bool shortOption = w.size() == 2 && w[0] == '-' && known(withValue, w.substr(1));
        if (!shortOption && (w.size() < 2 || w.compare(0, 2, "--") != 0 || w == "--")) {
            args.positional.push_back(w);
            continue;
        }
        std::string name = w.substr(shortOption ? 1 : 2);
        std::optional<std::string> value;
        // The split is at the first '=', so "--name=" gives an empty value and "--a=b=c" gives
        // "b=c".
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (known(flags, name)) {
            if (value) {
                args.error = "option --" + name + " takes no value";
                return args;
            }
            // A flag is stored with an empty value; its presence is what get reports.
            args.options[name] = "";
        } else if (known(withValue, name)) {
            if (!value) {
                if (i + 1 >= words.size()) {
                    args.error = "option --" + name + " needs a value";
                    return args;
                }
                // The next word is taken as the value even if it starts with "--".
                value = words[++i];
            }
            args.options[name] = *value;
        } else {
            args.error = "unknown option --" + name;
            return args;
        }
    }
    return args;
}

void CliError(const std::string& text) {
    std::fprintf(stderr, "sovrek-cli: %s\n", text.c_str());
}

void CliError(const CMessage& message) {
    CliError(message.Text());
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

// Given a null unreadBytes, it warns about unread bytes here; otherwise it hands the count back
// and leaves the warning to the caller.
bool LoadForCommand(const std::string& path, size_t* unreadBytes) {
    const UdbLoadResult r = LoadUdbFile(path);
    if (r.status != UdbLoadStatus::Loaded) {
        CliError(path + ": " + r.error.Text());
        return false;
    }
    if (unreadBytes)
        *unreadBytes = r.unreadBytes;
    else
        WarnUnreadBytes(path, r.unreadBytes);
    return true;
}

void WarnUnreadBytes(const std::string& path, size_t unreadBytes) {
    if (unreadBytes > 0)
        CliError("warning: " + EscapeControlBytes(path) + ": " + UdbUnreadWarning(unreadBytes));
}
