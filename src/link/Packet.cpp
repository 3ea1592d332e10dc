/*
 * Builds and checks the link's two frames: the packet, whose bytes 0 to 2 are header and code,
 * with a CRC over bytes 0 to 258 kept at 259, and the data block, which carries one 4096-byte
 * slice of an image. Callers fill the payload first and seal last. Incoming packets are accepted
 * only by IsValidPacket. ProgressLine formats the text shown during a block transfer.
 */
#include "link/Packet.h"

#include "common/Endian.h"
#include "common/Format.h"
#include "link/Crc.h"

#include <algorithm>
#include <cstring>

Packet MakePacket(uint8_t header0, uint8_t header1, uint8_t code) {
    Packet p{};
    p[0] = header0;
    p[1] = header1;
    p[2] = code;
    return p;
}

// Sealing must be the last write, because the CRC covers bytes 0 to 258. Any later change to the
// header or payload makes IsValidPacket refuse the packet.
void SealPacket(Packet& packet) {
    WriteU32LE(packet.data() + PACKET_CRC_OFFSET, CalcCrc(packet.data(), PACKET_CRC_OFFSET));
}

bool IsValidPacket(const uint8_t* data, size_t received) {
    // The length check comes first, so a short or long read is refused before its CRC bytes are
    // read.
    if (received != PACKET_SIZE)
        return false;
    return CalcCrc(data, PACKET_CRC_OFFSET) == ReadU32LE(data + PACKET_CRC_OFFSET);
}

void PutU32(Packet& packet, int offset, uint32_t value) {
    WriteU32LE(packet.data() + offset, value);
}

uint32_t GetU32(const uint8_t* packet, int offset) {
    return ReadU32LE(packet + offset);
}

DataBlock MakeDataBlock(uint8_t kind, const uint8_t* image, size_t imageSize, uint32_t index) {
    DataBlock block{};
    block[0] = HDR_IMAGE;
    block[1] = HDR_ACTION;
    block[2] = kind;
    // The offset is computed in size_t. For a 5000-byte image, block 1 starts at 4096 and copies
    // 904 bytes, and the rest stays zero from `block{}`. Block 2 starts at 8192, past the end, so
    // its payload is all zero.
    const size_t start = static_cast<size_t>(index) * BLOCK_DATA_SIZE;
    if (start < imageSize) {
        const size_t n = std::min<size_t>(BLOCK_DATA_SIZE, imageSize - start);
        std::memcpy(block.data() + BLOCK_DATA_OFFSET, image + start, n);
    }
    return block;
}

Packet MakeEndPacket(uint8_t kind, uint32_t imageCrc) {
    Packet p = MakePacket(HDR_IMAGE, HDR_ACTION, kind);
    PutU32(p, PACKET_PAYLOAD_OFFSET, imageCrc);
    SealPacket(p);
    return p;
}

std::string ProgressLine(ImageKind kind, uint32_t size, int percent) {
    const char* name = "";
    switch (kind) {
    case ImageKind::Main:
        name = "Main";
        break;
    case ImageKind::Satellite:
        name = "Satellite";
        break;
    case ImageKind::Transponder:
        name = "TP";
        break;
    case ImageKind::TvChannel:
        name = "TV CH";
        break;
    case ImageKind::RadioChannel:
        name = "Radio CH";
        break;
    case ImageKind::SystemConfig:
        name = "System Config";
        break;
    case ImageKind::CasKey:
        name = "CAS Key";
        break;
    case ImageKind::Neotion:
        name = "NEOTION";
        break;
    case ImageKind::Background:
        name = "User Background";
        break;
    }
    return Format("%s Image Size [%d Byte] : %-3d%c Complete", name, static_cast<int>(size),
                  percent, '%');
}
