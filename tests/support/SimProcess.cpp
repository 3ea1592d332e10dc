/*
 * Runs the stb-sim program as a child process for tests and follows it until it is reaped. The
 * constructor spawns it with its log and output paths in the object's temporary folder. It then
 * waits until the box is ready: either a first line "PTY <path>" arrives on a pipe or, with
 * --device, the log says "start device". On failure it kills and reaps the child and fails the
 * test with the status and stderr. reap() records the wait status once, and running(), stop(),
 * exitedCleanly() and the destructor all read that shared state. Run is a separate one-shot path
 * with its own folder and time limit.
 */
#include "SimProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr auto START_LIMIT = std::chrono::seconds(10);
constexpr auto STOP_LIMIT = std::chrono::seconds(10);
// Sleep between two checks of waitpid or of the log file.
constexpr auto POLL_STEP = std::chrono::milliseconds(10);

// Starts `program` with `args`, stdin from /dev/null, stdout and stderr to the given
// descriptors; no shell in between. Returns the child's pid or -1.
pid_t Spawn(const std::vector<std::string>& args, int stdoutFd, int stderrFd) {
    std::vector<std::string> words;
    words.push_back(SOVREK_STB_SIM);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers stay valid because `words` is not changed again before execv, which wants
    // non-const char pointers.
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    // O_CLOEXEC keeps this descriptor out of the new program; the copies dup2 makes lack that
    // flag, so they survive exec as stdin, stdout and stderr.
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nullFd < 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        if (dup2(nullFd, STDIN_FILENO) < 0 || dup2(stdoutFd, STDOUT_FILENO) < 0 ||
            dup2(stderrFd, STDERR_FILENO) < 0)
            _exit(127);
        execv(argv[0], argv.data());
        // Reached only when exec fails; the parent then sees exit status 127.
        _exit(127);
    }
    close(nullFd);
    return pid;
}

std::string DescribeStatus(int status) {
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    // Neither exited nor signalled, for instance a stopped child.
    return "status " + std::to_string(status);
}

// The value of --device among the arguments, empty without one.
std::string GivenDevice(const std::vector<std::string>& args) {
    std::string device;
    for (size_t i = 0; i < args.size(); ++i) {
        // A later occurrence wins, so "--device a --device=b" gives "b"; a trailing "--device"
        // with no value is ignored.
        if (args[i] == "--device" && i + 1 < args.size())
            device = args[i + 1];
        else if (args[i].rfind("--device=", 0) == 0)
            device = args[i].substr(9);
    }
    return device;
}

} // namespace

SimProcess::SimProcess(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--log", logPath(), "--out-dir", outDir()};
    all.insert(all.end(), args.begin(), args.end());

    int out[2];
    // The child's stdout goes into this pipe; the read end is kept to get the first line.
    if (pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "stb-sim: cannot make a pipe";
        return;
    }
    const int errFd =
        open(m_dir.path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    m_pid = errFd < 0 ? -1 : Spawn(all, out[1], errFd);
    // The parent's copy of the write end must go, or a read would never see end of file once the
    // child closes its stdout.
    close(out[1]);
    if (errFd >= 0)
        close(errFd);
    if (m_pid < 0) {
        close(out[0]);
        ADD_FAILURE() << "stb-sim: cannot start " << SOVREK_STB_SIM;
        return;
    }

    // On a device it was given the box prints nothing: it is ready once it says so in its log.
    const std::string device = GivenDevice(args);
    if (!device.empty()) {
        // In device mode stdout is not read at all.
        close(out[0]);
        if (waitForLog("start device", START_LIMIT)) {
            m_device = device;
            return;
        }
        // A zero wait only checks whether the child already ended; only a child that is still
        // running is killed. Either way the status is then known for the message.
        if (!reap(std::chrono::milliseconds(0))) {
            kill(m_pid, SIGKILL);
            reap(STOP_LIMIT);
        }
        ADD_FAILURE() << "stb-sim did not open " << device << " within "
                      << std::chrono::seconds(START_LIMIT).count() << " s; "
                      << (m_reaped ? DescribeStatus(m_status) : "still running")
                      << "; stderr: " << readStderr();
        return;
    }

    std::string line;
    const bool gotLine = readPtyLine(out[0], START_LIMIT, line);
    close(out[0]);
    // "PTY /dev/pts/3" gives "/dev/pts/3"; "PTY " alone, an empty line or a timeout counts as a
    // failed start.
    if (gotLine && line.rfind("PTY ", 0) == 0 && line.size() > 4) {
        m_device = line.substr(4);
        return;
    }
    if (!reap(std::chrono::milliseconds(0))) {
        kill(m_pid, SIGKILL);
        reap(STOP_LIMIT);
    }
    ADD_FAILURE() << "stb-sim did not print \"PTY <path>\" within "
                  << std::chrono::seconds(START_LIMIT).count() << " s (first line \"" << line
                  << "\"); " << (m_reaped ? DescribeStatus(m_status) : "still running")
                  << "; stderr: " << readStderr();
}

SimProcess::~SimProcess() {
    // A box that never started has failed the test in the constructor already.
    if (m_pid <= 0 || !started())
        return;
    if (running())
        stop();
    if (!exitedCleanly())
        ADD_FAILURE() << "stb-sim did not end cleanly: " << DescribeStatus(m_status)
                      << "; stderr: " << readStderr();
}

// Reads one byte at a time, so nothing past the newline is taken from the pipe. The poll timeout
// is worked out again each turn from one deadline, and EINTR retries. A timeout, an error or end
// of file returns false and keeps the partial line.
bool SimProcess::readPtyLine(int fd, std::chrono::milliseconds limit, std::string& line) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd pfd = {fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
}

bool SimProcess::reap(std::chrono::milliseconds limit) {
    // With no child, or one already reaped, this returns true at once without calling waitpid
    // again.
    if (m_pid <= 0 || m_reaped)
        return true;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const pid_t done = waitpid(m_pid, &m_status, WNOHANG);
        // ECHILD means there is no child left to wait for; it is treated as reaped.
        if (done == m_pid || (done < 0 && errno == ECHILD)) {
            m_reaped = true;
            return true;
        }
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(POLL_STEP);
    }
}

std::string SimProcess::readLog() const {
    return ReadText(logPath());
}

std::string SimProcess::readStderr() const {
    return ReadText(m_dir.path("stderr.txt"));
}

bool SimProcess::waitForLog(const std::string& text, std::chrono::milliseconds limit) const {
    return waitForLogCount(text, 1, limit);
}

bool SimProcess::waitForLogCount(const std::string& text, int count,
                                 std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const std::string log = readLog();
        int seen = 0;
        // The log file is read again on every turn. Counting stops at `count`, and the search
        // moves on by one byte, so overlapping hits count: "aa" occurs twice in "aaa".
        for (size_t at = log.find(text); at != std::string::npos && seen < count;
             at = log.find(text, at + 1))
            ++seen;
        if (seen >= count)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(POLL_STEP);
    }
}

bool SimProcess::waitForExit(std::chrono::milliseconds limit) {
    return reap(limit);
}

bool SimProcess::stop(int signal) {
    // An ended box gets no signal; only its recorded result is reported.
    if (!running())
        return exitedCleanly();
    kill(m_pid, signal);
    // `signal` gets a bounded grace period; after it SIGKILL follows, and a killed box never
    // counts as clean.
    if (!reap(STOP_LIMIT)) {
        kill(m_pid, SIGKILL);
        reap(STOP_LIMIT);
    }
    return exitedCleanly();
}

bool SimProcess::exitedCleanly() const {
    return m_reaped && WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0;
}

int SimProcess::exitStatus() const {
    if (!m_reaped || !WIFEXITED(m_status))
        return -1;
    return WEXITSTATUS(m_status);
}

// stdout is discarded and stderr goes to a file in a temporary folder that exists only for this
// call.
int SimProcess::Run(const std::vector<std::string>& args, std::string* errors,
                    std::chrono::milliseconds limit) {
    TempDir dir;
    const int nullFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int errFd =
        open(dir.path("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = nullFd < 0 || errFd < 0 ? -1 : Spawn(args, nullFd, errFd);
    if (nullFd >= 0)
        close(nullFd);
    if (errFd >= 0)
        close(errFd);
    if (pid < 0)
        return -1;

    int status = 0;
    bool ended = false;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!ended) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        ended = done == pid;
        // Past the limit the child is killed and waited for without WNOHANG; status -1 then marks
        // the timeout, and the check below returns -1.
        if (!ended && std::chrono::steady_clock::now() >= until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
            ended = true;
        } else if (!ended) {
            std::this_thread::sleep_for(POLL_STEP);
        }
    }
    if (errors)
        *errors = ReadText(dir.path("stderr.txt"));
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
