#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

// Where the box's protocol puts what it sends. The line behind it decides when the bytes
// leave (at once, or paced like a serial link).
class BoxOutput {
  public:
    virtual ~BoxOutput() = default;
    // Queues `bytes` behind everything queued before; the line stays quiet for `pause`
    // before the first of them leaves.
    virtual void send(std::vector<uint8_t> bytes, std::chrono::milliseconds pause) = 0;
    // Closes the line at once, as an adapter pulled out: what waits to be sent is lost. An
    // output without a line to close ignores it.
    virtual void hangUp() {}
};
