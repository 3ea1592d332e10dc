/*
 * Pins CalcCrc and CrcStep to fixed answers, to zlib's crc32 on patterned data, and to each other.
 */
#include "link/Crc.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

struct CrcCase {
    std::string input;
    uint32_t crc;
};

TEST(CrcTest, KnownAnswers) {
    // 0x340BC6D9 is the complement of 0xCBF43926, the usual CRC-32 of 123456789; empty input
    // leaves the start value 0xFFFFFFFF untouched.
    const CrcCase cases[] = {
        {"123456789", 0x340BC6D9u},
        {"abc", 0xCADBBE3Du},
        {"", 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalcCrc(reinterpret_cast<const uint8_t*>(c.input.data()), c.input.size()), c.crc)
            << '"' << c.input << '"';
    }
}

// The link's CRC is the complement of the usual CRC-32 (zlib's), byte for byte.
TEST(CrcTest, IsTheComplementOfZlibCrc32OnRandomData) {
    std::vector<uint8_t> data(100000);
    FillPattern(data.data(), data.size(), 42);
    // Lengths around 4096 and the full 100000 bytes; zlib's crc32 starts from crc32(0, Z_NULL, 0),
    // and its result is complemented before the comparison.
    for (size_t len : {size_t{1}, size_t{7}, size_t{4096}, size_t{4097}, data.size()}) {
        const uLong z = crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(len));
        EXPECT_EQ(CalcCrc(data.data(), len), static_cast<uint32_t>(~z)) << len;
    }
}

TEST(CrcTest, StepByStepEqualsTheWholeBuffer) {
    const std::string text = "set-top box";
    // Starting from 0xFFFFFFFF and feeding one byte at a time must give CalcCrc's result, so
    // CalcCrc starts from that value and does nothing more after the last byte.
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : text)
        crc = CrcStep(static_cast<uint8_t>(c), crc);
    EXPECT_EQ(crc, CalcCrc(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace
