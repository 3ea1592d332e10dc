#pragma once

#include "PtyClient.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The PC's half of the boot loader's byte protocol, written plainly: start, the four bytes
// set aside, then whatever the loader asks for, then the wait for the flashed byte. The
// choices say where this PC differs from a well-behaved one.
struct BootPc {
    // What the PC answers; none: the right value for the image.
    std::optional<uint32_t> length;
    std::optional<uint32_t> sum;
    std::optional<std::array<uint8_t, 4>> reserved;
    // Answer 0x06 with 0x01 before the checksum, and after it while waiting for the flash.
    bool ackBeforeSum = true;
    bool ackAfterSum = true;
    // How long each read waits for the loader's next byte.
    std::chrono::milliseconds wait = std::chrono::seconds(10);
};

struct BootExchange {
    bool started = false; // the loader answered the start
    // Every byte the loader sent after its start answer, in order.
    std::vector<uint8_t> requests;
    bool flashed = false; // a 0x01 arrived after the checksum
    std::string problem;  // empty when the exchange ran to the flashed byte
};

BootExchange RunBoot(PtyClient& client, const std::vector<uint8_t>& image, const BootPc& pc = {});

// Sends the start byte and reads until the loader answers it; false when it does not within
// `wait`.
bool StartBoot(PtyClient& client, std::chrono::milliseconds wait = std::chrono::seconds(10));

// The 32-bit sum of the image's bytes, as the loader checks it.
uint32_t ByteSum(const std::vector<uint8_t>& image);
