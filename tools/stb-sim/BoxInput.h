#pragma once

#include "SimTime.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// What the line pump drives: the box's side of a protocol, fed with the bytes that arrived
// and the passing of time. The packet protocol of the running software and the byte protocol
// of the boot loader both sit behind it, so the pacing and the faults of the line are the
// same for either.
class BoxInput {
  public:
    virtual ~BoxInput() = default;

    // Bytes that have arrived on the line by `now`.
    virtual void receive(const uint8_t* data, size_t size, SimTime now) = 0;
    // Lets a step that has waited too long for the PC give up.
    virtual void tick(SimTime now) = 0;
    // How many more bytes must arrive before the box can act again (at least 1).
    virtual size_t bytesWanted() const = 0;
    // When tick() must run next; none while nothing is awaited.
    virtual std::optional<SimTime> deadline() const = 0;
};
