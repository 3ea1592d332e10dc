#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The PC's end of the line in its plainest form: the pty slave opened raw, writes and reads
// with poll() and a deadline, so a box that hangs fails a test instead of hanging it.
class PtyClient {
  public:
    // Opens `path` at once; check isOpen().
    explicit PtyClient(std::string path);
    ~PtyClient();
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    // Opens the port as a PC does: raw, and whatever waited in it thrown away.
    bool open();
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // Writes everything within `limit`; false when the line did not take it.
    bool write(const uint8_t* data, size_t size,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
    bool write(const std::vector<uint8_t>& bytes) { return write(bytes.data(), bytes.size()); }
    template <size_t N> bool write(const std::array<uint8_t, N>& frame) {
        return write(frame.data(), frame.size());
    }

    // Reads until `count` bytes arrived or `limit` passed; returns what arrived.
    std::vector<uint8_t> read(size_t count,
                              std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Everything that arrives within `window`.
    std::vector<uint8_t> readFor(std::chrono::milliseconds window);
    // True once the far end has closed the line (end of file, EIO or a hang-up), waiting at
    // most `limit` and throwing away what still arrives.
    bool waitForHangup(std::chrono::milliseconds limit = std::chrono::seconds(10));

  private:
    std::string m_path;
    int m_fd = -1;
};
