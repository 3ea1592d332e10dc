#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// stb-sim as a child process for the timing programs: started with an argument list, its pty
// path read from the first line it prints.
struct BenchSim {
    pid_t pid = -1;
    std::string device;

    explicit BenchSim(std::vector<std::string> args) {
        int fds[2];
        if (::pipe(fds) != 0)
            std::exit(2);
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            std::vector<char*> argv{const_cast<char*>("stb-sim")};
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(SOVREK_STB_SIM, argv.data());
            _exit(127);
        }
        ::close(fds[1]);
        std::string line;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(fds[0]);
        if (line.rfind("PTY ", 0) != 0) {
            std::fprintf(stderr, "stb-sim did not start: %s\n", line.c_str());
            std::exit(2);
        }
        device = line.substr(4);
    }

    ~BenchSim() {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
};
