#pragma once

#include "link/Comm.h"
#include "link/LinkOperation.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// A fuzzed box in place of the serial port. What the box sends is a script of arrivals: an
// arrival is what lies in the port's input when the PC reads. A read takes from the current
// arrival; one that wants more than is left gets the rest and times out short, and the next
// read starts on the next arrival (an empty arrival is one read that times out with nothing).
// After the last arrival the box is silent, and after a few silent reads the user presses
// Cancel. What the PC writes is counted and dropped.
//
// Script encoding: each arrival is a 24-bit little-endian length and that many bytes; the
// last one is cut at the end of the script.
class ScriptedBox : public CComm {
  public:
    ScriptedBox(const uint8_t* script, size_t size, CStopFlag& stop);

    int Read(uint8_t* buffer, uint32_t length, uint32_t& received) override;
    int Write(const uint8_t* buffer, uint32_t length, uint32_t& written) override;

    struct ReadCall {
        uint32_t length;
        std::vector<uint8_t> bytes; // what arrived (fewer than length: timed out)
    };
    std::vector<ReadCall>& reads() { return m_Reads; }
    uint64_t bytesWritten() const { return m_BytesWritten; }
    // The script ran dry and the user cancelled.
    bool cancelled() const { return m_Cancelled; }

    // Silent reads before the user cancels.
    static constexpr int SILENT_READS_BEFORE_CANCEL = 16;
    // Port calls a procedure may still make once the stop flag is set, before it must have
    // noticed.
    static constexpr int CALLS_AFTER_STOP = 8;
    // A procedure that makes more port calls than this does not end.
    static constexpr uint64_t MAX_CALLS = 200000;

    static constexpr int LENGTH_BYTES = 3;
    static constexpr size_t MAX_ARRIVAL = (size_t{1} << 24) - 1;
    // The script of these arrivals.
    static std::vector<uint8_t> Encode(const std::vector<std::vector<uint8_t>>& arrivals);

  private:
    void CountCall();
    bool StartArrival();

    const uint8_t* m_Script;
    size_t m_Size;
    size_t m_Pos = 0;
    size_t m_Left = 0;
    bool m_InArrival = false;
    CStopFlag& m_Stop;
    int m_SilentReads = 0;
    bool m_Cancelled = false;
    uint64_t m_Calls = 0;
    int m_CallsAfterStop = 0;
    uint64_t m_BytesWritten = 0;
    std::vector<ReadCall> m_Reads;
};

struct ScriptedRun {
    std::vector<bool> results;
    int closes = 0;
    bool cancelled = false;
    std::vector<ScriptedBox::ReadCall> reads;
    uint64_t bytesWritten = 0;
};

struct ScriptedRunOptions {
    // The result receiver leaves the stop flag alone, as a dialog would that has not got
    // round to it within the report pause: the procedure goes on after its report.
    bool slowReceiver = false;
    std::FILE* imageFile = nullptr;
    const uint32_t* size = nullptr;
};

// Runs a transfer procedure against the script with every pause and time-out at 0. The
// procedure must end, and must stop using the port soon after the stop flag is set.
ScriptedRun RunAgainstScript(LinkProcedure procedure, const uint8_t* script, size_t size,
                             const ScriptedRunOptions& options);
