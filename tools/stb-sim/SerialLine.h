#pragma once

#include <chrono>
#include <string>

// The box's end of the cable: a pseudo-terminal it makes itself, or a device it is given
// (a real serial port, one end of a socat pair). Raw bytes, non-blocking.
class SerialLine {
  public:
    SerialLine() = default;
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Makes a pseudo-terminal; slavePath() is what the PC opens.
    bool openPty(std::string& error);
    // Opens `path` at 115200 baud, 8 data bits, no parity, 1 stop bit.
    bool openDevice(const std::string& path, std::string& error);

    int fd() const { return m_fd; }
    const std::string& slavePath() const { return m_slavePath; }

    // Gives the PC up to `limit` to take what was written, then closes the line, as a cable
    // pulled out after the last byte went over it.
    void hangUp(std::chrono::milliseconds limit);
    void close();

  private:
    // The box does not hold the slave open itself: with no PC on the slave the master reports
    // a hang-up, which is how the box knows that what it sends now is lost, as on a real
    // cable, instead of waiting in the terminal for the next PC that opens the port.
    int m_fd = -1;
    std::string m_slavePath;
};
