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
