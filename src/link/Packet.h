#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The two frames of the link: the 263-byte packet (commands and replies, CRC-protected)
// and the 4103-byte data block carrying 4096 image bytes.

constexpr int PACKET_SIZE = 263;
constexpr int PACKET_CRC_OFFSET = 259;
constexpr int PACKET_PAYLOAD_OFFSET = 3;
constexpr int BLOCK_SIZE = 4103;
constexpr int BLOCK_DATA_SIZE = 4096;
constexpr int BLOCK_DATA_OFFSET = 3;

using Packet = std::array<uint8_t, PACKET_SIZE>;
using DataBlock = std::array<uint8_t, BLOCK_SIZE>;

// Header bytes the PC sends.
constexpr uint8_t HDR_COMMAND = 0x01;
constexpr uint8_t HDR_IMAGE = 0x11;
constexpr uint8_t HDR_QUERY = 34;  // second header byte of P and V
constexpr uint8_t HDR_ACTION = 35; // '#': every other command, blocks and end packets

// Command letters (PC to box) and reply codes (box to PC).
constexpr uint8_t CMD_CONNECT = 'P';
constexpr uint8_t CMD_UPLOAD_UDB = 'V';
constexpr uint8_t CMD_DOWNLOAD_UDB = 'W';
constexpr uint8_t CMD_MAIN_IMAGE = 'S';
constexpr uint8_t CMD_CAS_KEY = 'U';
constexpr uint8_t CMD_NEOTION = '^';
constexpr uint8_t CMD_BACKGROUND = '_';
constexpr uint8_t REPLY_READY = 'q';
constexpr uint8_t REPLY_STORED = 'r';
constexpr uint8_t REPLY_SIZES = 'V';

// The S command's fixed 16-bit value.
constexpr uint16_t MAIN_IMAGE_TAG = 0x0023;

// Number of 4096-byte blocks an image of `size` bytes travels in.
inline uint32_t BlockCount(uint32_t size) {
    return (size + BLOCK_DATA_SIZE - 1) / BLOCK_DATA_SIZE;
}

// A packet with bytes 0 to 2 set, payload zero, CRC not yet stored.
Packet MakePacket(uint8_t header0, uint8_t header1, uint8_t code);

// Computes the CRC of bytes 0 to 258 and stores it at 259.
void SealPacket(Packet& packet);

// A packet whose length is whole and whose stored CRC matches bytes 0 to 258.
bool IsValidPacket(const uint8_t* data, size_t received);

// Payload helpers (offsets count from the start of the packet).
void PutU32(Packet& packet, int offset, uint32_t value);
uint32_t GetU32(const uint8_t* packet, int offset);

// Data block `index` of an image: 0x11, 0x23, kind, then 4096 image bytes from
// index * 4096; bytes past the image end are zero.
DataBlock MakeDataBlock(uint8_t kind, const uint8_t* image, size_t imageSize, uint32_t index);

// End-of-image packet: 0x11, 0x23, kind, the image CRC at 3, the packet CRC at 259.
Packet MakeEndPacket(uint8_t kind, uint32_t imageCrc);

// What the progress line of a block transfer names.
enum class ImageKind {
    Main,
    Satellite,
    Transponder,
    TvChannel,
    RadioChannel,
    SystemConfig,
    CasKey,
    Neotion,
    Background,
};

// "<kind> Image Size [<size> Byte] : <percent, left-aligned in 3>% Complete"
std::string ProgressLine(ImageKind kind, uint32_t size, int percent);
