#pragma once

#include <cstddef>
#include <cstdint>

// The link's CRC-32: the reflected table of polynomial 0xEDB88320, register starting at
// 0xFFFFFFFF and no final complement (the complement of the usual CRC-32).
uint32_t CrcStep(uint8_t byte, uint32_t crc);
uint32_t CalcCrc(const uint8_t* data, size_t length);
