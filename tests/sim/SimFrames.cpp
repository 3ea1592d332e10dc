/*
 * Builds the PC side of the serial exchanges with the core's packet and block helpers, and drives
 * whole exchanges over a PtyClient. The command builders each make one sealed packet; TableFrames
 * and ImageFrames lay out data blocks followed by a closing packet that carries the CRC of the
 * whole image. RunUpload, RunDownload and RunImage write a command, then read fixed-size replies
 * and frames in protocol order, stopping at the first mismatch and reporting it as text.
 * ImagesOfDatabase reads the database's global tables, so it sees whatever was last built there.
 */
#include "SimFrames.h"

#include "TestSupport.h"
#include "common/Endian.h"
#include "common/Format.h"
#include "db/Database.h"
#include "link/Crc.h"

#include <algorithm>
#include <cstring>

// The connect payload is five fixed ASCII bytes copied in before sealing; every builder here seals
// last, after all payload bytes are written.
Packet ConnectCommand() {
    Packet p = MakePacket(HDR_COMMAND, HDR_QUERY, CMD_CONNECT);
    std::memcpy(p.data() + PACKET_PAYLOAD_OFFSET, "02.2i", 5);
    SealPacket(p);
    return p;
}

// The upload command carries no payload.
Packet UploadCommand() {
    Packet p = MakePacket(HDR_COMMAND, HDR_QUERY, CMD_UPLOAD_UDB);
    SealPacket(p);
    return p;
}

// Sizes go as 32-bit values four bytes apart from the payload start, e.g. table 2's at
// PACKET_PAYLOAD_OFFSET + 8.
Packet DownloadCommand(const TableSizes& sizes) {
    Packet p = MakePacket(HDR_COMMAND, HDR_ACTION, CMD_DOWNLOAD_UDB);
    for (int t = 0; t < TABLES; ++t)
        PutU32(p, PACKET_PAYLOAD_OFFSET + 4 * t, sizes[static_cast<size_t>(t)]);
    SealPacket(p);
    return p;
}

// Each table is copied byte for byte as count times record size, so a zero count yields an empty
// image; the configuration block is copied whole at its fixed size.
TableImages ImagesOfDatabase() {
    auto bytesOf = [](const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(p, p + size);
    };
    return {
        bytesOf(g_SatTable, g_SatCount * sizeof(SatRecord)),
        bytesOf(g_TpTable, g_TpCount * sizeof(TpRecord)),
        bytesOf(g_ChListHead[ID_CH_TV_SERVICE], g_ChCount[ID_CH_TV_SERVICE] * sizeof(ChRecord)),
        bytesOf(g_ChListHead[ID_CH_RADIO_SERVICE],
                g_ChCount[ID_CH_RADIO_SERVICE] * sizeof(ChRecord)),
        bytesOf(g_SysConfig, SYS_CONFIG_SIZE),
    };
}

TableSizes SizesOf(const TableImages& images) {
    TableSizes sizes{};
    for (int t = 0; t < TABLES; ++t)
        sizes[static_cast<size_t>(t)] =
            static_cast<uint32_t>(images[static_cast<size_t>(t)].size());
    return sizes;
}

// Block k carries the table index in its header; the end packet's CRC covers only the image bytes,
// not the padding of the last block.
std::vector<uint8_t> TableFrames(int table, const std::vector<uint8_t>& image) {
    std::vector<uint8_t> frames;
    const uint32_t size = static_cast<uint32_t>(image.size());
    for (uint32_t k = 0; k < BlockCount(size); ++k) {
        const DataBlock block = MakeDataBlock(static_cast<uint8_t>(table), image.data(), size, k);
        frames.insert(frames.end(), block.begin(), block.end());
    }
    const Packet end = MakeEndPacket(static_cast<uint8_t>(table), CalcCrc(image.data(), size));
    frames.insert(frames.end(), end.begin(), end.end());
    return frames;
}

// The && lets byte 2 be read only from bytes that passed IsValidPacket.
bool IsReply(const std::vector<uint8_t>& bytes, uint8_t code) {
    return IsValidPacket(bytes.data(), bytes.size()) && bytes[2] == code;
}

UploadStream RunUpload(PtyClient& client) {
    UploadStream up;
    if (!client.write(UploadCommand())) {
        up.problem = "the V command could not be written";
        return up;
    }
    // Only the reply's validity is checked, not its code, so a valid reply with any code still
    // leads into the tables.
    up.reply = client.read(PACKET_SIZE);
    if (!IsValidPacket(up.reply.data(), up.reply.size())) {
        up.problem = Format("the V reply is not a valid packet (%zu bytes)", up.reply.size());
        return up;
    }
    for (int t = 0; t < TABLES; ++t)
        up.sizes[static_cast<size_t>(t)] = ReadU32LE(up.reply.data() + 3 + 4 * t);

    for (int t = 0; t < TABLES; ++t) {
        const auto ti = static_cast<size_t>(t);
        const uint32_t size = up.sizes[ti];
        // A size of zero means no blocks and no end packet for that table, so its image and end
        // stay empty.
        if (size == 0)
            continue;
        const uint32_t blocks = BlockCount(size);
        for (uint32_t k = 0; k < blocks; ++k) {
            // Each block must arrive as exactly BLOCK_SIZE bytes with the image and action headers
            // and the table index in byte 2; only its data field is kept.
            const std::vector<uint8_t> block = client.read(BLOCK_SIZE);
            if (block.size() != BLOCK_SIZE) {
                up.problem = Format("table %d block %u: %zu bytes", t, k + 1, block.size());
                return up;
            }
            if (block[0] != HDR_IMAGE || block[1] != HDR_ACTION || block[2] != t) {
                up.problem = Format("table %d block %u: header %02X %02X %02X", t, k + 1, block[0],
                                    block[1], block[2]);
                return up;
            }
            up.images[ti].insert(up.images[ti].end(), block.begin() + BLOCK_DATA_OFFSET,
                                 block.begin() + BLOCK_DATA_OFFSET + BLOCK_DATA_SIZE);
            ++up.blockCounts[ti];
        }
        // The last block's data runs past the announced size; resizing drops that tail, so 6120
        // announced bytes over two blocks keep exactly 6120.
        up.images[ti].resize(size);
        up.ends[ti] = client.read(PACKET_SIZE);
        const std::vector<uint8_t>& end = up.ends[ti];
        // The end packet must be valid and repeat the blocks' three header bytes; its CRC is left
        // in ends for the caller to check.
        if (!IsValidPacket(end.data(), end.size()) || end[0] != HDR_IMAGE || end[1] != HDR_ACTION ||
            end[2] != t) {
            up.problem = Format("table %d: no valid end packet", t);
            return up;
        }
    }
    return up;
}

std::string RunDownload(PtyClient& client, const TableImages& images) {
    if (!client.write(DownloadCommand(SizesOf(images))))
        return "the W command could not be written";
    // Every table waits for its own q, even an empty TV or radio table that is then skipped
    // without frames; the other tables are sent even when empty.
    for (int t = 0; t < TABLES; ++t) {
        const std::vector<uint8_t> ready = client.read(PACKET_SIZE);
        if (!IsReply(ready, REPLY_READY))
            return Format("no q before table %d (%zu bytes)", t, ready.size());
        const std::vector<uint8_t>& image = images[static_cast<size_t>(t)];
        if ((t == 2 || t == 3) && image.empty())
            continue;
        if (!client.write(TableFrames(t, image)))
            return Format("table %d could not be written", t);
    }
    // A single r is expected, only after the last table.
    const std::vector<uint8_t> stored = client.read(PACKET_SIZE);
    if (!IsReply(stored, REPLY_STORED))
        return Format("no r after the last table (%zu bytes)", stored.size());
    return {};
}

// The size sits at the payload start for every letter; only S adds its 16-bit tag at byte 7, and
// only U copies in its name, cut to 20 bytes.
Packet ImageCommand(uint8_t letter, uint32_t size, const std::string& name) {
    Packet p = MakePacket(HDR_COMMAND, HDR_ACTION, letter);
    PutU32(p, PACKET_PAYLOAD_OFFSET, size);
    if (letter == CMD_MAIN_IMAGE)
        WriteU16LE(p.data() + 7, MAIN_IMAGE_TAG);
    if (letter == CMD_CAS_KEY)
        std::memcpy(p.data() + 7, name.data(), std::min<size_t>(name.size(), 20));
    SealPacket(p);
    return p;
}

std::vector<uint8_t> ImageFrames(uint8_t letter, const std::vector<uint8_t>& image) {
    std::vector<uint8_t> frames;
    const uint32_t size = static_cast<uint32_t>(image.size());
    // Reserves the exact length: every block plus one packet-sized closing frame.
    frames.reserve(BlockCount(size) * static_cast<size_t>(BLOCK_SIZE) + PACKET_SIZE);
    for (uint32_t k = 0; k < BlockCount(size); ++k) {
        const DataBlock block = MakeDataBlock(letter, image.data(), size, k);
        frames.insert(frames.end(), block.begin(), block.end());
    }
    const uint32_t crc = CalcCrc(image.data(), size);
    Packet close;
    // The main image closes with a second S command holding the CRC where the size was and the
    // same tag; every other letter closes with an end-of-image packet.
    if (letter == CMD_MAIN_IMAGE) {
        close = MakePacket(HDR_COMMAND, HDR_ACTION, CMD_MAIN_IMAGE);
        PutU32(close, PACKET_PAYLOAD_OFFSET, crc);
        WriteU16LE(close.data() + 7, MAIN_IMAGE_TAG);
        SealPacket(close);
    } else {
        close = MakeEndPacket(letter, crc);
    }
    frames.insert(frames.end(), close.begin(), close.end());
    return frames;
}

std::string RunImage(PtyClient& client, uint8_t letter, const std::vector<uint8_t>& image,
                     const std::string& name) {
    // Stops at the first step that fails and names it; success needs q after the command and r
    // after the frames.
    if (!client.write(ImageCommand(letter, static_cast<uint32_t>(image.size()), name)))
        return Format("the %c command could not be written", letter);
    const std::vector<uint8_t> ready = client.read(PACKET_SIZE);
    if (!IsReply(ready, REPLY_READY))
        return Format("no q after the %c command (%zu bytes)", letter, ready.size());
    if (!client.write(ImageFrames(letter, image)))
        return "the image could not be written";
    const std::vector<uint8_t> stored = client.read(PACKET_SIZE);
    if (!IsReply(stored, REPLY_STORED))
        return Format("no r after the image (%zu bytes)", stored.size());
    return {};
}

// The bytes come from FillPattern with the given seed.
std::vector<uint8_t> PatternImage(size_t size, unsigned seed) {
    std::vector<uint8_t> image(size);
    FillPattern(image.data(), image.size(), seed);
    return image;
}
