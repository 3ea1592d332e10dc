/*
 * Runs the two table-image transfers over a link. UploadUdbThread receives the box's images into
 * the caller's DatabaseImages, and DownloadUdbThread sends them to the box. Both first require
 * ctx.database and give the context the total byte count for progress. They then walk kTableImages
 * in order, moving each image as fixed-size data blocks followed by an end packet carrying a CRC.
 * Status, stop checks and the final report all go through LinkContext. AdoptUploadedDatabase
 * stores received images and rebuilds the transponder index.
 */
#include "link/UdbTransfer.h"

#include "common/Format.h"
#include "common/Message.h"
#include "db/Database.h"
#include "db/DatabaseImage.h"
#include "db/StbInfo.h"
#include "db/TransponderIndex.h"
#include "link/Command.h"
#include "link/Crc.h"
#include "link/LinkContext.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct ImageInfo {
    ImageKind kind;
    const char* successLine;
};

// Indexed by ImageIndex(), in transfer order.
const ImageInfo kImages[TABLE_IMAGE_COUNT] = {
    {ImageKind::Satellite, "Satellite Image Transfer Success!"},
    {ImageKind::Transponder, "TP Image Transfer Success!"},
    {ImageKind::TvChannel, "TV CH Image Transfer Success!"},
    {ImageKind::RadioChannel, "Radio CH Image Transfer Success!"},
    {ImageKind::SystemConfig, "System Config Image Transfer Success!"},
};

const ImageInfo& Info(TableImage image) {
    return kImages[ImageIndex(image)];
}

// Sums in 64 bits so the five 32-bit sizes cannot overflow.
uint64_t TotalBytes(const uint32_t sizes[TABLE_IMAGE_COUNT]) {
    uint64_t total = 0;
    for (size_t t = 0; t < TABLE_IMAGE_COUNT; ++t)
        total += sizes[t];
    return total;
}

} // namespace

void AdoptUploadedDatabase() {
    g_DataVerSource = 2;
    RebuildTransponderIndex(g_SatCount);
}

void AdoptUploadedDatabase(const DatabaseImages& images) {
    StoreUploadedImages(images);
    AdoptUploadedDatabase();
}

namespace {

// The images a transfer was given; a failure (nothing sent, nothing stored) without them.
DatabaseImages* GivenImages(LinkContext& ctx) {
    // Without images there is nothing to fill or send, so the run is reported failed before any
    // command goes out.
    if (ctx.database)
        return ctx.database;
    ctx.Status(NO_DATABASE_GIVEN);
    ctx.Report(false);
    return nullptr;
}

} // namespace

void UploadUdbThread(LinkContext& ctx) {
    DatabaseImages* into = GivenImages(ctx);
    if (!into)
        return;
    ctx.Status("Connecting...");
    SendCommand(ctx.comm(), HDR_COMMAND, HDR_QUERY, CMD_UPLOAD_UDB, 0, 0);
    Packet reply{};
    if (!ctx.AwaitReply(REPLY_SIZES, ctx.timing().readyLimit, reply))
        return;
    uint32_t sizes[TABLE_IMAGE_COUNT];
    for (const TableImage image : kTableImages) {
        const size_t t = ImageIndex(image);
        // Each size is a 32-bit field of the reply, starting at offset 3 and one every 4 bytes in
        // ImageIndex order: table 2's size starts at byte 11.
        sizes[t] = GetU32(reply.data(), static_cast<int>(3 + 4 * t));
        // A size above the table's capacity ends the run before any buffer is allocated or any
        // block is read.
        if (sizes[t] > TABLE_IMAGE_CAPACITY[t]) {
            ctx.Status(Format("The box announces %u bytes for table %d; it holds at most %u.",
                              sizes[t], static_cast<int>(t), TABLE_IMAGE_CAPACITY[t]));
            ctx.Report(false);
            return;
        }
    }
    // Set as soon as the sizes are accepted, even if the transfer fails later.
    into->announced = true;
    ctx.StartTransfer(TotalBytes(sizes));

    bool allIntact = true;
    for (const TableImage image : kTableImages) {
        if (ctx.StopCheck())
            return;
        const uint32_t size = sizes[ImageIndex(image)];
        // An empty image is skipped without reading any block or end packet for it.
        if (size == 0)
            continue;
        const uint32_t blocks = BlockCount(size);
        // Covers whole blocks so that block k's payload lands at k * BLOCK_DATA_SIZE; the padding
        // is cut off only after the CRC matches.
        std::vector<uint8_t> buffer(static_cast<size_t>(blocks) * BLOCK_DATA_SIZE, 0);
        ctx.StartImage(Info(image).kind, size);
        bool whole = true;
        for (uint32_t k = 0; k < blocks; ++k) {
            if (ctx.StopCheck())
                return;
            DataBlock block{};
            uint32_t received = 0;
            ctx.comm().Read(block.data(), BLOCK_SIZE, received);
            // A short read marks the image broken; the run ends here only when Report returns
            // true, otherwise reading goes on to the image's end.
            if (received < BLOCK_SIZE) {
                whole = false;
                if (ctx.Report(false))
                    return;
            }
            // Whatever payload did arrive is still copied, at most one block's worth.
            if (received > BLOCK_DATA_OFFSET) {
                const uint32_t n =
                    std::min<uint32_t>(received - BLOCK_DATA_OFFSET, BLOCK_DATA_SIZE);
                std::memcpy(buffer.data() + static_cast<size_t>(k) * BLOCK_DATA_SIZE,
                            block.data() + BLOCK_DATA_OFFSET, n);
            }
            ctx.BlockDone(k + 1);
        }
        Packet end{};
        uint32_t received = 0;
        ctx.comm().Read(end.data(), PACKET_SIZE, received);
        if (received < PACKET_SIZE) {
            whole = false;
            if (ctx.Report(false))
                return;
        }
        // The CRC covers exactly `size` bytes, not the zero padding.
        if (whole && CalcCrc(buffer.data(), size) == GetU32(end.data(), 3)) {
            buffer.resize(size);
            (*into)[image] = std::move(buffer);
            into->intact[ImageIndex(image)] = true;
            ctx.Status(Info(image).successLine);
            // Success is reported only on an intact SystemConfig with every earlier image intact,
            // and it records the box's data version.
            if (image == TableImage::SystemConfig && allIntact) {
                into->dataVersion = g_StbInfo.dataVersion;
                into->complete = true;
                ctx.Report(true);
                return;
            }
        } else {
            allIntact = false;
        }
    }
    // Reached when the loop ends without that success.
    ctx.Report(false);
}

void DownloadUdbThread(LinkContext& ctx) {
    const DatabaseImages* database = GivenImages(ctx);
    if (!database)
        return;
    ctx.Status("Connecting ...");
    SendCommand(ctx.comm(), HDR_COMMAND, HDR_ACTION, CMD_DOWNLOAD_UDB, 0, 0);
    uint32_t sizes[TABLE_IMAGE_COUNT];
    for (const TableImage image : kTableImages)
        sizes[ImageIndex(image)] = static_cast<uint32_t>((*database)[image].size());
    ctx.StartTransfer(TotalBytes(sizes));
    for (const TableImage image : kTableImages) {
        Packet reply{};
        // The box sends a ready reply before every image, so the wait comes before an empty
        // channel image is skipped.
        if (!ctx.AwaitReply(REPLY_READY, ctx.timing().readyLimit, reply))
            return;
        const uint32_t size = sizes[ImageIndex(image)];
        // Only channel images are skipped when empty; other tables go out even at size 0, with a
        // static zero byte as their data address.
        if (IsChannelImage(image) && size == 0)
            continue;
        static const uint8_t kNothing = 0;
        const uint8_t* bytes = size ? (*database)[image].data() : &kNothing;
        const auto wireTable = static_cast<uint8_t>(image);
        const uint32_t blocks = BlockCount(size);
        ctx.StartImage(Info(image).kind, size);
        if (ctx.StopCheck())
            return;
        ctx.DataSending();
        for (uint32_t k = 0; k < blocks; ++k) {
            if (ctx.StopCheck())
                return;
            const DataBlock block = MakeDataBlock(wireTable, bytes, size, k);
            uint32_t written = 0;
            ctx.comm().Write(block.data(), BLOCK_SIZE, written);
            ctx.BlockDone(k + 1);
        }
        const Packet end = MakeEndPacket(wireTable, CalcCrc(bytes, size));
        uint32_t written = 0;
        ctx.comm().Write(end.data(), PACKET_SIZE, written);
        // Pauses between tables for the time the link timing gives.
        ctx.Sleep(ctx.timing().tablePauseMs);
    }
    ctx.Status("Wait for writing Image to Flash...");
    // Each stored reply is reported as success; the loop ends when Report returns true or a wait
    // fails.
    for (;;) {
        Packet reply{};
        if (!ctx.AwaitReply(REPLY_STORED, ctx.timing().storedLimit, reply))
            return;
        if (ctx.Report(true))
            return;
    }
}
