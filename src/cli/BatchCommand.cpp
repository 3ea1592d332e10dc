/*
 * Runs one sovrek-cli command on many serial ports at once. RunBatch splits its words at the first
 * "--" into batch options and the command, gathers the ports from --port and --ports-from, and
 * checks the command's words on the first port. It also checks that an upload's output name can
 * differ from port to port, then hands the ports to CBatchRun, which starts this same program once
 * per port. While the run lasts, SIGINT, SIGTERM and SIGHUP set a stop flag that the handler
 * reaches through g_BatchStop, and SIGPIPE is ignored. CBatchDisplay shows progress during the run
 * and a table after it.
 */
#include "cli/BatchCommand.h"

#include "cli/BatchDisplay.h"
#include "cli/BatchRun.h"
#include "cli/CliArgs.h"
#include "db/BoxBackups.h"
#include "link/BatchPlan.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

const char* const kUsage = "usage: sovrek-cli batch --port DEV [--port DEV...] [--ports-from "
                           "FILE] [--jobs N] -- COMMAND ARGS...";

// The handler reaches the stop flag only through this atomic pointer; it is null before and after
// the run, so a signal arriving then sets nothing.
std::atomic<CStopFlag*> g_BatchStop{nullptr};

// Counts the signals: the first cancels the ports, a second ends them at once.
extern "C" void OnBatchSignal(int) {
    if (CStopFlag* stop = g_BatchStop.load())
        stop->Set();
}

// Accepts "--name VALUE" (moving i onto the value) or "--name=VALUE". It returns false when the
// word is neither, or when "--name" is the last word, so a trailing "--port" ends in the
// unknown-option branch.
bool OptionValue(const std::vector<std::string>& words, size_t& i, const std::string& name,
                 std::string& value) {
    const std::string& word = words[i];
    if (word == "--" + name) {
        if (i + 1 >= words.size())
            return false;
        value = words[++i];
        return true;
    }
    const std::string prefix = "--" + name + "=";
    if (word.rfind(prefix, 0) == 0) {
        value = word.substr(prefix.size());
        return true;
    }
    return false;
}

std::string SelfPath() {
    char path[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length; a
    // failure gives an empty path, which RunBatch refuses.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    return std::string(path, static_cast<size_t>(n));
}

} // namespace

int RunBatch(const std::vector<std::string>& words) {
    // Only the first "--" splits; any later "--" belongs to the command. With no "--" at all the
    // command is empty and the check after the options refuses the batch.
    const auto dash = std::find(words.begin(), words.end(), "--");
    const std::vector<std::string> options(words.begin(), dash);
    const std::vector<std::string> command(dash == words.end() ? dash : dash + 1, words.end());
    std::vector<std::string> ports;
    int jobs = DEFAULT_BATCH_JOBS;
    for (size_t i = 0; i < options.size(); ++i) {
        std::string value;
        if (OptionValue(options, i, "port", value)) {
            if (value.empty()) {
                CliError("--port needs a device");
                return EXIT_USAGE;
            }
            AddPortOnce(ports, value);
        } else if (OptionValue(options, i, "ports-from", value)) {
            std::ifstream in(value, std::ios::binary);
            std::ostringstream text;
            if (!in || !(text << in.rdbuf())) {
                CliError(value + ": cannot be read");
                return EXIT_USAGE;
            }
            for (const std::string& port : ParsePortList(text.str()))
                AddPortOnce(ports, port);
        } else if (OptionValue(options, i, "jobs", value)) {
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            // strtol must consume the whole word: "8x" leaves end on 'x' and "0" is below 1, so
            // both are refused.
            if (value.empty() || *end != '\0' || n < 1 || n > 256) {
                CliError("--jobs needs a number from 1 to 256");
                return EXIT_USAGE;
            }
            jobs = static_cast<int>(n);
        } else {
            const std::string& word = options[i];
            CliError(word.rfind("--", 0) == 0
                         ? "unknown option " + word.substr(0, word.find('='))
                         : "'" + word + "': the command to run on every port follows --");
            std::fprintf(stderr, "%s\n", kUsage);
            return EXIT_USAGE;
        }
    }
    if (dash == words.end()) {
        CliError("the command to run on every port follows --");
        std::fprintf(stderr, "%s\n", kUsage);
        return EXIT_USAGE;
    }
    DropSamePorts(ports);
    // The commands of the batch are one run: no backup one of them makes is pruned by another.
    ::setenv("SOVREK_RUN_ID", BackupRunId().c_str(), 0);
    if (ports.empty()) {
        CliError("no ports: give them with --port DEV or --ports-from FILE");
        std::fprintf(stderr, "%s\n", kUsage);
        return EXIT_USAGE;
    }
    std::string error;
    // The words are checked once against the first port, so a command they cannot form is refused
    // before any child starts.
    if (PortCommandWords(command, ports.front(), error).empty()) {
        CliError(error);
        return EXIT_USAGE;
    }
    // Without the port's name in it every port would write the one file: boxes of one model
    // share an identity, so {stb} alone does not keep their files apart.
    const std::string output = UploadOutputName(command);
    // With two ports, "-o out/{stb}.UDB" is refused and "-o out/{stb}-{port}.UDB" passes; a single
    // port or a command without an output name is not checked.
    if (ports.size() > 1 && !output.empty() && output.find("{port}") == std::string::npos) {
        CliError("every port would write " + output +
                 (output.find("{stb}") == std::string::npos
                      ? std::string()
                      : " when their boxes share an identity, as boxes of one model do") +
                 ": put {port} in the name (-o 'DIR/{stb}-{port}.UDB')");
        return EXIT_USAGE;
    }
    const std::string self = SelfPath();
    if (self.empty()) {
        CliError("cannot find the program itself (/proc/self/exe) to start it for every port");
        return EXIT_FAILED;
    }

    // The lambda holds command by reference, which outlives run because both live in this
    // function; its error text is dropped because the first port's words were checked above.
    CBatchRun run(
        self, ports,
        [&command](const std::string& device) {
            std::string ignored;
            return PortCommandWords(command, device, ignored);
        },
        jobs);
    // Live redrawing is chosen only when stdout is a terminal; otherwise the display writes plain
    // lines.
    CBatchDisplay display(stdout, ::isatty(STDOUT_FILENO) != 0);

    CStopFlag stop;
    g_BatchStop = &stop;
    struct sigaction action {};
    action.sa_handler = OnBatchSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction previous[3]{};
    // The previous handlers are kept so that they can be put back as soon as Run returns.
    const int signals[3] = {SIGINT, SIGTERM, SIGHUP};
    for (int k = 0; k < 3; ++k)
        ::sigaction(signals[k], &action, &previous[k]);
    // Output that nobody reads any more (`batch ... | head`) must not end the batch: its ports
    // would die with it, writing their progress to no one, in the middle of a flash.
    struct sigaction ignore {};
    struct sigaction previousPipe {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previousPipe);
    // Every change of a port's state redraws the display through this callback.
    run.Run(stop, [&] { display.Show(run.Jobs()); });
    for (int k = 0; k < 3; ++k)
        ::sigaction(signals[k], &previous[k], nullptr);
    g_BatchStop = nullptr;

    // The summary is printed while SIGPIPE is still ignored, so a closed reader does not end the
    // process before its exit code is returned.
    display.Summary(run.Jobs());
    ::sigaction(SIGPIPE, &previousPipe, nullptr);
    const auto& all = run.Jobs();
    const bool ok = std::all_of(all.begin(), all.end(), [](const CPortJob& j) {
        return j.GetState() == CPortJob::Succeeded;
    });
    // The command refused its words or files on every port: no box was asked anything.
    const bool refused = std::all_of(all.begin(), all.end(), [](const CPortJob& j) {
        return j.GetState() == CPortJob::Failed && j.ExitCode() == EXIT_USAGE;
    });
    // Example: every port failing with EXIT_USAGE gives EXIT_USAGE; one success among failures, or
    // any cancelled port, gives EXIT_FAILED.
    return ok ? EXIT_OK : refused ? EXIT_USAGE : EXIT_FAILED;
}
