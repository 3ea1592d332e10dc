/*
 * Starts and follows one child process per port. Run loops: it spawns children until m_MaxJobs are
 * running, then polls every child's stdout and stderr pipes together with the stop flag's wake-up
 * descriptor, with a 250 ms timeout. It passes each complete stderr line to that port's CPortJob
 * through ReadFrom, and reaps a child with Reap once both of its pipes are closed. m_Jobs and
 * m_Children are parallel vectors indexed by port and sized once in the constructor. A first stop
 * sends SIGINT to running children and cancels the waiting ones; a second one SIGKILLs those still
 * alive.
 */
#include "cli/BatchRun.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn is given this process's environment, so a child sees what RunBatch set with setenv.
extern char** environ;

namespace {

// A line longer than this without a break is taken as a line all the same.
constexpr size_t kMaxLine = 64 * 1024;

} // namespace

CBatchRun::CBatchRun(std::string program, std::vector<std::string> ports,
                     std::function<std::vector<std::string>(const std::string&)> words, int jobs)
    : m_Program(std::move(program)), m_Words(std::move(words)), m_MaxJobs(jobs < 1 ? 1 : jobs) {
    for (std::string& port : ports)
        m_Jobs.emplace_back(std::move(port));
    // One Child per job, at the same index; neither vector grows afterwards, so indices stay valid
    // throughout Run.
    m_Children.resize(m_Jobs.size());
}

// Returns true when a child was started. When posix_spawn fails, the job is finished at once with
// code 127 and the error's text, and the pipes are closed.
bool CBatchRun::Spawn(size_t index) {
    CPortJob& job = m_Jobs[index];
    Child& child = m_Children[index];
    job.Start(CPortJob::Clock::now());
    int pipes[2][2];
    // O_CLOEXEC keeps these ends out of children spawned later, so each pipe's write end closes
    // when its own child exits and the read side sees end of file; the dup2 onto stdout and stderr
    // in the child clears the flag there.
    if (::pipe2(pipes[0], O_CLOEXEC) != 0)
        return false;
    if (::pipe2(pipes[1], O_CLOEXEC) != 0) {
        ::close(pipes[0][0]);
        ::close(pipes[0][1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Reading /dev/null keeps a child from ever waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipes[0][1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipes[1][1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group: Ctrl+C on the terminal reaches the batch only, which passes it on
    // once to each port still running. Signals the batch ignores or blocks are the child's own.
    sigset_t none, all;
    sigemptyset(&none);
    sigemptyset(&all);
    sigaddset(&all, SIGINT);
    sigaddset(&all, SIGTERM);
    sigaddset(&all, SIGPIPE);
    // An empty mask means the child starts with no signal blocked.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Group 0 makes the child the leader of a new group numbered by its own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words = m_Words(job.Device());
    // argv[0] is the program path, ahead of the words built for this device.
    words.insert(words.begin(), m_Program);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error =
        ::posix_spawn(&pid, m_Program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipes[0][1]);
    ::close(pipes[1][1]);
    if (error != 0) {
        ::close(pipes[0][0]);
        ::close(pipes[1][0]);
        job.Take(m_Program + ": " + std::strerror(error));
        job.Finish(127, false, CPortJob::Clock::now());
        return false;
    }
    child.pid = pid;
    child.fd[0] = pipes[0][0];
    child.fd[1] = pipes[1][0];
    return true;
}

// Stream 0 is the child's stdout and 1 its stderr. Only stderr lines reach the job; stdout is read
// and dropped so that a child never blocks on a full pipe.
void CBatchRun::ReadFrom(size_t index, int stream) {
    Child& child = m_Children[index];
    char buffer[8192];
    const ssize_t n = ::read(child.fd[stream], buffer, sizeof buffer);
    // An interrupted or empty read leaves the descriptor open for the next poll; any other error
    // ends the stream like end of file.
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    std::string& pending = child.pending[stream];
    if (n <= 0) {
        // The end of the stream: a last line without its break still counts.
        if (!pending.empty() && stream == 1)
            m_Jobs[index].Take(pending);
        pending.clear();
        ::close(child.fd[stream]);
        child.fd[stream] = -1;
        return;
    }
    pending.append(buffer, static_cast<size_t>(n));
    size_t start = 0;
    // Example: pending "a\nb\nc" hands over "a" and "b" and keeps "c" until its break arrives.
    for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
        // The progress stream and the command's messages are on stderr; stdout holds the
        // results a command prints for a person, which the table already says.
        if (stream == 1)
            m_Jobs[index].Take(std::string_view(pending).substr(start, end - start));
    }
    pending.erase(0, start);
    // This caps pending, so a child writing without breaks cannot grow it without bound.
    if (pending.size() > kMaxLine) {
        if (stream == 1)
            m_Jobs[index].Take(pending);
        pending.clear();
    }
}

// Called only once both pipes are closed; waitpid blocks until the child exits and is retried on
// EINTR. A child ended by a signal gets code -1.
void CBatchRun::Reap(size_t index) {
    Child& child = m_Children[index];
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (child.killed && code < 0)
        m_Jobs[index].Take("Ended at once by a second Ctrl+C.");
    // A port that ended well all the same had its result before the Ctrl+C: it stands.
    m_Jobs[index].Finish(code, child.interrupted && code != 0, CPortJob::Clock::now());
    child.pid = -1;
}

void CBatchRun::Run(const CStopFlag& stop, const std::function<void()>& changed) {
    size_t next = 0;
    int running = 0;
    bool stopping = false, killing = false;
    auto lastShown = CPortJob::Clock::now();
    for (;;) {
        // The stop is acted on once; the interrupted mark keeps a child from being sent SIGINT
        // twice.
        if (stop.IsSet() && !stopping) {
            stopping = true;
            for (size_t i = 0; i < m_Jobs.size(); ++i) {
                if (m_Children[i].pid > 0 && !m_Children[i].interrupted) {
                    m_Children[i].interrupted = true;
                    ::kill(m_Children[i].pid, SIGINT);
                } else if (m_Jobs[i].GetState() == CPortJob::Waiting) {
                    // A waiting job is finished as cancelled and never spawned, since the spawn
                    // loop below no longer runs once stopping is set.
                    m_Jobs[i].Finish(-1, true, CPortJob::Clock::now());
                }
            }
            changed();
        }
        if (stop.Count() >= 2 && !killing) {
            // Asked twice: the ports still winding down end now.
            killing = true;
            for (size_t i = 0; i < m_Jobs.size(); ++i) {
                if (m_Children[i].pid > 0) {
                    m_Children[i].killed = true;
                    ::kill(m_Children[i].pid, SIGKILL);
                }
            }
        }
        // next advances even when Spawn fails, so a port that could not start is not tried again.
        while (!stopping && running < m_MaxJobs && next < m_Jobs.size()) {
            if (Spawn(next))
                ++running;
            ++next;
            changed();
        }
        // The loop ends when nothing runs and either a stop came or every port has been started.
        if (running == 0 && (stopping || next >= m_Jobs.size()))
            break;

        std::vector<pollfd> fds;
        std::vector<std::pair<size_t, int>> owners;
        for (size_t i = 0; i < m_Children.size(); ++i) {
            for (int s = 0; s < 2; ++s) {
                if (m_Children[i].fd[s] >= 0) {
                    fds.push_back({m_Children[i].fd[s], POLLIN, 0});
                    owners.emplace_back(i, s);
                }
            }
        }
        // The stop's wake-up last: a Ctrl+C ends the wait at once.
        const size_t children = fds.size();
        if (stop.WakeFd() >= 0)
            fds.push_back({stop.WakeFd(), POLLIN, 0});
        // The 250 ms timeout lets the stop count and the once-a-second refresh be checked even
        // while every child is silent.
        const int ready = ::poll(fds.data(), fds.size(), 250);
        bool any = false;
        if (ready > 0) {
            // The wake-up is only acknowledged here; the stop itself is handled at the top of the
            // next pass.
            if (fds.size() > children && (fds[children].revents & POLLIN))
                stop.Acknowledge();
            for (size_t k = 0; k < children; ++k) {
                // POLLHUP and POLLERR are read too, so a closed pipe gets its end-of-file read,
                // which closes it.
                if (fds[k].revents & (POLLIN | POLLHUP | POLLERR)) {
                    ReadFrom(owners[k].first, owners[k].second);
                    any = true;
                }
            }
        }
        for (size_t i = 0; i < m_Children.size(); ++i) {
            Child& c = m_Children[i];
            // Reaping waits for both pipes to close, so no output a child wrote before exiting is
            // lost.
            if (c.pid > 0 && c.fd[0] < 0 && c.fd[1] < 0) {
                Reap(i);
                --running;
                any = true;
            }
        }
        const auto now = CPortJob::Clock::now();
        // Without any change, the display is still refreshed once a second, so times and rates
        // keep moving.
        if (any || now - lastShown >= std::chrono::seconds(1)) {
            lastShown = now;
            changed();
        }
    }
    // One last call shows the final states after the loop ends.
    changed();
}
