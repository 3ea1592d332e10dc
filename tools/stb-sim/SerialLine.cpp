#include "SerialLine.h"

#include "common/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

std::string SystemError(const char* what, const std::string& path) {
    return Format("%s %s: %s", what, path.c_str(), std::strerror(errno));
}

bool MakeRaw(int fd, bool setSpeed) {
    termios tio = {};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | CRTSCTS | PARENB);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (setSpeed && (cfsetispeed(&tio, B115200) != 0 || cfsetospeed(&tio, B115200) != 0))
        return false;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

} // namespace

SerialLine::~SerialLine() {
    close();
}

bool SerialLine::openPty(std::string& error) {
    close();
    m_fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_fd < 0) {
        error = SystemError("cannot make a pseudo-terminal:", "posix_openpt");
        return false;
    }
    if (grantpt(m_fd) != 0 || unlockpt(m_fd) != 0) {
        error = SystemError("cannot unlock the pseudo-terminal:", "grantpt/unlockpt");
        close();
        return false;
    }
    const char* name = ptsname(m_fd);
    if (!name) {
        error = SystemError("cannot name the pseudo-terminal:", "ptsname");
        close();
        return false;
    }
    m_slavePath = name;
    // On Linux the master's settings are the slave's: raw from the start, so a PC that opens
    // the port finds no echo and no line editing even before it sets its own mode.
    if (!MakeRaw(m_fd, false)) {
        error = SystemError("cannot set raw mode on", m_slavePath);
        close();
        return false;
    }
    if (fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK) != 0) {
        error = SystemError("cannot make non-blocking:", m_slavePath);
        close();
        return false;
    }
    return true;
}

bool SerialLine::openDevice(const std::string& path, std::string& error) {
    close();
    m_slavePath.clear();
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) {
        error = SystemError("cannot open", path);
        return false;
    }
    if (!MakeRaw(m_fd, true)) {
        error = SystemError("cannot set 115200 8N1 raw mode on", path);
        close();
        return false;
    }
    return true;
}

void SerialLine::hangUp(std::chrono::milliseconds limit) {
    if (m_fd < 0)
        return;
    if (m_slavePath.empty()) {
        tcdrain(m_fd);
        close();
        return;
    }
    // The master cannot tell how much the PC has still to read; a look through the slave can.
    // A PC that holds the port exclusively keeps us out: then it gets a short grace instead.
    const int slave = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) {
        std::this_thread::sleep_for(std::min(limit, std::chrono::milliseconds(200)));
        close();
        return;
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    int emptyChecks = 0;
    while (std::chrono::steady_clock::now() < until && emptyChecks < 2) {
        int queued = 0;
        if (ioctl(slave, FIONREAD, &queued) != 0)
            break;
        emptyChecks = queued == 0 ? emptyChecks + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(slave);
    close();
}

void SerialLine::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
