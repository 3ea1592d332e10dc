#pragma once

#include "PtyClient.h"

#include "link/Packet.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The PC's half of the frames, built with the core's helpers, and readers for what the box
// sends back.

constexpr int TABLES = 5;
using TableSizes = std::array<uint32_t, TABLES>;
using TableImages = std::array<std::vector<uint8_t>, TABLES>;

Packet ConnectCommand();
Packet UploadCommand();
Packet DownloadCommand(const TableSizes& sizes);

// The five images of the database in memory (valid records, whole configuration block).
TableImages ImagesOfDatabase();
TableSizes SizesOf(const TableImages& images);

// A table as the PC sends it: its blocks, then its end-of-image packet.
std::vector<uint8_t> TableFrames(int table, const std::vector<uint8_t>& image);

// A whole, CRC-valid packet with this code in byte 2.
bool IsReply(const std::vector<uint8_t>& bytes, uint8_t code);

// Everything the box sends for one upload, as it arrived.
struct UploadStream {
    std::vector<uint8_t> reply;
    TableSizes sizes{};
    TableImages images;                            // the announced bytes of each table
    std::array<std::vector<uint8_t>, TABLES> ends; // end-of-image packets
    std::array<uint32_t, TABLES> blockCounts{};
    std::string problem; // empty when every frame arrived whole with its header bytes
};

// Sends V and reads the reply and the tables it announces.
UploadStream RunUpload(PtyClient& client);

// Sends W and the tables, each after its ready reply, and waits for the stored reply.
// Returns empty on success, else what went wrong.
std::string RunDownload(PtyClient& client, const TableImages& images);

// The command that announces an image of `size` bytes: S (with its tag 0x0023 at 7), U, ^ or
// _. The CAS key's carries the bytes of `name` (at most 20) from offset 7, zeros after them.
Packet ImageCommand(uint8_t letter, uint32_t size, const std::string& name = "softcam.key");

// What the PC sends after the ready reply: the image's blocks, then the frame that closes it
// with the image CRC (a second S command for the main image, an end-of-image packet for the
// others).
std::vector<uint8_t> ImageFrames(uint8_t letter, const std::vector<uint8_t>& image);

// Announces the image, sends it after the ready reply and reads the final reply. Returns
// empty when the box answered q and then r, else what went wrong.
std::string RunImage(PtyClient& client, uint8_t letter, const std::vector<uint8_t>& image,
                     const std::string& name = "softcam.key");

// An image of `size` bytes that differs per position and per seed.
std::vector<uint8_t> PatternImage(size_t size, unsigned seed);
