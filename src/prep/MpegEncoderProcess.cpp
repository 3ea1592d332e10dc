#include "prep/MpegEncoderProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return ::access(path.c_str(), X_OK) == 0;
}

EncoderRunResult Failure(EncoderRunResult r, const char* text) {
    r.failureText = text;
    r.failureCaption = MPEG_CAPTION_FAILED;
    return r;
}

// Turns a reaped child's status into the result.
EncoderRunResult Ended(EncoderRunResult r, int status) {
    r.exited = true;
    if (WIFEXITED(status))
        r.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        r.exitStatus = 128 + WTERMSIG(status);
    if (r.exitStatus != 0)
        return Failure(r, MPEG_TEXT_NO_OUTPUT);
    return r;
}

// Kills the child and waits a bounded time for it to be reaped. False when it could not be.
// The child leads its own process group, so whatever it started goes with it.
bool KillAndReap(pid_t pid, std::chrono::milliseconds limit, std::chrono::milliseconds step) {
    ::kill(-pid, SIGKILL);
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
}

// Starts `program` in a process group of its own, stdin from /dev/null, every signal back to
// its default and unblocked, and tied to this thread's life: should we die without reaping it
// (a signal, a crash), the kernel kills it, so no encoder outlives the program that wanted
// its picture. Between fork and exec only async-signal-safe calls are made, as another
// thread may hold any lock at the fork. -1 with errno set when it could not be started (the
// child's exec failure comes back through a close-on-exec pipe).
pid_t StartChild(const char* program, char* const argv[]) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return -1;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int e = errno;
        ::close(report[0]);
        ::close(report[1]);
        errno = e;
        return -1;
    }
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the line above took effect.
        if (::getppid() != parent)
            ::_exit(127);
        ::setpgid(0, 0);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig)
            ::sigaction(sig, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int in = ::open("/dev/null", O_RDONLY);
        if (in >= 0 && in != STDIN_FILENO) {
            ::dup2(in, STDIN_FILENO);
            ::close(in);
        }
        ::execve(program, argv, environ);
        const int e = errno;
        [[maybe_unused]] ssize_t n = ::write(report[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(report[1]);
    int childErrno = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &childErrno, sizeof childErrno);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof childErrno)) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        errno = childErrno;
        return -1;
    }
    return pid;
}

} // namespace

std::string RunningExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path().string();
}

bool FindMpegEncoder(const std::string& executableDir, const std::string& searchPath,
                     std::string& found) {
    std::vector<std::string> folders;
    if (!executableDir.empty()) {
        folders.push_back(executableDir);
        folders.push_back((fs::path(executableDir) / HELPER_DIR_FROM_EXECUTABLE).string());
    }
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(':', start);
        if (end == std::string::npos)
            end = searchPath.size();
        folders.push_back(searchPath.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& folder : folders) {
        if (folder.empty() || folder[0] != '/')
            continue;
        const std::string candidate = (fs::path(folder) / MPEG_ENCODER_NAME).string();
        if (IsExecutableFile(candidate)) {
            found = candidate;
            return true;
        }
    }
    return false;
}

EncoderRunResult RunMpegEncoder(const std::string& program, const std::vector<std::string>& args,
                                const EncoderWait& wait) {
    EncoderRunResult result;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = StartChild(program.c_str(), argv.data());
    if (pid < 0) {
        result.failureText = MPEG_TEXT_ENCODER_MISSING;
        result.failureCaption = MPEG_CAPTION_ENCODER_MISSING;
        return result;
    }
    result.started = true;

    const Clock::time_point deadline = Clock::now() + wait.timeLimit;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return Ended(result, status);
        // ECHILD: the child was reaped behind our back (SIGCHLD ignored), its status is lost.
        if (r < 0 && errno != EINTR)
            return Failure(result, MPEG_TEXT_EXIT_UNKNOWN);
        const bool cancel = wait.cancel && wait.cancel->load();
        if (cancel || Clock::now() >= deadline) {
            result.cancelled = cancel;
            result.timedOut = !cancel;
            if (!KillAndReap(pid, wait.reapLimit, wait.pollInterval))
                return Failure(result, MPEG_TEXT_STILL_ACTIVE);
            if (cancel)
                return result;
            return Failure(result, MPEG_TEXT_STILL_ACTIVE);
        }
        std::this_thread::sleep_for(wait.pollInterval);
    }
}
