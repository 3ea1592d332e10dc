/*
 * Drives one serial line to the box through a non-blocking file descriptor on POSIX termios.
 * SetPort must come first: BuildDcb and Open refuse an uninitialized object, and BuildDcb also
 * refuses an open one. Open locks the device, forces raw 115200 8N1 and drops DTR and RTS. Read
 * and Write loop on non-blocking calls and wait in poll on both the port and the stop flag's wake
 * descriptor, so a set stop or a passed deadline ends them early. Each failed system call goes
 * through Fail, which stores the error for ShowLastError to turn into user text for the trace and
 * the error sink.
 */
#include "link/Comm.h"

#include "common/Format.h"
#include "common/Trace.h"
#include "link/StopFlag.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left to the deadline in the form poll wants: 0 once it has passed, and capped at
// 2^30 so that a far deadline, such as the default I/O time-out of 0xFFFFFFFF ms, still fits an
// int.
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    return static_cast<int>(std::min<long long>(left, 1 << 30));
}

bool IsOneOf(const std::string& v, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* s) { return v == s; });
}

} // namespace

// Works on a copy and assigns it to `settings` only when every word is key=value with a known key
// and a valid value, and at least one word was given; on any failure `settings` is left as it was.
// Keys are matched in lower case and values in upper case, so "Parity=n" sets parity 'N'.
bool ParseModeString(const std::string& mode, LineSettings& settings) {
    LineSettings parsed = settings;
    std::istringstream in(mode);
    std::string word;
    bool any = false;
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == word.size())
            return false;
        std::string key = word.substr(0, eq);
        std::string value = word.substr(eq + 1);
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        std::transform(value.begin(), value.end(), value.begin(), ::toupper);
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        // A value counts as a number only when strtol consumed all of it: "9600" passes, while
        // "96x" and "1.5" do not.
        const bool isNumber = end && *end == '\0';
        if (key == "baud") {
            if (!isNumber || number < 110 || number > 4000000)
                return false;
            parsed.baud = static_cast<int>(number);
        } else if (key == "parity") {
            if (value.size() != 1 || std::string("NEOMS").find(value[0]) == std::string::npos)
                return false;
            parsed.parity = value[0];
        } else if (key == "data") {
            if (!isNumber || number < 5 || number > 8)
                return false;
            parsed.dataBits = static_cast<int>(number);
        } else if (key == "stop") {
            // Checked by text, because "1.5" is not a whole number; it is stored as 15.
            if (value == "1.5")
                parsed.stopBits = 15;
            else if (value == "1" || value == "2")
                parsed.stopBits = value[0] - '0';
            else
                return false;
        } else if (IsOneOf(key, {"to", "xon", "odsr", "octs", "idsr"})) {
            // These keys are checked for ON or OFF only, and their values are not kept.
            if (!IsOneOf(value, {"ON", "OFF"}))
                return false;
        } else if (IsOneOf(key, {"dtr", "rts"})) {
            // The same holds for dtr and rts, which also accept HS and TG.
            if (!IsOneOf(value, {"ON", "OFF", "HS", "TG"}))
                return false;
        } else {
            return false;
        }
        any = true;
    }
    // An empty or all-blank string is refused as well.
    if (!any)
        return false;
    settings = parsed;
    return true;
}

std::string PortErrorText(int systemError, const std::string& device) {
    std::string text = Format("%s (%s).", std::strerror(systemError), device.c_str());
    switch (systemError) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return text + "\nThere is no such port on this computer: choose another one with "
                      "Set COM Port, or plug in the USB-serial adapter.";
    case EACCES:
    case EPERM:
        return text + "\nYour user may not use serial ports: add it to the 'dialout' group "
                      "(sudo usermod -aG dialout $USER), then log in again.";
    case EBUSY:
        return text + "\nAnother program holds this port: close it and try again.";
    case EIO:
        return text + "\nThe line to the box was lost: is the USB-serial adapter still "
                      "plugged in?";
    case ENOTTY:
        return text + "\nThis is not a serial port.";
    default:
        return text;
    }
}

CComm::CComm() = default;

// Closes only a port that is both initialized and open; Close reports its own failure.
CComm::~CComm() {
    if (m_bInitialized && m_bOpen)
        Close();
    m_bInitialized = 0;
}

int CComm::SetPort(int port, uint32_t outQueue, uint32_t inQueue) {
    m_nPort = port;
    m_nOutQueue = outQueue;
    m_nInQueue = inQueue;
    m_bInitialized = 1;
    return 1;
}

std::string CComm::DeviceName() const {
    if (!m_Device.empty())
        return m_Device;
    // Port numbers count from 1, so port 1 is /dev/ttyS0.
    return Format("/dev/ttyS%d", m_nPort - 1);
}

void CComm::Fail(const char* call, int error) {
    m_nLastError = error;
    ShowLastError();
    if (call)
        Trace("%s: %s failed.\n", DeviceName().c_str(), call);
}

void CComm::IoFailed(int error) {
    // These errors mean the device itself went away, so LineLost stays true until the next Open.
    // Other errors are reported without that mark, and with no call name, so no "failed" trace
    // line is written.
    if (error == EIO || error == ENXIO || error == ENODEV)
        m_bLineLost = 1;
    Fail(nullptr, error);
}

void CComm::ShowLastError() {
    const std::string text = PortErrorText(m_nLastError, DeviceName());
    // The stored error is cleared once its text is built.
    m_nLastError = 0;
    Trace("%s\n", text.c_str());
    if (m_ErrorSink)
        m_ErrorSink(text, PORT_ERROR_CAPTION);
}

int CComm::BuildDcb(const char* mode) {
    if (!m_bInitialized || m_bOpen)
        return 0;
    // The parsed settings are kept in m_Settings, but Open sets 115200 8N1 whatever they say. A
    // bad string leaves them unchanged and is reported as EINVAL.
    if (!mode || !ParseModeString(mode, m_Settings)) {
        Fail("mode string", EINVAL);
        return 0;
    }
    return 1;
}

int CComm::SetTimeouts(uint32_t readInterval, uint32_t readMultiplier, uint32_t readConstant,
                       uint32_t writeMultiplier, uint32_t writeConstant) {
    m_Timeouts[0] = readInterval;
    m_Timeouts[1] = readMultiplier;
    m_Timeouts[2] = readConstant;
    m_Timeouts[3] = writeMultiplier;
    m_Timeouts[4] = writeConstant;
    return 1;
}

int CComm::Open() {
    if (!m_bInitialized || m_bOpen)
        return 0;
    const std::string device = DeviceName();
    // O_NONBLOCK makes read and write return EAGAIN instead of blocking, so every wait goes
    // through poll, where the stop flag can end it. O_NOCTTY keeps the port from becoming the
    // controlling terminal.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail("open", errno);
        return 0;
    }
    // No sharing: another program (or another Sovrek) must not talk to the box at the same
    // time. The lock also holds against root, which TIOCEXCL does not stop.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A lock held elsewhere is reported as EBUSY, so PortErrorText tells the user that another
        // program holds the port. Each failure path here saves errno before closing the
        // descriptor, since close may change it.
        const int err = (errno == EWOULDBLOCK) ? EBUSY : errno;
        ::close(fd);
        Fail("flock", err);
        return 0;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        const int err = errno;
        ::close(fd);
        Fail("tcgetattr", err);
        return 0;
    }
    // The box speaks 115200 8N1 without flow control whatever the mode string said.
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    // On top of cfmakeraw, the size, parity, two-stop-bit and RTS/CTS bits are cleared and 8 data
    // bits are set; CLOCAL ignores the modem lines and CREAD enables receiving.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VSTART] = 0x11;
    tio.c_cc[VSTOP] = 0x13;
    // With VMIN and VTIME at 0, read returns at once with whatever is buffered, which may be
    // nothing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        const int err = errno;
        ::close(fd);
        Fail("tcsetattr", err);
        return 0;
    }
    // A fresh transfer starts on a clean line: nothing left over from an earlier one.
    ::tcflush(fd, TCIOFLUSH);
    ::ioctl(fd, TIOCEXCL);
    // DTR and RTS off. A pseudo-terminal has no modem lines and refuses this; that is fine.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &lines);
    // The descriptor is stored only after every step succeeded, and a new Open clears a lost-line
    // mark left by the last one.
    m_hComm = fd;
    m_bOpen = 1;
    m_bLineLost = 0;
    return 1;
}

int CComm::Close() {
    if (!m_bInitialized || !m_bOpen)
        return 0;
    ::tcflush(m_hComm, TCIOFLUSH);
    // The port is marked closed and the descriptor forgotten before close runs, so even a failed
    // close leaves the object closed and ready for another Open.
    m_bOpen = 0;
    const int fd = m_hComm;
    m_hComm = -1;
    if (::close(fd) != 0) {
        Fail("close", errno);
        return 0;
    }
    return 1;
}

bool CComm::StopSet() const {
    return m_pStop && m_pStop->IsSet();
}

int CComm::PollPort(short events, int milliseconds, short& revents) const {
    // The second entry wakes poll when the stop flag is set; without a stop flag, only the port is
    // polled.
    pollfd pfd[2] = {{m_hComm, events, 0}, {m_pStop ? m_pStop->WakeFd() : -1, POLLIN, 0}};
    const nfds_t count = pfd[1].fd >= 0 ? 2 : 1;
    const int ready = ::poll(pfd, count, milliseconds);
    revents = pfd[0].revents;
    // Nonzero only when the port itself has events, so a wake by the stop flag alone and a
    // time-out both give 0.
    return ready > 0 && pfd[0].revents ? 1 : 0;
}

int CComm::Read(uint8_t* buffer, uint32_t length, uint32_t& received) {
    received = 0;
    // A zero-length read succeeds even on a closed port.
    if (length == 0)
        return 1;
    if (!m_bInitialized || !m_bOpen)
        return 0;
    Trace("COM%d Read.\n", m_nPort);
    // The wait is rounded down to whole poll steps: a 1050 ms time-out with 100 ms steps waits
    // 1000 ms. A zero step, or a time-out shorter than one step, fails at once without reading.
    const uint32_t steps = m_nPollStep ? m_nIoTimeout / m_nPollStep : 0;
    if (steps == 0)
        return 0;
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(steps) * m_nPollStep);
    for (;;) {
        const ssize_t n = ::read(m_hComm, buffer + received, length - received);
        if (n > 0) {
            received += static_cast<uint32_t>(n);
            // Bytes are counted before anything checks them, so noise counts too.
            m_nBytesReceived += static_cast<uint64_t>(n);
            if (received == length)
                return 1;
            // Reads again at once, because more may already be buffered; poll is needed only when
            // nothing is.
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            IoFailed(errno);
            return 0;
        }
        const bool endOfFile = n == 0;
        const int wait = MillisecondsUntil(deadline);
        if (wait == 0 || StopSet())
            return 0;
        short revents = 0;
        const int ready = PollPort(POLLIN, wait, revents);
        const bool hungUp = revents & (POLLHUP | POLLERR);
        // A hang-up counts only when no data is waiting or the read just came back empty, so bytes
        // still buffered are taken before the line is declared lost.
        if (ready > 0 && hungUp && (endOfFile || !(revents & POLLIN))) {
            // The other end is gone (adapter pulled out): say so once and stop waiting.
            IoFailed(EIO);
            return 0;
        }
    }
}

int CComm::Write(const uint8_t* buffer, uint32_t length, uint32_t& written) {
    written = 0;
    if (!m_bInitialized || !m_bOpen)
        return 0;
    Trace("COM%d Write.\n", m_nPort);
    // Unlike Read, Write uses the whole I/O time-out, not rounded to poll steps.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_nIoTimeout);
    while (written < length) {
        const ssize_t n = ::write(m_hComm, buffer + written, length - written);
        if (n > 0) {
            written += static_cast<uint32_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            IoFailed(errno);
            return 0;
        }
        const int wait = MillisecondsUntil(deadline);
        short revents = 0;
        // Past the deadline, or stopped, the call ends without polling. Otherwise poll waits for
        // room, and only a hang-up or error with no room ends the call. Room sends the loop back
        // to write, and a poll time-out is caught by the deadline check on the next turn.
        if (wait == 0 || StopSet() ||
            (PollPort(POLLOUT, wait, revents) > 0 && (revents & (POLLHUP | POLLERR)) &&
             !(revents & POLLOUT))) {
            // Drop what the driver still holds of this frame, so the next call starts on a
            // clean line instead of behind a half-sent one.
            ::tcflush(m_hComm, TCOFLUSH);
            // Time-outs and stops are not passed to Fail, so the error sink hears nothing;
            // `written` holds what went.
            Trace("COM%d write: the line took no more within the time-out.\n", m_nPort);
            return 0;
        }
    }
    Trace("COM%d write: all %u bytes written.\n", m_nPort, length);
    return 1;
}
