#include "link/MainImage.h"

#include "common/Endian.h"
#include "common/Format.h"
#include "common/Trace.h"
#include "link/Command.h"
#include "link/Crc.h"
#include "link/LinkContext.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// A refusal some loaders send while writing their flash; it does not end the wait.
constexpr unsigned char BOOT_NAK = 0x15;

// Reads the image into a buffer of whole `padTo`-byte units (zeros after its `n` bytes).
// False (the failure reported, nothing sent) when there is no image or it cannot be read.
bool LoadImage(LinkContext& ctx, uint32_t padTo, std::vector<uint8_t>& image, uint32_t& n) {
    std::string error = "No main image file.";
    if (ctx.mainImage && ctx.mainImage(image, error)) {
        n = static_cast<uint32_t>(image.size());
        const uint64_t units = padTo ? (static_cast<uint64_t>(n) + padTo - 1) / padTo : 0;
        image.resize(padTo ? units * padTo : n, 0);
        return true;
    }
    ctx.Status(error);
    ctx.Report(false);
    return false;
}

bool WriteAll(LinkContext& ctx, const uint8_t* data, uint32_t size) {
    uint32_t written = 0;
    return ctx.comm().Write(data, size, written) != 0;
}

void WriteU32Big(LinkContext& ctx, uint32_t value) {
    uint8_t bytes[4];
    WriteU32BE(bytes, value);
    WriteAll(ctx, bytes, 4);
}

// One byte from the box within the port time-out.
bool ReadByte(LinkContext& ctx, uint8_t& byte) {
    uint32_t received = 0;
    return ctx.comm().Read(&byte, 1, received) != 0;
}

} // namespace

void MainViaMainThread(LinkContext& ctx) {
    ctx.Status("Initialize Protocol......");
    std::vector<uint8_t> image;
    uint32_t n = 0;
    if (!LoadImage(ctx, BLOCK_DATA_SIZE, image, n))
        return;
    const uint32_t crc = CalcCrc(image.data(), n);
    const uint32_t blocks = BlockCount(n);
    ctx.StartImage(ImageKind::Main, n);

    SendCommand(ctx.comm(), HDR_COMMAND, HDR_ACTION, CMD_MAIN_IMAGE, n, MAIN_IMAGE_TAG);
    // The box's ready reply is looked for in the first nine bytes, CRC unchecked.
    for (int attempt = 1;; ++attempt) {
        if (ctx.StopCheck())
            return;
        Packet reply{};
        uint32_t received = 0;
        ctx.comm().Read(reply.data(), PACKET_SIZE, received);
        bool ready = false;
        for (int i = 0; i < 9 && received == PACKET_SIZE; ++i)
            ready = ready || reply[static_cast<size_t>(i)] == REPLY_READY;
        if (ready)
            break;
        if (attempt > ctx.timing().readyLimit && ctx.Report(false))
            return;
    }
    ctx.Sleep(ctx.timing().mainCrcPauseMs);
    if (ctx.StopCheck())
        return;
    ctx.DataSending();
    for (uint32_t k = 0; k < blocks; ++k) {
        if (ctx.StopCheck())
            return;
        const DataBlock block = MakeDataBlock(CMD_MAIN_IMAGE, image.data(), image.size(), k);
        WriteAll(ctx, block.data(), BLOCK_SIZE);
        ctx.BlockDone(k + 1);
    }
    ctx.Status("Wait for writing Image to Flash...");
    image = {};
    SendCommand(ctx.comm(), HDR_COMMAND, HDR_ACTION, CMD_MAIN_IMAGE, crc, MAIN_IMAGE_TAG);
    for (;;) {
        Packet reply{};
        if (!ctx.AwaitReply(REPLY_STORED, ctx.timing().storedLimitMain, reply))
            return;
        if (ctx.Report(true))
            return;
    }
}

void MainViaBootThread(LinkContext& ctx) {
    std::vector<uint8_t> image;
    uint32_t n = 0;
    if (!LoadImage(ctx, 0, image, n))
        return;
    Trace("img_size [%d]....... \n", static_cast<int>(n));
    ctx.Status("Initialize Protocol......");
    if (n < BOOT_MIN_IMAGE) {
        // The boot loader wants image bytes 84 to 87 before anything else.
        ctx.Status(Format("The image has %u bytes; the boot loader needs at least %d.", n,
                          BOOT_MIN_IMAGE));
        ctx.Report(false);
        return;
    }
    ctx.Range(0, static_cast<int>(n / 1000));
    ctx.Position(0);
    ctx.Status(ProgressLine(ImageKind::Main, n, 0));
    ctx.StartTransfer(n);
    const uint8_t aside[4] = {image[84], image[85], image[86], image[87]};
    uint32_t checksum = 0;
    for (uint8_t b : image)
        checksum += b;

    const uint8_t start = BOOT_START;
    WriteAll(ctx, &start, 1);
    for (;;) {
        if (ctx.StopCheck())
            return;
        uint8_t b = 0;
        if (ReadByte(ctx, b)) {
            if (b == BOOT_START)
                break;
            continue;
        }
        if (ctx.Report(false))
            return;
    }
    if (ctx.StopCheck())
        return;
    ctx.DataSending();
    WriteAll(ctx, aside, 4);

    for (bool commandPhase = true; commandPhase;) {
        if (ctx.StopCheck())
            return;
        uint8_t b = 0;
        if (!ReadByte(ctx, b)) {
            if (ctx.Report(false))
                return;
            continue;
        }
        switch (b) {
        case BOOT_LENGTH:
            WriteU32Big(ctx, n);
            break;
        case BOOT_DATA: {
            const uint32_t chunks = n / BOOT_CHUNK;
            for (uint32_t i = 0; i < chunks; ++i) {
                if (ctx.StopCheck())
                    return;
                WriteAll(ctx, image.data() + static_cast<size_t>(i) * BOOT_CHUNK, BOOT_CHUNK);
                ctx.Position(static_cast<int>(i * 2));
                ctx.Status(
                    ProgressLine(ImageKind::Main, n, static_cast<int>((i + 1) * 100 / chunks)));
                ctx.TransferDone(static_cast<uint64_t>(i + 1) * BOOT_CHUNK);
            }
            for (uint32_t i = chunks * BOOT_CHUNK; i < n; ++i) {
                if (ctx.StopCheck())
                    return;
                WriteAll(ctx, image.data() + i, 1);
            }
            ctx.TransferDone(n);
            break;
        }
        case BOOT_CHECKSUM:
            WriteU32Big(ctx, checksum);
            commandPhase = false;
            break;
        case BOOT_ASK_ACK: {
            const uint8_t ack = BOOT_ACK;
            WriteAll(ctx, &ack, 1);
            break;
        }
        default:
            break;
        }
    }

    ctx.Status("Wait for writing Image to Flash...");
    const int boundMs = ctx.timing().bootFlashWaitMs;
    const auto flashDeadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    if (boundMs > 0)
        ctx.Status(Format("Waiting for the box to write its flash (giving up after %d s)...",
                          (boundMs + 999) / 1000));
    for (;;) {
        if (ctx.StopCheck())
            return;
        // Only a caller that cannot offer a Cancel (a script) bounds the wait.
        if (boundMs > 0 && std::chrono::steady_clock::now() >= flashDeadline) {
            ctx.Status(Format("The box did not finish writing its flash within %d s.",
                              (boundMs + 999) / 1000));
            if (ctx.Report(false))
                return;
            continue;
        }
        uint8_t b = 0;
        if (!ReadByte(ctx, b)) {
            // A read time-out is the box still writing its flash; a line that is gone will
            // never bring the 0x01, and its reads fail at once: waiting on would spin.
            if (ctx.comm().LineLost() && ctx.Report(false))
                return;
            continue;
        }
        if (b == BOOT_FLASHED)
            break;
        if (b == BOOT_NAK)
            Trace("boot loader answered 0x15 while writing its flash\n");
        if (b == BOOT_ASK_ACK) {
            // A loader may ask for the acknowledgement only after the checksum.
            const uint8_t ack = BOOT_ACK;
            WriteAll(ctx, &ack, 1);
        }
    }
    image = {};
    ctx.Report(true);
}
