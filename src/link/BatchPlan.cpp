/*
 * Builds the per-port plan of a batch: which link commands a batch may run, and each port's
 * command words. PortCommandWords checks the command against BatchCommands, refuses --port and
 * --progress, fills each word's placeholders through ExpandPortPlaceholders and appends that port
 * and JSON progress. ExpandPortPlaceholders names files by the backups' rule, guarding against
 * dot-only names. Port lists come from ParsePortList and AddPortOnce, which drop duplicates by
 * text, and DropSamePorts, which drops duplicates by the file they resolve to.
 */
#include "link/BatchPlan.h"

#include "db/BoxBackups.h"

#include <algorithm>
#include <sys/stat.h>

// Built once on the first call; its order is the order the error of PortCommandWords lists.
const std::vector<std::string>& BatchCommands() {
    static const std::vector<std::string> commands = {"connect", "upload",  "download",  "flash",
                                                      "caskey",  "neotion", "background"};
    return commands;
}

bool IsBatchCommand(std::string_view command) {
    const auto& all = BatchCommands();
    return std::find(all.begin(), all.end(), command) != all.end();
}

// A lone "/" keeps its slash, so "/" gives an empty name; "/dev/ttyUSB0/" gives "ttyUSB0" and
// "ttyS1" stays "ttyS1".
std::string PortShortName(std::string_view device) {
    while (device.size() > 1 && device.back() == '/')
        device.remove_suffix(1);
    const size_t slash = device.rfind('/');
    return std::string(slash == std::string_view::npos ? device : device.substr(slash + 1));
}

namespace {

void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains `what` is not
    // expanded again.
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// A name for a file: the backups' rule, and no "." or ".." that would name a folder.
std::string FileNamePart(std::string_view name) {
    std::string safe = BackupBoxName(name);
    // A name of only dots becomes as many underscores: ".." gives "__". An empty name stays empty.
    if (safe.find_first_not_of('.') == std::string::npos)
        safe.assign(safe.size(), '_');
    return safe;
}

bool StartsWith(const std::string& word, std::string_view prefix) {
    // A word shorter than the prefix compares unequal, so "--po" does not start with "--port=".
    return word.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::string ExpandPortPlaceholders(std::string_view text, std::string_view device,
                                   std::string_view identity) {
    std::string out(text);
    // A port name may itself be odd (a by-id link); in a file name it follows the same rule as
    // a box's identity.
    ReplaceAll(out, "{port}", FileNamePart(PortShortName(device)));
    if (!identity.empty())
        ReplaceAll(out, "{stb}", FileNamePart(identity));
    return out;
}

std::vector<std::string> PortCommandWords(const std::vector<std::string>& command,
                                          std::string_view device, std::string& error) {
    if (command.empty()) {
        error = "the command to run on every port is missing after --";
        return {};
    }
    if (!IsBatchCommand(command.front())) {
        error = "'" + command.front() + "' is not a link command a batch can run (one of: ";
        for (size_t i = 0; i < BatchCommands().size(); ++i)
            error += (i ? ", " : "") + BatchCommands()[i];
        error += ")";
        return {};
    }
    std::vector<std::string> words;
    // Each word is checked, not only the first, so "--port=X" anywhere in the command is refused.
    for (const std::string& word : command) {
        if (word == "--port" || StartsWith(word, "--port=") || word == "--progress" ||
            StartsWith(word, "--progress=")) {
            // The text up to "=" names the option: "--port=/dev/x" gives "--port"; without "=" the
            // whole word is used.
            error = "the batch gives every port its own " + word.substr(0, word.find('=')) +
                    ": leave it out of the command";
            return {};
        }
        // No identity is known yet, so any "{stb}" in the word stays as written.
        words.push_back(ExpandPortPlaceholders(word, device, {}));
    }
    // These come last, after every word was checked not to set them itself.
    words.insert(words.end(), {"--port", std::string(device), "--progress", "json"});
    return words;
}

std::string UploadOutputName(const std::vector<std::string>& command) {
    if (command.empty() || command.front() != "upload")
        return {};
    for (size_t i = 1; i < command.size(); ++i) {
        const std::string& word = command[i];
        // A trailing "-o" with no name after it is passed over and the scan goes on; ["upload",
        // "-o", "x.udb"] gives "x.udb".
        if ((word == "-o" || word == "--o") && i + 1 < command.size())
            return command[i + 1];
        if (StartsWith(word, "--o="))
            return word.substr(4);
    }
    return {};
}

std::vector<std::string> ParsePortList(std::string_view text) {
    std::vector<std::string> ports;
    size_t start = 0;
    // The "<=" also reads a last line with no newline; text ending in "\n" leaves one empty line
    // at the end, which adds nothing, and empty text adds nothing.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // The comment is cut before trimming, so "ttyUSB0  # desk" gives "ttyUSB0".
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        while (!line.empty() && blank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && blank(line.back()))
            line.remove_suffix(1);
        if (!line.empty())
            AddPortOnce(ports, std::string(line));
        start = end + 1;
    }
    return ports;
}

void AddPortOnce(std::vector<std::string>& ports, const std::string& port) {
    // The first occurrence keeps its place; later copies with the same text are dropped.
    if (std::find(ports.begin(), ports.end(), port) == ports.end())
        ports.push_back(port);
}

namespace {

// Whether two names are one device or file. (std::filesystem::equivalent refuses device files.)
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // A name that cannot be looked up matches nothing, so DropSamePorts keeps it.
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    // stat follows links, so a by-id link and its ttyUSB give the same character device number;
    // other files match by device and inode.
    if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode))
        return sa.st_rdev == sb.st_rdev;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

void DropSamePorts(std::vector<std::string>& ports) {
    std::vector<std::string> kept;
    for (const std::string& port : ports) {
        // Each port is compared with every port already kept, so of two names for one device the
        // earlier wins.
        if (std::none_of(kept.begin(), kept.end(),
                         [&](const std::string& k) { return SameFile(k, port); }))
            kept.push_back(port);
    }
    ports = std::move(kept);
}
