/*
 * Computes the link's CRC-32 with a 256-entry table that is built at compile time from the
 * reflected polynomial.
 */
#include "link/Crc.h"

#include <array>

namespace {
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();
} // namespace

uint32_t CrcStep(uint8_t byte, uint32_t crc) {
    // Does for one byte what each turn of the CalcCrc loop does, so chaining it from 0xFFFFFFFF
    // over the same bytes gives CalcCrc's result.
    return kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

uint32_t CalcCrc(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    // Zero bytes return 0xFFFFFFFF, the unchanged start value.
    return crc;
}
