/*
 * Builds the bash completion script of sovrek-cli from the command table. A fixed head defines the
 * helper functions and opens _sovrek_cli. For each command, BashCompletionScript writes a case
 * branch that completes an option's value by its placeholder, and sets opts, vopts and args, the
 * last being the kinds of the positional arguments in order. A fixed tail then completes either an
 * option or the positional argument under the cursor, and KindOf maps each placeholder to one kind
 * of _sovrek_cli_complete.
 */
#include "cli/CompletionCommand.h"

#include "cli/CliArgs.h"
#include "cli/CommandTable.h"

#include <cctype>
#include <cstdio>

namespace {

// The shell's fixed part. _sovrek_cli_ports lists the serial devices (the glob may be set in
// SOVREK_CLI_PORT_GLOB); _sovrek_cli_complete completes the current word as one kind of
// argument: ports, dirs, files (any), "ext:A B" (files ending in .A or .B, and folders),
// "words:X Y" (those words) or none.
constexpr const char* kScriptHead =
    R"SH(# bash completion for sovrek-cli; made by `sovrek-cli completion bash`.

_sovrek_cli_ports() {
    local glob=${SOVREK_CLI_PORT_GLOB:-"/dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/serial/by-id/*"}
    local p
    for p in $glob; do
        [ -e "$p" ] && printf '%s\n' "$p"
    done
}

_sovrek_cli_complete() {
    local kind=$1 cur=$2 ext
    case $kind in
        ports)
            mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -W "$(_sovrek_cli_ports)" -- "$cur") ;;
        dirs)
            compopt -o filenames 2>/dev/null
            mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -d -- "$cur") ;;
        files)
            compopt -o filenames 2>/dev/null
            mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -- "$cur") ;;
        ext:*)
            compopt -o filenames 2>/dev/null
            mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -d -- "$cur")
            for ext in ${kind#ext:}; do
                mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -X "!*.$ext" -- "$cur")
            done ;;
        words:*)
            mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -W "${kind#words:}" -- "$cur") ;;
    esac
}

_sovrek_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local opts='' vopts='' args=() i n=0 w
    COMPREPLY=()
)SH";

// The tail closes the per-command case. Counting starts at word 2, after the program and the
// command, and a word found in vopts also skips its value, so n indexes args; past the end of args
// the kind is none.
constexpr const char* kScriptTail = R"SH(    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$opts" -- "$cur")
        return
    fi
    # Which positional argument the cursor is on: the words before it that are neither
    # options nor an option's value.
    for ((i = 2; i < COMP_CWORD; i++)); do
        w=${COMP_WORDS[i]}
        if [[ $w == -* ]]; then
            [[ " $vopts " == *" $w "* ]] && ((i++))
        else
            ((n++))
        fi
    done
    _sovrek_cli_complete "${args[n]:-none}" "$cur"
}

complete -F _sovrek_cli sovrek-cli
)SH";

// True for a non-empty text of lowercase letters, '-', '|' and ','. Examples are "main|boot",
// "sat,tp,tv,radio", "bash" and "only-b|changed|all".
bool LowerWords(const std::string& text) {
    for (char c : text) {
        if (!std::islower(static_cast<unsigned char>(c)) && c != '-' && c != '|' && c != ',')
            return false;
    }
    return !text.empty();
}

bool EndsWith(const std::string& text, const char* tail) {
    const std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

// What a placeholder takes, as a kind of _sovrek_cli_complete.
std::string KindOf(const std::string& placeholder) {
    // The tests run in order, so "OUT.UDB" or "A.UDB" gets the UDB kind before the files fallback
    // is reached.
    if (placeholder == "DEV" || placeholder == "DEVICE")
        return "ports";
    if (placeholder == "DIR")
        return "dirs";
    if (EndsWith(placeholder, ".UDB"))
        return "ext:UDB udb";
    if (EndsWith(placeholder, ".hex"))
        return "ext:hex HEX";
    if (EndsWith(placeholder, ".xml"))
        return "ext:xml XML";
    if (placeholder == "PICTURE")
        return "ext:tif tiff tga TIF TIFF TGA";
    // Example: "only-b|changed|all" becomes "words:only-b changed all".
    if (LowerWords(placeholder)) {
        std::string words = placeholder;
        for (char& c : words) {
            if (c == '|' || c == ',')
                c = ' ';
        }
        return "words:" + words;
    }
    // A number or a name: nothing to offer.
    if (placeholder.find('.') == std::string::npos && placeholder != "FILE")
        return "none";
    return "files";
}

std::string Join(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

} // namespace

std::string BashCompletionScript() {
    std::vector<std::string> names;
    for (const CliCommand& c : CliCommands())
        names.push_back(c.name);
    // These three are offered only as the first word; they get no case branch.
    names.insert(names.end(), {"help", "--help", "--version"});

    std::string script = kScriptHead;
    // At word 1, the command names and the help words are completed.
    script += "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
              "        mapfile -t COMPREPLY < <(compgen -W '" +
              Join(names) +
              "' -- \"$cur\")\n"
              "        return\n"
              "    fi\n"
              "    case ${COMP_WORDS[1]} in\n";
    for (const CliCommand& c : CliCommands()) {
        std::vector<std::string> optionNames;
        std::vector<std::string> withValue;
        std::string values;
        // Every option goes into opts. One with a value also goes into vopts and gets a branch on
        // $prev that completes its value, for example --port completing ports.
        for (const CliOptionSpec& o : CommandOptions(c)) {
            optionNames.push_back(o.name);
            if (o.value.empty())
                continue;
            withValue.push_back(o.name);
            values += "            " + o.name + ") _sovrek_cli_complete '" + KindOf(o.value) +
                      "' \"$cur\"; return ;;\n";
        }
        std::string args;
        for (const std::string& p : CommandPlaceholders(c))
            args += " '" + KindOf(p) + "'";
        // Each command name is its own case label, and the branch ends by setting opts, vopts and
        // args.
        script += std::string("    ") + c.name + ")\n";
        if (!values.empty())
            script += "        case $prev in\n" + values + "        esac\n";
        script += "        opts='" + Join(optionNames) + "' vopts='" + Join(withValue) +
                  "'\n        args=(" + args + " ) ;;\n";
    }
    // For an unknown command the function returns with nothing offered.
    script += "    *) return ;;\n";
    script += kScriptTail;
    return script;
}

int RunCompletion(const std::vector<std::string>& words) {
    const char* usage = "sovrek-cli completion bash (the one shell with a script)";
    // No options are accepted, so any option word is a usage error.
    const CliArgs args = ParseCliArgs(words, {}, {});
    if (!ExpectPositional(args, 1, usage))
        return EXIT_USAGE;
    // "bash" is the only shell accepted.
    if (args.positional[0] != "bash") {
        CliError(std::string("usage: ") + usage);
        return EXIT_USAGE;
    }
    std::fputs(BashCompletionScript().c_str(), stdout);
    return EXIT_OK;
}
