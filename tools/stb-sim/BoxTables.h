#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The five images of the box's database in transfer order: satellites, transponders, TV
// channels, radio channels, system configuration. The box's database is the global tables.

constexpr int TABLE_COUNT = 5;
constexpr int TABLE_SYS_CONFIG = 4;

struct BoxTable {
    const char* name;
    uint32_t recordSize; // the configuration block counts as one record of its own size
    uint32_t capacity;   // bytes
};

extern const BoxTable kBoxTables[TABLE_COUNT];

// The image of the table the box holds: its valid records (the whole configuration block).
std::vector<uint8_t> HeldTableImage(int table);

// Makes `image` the table's content; its count becomes the number of whole records.
// The image must have passed CheckTableSize.
void HoldTableImage(int table, const std::vector<uint8_t>& image);

// Empty when the box can take a table of `size` bytes, else why not.
std::string CheckTableSize(int table, uint32_t size);
