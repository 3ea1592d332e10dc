/*
 * Gives each record a fixed byte layout and limits for the satellite, transponder and channel
 * tables, and typed accessors that read and write fields at fixed byte offsets. Packed flags live
 * in 32-bit words described by BitField values. GetBits and SetBits read or replace one such field
 * through a mask, so the other bits of the word are kept. Name fields are read with FieldText,
 * which stops at the first NUL or at the field's width. The static_asserts keep each struct
 * exactly as large as its record image.
 */
#pragma once

#include "common/Endian.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

// The box's record layouts: packed little-endian byte images. A record is its bytes plus
// accessors; writing one field never touches another bit, so bytes the program does not
// interpret travel unchanged between files, the box and the editor.

constexpr int MAX_SAT = 254;
constexpr int MAX_TP = 1536;
constexpr int MAX_CH = 4000;
constexpr int SYS_CONFIG_SIZE = 4892;
// Marks a transponder with no satellite; it fits the 8-bit satIndex field and lies above every
// valid satellite index (0..MAX_SAT-1 = 0..253).
constexpr int NO_SAT = 255;
// Channel kinds, used as the index into the per-kind channel tables and counts
// (g_ChListHead[kind], g_ChCount[kind]).
constexpr int ID_CH_TV_SERVICE = 0;
constexpr int ID_CH_RADIO_SERVICE = 1;

// Byte sizes of the three record images; the static_asserts at the end hold each struct to them.
constexpr int SAT_RECORD_SIZE = 24;
constexpr int TP_RECORD_SIZE = 16;
constexpr int CH_RECORD_SIZE = 48;

// A bit field inside a 32-bit little-endian word of a record.
struct BitField {
    // Byte offset of the 32-bit word within the record.
    int wordOffset;
    // Bit number of the field's lowest bit within that word.
    int shift;
    // Number of bits in the field, 1..32.
    int width;

    // Width 32 is handled apart because shifting 1u by 32 is undefined; width 3 gives 0x7.
    constexpr uint32_t mask() const { return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u); }
};

// Reads the whole word and shifts it down; for a 3-bit field at shift 15, the result is (word >>
// 15) & 0x7.
inline uint32_t GetBits(const uint8_t* record, BitField f) {
    return (ReadU32LE(record + f.wordOffset) >> f.shift) & f.mask();
}

// Read-modify-write of the whole 4-byte word: the field's bits are cleared, then the value is cut
// to the field's width and placed there. Storing 9 in a 3-bit field keeps only 1.
inline void SetBits(uint8_t* record, BitField f, uint32_t value) {
    uint32_t word = ReadU32LE(record + f.wordOffset);
    word &= ~(f.mask() << f.shift);
    word |= (value & f.mask()) << f.shift;
    WriteU32LE(record + f.wordOffset, word);
}

// Text of a NUL-terminated name field of at most `size` bytes (no NUL needed at the end).
inline std::string FieldText(const uint8_t* p, int size) {
    // Only the first `size` bytes are searched; bytes after the first NUL are ignored. If there is
    // no NUL, all `size` bytes form the text, so a full 12-byte name gives 12 characters.
    const void* nul = std::memchr(p, 0, static_cast<size_t>(size));
    size_t len =
        nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : static_cast<size_t>(size);
    return std::string(reinterpret_cast<const char*>(p), len);
}

namespace SatFields {
// Satellite layout: name at 0..11, two 16-bit local values at 12 and 14, the CONFIG word at
// 16..19, a 16-bit motor position at 20, then one byte each at 22 and 23, 24 bytes in all.
constexpr int NAME = 0, NAME_SIZE = 12;
constexpr int HIGH_LOCAL = 12, LOW_LOCAL = 14, CONFIG = 16, MOTOR_POSITION = 20;
constexpr int MOTOR_STATE = 22, RESERVED = 23;
// All satellite bit fields share the CONFIG word and cover bits 0..25; bits 26..31 are left as
// they are by set().
constexpr BitField west{CONFIG, 0, 1};
constexpr BitField position{CONFIG, 1, 11};
constexpr BitField lnbType{CONFIG, 12, 2};
constexpr BitField lnbSet{CONFIG, 14, 1};
constexpr BitField diseqc{CONFIG, 15, 3};
constexpr BitField polarity{CONFIG, 18, 2};
constexpr BitField switch12V{CONFIG, 20, 1};
constexpr BitField switch22k{CONFIG, 21, 2};
constexpr BitField linkSearch{CONFIG, 23, 1};
constexpr BitField band{CONFIG, 24, 2};
} // namespace SatFields

struct SatRecord {
    std::array<uint8_t, SAT_RECORD_SIZE> bytes{};

    // Writable pointer so callers can fill the name bytes directly; the sample generator does
    // this.
    uint8_t* nameField() { return bytes.data() + SatFields::NAME; }
    const uint8_t* nameField() const { return bytes.data() + SatFields::NAME; }
    std::string name() const { return FieldText(nameField(), SatFields::NAME_SIZE); }

    uint16_t highLocal() const { return ReadU16LE(&bytes[SatFields::HIGH_LOCAL]); }
    void setHighLocal(uint16_t v) { WriteU16LE(&bytes[SatFields::HIGH_LOCAL], v); }
    uint16_t lowLocal() const { return ReadU16LE(&bytes[SatFields::LOW_LOCAL]); }
    void setLowLocal(uint16_t v) { WriteU16LE(&bytes[SatFields::LOW_LOCAL], v); }
    // The whole CONFIG word, including bits that no named field covers.
    uint32_t config() const { return ReadU32LE(&bytes[SatFields::CONFIG]); }
    uint16_t motorPosition() const { return ReadU16LE(&bytes[SatFields::MOTOR_POSITION]); }
    void setMotorPosition(uint16_t v) { WriteU16LE(&bytes[SatFields::MOTOR_POSITION], v); }
    uint8_t motorState() const { return bytes[SatFields::MOTOR_STATE]; }
    void setMotorState(uint8_t v) { bytes[SatFields::MOTOR_STATE] = v; }

    uint32_t get(BitField f) const { return GetBits(bytes.data(), f); }
    void set(BitField f, uint32_t v) { SetBits(bytes.data(), f, v); }

    uint32_t west() const { return get(SatFields::west); }
    uint32_t position() const { return get(SatFields::position); }
    uint32_t lnbType() const { return get(SatFields::lnbType); }
    uint32_t lnbSet() const { return get(SatFields::lnbSet); }
    uint32_t diseqc() const { return get(SatFields::diseqc); }
    uint32_t polarity() const { return get(SatFields::polarity); }
    uint32_t switch12V() const { return get(SatFields::switch12V); }
    uint32_t switch22k() const { return get(SatFields::switch22k); }
    uint32_t linkSearch() const { return get(SatFields::linkSearch); }
    uint32_t band() const { return get(SatFields::band); }
};

namespace TpFields {
// Transponder layout: 16-bit TP ID, frequency, symbol rate and extra word at 0, 2, 4 and 6, a
// 32-bit value at 8..11, and the PARAM word at 12..15, 16 bytes in all.
constexpr int TP_ID = 0, FREQ = 2, SYMBOL = 4, EXTRA_WORD = 6, EXTRA_LONG = 8, PARAM = 12;
// PARAM is fully split: skew 0..7, polar 8..9, fineTune 10..15, fec 16..23 and satIndex 24..31.
// The 8-bit satIndex holds 0..255, which covers every satellite index and NO_SAT.
constexpr BitField skew{PARAM, 0, 8};
constexpr BitField polar{PARAM, 8, 2};
constexpr BitField fineTune{PARAM, 10, 6};
constexpr BitField fec{PARAM, 16, 8};
constexpr BitField satIndex{PARAM, 24, 8};
} // namespace TpFields

struct TpRecord {
    std::array<uint8_t, TP_RECORD_SIZE> bytes{};

    uint16_t tpId() const { return ReadU16LE(&bytes[TpFields::TP_ID]); }
    void setTpId(uint16_t v) { WriteU16LE(&bytes[TpFields::TP_ID], v); }
    uint16_t freq() const { return ReadU16LE(&bytes[TpFields::FREQ]); }
    void setFreq(uint16_t v) { WriteU16LE(&bytes[TpFields::FREQ], v); }
    uint16_t symbol() const { return ReadU16LE(&bytes[TpFields::SYMBOL]); }
    void setSymbol(uint16_t v) { WriteU16LE(&bytes[TpFields::SYMBOL], v); }
    // Read as signed; there is no setter, so writers store it with WriteU16LE directly.
    int16_t extraWord() const {
        return static_cast<int16_t>(ReadU16LE(&bytes[TpFields::EXTRA_WORD]));
    }
    uint32_t extraLong() const { return ReadU32LE(&bytes[TpFields::EXTRA_LONG]); }
    uint32_t param() const { return ReadU32LE(&bytes[TpFields::PARAM]); }

    uint32_t get(BitField f) const { return GetBits(bytes.data(), f); }
    void set(BitField f, uint32_t v) { SetBits(bytes.data(), f, v); }

    uint32_t skew() const { return get(TpFields::skew); }
    uint32_t polar() const { return get(TpFields::polar); }
    uint32_t fineTune() const { return get(TpFields::fineTune); }
    uint32_t fec() const { return get(TpFields::fec); }
    uint32_t satIndex() const { return get(TpFields::satIndex); }
};

namespace ChFields {
// Channel layout: eight 16-bit fields at 0..15, the ATTR word at 16..19, 13 bytes at 20..32 that
// have no accessor, and the name at 33..47, 48 bytes in all.
constexpr int CH_ID = 0, TP_INDEX = 2, PROGRAM_NO = 4, PROGRAM_ID = 6, VIDEO_PID = 8;
constexpr int AUDIO_PID = 10, PCR_PID = 12, DATA_PID = 14, ATTR = 16, BOX_DATA = 20;
constexpr int BOX_DATA_SIZE = 13, NAME = 33, NAME_SIZE = 15;
// ATTR bits: subtitle PID 0..15, ca 16, favorite 17..24 (one bit per group), audioMode 25..26,
// serviceType 27, lock 28 and hide 30. Bits 29 and 31 have no name and are kept by set().
constexpr BitField subtitlePid{ATTR, 0, 16};
constexpr BitField ca{ATTR, 16, 1};
constexpr BitField favorite{ATTR, 17, 8};
constexpr BitField audioMode{ATTR, 25, 2};
constexpr BitField serviceType{ATTR, 27, 1};
constexpr BitField lock{ATTR, 28, 1};
constexpr BitField hide{ATTR, 30, 1};
} // namespace ChFields

struct ChRecord {
    std::array<uint8_t, CH_RECORD_SIZE> bytes{};

    uint16_t chId() const { return ReadU16LE(&bytes[ChFields::CH_ID]); }
    void setChId(uint16_t v) { WriteU16LE(&bytes[ChFields::CH_ID], v); }
    uint16_t tpIndex() const { return ReadU16LE(&bytes[ChFields::TP_INDEX]); }
    void setTpIndex(uint16_t v) { WriteU16LE(&bytes[ChFields::TP_INDEX], v); }
    uint16_t programNo() const { return ReadU16LE(&bytes[ChFields::PROGRAM_NO]); }
    void setProgramNo(uint16_t v) { WriteU16LE(&bytes[ChFields::PROGRAM_NO], v); }
    uint16_t programId() const { return ReadU16LE(&bytes[ChFields::PROGRAM_ID]); }
    void setProgramId(uint16_t v) { WriteU16LE(&bytes[ChFields::PROGRAM_ID], v); }
    uint16_t videoPid() const { return ReadU16LE(&bytes[ChFields::VIDEO_PID]); }
    void setVideoPid(uint16_t v) { WriteU16LE(&bytes[ChFields::VIDEO_PID], v); }
    uint16_t audioPid() const { return ReadU16LE(&bytes[ChFields::AUDIO_PID]); }
    void setAudioPid(uint16_t v) { WriteU16LE(&bytes[ChFields::AUDIO_PID], v); }
    uint16_t pcrPid() const { return ReadU16LE(&bytes[ChFields::PCR_PID]); }
    void setPcrPid(uint16_t v) { WriteU16LE(&bytes[ChFields::PCR_PID], v); }
    uint16_t dataPid() const { return ReadU16LE(&bytes[ChFields::DATA_PID]); }
    void setDataPid(uint16_t v) { WriteU16LE(&bytes[ChFields::DATA_PID], v); }
    uint32_t attr() const { return ReadU32LE(&bytes[ChFields::ATTR]); }

    uint8_t* nameField() { return bytes.data() + ChFields::NAME; }
    const uint8_t* nameField() const { return bytes.data() + ChFields::NAME; }
    std::string name() const { return FieldText(nameField(), ChFields::NAME_SIZE); }

    uint32_t get(BitField f) const { return GetBits(bytes.data(), f); }
    void set(BitField f, uint32_t v) { SetBits(bytes.data(), f, v); }

    uint32_t subtitlePid() const { return get(ChFields::subtitlePid); }
    uint32_t ca() const { return get(ChFields::ca); }
    uint32_t favorite() const { return get(ChFields::favorite); }
    uint32_t audioMode() const { return get(ChFields::audioMode); }
    uint32_t serviceType() const { return get(ChFields::serviceType); }
    uint32_t lock() const { return get(ChFields::lock); }
    uint32_t hide() const { return get(ChFields::hide); }
};

// A compile error here means a field was added to a record struct, so it no longer matches its
// byte image.
static_assert(sizeof(SatRecord) == SAT_RECORD_SIZE);
static_assert(sizeof(TpRecord) == TP_RECORD_SIZE);
static_assert(sizeof(ChRecord) == CH_RECORD_SIZE);
