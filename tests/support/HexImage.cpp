/*
 * Builds main images for tests and writes them out as hex text. MakeMainImage starts from a seeded
 * byte pattern, zeroes the first 80 bytes and lays the info block fields at fixed offsets, with a
 * length byte before each text. WriteHexFile prints a marker line and then the bytes.
 */
#include "HexImage.h"

#include "TestSupport.h"

#include <cstdio>
#include <cstring>

std::vector<uint8_t> MakeMainImage(const InfoBlockFields& f, size_t total, unsigned seed) {
    // At least 80 bytes, so the block always fits while it is written; the final resize then cuts
    // it to `total`, so total 40 keeps only the block's first 40 bytes.
    std::vector<uint8_t> image(std::max<size_t>(total, 80));
    FillPattern(image.data(), image.size(), seed);
    std::memset(image.data(), 0, 80);
    auto text = [&](int offset, const std::string& s, int width) {
        // Texts longer than `width` are cut and get no terminator; shorter ones leave the zeroed
        // bytes after them.
        std::memcpy(image.data() + offset, s.data(), std::min<size_t>(s.size(), width));
    };
    auto len = [](int given, const std::string& s) {
        // A given length is stored as its low byte: -2 becomes FE, while -1 means the text's size.
        return static_cast<uint8_t>(given != -1 ? given : static_cast<int>(s.size()));
    };
    image[0] = static_cast<uint8_t>(f.size);
    image[4] = len(f.l1, f.softwareSource);
    text(8, f.softwareSource, 12);
    image[20] = len(f.l2, f.hardwareClass);
    text(24, f.hardwareClass, 8);
    image[32] = static_cast<uint8_t>(f.hardwareNumber);
    image[36] = static_cast<uint8_t>(f.hardwareLetter);
    image[40] = len(f.l3, f.pcb);
    text(44, f.pcb, 8);
    image[52] = len(f.l4, f.sample);
    text(56, f.sample, 8);
    image[64] = len(f.l5, f.subSample);
    text(68, f.subSample, 8);
    image[76] = static_cast<uint8_t>(f.model);
    image.resize(total);
    return image;
}

void WriteHexFile(const std::string& path, const std::vector<uint8_t>& image, uint32_t marker,
                  int wordEvery) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "%08X\n", marker);
    for (size_t i = 0; i < image.size(); ++i) {
        if (wordEvery && i % static_cast<size_t>(wordEvery) == 0)
            std::fprintf(f, "%08zX ", 0x10000 + i);
        std::fprintf(f, "%02X%c", image[i], i % 16 == 15 ? '\n' : ' ');
    }
    std::fclose(f);
}
