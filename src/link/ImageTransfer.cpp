/*
 * Sends one image to the box in the order announce, ready reply, data blocks, end packet with CRC,
 * then a final reply. Each thread function first checks that the bytes are at hand, then gives
 * SendImage the letter, the progress kind, the status text and how the final reply is judged.
 * Progress reaches the user through LinkContext::StartImage and BlockDone, and each wait ends
 * early when the stop flag is set.
 */
#include "link/ImageTransfer.h"

#include "common/Format.h"
#include "link/Command.h"
#include "link/Crc.h"
#include "link/LinkContext.h"
#include "link/TransferBuffers.h"

#include <cstring>
#include <vector>

namespace {

enum class FinalWait {
    AnyReplyDecides, // a valid reply with another code than r is a failure at once
    StoredOnly,      // only r counts; other codes are ignored
};

struct ImageSend {
    uint8_t letter;
    ImageKind kind;
    const char* storingText;
    FinalWait finalWait;
    // The number of attempts on the final reply before a failure is reported.
    int finalLimit;
};

void SendImage(LinkContext& ctx, const ImageSend& how, const uint8_t* bytes, uint32_t n) {
    ctx.Status("Connecting ...");
    const uint32_t blocks = BlockCount(n);
    // The buffer is padded with zeros to whole blocks, so the last block is cut like the others;
    // the CRC below still covers only the n real bytes.
    std::vector<uint8_t> buffer(static_cast<size_t>(blocks) * BLOCK_DATA_SIZE, 0);
    if (n)
        std::memcpy(buffer.data(), bytes, n);
    ctx.StartImage(how.kind, n);

    SendCommand(ctx.comm(), HDR_COMMAND, HDR_ACTION, how.letter, n, 0);
    Packet reply{};
    // Returning here needs no cleanup: AwaitReply gives false only after a stop was seen, and
    // StopCheck has already run Finish.
    if (!ctx.AwaitReply(REPLY_READY, ctx.timing().readyLimit, reply))
        return;
    if (ctx.StopCheck())
        return;
    ctx.DataSending();
    for (uint32_t k = 0; k < blocks; ++k) {
        if (ctx.StopCheck())
            return;
        const DataBlock block = MakeDataBlock(how.letter, buffer.data(), n, k);
        uint32_t written = 0;
        // Write results are not checked; BlockDone advances the progress once per block sent.
        ctx.comm().Write(block.data(), BLOCK_SIZE, written);
        ctx.BlockDone(k + 1);
    }
    const Packet end = MakeEndPacket(how.letter, CalcCrc(buffer.data(), n));
    uint32_t written = 0;
    ctx.comm().Write(end.data(), PACKET_SIZE, written);
    ctx.Status(how.storingText);

    // In this mode, each stored reply reports success and the loop then waits for another one
    // until a stop. AwaitReply passes over replies with other codes.
    if (how.finalWait == FinalWait::StoredOnly) {
        for (;;) {
            if (!ctx.AwaitReply(REPLY_STORED, how.finalLimit, reply))
                return;
            if (ctx.Report(true))
                return;
        }
    }
    for (int attempt = 1;; ++attempt) {
        if (ctx.StopCheck())
            return;
        uint32_t received = 0;
        ctx.comm().Read(reply.data(), PACKET_SIZE, received);
        // Here any valid reply decides: REPLY_STORED reports success and any other code reports
        // failure. Report returns true, and so ends the loop, only when the job is stopped.
        if (IsValidPacket(reply.data(), received) && ctx.Report(reply[2] == REPLY_STORED))
            return;
        if (attempt > how.finalLimit && ctx.Report(false))
            return;
    }
}

// The length a transfer was given, refused when the buffer does not hold that many bytes.
bool SizeFits(LinkContext& ctx, size_t available, uint32_t& n) {
    // ctx.size has no value when the caller gave no length.
    if (!ctx.size) {
        ctx.Status("No image length was given.");
        ctx.Report(false);
        return false;
    }
    n = *ctx.size;
    // A length equal to the buffer size still fits: a 4096-byte buffer takes n up to 4096.
    if (n <= available)
        return true;
    ctx.Status(Format("The image length %u is more than the %zu bytes at hand.", n, available));
    ctx.Report(false);
    return false;
}

} // namespace

void CasKeyThread(LinkContext& ctx) {
    const ImageSend how{CMD_CAS_KEY, ImageKind::CasKey, "Wait for write to CAS Key Image...",
                        FinalWait::AnyReplyDecides, ctx.timing().storedLimitMain};
    // A CAS key size beyond its buffer is refused with this status before anything goes on the
    // line.
    if (g_CasKeySize > g_CasKeyBuffer.size()) {
        ctx.Status("The CAS key is not loaded.");
        ctx.Report(false);
        return;
    }
    SendImage(ctx, how, g_CasKeyBuffer.data(), g_CasKeySize);
}

void NeotionThread(LinkContext& ctx) {
    const ImageSend how{CMD_NEOTION, ImageKind::Neotion, "Wait for write to NEOTION Image...",
                        FinalWait::StoredOnly, ctx.timing().storedLimitMain};
    uint32_t n = 0;
    if (SizeFits(ctx, g_NeotionBuffer.size(), n))
        SendImage(ctx, how, g_NeotionBuffer.data(), n);
}

void BackgroundThread(LinkContext& ctx) {
    const ImageSend how{CMD_BACKGROUND, ImageKind::Background,
                        "Wait for write to User Background Image...", FinalWait::StoredOnly,
                        ctx.timing().storedLimit};
    uint32_t n = 0;
    if (SizeFits(ctx, MPEG_BUFFER_SIZE, n))
        SendImage(ctx, how, g_MpegBuffer, n);
}
