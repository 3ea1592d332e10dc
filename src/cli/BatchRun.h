#pragma once

#include "link/PortJob.h"
#include "link/StopFlag.h"

#include <functional>
#include <string>
#include <vector>

// Runs one command per port as child processes of `program` (sovrek-cli itself), at most `jobs`
// at a time, and follows each through its progress stream. A child runs in its own process
// group, with its own port, state and log: a stuck or crashed one stays on its port.
class CBatchRun {
  public:
    // `words(device)`: the child's arguments for one port.
    CBatchRun(std::string program, std::vector<std::string> ports,
              std::function<std::vector<std::string>(const std::string&)> words, int jobs);

    // Runs until every port is done. When `stop` is set the ports not begun are cancelled and
    // the running ones are sent SIGINT at once (the wait for the children wakes on it), which
    // cancels a transfer the way the dialog's Cancel does; they are waited for. When it is set
    // a second time (a second Ctrl+C) the ones still running are killed. This run is the
    // flag's only waiter. `changed` is called after every change of a port's state and
    // at least once a second while anything runs.
    void Run(const CStopFlag& stop, const std::function<void()>& changed);

    const std::vector<CPortJob>& Jobs() const { return m_Jobs; }

  private:
    struct Child {
        int pid = -1;
        int fd[2] = {-1, -1}; // stdout, stderr
        std::string pending[2];
        bool interrupted = false;
        bool killed = false;
    };
    bool Spawn(size_t index);
    void ReadFrom(size_t index, int stream);
    void Reap(size_t index);

    std::string m_Program;
    std::function<std::vector<std::string>(const std::string&)> m_Words;
    int m_MaxJobs;
    std::vector<CPortJob> m_Jobs;
    std::vector<Child> m_Children;
};
