/*
 * Provides a raw pseudo-terminal for tests. The constructor opens and unlocks a master and puts
 * both it and a kept slave descriptor in raw mode. The test writes with Send and reads with
 * Receive on the master, while the code under test opens slavePath(). Hangup closes both
 * descriptors so the slave side loses its line, and the destructor closes whatever is still open.
 */
#include "TestPty.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

TestPty::TestPty() {
    m_Master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_Master < 0 || ::grantpt(m_Master) != 0 || ::unlockpt(m_Master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    m_SlavePath = ::ptsname(m_Master);
    termios tio{};
    ::tcgetattr(m_Master, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_Master, TCSANOW, &tio);
    // Keep one slave descriptor so the master never sees a hang-up between the port's
    // open and close cycles; raw mode on it so nothing is echoed or translated.
    m_KeepSlave = ::open(m_SlavePath.c_str(), O_RDWR | O_NOCTTY);
    ::tcgetattr(m_KeepSlave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_KeepSlave, TCSANOW, &tio);
}

TestPty::~TestPty() {
    if (m_KeepSlave >= 0)
        ::close(m_KeepSlave);
    if (m_Master >= 0)
        ::close(m_Master);
}

void TestPty::Send(const std::vector<uint8_t>& bytes) {
    Send(bytes.data(), bytes.size());
}

void TestPty::Send(const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        // A short write sends the rest on the next turn; when nothing is written, the loop waits
        // up to 100 ms for room and tries again. The call returns only once every byte is out.
        const ssize_t n = ::write(m_Master, data + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        pollfd pfd{m_Master, POLLOUT, 0};
        ::poll(&pfd, 1, 100);
    }
}

std::vector<uint8_t> TestPty::Receive(size_t count, int timeoutMs) {
    std::vector<uint8_t> out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            break;
        pollfd pfd{m_Master, POLLIN, 0};
        // A poll timeout or interruption goes back to the deadline check, which ends the wait.
        if (::poll(&pfd, 1, static_cast<int>(left)) <= 0)
            continue;
        uint8_t buf[4096];
        // Never reads more than was asked for, so later bytes stay for the next call.
        const size_t want = std::min(sizeof buf, count - out.size());
        const ssize_t n = ::read(m_Master, buf, want);
        // End of file or a read error ends early with the bytes read so far.
        if (n <= 0)
            break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

void TestPty::Hangup() {
    if (m_KeepSlave >= 0)
        ::close(m_KeepSlave);
    // Set to -1 so the destructor does not close the descriptor a second time.
    m_KeepSlave = -1;
    if (m_Master >= 0)
        ::close(m_Master);
    m_Master = -1;
}
