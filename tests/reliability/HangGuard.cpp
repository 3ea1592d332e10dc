/*
 * Each guard runs a watchdog thread that waits for the destructor's done flag. If the limit passes
 * first, it reports the hang on stderr, kills any registered child with SIGKILL and ends the
 * process through _Exit, which skips destructors.
 */
#include "HangGuard.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

HangGuard::HangGuard(std::string what, std::chrono::seconds limit) : m_What(std::move(what)) {
    m_Thread = std::thread([this, limit] {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The predicate also covers a done flag set before the wait begins.
        if (m_Done.wait_for(lock, limit, [this] { return m_bDone; }))
            return;
        std::fprintf(stderr, "HANG: %s did not end within %lld s\n", m_What.c_str(),
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        if (m_Child > 0)
            ::kill(m_Child, SIGKILL);
        std::_Exit(EXIT_FAILURE);
    });
}

HangGuard::~HangGuard() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bDone = true;
    }
    m_Done.notify_all();
    m_Thread.join();
}

void HangGuard::SetChild(pid_t pid) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Child = pid;
}
