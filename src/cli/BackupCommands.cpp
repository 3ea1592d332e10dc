/*
 * Provides the command-line side of database backups: option parsing for writes, console answers
 * to the write flow's questions, and the `backups` listing command. ParseBackupOptions fills
 * BoxWriteOptions from --no-backup, --keep-backups, --port and the positional files.
 * CliFlowQuestions never asks the user: it declines a write without a backup, never picks a
 * backup, and prints progress to stderr and results to stdout. RunBackups lists every backup, or
 * with --port only those of the connected box on that station, as text or as a JSON array.
 */
#include "cli/BackupCommands.h"

#include "cli/JsonText.h"
#include "cli/LinkSession.h"
#include "common/TerminalText.h"
#include "db/StbInfo.h"
#include "link/LinkOperation.h"
#include "link/PortFinder.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

// Options that take a value and bare flags, in that order.
const std::vector<std::string> kBackupOptions = {"keep-backups"};
const std::vector<std::string> kBackupFlags = {"no-backup"};

namespace {

// "YYYY-MM-DD HH:MM:SS" is 19 characters plus the terminator, which fits in 32.
std::string TimeText(std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

} // namespace

bool ParseBackupOptions(const CliArgs& args, BoxWriteOptions& options) {
    // A backup is made unless --no-backup is given.
    options.backup = !args.has("no-backup");
    if (const auto keep = args.get("keep-backups")) {
        char* end = nullptr;
        // The whole text must be a base-10 number from 1 to 10000. "5" passes, "5x" leaves end at
        // 'x', "" is caught by the empty check, and "0" or a huge value clamped by strtol fails
        // the range test.
        const long n = std::strtol(keep->c_str(), &end, 10);
        if (keep->empty() || *end != '\0' || n < 1 || n > 10000) {
            CliError("--keep-backups needs a number from 1 to 10000, not '" + *keep + "'");
            return false;
        }
        options.keep = static_cast<int>(n);
    }
    // A station is set only when --port is given.
    if (const auto port = args.get("port"))
        options.station = StationOfPort(*port);
    // A file the command writes to the box (a backup being restored) is never pruned by the
    // backup this command makes first.
    options.spared = args.positional;
    return true;
}

void CliFlowQuestions::Refused(const CMessage& why) {
    std::fprintf(stderr, "%s\n", why.Text().c_str());
}

// This always declines: it prints the reason with control bytes escaped and returns false, so
// nothing is written.
bool CliFlowQuestions::WriteWithoutBackup(const CMessage& why) {
    std::fprintf(stderr,
                 "%s\nNothing was written to the box (--no-backup writes without a "
                 "backup).\n",
                 EscapeControlBytes(why.Text()).c_str());
    return false;
}

// There is no interactive pick; the answer is nullopt whatever the list holds.
std::optional<size_t> CliFlowQuestions::ChooseBackup(const std::vector<BackupEntry>& backups) {
    (void)backups;
    return std::nullopt;
}

void CliFlowQuestions::BackupUnreadable(const CMessage& error) {
    CliError(error);
}

void CliFlowQuestions::BackupStarting(int seconds) {
    std::fprintf(stderr, "Reading the box's database for a backup first (about %d s)...\n",
                 seconds);
}

// The flush makes the path appear at once, even when stdout is a pipe.
void CliFlowQuestions::BackupKept(const std::string& path) {
    std::printf("Backup of the box's database: %s\n", EscapeControlBytes(path).c_str());
    std::fflush(stdout);
}

void CliFlowQuestions::ReadBackStarting() {
    std::fprintf(stderr, "Reading the database back to compare...\n");
}

void CliFlowQuestions::Verified() {
    std::printf("%s\n", FindLinkOperation(LINK_DOWNLOAD_UDB)->successText);
    std::printf("Verified: the box holds what was written.\n");
}

void CliFlowQuestions::NotAsWritten(const CMessage& difference) {
    std::fprintf(stderr, "The UDB Data transfer error!\n%s\n",
                 EscapeControlBytes(difference.Text()).c_str());
}

int RunBackups(const std::vector<std::string>& words) {
    // Only --port, --timing-scale and --progress take values, and --json and --trace are flags;
    // any positional word is a usage error.
    const CliArgs args =
        ParseCliArgs(words, {"port", "timing-scale", "progress"}, {"json", "trace"});
    if (!args.error.empty() || !args.positional.empty()) {
        CliError(args.error.empty() ? "usage: sovrek-cli backups [--port DEVICE] [--json]"
                                    : args.error);
        return EXIT_USAGE;
    }
    std::string identity;
    BackupStation station;
    // With --port the command connects first so that g_StbInfo holds the box's identity for
    // filtering. A failed connection exits with EXIT_FAILED, and under --json the identity goes to
    // stderr to keep stdout pure JSON.
    if (args.has("port")) {
        // The backups of the box on that port: its identity and the station say which.
        LinkSession session;
        if (!session.Configure(args))
            return EXIT_USAGE;
        if (args.has("json"))
            session.SetIdentityStream(stderr);
        if (!session.Connect())
            return EXIT_FAILED;
        identity = g_StbInfo.identity;
        station = StationOfPort(*args.get("port"));
    }
    const std::string folder = BackupFolder();
    const std::vector<BackupEntry> entries =
        args.has("port") ? ListBackups(folder, identity, station) : ListBackups(folder);
    if (args.has("json")) {
        // Each element is preceded by a comma (except the first) and a newline. The closing
        // bracket gets its own line only when there are entries, so an empty list prints "[]".
        std::printf("[");
        for (size_t i = 0; i < entries.size(); ++i) {
            const BackupEntry& e = entries[i];
            std::printf("%s\n  {\"path\": %s, \"box\": %s, \"port\": %s, \"station\": %s, "
                        "\"time\": %s, \"satellites\": %d, \"transponders\": %d, \"tv\": %d, "
                        "\"radio\": %d, \"dataVersion\": %s}",
                        i ? "," : "", JsonString(e.path).c_str(), JsonString(e.box).c_str(),
                        JsonString(e.port).c_str(), JsonString(e.stationKey).c_str(),
                        JsonString(TimeText(e.time)).c_str(), e.satellites, e.transponders,
                        e.tvChannels, e.radioChannels, JsonString(e.dataVersion).c_str());
        }
        std::printf("%s]\n", entries.empty() ? "" : "\n");
        return EXIT_OK;
    }
    // An empty list is still a successful exit.
    if (entries.empty()) {
        if (args.has("port"))
            std::printf("No backups of this box on %s in %s.\n",
                        EscapeControlBytes(station.Text()).c_str(),
                        EscapeControlBytes(folder).c_str());
        else
            std::printf("No backups in %s.\n", EscapeControlBytes(folder).c_str());
        return EXIT_OK;
    }
    for (const BackupEntry& e : entries) {
        // Backups made before the port was recorded may be of any station.
        const std::string port = e.port.empty() ? "port not recorded" : "on " + e.port;
        // Each backup prints two lines: a summary, then its path indented. An empty data version
        // is shown as "none".
        std::printf("%s  %s  %s  %d satellites, %d transponders, %d TV, %d radio, data version "
                    "%s\n  %s\n",
                    TimeText(e.time).c_str(), EscapeControlBytes(e.box).c_str(),
                    EscapeControlBytes(port).c_str(), e.satellites, e.transponders, e.tvChannels,
                    e.radioChannels,
                    e.dataVersion.empty() ? "none" : EscapeControlBytes(e.dataVersion).c_str(),
                    EscapeControlBytes(e.path).c_str());
    }
    return EXIT_OK;
}
