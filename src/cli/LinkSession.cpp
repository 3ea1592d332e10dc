/*
 * Provides LinkSession, which carries one CLI command's link runs. It takes the shared link
 * options, runs operations through RunLinkOperation and prints their results. It also routes
 * SIGINT and SIGTERM to its stop flag through the global g_CommandStop, which the constructor sets
 * and the destructor restores. Configure, normally reached through ParseLinkCommand, fills
 * m_Options before Run or Connect uses them. Connect runs LINK_CONNECT and prints the box identity
 * from g_StbInfo. With --progress json, result, log and identity events are written in addition to
 * the text on stderr.
 */
#include "cli/LinkSession.h"

#include "cli/JsonText.h"
#include "common/Format.h"
#include "common/TerminalText.h"
#include "common/Trace.h"
#include "db/StbInfo.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// Every link command accepts these; ParseLinkCommand appends each command's own options and flags
// to them.
const std::vector<std::string> kLinkOptions = {"port", "timing-scale", "progress"};
const std::vector<std::string> kLinkFlags = {"trace"};

namespace {

// The stop flag of the command that runs; read by the signal handler.
std::atomic<CStopFlag*> g_CommandStop{nullptr};
// The constructor and destructor loops use the count 2 for this array.
constexpr int kStopSignals[2] = {SIGINT, SIGTERM};

// Runs in signal context, so it only touches the atomic pointer, the stop flag and write, with
// errno saved and restored around them. With no command running, the signal is ignored. The first
// signal sets the flag and says so. When Set reports the flag was already set, the default action
// is restored and the signal raised again, so a second interrupt ends the process.
extern "C" void OnStopSignal(int sig) {
    CStopFlag* stop = g_CommandStop.load();
    if (!stop)
        return;
    const int saved = errno;
    if (stop->Set()) {
        static const char text[] = "\nWaiting Closing Connection...\n";
        // sizeof text - 1 leaves out the terminating NUL.
        [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, text, sizeof text - 1);
        errno = saved;
        return;
    }
    // Asked again: end now, as the signal's own action would have.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    errno = saved;
}

} // namespace

LinkSession::LinkSession() {
    // Sessions nest: the previous stop flag is kept and put back by the destructor, so the handler
    // targets the newest live session.
    m_PreviousStop = g_CommandStop.exchange(&m_Stop);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // The old actions are saved so that a nested session's destructor can put them back.
    for (int k = 0; k < 2; ++k)
        ::sigaction(kStopSignals[k], &action, &m_PreviousAction[k]);
}

LinkSession::~LinkSession() {
    // A signal after the command's last step comes too late to stop anything: the handler
    // stays and ignores it when no command runs, so that the command ends with its own exit
    // status (a bench or batch that cancels a port as it finishes sees the result it had).
    g_CommandStop = m_PreviousStop;
    // Only a session with an outer one restores the saved actions. The outermost leaves the
    // handler in place with g_CommandStop null.
    if (m_PreviousStop)
        for (int k = 0; k < 2; ++k)
            ::sigaction(kStopSignals[k], &m_PreviousAction[k], nullptr);
}

bool LinkSession::Configure(const CliArgs& args) {
    const auto port = args.get("port");
    if (!port || port->empty()) {
        CliError("--port DEVICE is needed (for example --port /dev/ttyUSB0)");
        return false;
    }
    m_Options.port.device = *port;
    // Timing goes back to its defaults on each Configure, and is scaled only when --timing-scale
    // is given.
    m_Options.timing = LinkTiming{};
    if (const auto scale = args.get("timing-scale")) {
        char* end = nullptr;
        const double x = std::strtod(scale->c_str(), &end);
        // !(x >= 1.0) also rejects NaN. "2.5" scales every timing by 2.5, while "0.5", "20000" or
        // "3x" are refused.
        if (!end || *end != '\0' || !(x >= 1.0) || x > 10000.0) {
            CliError("--timing-scale needs a number from 1 to 10000");
            return false;
        }
        m_Options.timing = LinkTiming{}.Scaled(x);
    }
    if (const auto progress = args.get("progress")) {
        if (*progress != "json" && *progress != "bar") {
            CliError("--progress takes json or bar");
            return false;
        }
        // "bar" sets m_Json false; with no --progress, m_Json keeps its value.
        m_Json = *progress == "json";
    }
    if (args.has("trace"))
        SetTraceSink([](std::string_view line) {
            std::fprintf(stderr, "trace: %.*s\n", static_cast<int>(line.size()), line.data());
        });
    // The lambda captures this, so the session must outlive any call of m_Options.portError. Only
    // a message equal to the last one shown is dropped.
    m_Options.portError = [this](const std::string& text, const std::string& caption) {
        // The first open and the real open fail alike on a missing port: say it once.
        if (text == m_LastPortError)
            return;
        m_LastPortError = text;
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    };
    return true;
}

bool LinkSession::Run(int operation, bool quiet, bool successLater) {
    // op is dereferenced below for its texts, so operation must be one FindLinkOperation knows.
    const LinkOperationInfo* op = FindLinkOperation(operation);
    CliProgress progress(m_Json);
    m_Options.operation = operation;
    // The progress display lives only for this run. Done is called straight after it, so its last
    // output comes before any result text.
    m_Options.reports = progress.Reports();
    const LinkRunResult r = RunLinkOperation(m_Options, m_Stop);
    progress.Done();

    // The first result (or the stop) wins: a result claimed before the stop stands.
    const bool success = r.opened && r.reported && r.success;
    // A run that failed with the stop flag set counts as cancelled; a success stands even if a
    // stop came too.
    const bool cancelled = !success && m_Stop.IsSet();
    // m_Written records that a write operation succeeded in this session; CancelledLine passes it
    // on to word a later cancel.
    if (success && IsWriteOperation(operation))
        m_Written = true;
    // The JSON result is left out only when the port did not open and the run was cancelled.
    if (m_Json && (r.opened || !cancelled)) {
        ProgressEvent result;
        result.kind = ProgressEvent::Result;
        result.ok = success;
        // successText may be null, and a successful result event then carries an empty text.
        result.text = !r.opened ? "The port could not be opened."
                      : success ? (op->successText ? op->successText : "")
                                : op->failureText;
        WriteProgressEvent(result);
        if (!r.logPath.empty()) {
            ProgressEvent log;
            log.kind = ProgressEvent::Log;
            log.text = r.logPath;
            WriteProgressEvent(log);
        }
    }
    if (cancelled) {
        // Said once per session: a later cancelled Run in the same session returns false silently.
        if (m_CancelSaid)
            return false;
        m_CancelSaid = true;
        // The step's own result text as a failure, then what the stop means for the box.
        if (!quiet && r.opened)
            std::fprintf(stderr, "%s\n", op->failureText);
        std::fprintf(stderr, "%s\n", EscapeControlBytes(CancelledLine(operation, r)).c_str());
        if (!r.logPath.empty())
            std::fprintf(stderr, "The transfer log is %s.\n",
                         EscapeControlBytes(r.logPath).c_str());
        return false;
    }
    if (!r.opened)
        return false;
    // quiet suppresses everything below; a cancel above is still reported.
    if (quiet)
        return success;
    // successLater leaves the success line unprinted here.
    if (success && op->successText && !successLater)
        std::printf("%s\n", op->successText);
    if (!success) {
        std::fprintf(stderr, "%s\n", op->failureText);
        // Its lines one by one: a device name with control bytes stays on its line.
        for (size_t from = 0; from < r.failureAdvice.size();) {
            size_t end = r.failureAdvice.find('\n', from);
            if (end == std::string::npos)
                end = r.failureAdvice.size();
            std::fprintf(stderr, "%s\n",
                         EscapeControlBytes(r.failureAdvice.substr(from, end - from)).c_str());
            from = end + 1;
        }
        if (!r.logPath.empty())
            std::fprintf(stderr, "The transfer log is %s.\n",
                         EscapeControlBytes(r.logPath).c_str());
    }
    return success;
}

bool LinkSession::Run(int operation, Shown shown, DatabaseImages* database,
                      MainImageReader mainImage) {
    // m_Options is copied and put back so the database and image given for this one run do not
    // stay for later runs. An empty mainImage keeps the reader the session already had.
    LinkRunOptions kept = m_Options;
    m_Options.database = database;
    if (mainImage)
        m_Options.mainImage = std::move(mainImage);
    // Shown::None runs quietly; Shown::FailureOnly leaves out the success line.
    const bool ok = Run(operation, shown == Shown::None, shown == Shown::FailureOnly);
    m_Options = std::move(kept);
    return ok;
}

std::string LinkSession::CancelledLine(int operation, const LinkRunResult& r) const {
    std::string line = CancelledText(operation, r.dataSent, m_Writes, m_Written);
    // The backup note is added only for write operations that had sent data, and only when a
    // backup path is set.
    if (IsWriteOperation(operation) && r.dataSent && !m_Backup.empty())
        line += " " + Format(BACKUP_KEPT_TEXT, m_Backup.c_str());
    return line;
}

bool LinkSession::Connect() {
    // Cleared first, so that only a reply in this run can set it.
    g_StbInfo.connected = 0;
    // A reply that came in just before a stop does not count: the stop wins.
    if (!Run(LINK_CONNECT) || !g_StbInfo.connected)
        return false;
    if (m_Json) {
        ProgressEvent identity;
        identity.kind = ProgressEvent::Identity;
        identity.text = g_StbInfo.identity;
        WriteProgressEvent(identity);
    }
    // A null stream, as RunConnect sets for --json, means no identity lines are printed.
    std::FILE* to = m_IdentityTo;
    if (!to)
        return true;
    std::fprintf(to, "STB Info:     %s\n", EscapeControlBytes(g_StbInfo.identity).c_str());
    std::fprintf(to, "S/W:          %s\n", EscapeControlBytes(g_StbInfo.softwareVersion).c_str());
    std::fprintf(to, "H/W:          %s\n", EscapeControlBytes(g_StbInfo.hardwareVersion).c_str());
    std::fprintf(to, "Data Ver:     %s\n", EscapeControlBytes(g_StbInfo.dataVersion).c_str());
    std::fprintf(to, "Loader:       %s\n", EscapeControlBytes(g_StbInfo.loaderVersion).c_str());
    std::fprintf(to, "Feature tag:  %s\n", EscapeControlBytes(g_StbInfo.featureTag).c_str());
    std::fflush(to);
    return true;
}

std::string StbIdentityJson() {
    JsonObject o;
    o.Text("stbInfo", g_StbInfo.identity)
        .Text("software", g_StbInfo.softwareVersion)
        .Text("hardware", g_StbInfo.hardwareVersion)
        .Text("dataVersion", g_StbInfo.dataVersion)
        .Text("loader", g_StbInfo.loaderVersion)
        .Text("featureTag", g_StbInfo.featureTag);
    return o.Str();
}

// Link options and flags come first and the command's extras after. A parse error, or a positional
// count other than positional, prints and fails before Configure checks --port.
bool ParseLinkCommand(const std::vector<std::string>& words, const std::vector<std::string>& extra,
                      size_t positional, const char* usage, CliArgs& args, LinkSession& session,
                      const std::vector<std::string>& extraFlags) {
    std::vector<std::string> options = kLinkOptions;
    options.insert(options.end(), extra.begin(), extra.end());
    std::vector<std::string> flags = kLinkFlags;
    flags.insert(flags.end(), extraFlags.begin(), extraFlags.end());
    args = ParseCliArgs(words, options, flags);
    if (!args.error.empty()) {
        CliError(args.error);
        return false;
    }
    if (args.positional.size() != positional) {
        CliError(std::string("usage: ") + usage);
        return false;
    }
    return session.Configure(args);
}
