#pragma once

#include "BoxOutput.h"
#include "EventLog.h"
#include "FaultSet.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The hangup-after-block and silence-after-block faults. Counts the blocks the box takes of
// what the PC writes to it, over the whole run: the database's tables one after the other,
// an image's 4096-byte blocks, the boot loader's image in pieces of 2048 bytes (the piece the
// PC writes at a time). Right after block K the box is cut off: it takes nothing more and
// sends nothing more, as a box that froze; with the hang-up the line is closed as well, as an
// adapter pulled out. Without either fault it only counts.
class BlockCut {
  public:
    BlockCut(const FaultSet& faults, EventLog& log, BoxOutput& output);

    // A block of `what` ("table 2", "S", "boot image") arrived whole. True when the box is cut
    // off from now on: the caller drops the rest of what arrived.
    bool taken(const std::string& what);
    bool active() const { return m_active; }
    // Bytes that arrived after the cut; the first drop is noted in the log.
    void drop(size_t bytes);

  private:
    std::optional<Fault> m_fault;
    EventLog& m_log;
    BoxOutput& m_output;
    uint64_t m_blocks = 0;
    bool m_active = false;
    bool m_dropNoted = false;
};
