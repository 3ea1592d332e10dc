#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class CStopFlag;

constexpr const char* PORT_ERROR_CAPTION = "Serial Communication Device Error";

// Mode string every transfer gives to BuildDcb.
constexpr const char* LINK_MODE = "baud=115200 parity=N data=8 stop=1";
constexpr uint32_t LINK_QUEUE_SIZE = 8206;

// Line settings parsed from a mode string ("baud=115200 parity=N data=8 stop=1").
struct LineSettings {
    int baud = 115200;
    char parity = 'N';
    int dataBits = 8;
    int stopBits = 1; // 1, 2, or 15 for one and a half
};

// Parses the system's mode syntax; false on an unknown key or a bad value.
bool ParseModeString(const std::string& mode, LineSettings& settings);

// The user's text for a failed system call on a port: the system's own message, the device,
// and for the common cases (no such port, no permission, held by another program, line
// lost) what to do about it.
std::string PortErrorText(int systemError, const std::string& device);

// One serial port for the link to the box, on POSIX termios: raw mode, 115200 8N1, no flow
// control. Reads collect an exact number of bytes within the I/O time-out; writes wait a
// bounded time. Failed system calls are reported through the error sink.
class CComm {
  public:
    using ErrorSink = std::function<void(const std::string& text, const std::string& caption)>;

    CComm();
    virtual ~CComm();
    CComm(const CComm&) = delete;
    CComm& operator=(const CComm&) = delete;

    // Port n is /dev/ttyS{n-1} unless a device path is set.
    int SetPort(int port, uint32_t outQueue, uint32_t inQueue);
    void SetDevice(const std::string& path) { m_Device = path; }
    std::string DeviceName() const;

    int BuildDcb(const char* mode);
    int Open();
    int Close();
    void SetIoTimeout(uint32_t milliseconds) { m_nIoTimeout = milliseconds; }
    int SetTimeouts(uint32_t readInterval, uint32_t readMultiplier, uint32_t readConstant,
                    uint32_t writeMultiplier, uint32_t writeConstant);
    // Nonzero only when exactly `length` bytes arrived; `received` counts what did.
    // Read and Write are the only calls a transfer procedure makes on the line; they are
    // virtual so the fuzz targets can put a scripted box in place of the port.
    virtual int Read(uint8_t* buffer, uint32_t length, uint32_t& received);
    // Nonzero when all bytes were handed to the driver within the I/O time-out.
    virtual int Write(const uint8_t* buffer, uint32_t length, uint32_t& written);
    void ShowLastError();

    void SetErrorSink(ErrorSink sink) { m_ErrorSink = std::move(sink); }
    // The job's stop: a read or write waiting on the line ends as soon as it is set, with
    // what has arrived (or gone) so far. Without one they wait out their time-out.
    void SetStopFlag(const CStopFlag* stop) { m_pStop = stop; }
    // Reads wait in whole steps of this length: m_nIoTimeout / step of them.
    void SetPollStep(uint32_t milliseconds) { m_nPollStep = milliseconds; }
    bool IsOpen() const { return m_bOpen != 0; }
    // True once a read or write found the line gone (the USB adapter pulled out, the far end
    // of a pseudo-terminal closed): from then on every read and write fails at once, so a
    // wait that ignores failed reads must not go on waiting. Cleared by Open.
    bool LineLost() const { return m_bLineLost != 0; }
    uint32_t IoTimeout() const { return m_nIoTimeout; }
    // The bytes reads have taken from the line, whatever they were (any thread:
    // a failure's advice tells a silent line from one that only brought noise).
    uint64_t BytesReceived() const { return m_nBytesReceived.load(); }

  private:
    void Fail(const char* call, int error);
    // A read or write failed with `error`: reports it and notes a line that is gone.
    void IoFailed(int error);

    uint32_t m_nOutQueue = 0;
    uint32_t m_nInQueue = 0;
    int m_nPort = 0;
    std::string m_Device;
    LineSettings m_Settings;
    uint32_t m_nIoTimeout = 0xFFFFFFFFu;
    uint32_t m_nPollStep = 100;
    uint32_t m_Timeouts[5] = {0, 0, 0, 0, 0};
    int m_bInitialized = 0;
    int m_hComm = -1;
    int m_bOpen = 0;
    int m_bLineLost = 0;
    int m_nLastError = 0;
    ErrorSink m_ErrorSink;
    const CStopFlag* m_pStop = nullptr;
    std::atomic<uint64_t> m_nBytesReceived{0};

    // Waits for `events` on the port or for the stop flag, up to `milliseconds`; the poll
    // result for the port (0 on a time-out or a stop), `revents` its events.
    int PollPort(short events, int milliseconds, short& revents) const;
    bool StopSet() const;
};
