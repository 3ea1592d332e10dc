/*
 * Keeps the stop in an atomic counter and mirrors it in an eventfd that poll can watch beside a
 * port. Set raises the counter before it writes, so a waiter woken by the fd already finds IsSet
 * true.
 */
#include "link/StopFlag.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

// If the eventfd cannot be made, m_Fd is -1 and Wait falls back to sleeping.
CStopFlag::CStopFlag() : m_Fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

CStopFlag::~CStopFlag() {
    if (m_Fd >= 0)
        ::close(m_Fd);
}

bool CStopFlag::Set() noexcept {
    const bool first = m_Count.fetch_add(1) == 0;
    if (m_Fd >= 0) {
        // Saved and restored because a signal handler must leave errno as it found it.
        const int saved = errno;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_Fd, &one, sizeof one);
        errno = saved;
    }
    return first;
}

bool CStopFlag::Wait(int milliseconds) const {
    if (IsSet())
        return true;
    if (milliseconds <= 0)
        return false;
    if (m_Fd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return IsSet();
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || IsSet())
            return IsSet();
        pollfd pfd{m_Fd, POLLIN, 0};
        // A signal or a spurious wake-up only shortens one round.
        ::poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 1 << 30)));
    }
}

void CStopFlag::Acknowledge() const noexcept {
    if (m_Fd < 0)
        return;
    uint64_t value = 0;
    // One read resets the eventfd's count to zero however many Sets came; with nothing pending,
    // the non-blocking read returns at once.
    [[maybe_unused]] const ssize_t n = ::read(m_Fd, &value, sizeof value);
}
