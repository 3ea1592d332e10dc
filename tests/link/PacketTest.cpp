/*
 * Checks the fixed-size packets and data blocks of the serial link. Commands are built from a
 * header pair, a command letter and two values, with some fields filled from global database and
 * key state. Each packet is sealed by a CRC that also lets a reply be judged. An image is split
 * into zero-padded blocks followed by an end packet, and each image kind has its own progress
 * text. The fixture provides a sample database so the download command can read table sizes from
 * it.
 */
#include "link/Packet.h"

#include "TestSupport.h"
#include "db/SampleDatabase.h"
#include "link/Command.h"
#include "link/Crc.h"
#include "link/TransferBuffers.h"

#include <gtest/gtest.h>

namespace {

class PacketTest : public DatabaseTest {};

// Every built packet must pass the validity check, and its four bytes at offset 259, read
// little-endian, must equal the CRC over the 259 bytes before them.
void ExpectSealed(const Packet& p) {
    EXPECT_TRUE(IsValidPacket(p.data(), p.size()));
    EXPECT_EQ(ReadU32LE(p.data() + 259), CalcCrc(p.data(), 259));
}

TEST_F(PacketTest, ConnectCarriesTheLoaderVersion) {
    const Packet p = BuildCommand(HDR_COMMAND, HDR_QUERY, CMD_CONNECT, 0, 0);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 34);
    EXPECT_EQ(p[2], 'P');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 3), 5), "02.2i");
    EXPECT_EQ(p[8], 0);
    ExpectSealed(p);
}

TEST_F(PacketTest, DownloadCarriesTheFiveTableSizes) {
    MakeSampleDatabase(SAMPLE_SMALL);
    // Each size is a 4-byte value at offsets 3, 7, 11, 15 and 19. The first three products, 6 × 24
    // = 144, 48 × 16 = 768 and 120 × 48 = 5760, match the image sizes in the progress-line cases
    // below.
    const Packet p = BuildCommand(HDR_COMMAND, HDR_ACTION, CMD_DOWNLOAD_UDB, 0, 0);
    EXPECT_EQ(p[1], 35);
    EXPECT_EQ(GetU32(p.data(), 3), 6u * 24);
    EXPECT_EQ(GetU32(p.data(), 7), 48u * 16);
    EXPECT_EQ(GetU32(p.data(), 11), 120u * 48);
    EXPECT_EQ(GetU32(p.data(), 15), 30u * 48);
    EXPECT_EQ(GetU32(p.data(), 19), 4892u);
    ExpectSealed(p);

    // With no satellites the first size drops to 0, while the fifth stays 4892.
    g_SatCount = 0;
    const Packet empty = BuildCommand(HDR_COMMAND, HDR_ACTION, CMD_DOWNLOAD_UDB, 0, 0);
    EXPECT_EQ(GetU32(empty.data(), 3), 0u);
    EXPECT_EQ(GetU32(empty.data(), 19), 4892u);
}

TEST_F(PacketTest, MainImageCommandAlwaysCarriesTheTag) {
    // The edge values 0 and 0xFFFFFFFF show that the value at offsets 3 to 6 never spills into the
    // two tag bytes at 7 and 8.
    for (uint32_t value : {0u, 0x12345678u, 0xFFFFFFFFu}) {
        const Packet p =
            BuildCommand(HDR_COMMAND, HDR_ACTION, CMD_MAIN_IMAGE, value, MAIN_IMAGE_TAG);
        EXPECT_EQ(GetU32(p.data(), 3), value);
        EXPECT_EQ(p[7], 0x23);
        EXPECT_EQ(p[8], 0x00);
        ExpectSealed(p);
    }
}

TEST_F(PacketTest, ImageLengthCommands) {
    for (uint8_t letter : {CMD_NEOTION, CMD_BACKGROUND}) {
        const Packet p = BuildCommand(HDR_COMMAND, HDR_ACTION, letter, 64512, 0);
        EXPECT_EQ(p[2], letter);
        EXPECT_EQ(GetU32(p.data(), 3), 64512u);
        ExpectSealed(p);
    }
    g_CasKeySize = 1234;
    // Twelve bytes copy the eleven characters of the name and its terminating NUL, which the
    // EXPECT_STREQ at offset 7 relies on.
    std::memcpy(g_CasKeyName, "softcam.key", 12);
    const Packet cas = BuildCommand(HDR_COMMAND, HDR_ACTION, CMD_CAS_KEY, 0, 0);
    EXPECT_EQ(GetU32(cas.data(), 3), 1234u);
    EXPECT_STREQ(reinterpret_cast<const char*>(cas.data() + 7), "softcam.key");
    // The key size and name are globals, so they are cleared before the test ends.
    g_CasKeySize = 0;
    std::memset(g_CasKeyName, 0, sizeof g_CasKeyName);
}

TEST_F(PacketTest, ASingleFlippedCrcBitMakesAReplyInvalid) {
    Packet p = BuildCommand(HDR_COMMAND, HDR_QUERY, CMD_UPLOAD_UDB, 0, 0);
    ASSERT_TRUE(IsValidPacket(p.data(), PACKET_SIZE));
    // Each of the 32 CRC bits is flipped alone in a fresh copy; a check that missed any one of
    // them would accept that corrupted reply.
    for (int bit = 0; bit < 32; ++bit) {
        Packet bad = p;
        bad[259 + bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        EXPECT_FALSE(IsValidPacket(bad.data(), PACKET_SIZE)) << bit;
    }
    // A length one byte short of PACKET_SIZE is refused although the bytes themselves are intact.
    EXPECT_FALSE(IsValidPacket(p.data(), PACKET_SIZE - 1));
}

TEST(BlockTest, ImagesSplitIntoZeroPaddedBlocks) {
    struct Case {
        uint32_t size, blocks;
    };
    // The count rounds up per 4096 bytes: 4096 bytes fit one block, 4097 need two, and an empty
    // image needs none.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{4096, 1}, Case{4097, 2}, Case{8192, 2}})
        EXPECT_EQ(BlockCount(c.size), c.blocks) << c.size;

    std::vector<uint8_t> image(4097);
    FillPattern(image.data(), image.size(), 3);
    // Block index 0 takes payload bytes 0 to 4095 and index 1 starts at byte 4096; each block
    // begins with three header bytes, the third being the letter passed in.
    const DataBlock first = MakeDataBlock('S', image.data(), image.size(), 0);
    const DataBlock second = MakeDataBlock('S', image.data(), image.size(), 1);
    EXPECT_EQ(first[0], 0x11);
    EXPECT_EQ(first[1], 0x23);
    EXPECT_EQ(first[2], 'S');
    EXPECT_EQ(0, std::memcmp(first.data() + 3, image.data(), 4096));
    // The second block holds the single leftover byte at offset 3, and every byte after it up to
    // BLOCK_SIZE must be zero.
    EXPECT_EQ(second[3], image[4096]);
    for (int i = 4; i < BLOCK_SIZE; ++i)
        ASSERT_EQ(second[i], 0) << i;
}

TEST(BlockTest, EndPacketCarriesTheImageCrc) {
    // For an empty image the end packet carries the CRC of no data at offset 3, expected here as
    // 0xFFFFFFFF, and is itself a valid packet.
    const Packet p = MakeEndPacket(0, CalcCrc(nullptr, 0));
    EXPECT_EQ(p[0], 0x11);
    EXPECT_EQ(p[1], 0x23);
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(GetU32(p.data(), 3), 0xFFFFFFFFu);
    EXPECT_TRUE(IsValidPacket(p.data(), PACKET_SIZE));
}

TEST(ProgressLineTest, FormatsAsTheDialogShowsThem) {
    struct Case {
        ImageKind kind;
        uint32_t size;
        int percent;
        const char* text;
    };
    // The percent is left-aligned in three characters before the sign: 0 gives "0  %", 50 gives
    // "50 %", 100 gives "100%".
    const Case cases[] = {
        {ImageKind::Main, 2000000, 50, "Main Image Size [2000000 Byte] : 50 % Complete"},
        {ImageKind::Satellite, 144, 0, "Satellite Image Size [144 Byte] : 0  % Complete"},
        {ImageKind::Transponder, 768, 100, "TP Image Size [768 Byte] : 100% Complete"},
        {ImageKind::TvChannel, 5760, 7, "TV CH Image Size [5760 Byte] : 7  % Complete"},
        {ImageKind::RadioChannel, 1, 1, "Radio CH Image Size [1 Byte] : 1  % Complete"},
        {ImageKind::SystemConfig, 4892, 100,
         "System Config Image Size [4892 Byte] : 100% Complete"},
        {ImageKind::CasKey, 10, 0, "CAS Key Image Size [10 Byte] : 0  % Complete"},
        {ImageKind::Neotion, 10, 0, "NEOTION Image Size [10 Byte] : 0  % Complete"},
        {ImageKind::Background, 10, 0, "User Background Image Size [10 Byte] : 0  % Complete"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLine(c.kind, c.size, c.percent), c.text);
}

} // namespace
