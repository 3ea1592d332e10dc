/*
 * Gives a test the PC's side of a pseudo-terminal line. open() sets the slave raw and
 * non-blocking, and each transfer loops over write() or read(), falling back to poll() whenever
 * the descriptor is not ready. Every call turns its limit into one deadline up front, so the limit
 * covers the whole transfer, not each wait. A failed open leaves the descriptor at -1, and every
 * loop stops at once on -1.
 */
#include "PtyClient.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

PtyClient::PtyClient(std::string path) : m_path(std::move(path)) {
    open();
}

PtyClient::~PtyClient() {
    close();
}

bool PtyClient::open() {
    close();
    // Non-blocking, so a silent far end returns EAGAIN instead of hanging the test. O_NOCTTY keeps
    // the pty from becoming the test's controlling terminal.
    m_fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    termios tio = {};
    if (tcgetattr(m_fd, &tio) != 0) {
        close();
        return false;
    }
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    if (tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        close();
        return false;
    }
    tcflush(m_fd, TCIOFLUSH);
    return true;
}

void PtyClient::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool PtyClient::write(const uint8_t* data, size_t size, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    size_t done = 0;
    while (m_fd >= 0 && done < size) {
        const ssize_t n = ::write(m_fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        // A result of 0, EAGAIN or EINTR means poll and retry; any other error ends the write.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd pfd = {m_fd, POLLOUT, 0};
        const int left = MillisecondsLeft(until);
        // Running out of time, or poll() timing out, leaves the write partial and reports false.
        if (left == 0 || poll(&pfd, 1, left) == 0)
            return false;
    }
    return done == size;
}

std::vector<uint8_t> PtyClient::read(size_t count, std::chrono::milliseconds limit) {
    std::vector<uint8_t> bytes;
    const auto until = Clock::now() + limit;
    while (m_fd >= 0 && bytes.size() < count) {
        uint8_t buffer[8192];
        const size_t want = std::min(sizeof buffer, count - bytes.size());
        const ssize_t n = ::read(m_fd, buffer, want);
        if (n > 0) {
            bytes.insert(bytes.end(), buffer, buffer + n);
            continue;
        }
        // End of file or a real error ends the read with whatever has arrived so far.
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
        pollfd pfd = {m_fd, POLLIN, 0};
        const int left = MillisecondsLeft(until);
        if (left == 0)
            break;
        const int ready = poll(&pfd, 1, left);
        if (ready == 0)
            break;
        // A hang-up with no data left to read would otherwise make poll() return at once on every
        // pass.
        if (ready > 0 && !(pfd.revents & POLLIN) && (pfd.revents & (POLLHUP | POLLERR)))
            break;
    }
    return bytes;
}

std::vector<uint8_t> PtyClient::readFor(std::chrono::milliseconds window) {
    return read(SIZE_MAX, window);
}

bool PtyClient::waitForHangup(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (m_fd >= 0) {
        uint8_t buffer[4096];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return true;
        if (n > 0)
            continue;
        pollfd pfd = {m_fd, POLLIN, 0};
        const int left = MillisecondsLeft(until);
        if (left == 0)
            return false;
        const int ready = poll(&pfd, 1, left);
        if (ready == 0)
            return false;
        // A hang-up with nothing left to read counts as closed; with POLLIN also set, the loop
        // reads again first.
        if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR)) && !(pfd.revents & POLLIN))
            return true;
    }
    return false;
}
