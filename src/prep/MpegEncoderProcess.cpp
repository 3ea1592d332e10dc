#include "prep/MpegEncoderProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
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

// Owns the spawn attributes for the length of one start.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
};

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
    if (!executableDir.empty())
        folders.push_back(executableDir);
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

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child starts with the default signal handling whatever the caller installed
    // (a Ctrl+C handler of the command line tool, for one).
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setpgroup(&setup.attr, 0);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ) !=
        0) {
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
