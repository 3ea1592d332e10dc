#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds main image files for tests.
struct InfoBlockFields {
    std::string softwareSource = "SVK";
    std::string hardwareClass = "A";
    int hardwareNumber = 7;
    char hardwareLetter = 'B';
    std::string pcb = "C1";
    std::string sample = "ST";
    std::string subSample = "SP";
    int model = 5;
    // Lengths as stored (signed bytes); -1 means "the text's length".
    int l1 = -1, l2 = -1, l3 = -1, l4 = -1, l5 = -1;
    int size = 80; // N, the information size
};

// An image of `total` bytes (at least the block's size) that starts with the block; the rest
// is a pattern.
std::vector<uint8_t> MakeMainImage(const InfoBlockFields& fields, size_t total, unsigned seed = 1);

// Writes the image as hex text: the marker, then the bytes 16 to a line as "%02X"; when
// `wordEvery` is not 0, a number above FF (an address word) is put before every
// `wordEvery`-th byte.
void WriteHexFile(const std::string& path, const std::vector<uint8_t>& image,
                  uint32_t marker = 0x7FE00000u, int wordEvery = 0);
