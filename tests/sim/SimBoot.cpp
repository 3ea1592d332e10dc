/*
 * Plays the PC's side of the boot loader's byte protocol over a PtyClient. StartBoot sends the
 * start byte and skips the loader's boot message until that byte comes back. RunBoot then sends
 * the four reserved bytes and answers each request byte with the length, the data, the checksum or
 * an acknowledgement; after the checksum it waits for the flashed byte. Every byte the loader
 * sends is recorded in the BootExchange. The first failure fills in its problem and ends the run,
 * and BootPc supplies any deliberately wrong answers.
 */
#include "SimBoot.h"

#include "common/Endian.h"
#include "common/Format.h"

#include <algorithm>

namespace {

constexpr uint8_t START = 0x05;
constexpr uint8_t ASK_LENGTH = 0x03;
constexpr uint8_t ASK_DATA = 0x04;
// This has the same value as START. StartBoot has already consumed the start answer, so in
// RunBoot's request loop a 0x05 always means the checksum request.
constexpr uint8_t ASK_SUM = 0x05;
constexpr uint8_t ASK_ACK = 0x06;
constexpr uint8_t ACK = 0x01;
// Same value as ACK; only the loop after the checksum reads it as the flashed report.
constexpr uint8_t FLASHED = 0x01;
constexpr size_t CHUNK = 2048;

bool WriteU32(PtyClient& client, uint32_t value) {
    uint8_t bytes[4];
    WriteU32BE(bytes, value);
    return client.write(bytes, sizeof bytes);
}

bool WriteByte(PtyClient& client, uint8_t byte) {
    return client.write(&byte, 1);
}

// Whole chunks in one write each, then the rest a byte at a time, as the PC sends them.
bool WriteData(PtyClient& client, const std::vector<uint8_t>& image) {
    // For example, 5000 bytes go as two 2048-byte writes followed by 904 single-byte writes.
    const size_t chunks = image.size() / CHUNK;
    for (size_t i = 0; i < chunks; ++i) {
        if (!client.write(image.data() + i * CHUNK, CHUNK))
            return false;
    }
    for (size_t i = chunks * CHUNK; i < image.size(); ++i) {
        if (!WriteByte(client, image[i]))
            return false;
    }
    return true;
}

} // namespace

uint32_t ByteSum(const std::vector<uint8_t>& image) {
    uint32_t sum = 0;
    // Unsigned addition, so the sum wraps modulo 2^32; an empty image sums to 0.
    for (uint8_t b : image)
        sum += b;
    return sum;
}

bool StartBoot(PtyClient& client, std::chrono::milliseconds wait) {
    if (!WriteByte(client, START))
        return false;
    // Anything before the answer is the loader's boot message.
    for (;;) {
        const std::vector<uint8_t> byte = client.read(1, wait);
        if (byte.empty())
            return false;
        if (byte[0] == START)
            return true;
    }
}

BootExchange RunBoot(PtyClient& client, const std::vector<uint8_t>& image, const BootPc& pc) {
    BootExchange ex;
    ex.started = StartBoot(client, pc.wait);
    if (!ex.started) {
        ex.problem = "no answer to the start";
        return ex;
    }
    // Zero-filled, so an image under 88 bytes with no override sends four zero bytes.
    std::array<uint8_t, 4> reserved{};
    if (pc.reserved)
        reserved = *pc.reserved;
    else if (image.size() >= 88)
        std::copy(image.begin() + 84, image.begin() + 88, reserved.begin());
    if (!client.write(reserved.data(), reserved.size())) {
        ex.problem = "bytes 84 to 87 could not be written";
        return ex;
    }

    bool sumSent = false;
    while (!sumSent) {
        const std::vector<uint8_t> byte = client.read(1, pc.wait);
        if (byte.empty()) {
            ex.problem = Format("no request after %zu", ex.requests.size());
            return ex;
        }
        ex.requests.push_back(byte[0]);
        bool written = true;
        // Unknown bytes reach default and are recorded but not answered. A 0x06 with ackBeforeSum
        // off also sends nothing, and written stays true.
        switch (byte[0]) {
        case ASK_LENGTH:
            written = WriteU32(client, pc.length.value_or(static_cast<uint32_t>(image.size())));
            break;
        case ASK_DATA:
            written = WriteData(client, image);
            break;
        case ASK_SUM:
            written = WriteU32(client, pc.sum.value_or(ByteSum(image)));
            sumSent = true;
            break;
        case ASK_ACK:
            if (pc.ackBeforeSum)
                written = WriteByte(client, ACK);
            break;
        default:
            break;
        }
        if (!written) {
            ex.problem = Format("the answer to %02X could not be written", byte[0]);
            return ex;
        }
    }

    for (;;) {
        const std::vector<uint8_t> byte = client.read(1, pc.wait);
        if (byte.empty()) {
            ex.problem = "no flashed byte";
            return ex;
        }
        ex.requests.push_back(byte[0]);
        if (byte[0] == FLASHED) {
            ex.flashed = true;
            return ex;
        }
        // Any byte other than these is recorded and skipped.
        if (byte[0] == ASK_ACK && pc.ackAfterSum && !WriteByte(client, ACK)) {
            ex.problem = "the late answer to 06 could not be written";
            return ex;
        }
    }
}
