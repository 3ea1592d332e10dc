/*
 * Tests the fixed byte layout of satellite, transponder and channel records. A BitField gives a
 * 32-bit little-endian word by byte offset plus a shift and a mask. SetBits and GetBits write and
 * read such a field inside a record's raw bytes, and the typed setters write whole fields at fixed
 * offsets. The tests check that each field changes only its own bits, that fields land at the
 * expected bit positions and byte offsets, and that names end at the first NUL or at the field's
 * width.
 */
#include "db/Records.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// recordSize bounds which bytes the test compares. The buffers themselves are 48 bytes for every
// record kind.
struct FieldCase {
    const char* name;
    int recordSize;
    BitField field;
};

// Every bit field of the three records.
const FieldCase kFields[] = {
    {"sat.west", SAT_RECORD_SIZE, SatFields::west},
    {"sat.position", SAT_RECORD_SIZE, SatFields::position},
    {"sat.lnbType", SAT_RECORD_SIZE, SatFields::lnbType},
    {"sat.lnbSet", SAT_RECORD_SIZE, SatFields::lnbSet},
    {"sat.diseqc", SAT_RECORD_SIZE, SatFields::diseqc},
    {"sat.polarity", SAT_RECORD_SIZE, SatFields::polarity},
    {"sat.switch12V", SAT_RECORD_SIZE, SatFields::switch12V},
    {"sat.switch22k", SAT_RECORD_SIZE, SatFields::switch22k},
    {"sat.linkSearch", SAT_RECORD_SIZE, SatFields::linkSearch},
    {"sat.band", SAT_RECORD_SIZE, SatFields::band},
    {"tp.skew", TP_RECORD_SIZE, TpFields::skew},
    {"tp.polar", TP_RECORD_SIZE, TpFields::polar},
    {"tp.fineTune", TP_RECORD_SIZE, TpFields::fineTune},
    {"tp.fec", TP_RECORD_SIZE, TpFields::fec},
    {"tp.satIndex", TP_RECORD_SIZE, TpFields::satIndex},
    {"ch.subtitlePid", CH_RECORD_SIZE, ChFields::subtitlePid},
    {"ch.ca", CH_RECORD_SIZE, ChFields::ca},
    {"ch.favorite", CH_RECORD_SIZE, ChFields::favorite},
    {"ch.audioMode", CH_RECORD_SIZE, ChFields::audioMode},
    {"ch.serviceType", CH_RECORD_SIZE, ChFields::serviceType},
    {"ch.lock", CH_RECORD_SIZE, ChFields::lock},
    {"ch.hide", CH_RECORD_SIZE, ChFields::hide},
};

class BitFieldTest : public ::testing::TestWithParam<FieldCase> {};

// Writing a field stores exactly its value and leaves every other bit of the record as it
// was, over a background of all zeros, all ones and a mixed pattern.
TEST_P(BitFieldTest, WritesOnlyItsOwnBits) {
    const FieldCase& c = GetParam();
    // mask() is the field's largest value, not yet shifted, as the shift applied to it further
    // down shows.
    const uint32_t max = c.field.mask();
    for (int background = 0; background < 3; ++background) {
        // The values cover zero, one, the maximum, the top bit alone and the maximum with bits 0
        // and 2 flipped. For a 1-bit field the last is 4, which is wider than the field, so the
        // check uses value & max.
        for (uint32_t value : {0u, 1u, max, max / 2 + 1, max ^ 0x5u}) {
            uint8_t before[48], record[48];
            if (background == 0)
                std::memset(before, 0, sizeof before);
            else if (background == 1)
                std::memset(before, 0xFF, sizeof before);
            else
                FillPattern(before, sizeof before, value + 7);
            std::memcpy(record, before, sizeof record);

            SetBits(record, c.field, value);
            ASSERT_EQ(GetBits(record, c.field), value & max) << c.name;

            const uint32_t fieldMask = max << c.field.shift;
            const uint32_t oldWord = ReadU32LE(before + c.field.wordOffset);
            const uint32_t newWord = ReadU32LE(record + c.field.wordOffset);
            // Inside the field's own word, every bit outside the mask must survive. The loop then
            // checks every other byte of the record.
            EXPECT_EQ(oldWord & ~fieldMask, newWord & ~fieldMask) << c.name;
            for (int i = 0; i < c.recordSize; ++i) {
                if (i >= c.field.wordOffset && i < c.field.wordOffset + 4)
                    continue;
                EXPECT_EQ(before[i], record[i]) << c.name << " byte " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllFields, BitFieldTest, ::testing::ValuesIn(kFields),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '.')
                                     ch = '_';
                             return n;
                         });

TEST(RecordLayoutTest, BitPositionsMatchTheBoxLayout) {
    SatRecord sat;
    sat.set(SatFields::position, 192);
    sat.set(SatFields::band, 1);
    sat.set(SatFields::west, 1);
    // In the config word, west sits at bit 0, position starts at bit 1 (192 becomes 384) and band
    // sits at bit 24.
    EXPECT_EQ(sat.config(), (192u << 1) | (1u << 24) | 1u);

    TpRecord tp;
    tp.set(TpFields::satIndex, 0xAB);
    tp.set(TpFields::fec, 0x40);
    tp.set(TpFields::polar, 3);
    EXPECT_EQ(tp.bytes[15], 0xAB);
    EXPECT_EQ(tp.bytes[14], 0x40);
    // param reads bytes 12..15 as a little-endian word: 00 03 40 AB. So polar starts at bit 8, fec
    // at bit 16 and satIndex at bit 24.
    EXPECT_EQ(tp.param(), 0xAB400300u);

    ChRecord ch;
    ch.set(ChFields::favorite, 0x81);
    ch.set(ChFields::hide, 1);
    // favorite starts at bit 17 and hide sits at bit 30 of the attribute word.
    EXPECT_EQ(ch.attr(), (0x81u << 17) | (1u << 30));
}

TEST(RecordLayoutTest, WordFieldsAreLittleEndianAtTheirOffsets) {
    SatRecord sat;
    sat.setHighLocal(0x1234);
    sat.setLowLocal(0x5678);
    sat.setMotorPosition(0x9ABC);
    sat.setMotorState(0xDE);
    const uint8_t satExpect[] = {0x34, 0x12, 0x78, 0x56};
    // The high and low local frequencies sit at bytes 12..15, the motor position at 20..21 and the
    // motor state at 22. Byte 23 must stay zero.
    EXPECT_EQ(0, std::memcmp(&sat.bytes[12], satExpect, 4));
    EXPECT_EQ(sat.bytes[20], 0xBC);
    EXPECT_EQ(sat.bytes[21], 0x9A);
    EXPECT_EQ(sat.bytes[22], 0xDE);
    EXPECT_EQ(sat.bytes[23], 0);

    TpRecord tp;
    tp.setTpId(0x0102);
    tp.setFreq(0x0304);
    tp.setSymbol(0x0506);
    const uint8_t tpExpect[] = {0x02, 0x01, 0x04, 0x03, 0x06, 0x05};
    // Id, frequency and symbol rate are three 16-bit little-endian words from byte 0.
    EXPECT_EQ(0, std::memcmp(tp.bytes.data(), tpExpect, 6));

    ChRecord ch;
    ch.setChId(1);
    ch.setTpIndex(2);
    ch.setProgramNo(3);
    ch.setProgramId(4);
    ch.setVideoPid(5);
    ch.setAudioPid(6);
    ch.setPcrPid(7);
    ch.setDataPid(8);
    // The channel's first eight 16-bit fields follow each other from byte 0, low byte first.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ch.bytes[2 * i], i + 1);
        EXPECT_EQ(ch.bytes[2 * i + 1], 0);
    }
}

TEST(RecordLayoutTest, NamesEndAtTheFirstNulOrTheFieldWidth) {
    ChRecord ch;
    // No NUL is written after the 15 letters, so the name must end at the field's end or at a zero
    // already in the record.
    std::memcpy(ch.nameField(), "ABCDEFGHIJKLMNO", 15);
    EXPECT_EQ(ch.name(), "ABCDEFGHIJKLMNO");
    // A NUL inside the field cuts the name there, here to four letters.
    ch.nameField()[4] = 0;
    EXPECT_EQ(ch.name(), "ABCD");

    SatRecord sat;
    std::memcpy(sat.nameField(), "Astra 19.2E!", 12);
    EXPECT_EQ(sat.name(), "Astra 19.2E!");
}

} // namespace
