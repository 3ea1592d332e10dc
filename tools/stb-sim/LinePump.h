#pragma once

#include "BoxInput.h"
#include "BoxOutput.h"
#include "ByteClock.h"
#include "EventLog.h"
#include "SerialLine.h"
#include "SimTime.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// Moves bytes between the line and the box's protocol. With a baud rate it behaves like a
// serial link of that rate: what the box sends leaves no faster than the line carries it,
// and what the PC sends reaches the protocol only when it would have arrived over the
// line, however fast the pseudo-terminal delivered it.
class LinePump : public BoxOutput {
  public:
    // `baud` 0: no pacing. `hangupAfter`: close the line once that many bytes were sent.
    LinePump(SerialLine& line, EventLog& log, uint32_t baud, std::optional<uint64_t> hangupAfter);

    void send(std::vector<uint8_t> bytes, std::chrono::milliseconds pause) override;
    // The line is closed before the pump looks at it again.
    void hangUp() override { m_hangupNow = true; }

    // Runs the box until a stop signal or a hang-up; returns the exit status.
    int run(BoxInput& protocol);

  private:
    struct Chunk {
        std::vector<uint8_t> bytes;
        size_t offset = 0;
        std::chrono::milliseconds pause{0};
    };

    void readLine(BoxInput& protocol, SimTime now);
    // The far end closed the line: what waits to be sent is lost.
    void lineDown(SimTime now);
    void dropOutput();
    void deliverArrived(BoxInput& protocol, SimTime now);
    void writeLine(SimTime now);
    std::optional<SimTime> nextInputTime(const BoxInput& protocol) const;
    std::optional<SimTime> nextOutputTime() const;
    SimTime lineFreeAt() const;
    bool hangupDue() const { return m_hangupNow || (m_hangupAfter && m_sent >= *m_hangupAfter); }
    bool canRead() const;

    SerialLine& m_line;
    EventLog& m_log;
    uint32_t m_baud;
    ByteClock m_clock;
    std::optional<uint64_t> m_hangupAfter;
    bool m_hangupNow = false;

    // Received bytes still travelling on the (virtual) line: byte i of the schedule
    // arrives at m_inStart + duration(i + 1).
    std::deque<uint8_t> m_in;
    SimTime m_inStart{};
    uint64_t m_inDelivered = 0;

    std::deque<Chunk> m_out;
    size_t m_outQueued = 0;
    bool m_outActive = false; // a send schedule is running
    SimTime m_outStart{};
    uint64_t m_outIndex = 0; // bytes written since m_outStart
    SimTime m_notBefore{};
    bool m_waitWritable = false;
    uint64_t m_sent = 0;

    // Whether a PC has the line open. While nobody has, the line is looked at again in
    // short steps instead of waiting on a hang-up that poll() reports at once every time.
    bool m_lineUp = false;
    SimTime m_quietUntil{};
};
