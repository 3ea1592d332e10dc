/*
 * Fills the global tables with a generated database of the requested size. It clears the state
 * first, then writes the satellites, then transponders spread evenly over the satellites, then TV
 * and radio channels spread evenly over the transponders. After the records it fills the system
 * config with random bytes and sets the counts and version texts. It rebuilds the transponder
 * index last. Every random value comes from one seeded generator, so the same seed and size give
 * the same database only as long as the order of the rng.next calls stays unchanged.
 */
#include "db/SampleDatabase.h"

#include "db/Database.h"
#include "db/TransponderIndex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Linear congruential generator: each call advances the state with wrapping unsigned arithmetic,
// takes bits 8..31 (24 bits) and reduces them modulo bound. A bound of 0 is treated as 1, so the
// call returns 0.
struct Lcg {
    unsigned state;
    unsigned next(unsigned bound) {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFFFF) % (bound ? bound : 1);
    }
};

const char* const kSatNames[] = {"Astra 1", "Hotbird",  "Eutelsat W2", "Turksat", "Thor",
                                 "Sirius",  "Hispasat", "Amos",        "Express", "Nilesat"};
const char* const kTvNames[] = {"News 24", "Sport One", "Movie Max", "Kids TV", "Music Hits",
                                "Docu",    "Travel",    "Cooking",   "Weather", "Drama Plus"};
const char* const kRadioNames[] = {"Radio One", "Jazz FM", "Classic", "Talk Radio", "Rock 99"};

// Zeroes the whole field, then copies at most 11 bytes of the text, so a 12-byte field always
// keeps a terminating NUL and longer texts are cut.
void SetName(uint8_t* field, int width, const char* text) {
    std::memset(field, 0, static_cast<size_t>(width));
    std::memcpy(field, text, std::min<size_t>(std::strlen(text), 11));
}

} // namespace

void MakeSampleDatabase(const SampleSize& size, unsigned seed) {
    ResetDatabaseState();
    Lcg rng{seed};
    // Requested counts are clamped to the table capacities; a negative count becomes 0.
    const int sats = std::clamp(size.satellites, 0, MAX_SAT);
    const int tps = std::clamp(size.transponders, 0, MAX_TP);

    char name[32];
    for (int i = 0; i < sats; ++i) {
        SatRecord& s = g_SatTable[i];
        // Satellites after the first ten reuse the base names with a round number, so index 13
        // gets the fourth base name followed by " 2".
        std::snprintf(name, sizeof name, "%s %d", kSatNames[i % 10], i / 10 + 1);
        SetName(s.nameField(), 12, i < 10 ? kSatNames[i] : name);
        s.setHighLocal(10600);
        s.setLowLocal(9750);
        // rng.next(4) == 0 makes about one satellite in four west.
        s.set(SatFields::west, rng.next(4) == 0);
        // Orbital position field in 50..1849, within the 11-bit field's range.
        s.set(SatFields::position, 50 + rng.next(1800));
        s.set(SatFields::lnbType, rng.next(4));
        s.set(SatFields::diseqc, i % 5);
        s.set(SatFields::polarity, 0);
        s.set(SatFields::switch22k, rng.next(3));
        // Every third satellite (i = 0, 3, 6, ...) gets band 0; the rest get 1.
        s.set(SatFields::band, i % 3 == 0 ? 0 : 1);
        s.setMotorPosition(static_cast<uint16_t>(rng.next(6001)));
        s.setMotorState(static_cast<uint8_t>(rng.next(256)));
        s.bytes[SatFields::RESERVED] = static_cast<uint8_t>(rng.next(256));
    }

    static const uint8_t fecCodes[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFF};
    for (int i = 0; i < tps; ++i) {
        TpRecord& t = g_TpTable[i];
        // TP ID equals the slot, matching the rule that other operations keep.
        t.setTpId(static_cast<uint16_t>(i));
        t.setFreq(static_cast<uint16_t>(10700 + rng.next(2050)));
        t.setSymbol(static_cast<uint16_t>(22000 + rng.next(8000)));
        WriteU16LE(&t.bytes[TpFields::EXTRA_WORD], static_cast<uint16_t>(rng.next(65536)));
        WriteU32LE(&t.bytes[TpFields::EXTRA_LONG], rng.next(0x1000000) * 131u);
        t.set(TpFields::skew, rng.next(256));
        t.set(TpFields::polar, rng.next(2));
        t.set(TpFields::fineTune, rng.next(64));
        t.set(TpFields::fec, fecCodes[rng.next(9)]);
        // Slots go to satellites in proportion and in rising order: with tps = 10 and sats = 3,
        // slots 0..3 get satellite 0, 4..6 get 1 and 7..9 get 2. With no satellites, every
        // transponder gets NO_SAT.
        t.set(TpFields::satIndex, sats ? static_cast<uint32_t>(i * sats / std::max(tps, 1))
                                       : static_cast<uint32_t>(NO_SAT));
    }

    for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE}) {
        const int wanted = kind == ID_CH_TV_SERVICE ? size.tvChannels : size.radioChannels;
        const int count = std::clamp(wanted, 0, MAX_CH);
        for (int i = 0; i < count; ++i) {
            ChRecord& c = g_ChListHead[kind][i];
            // CH ID is the position + 1.
            c.setChId(static_cast<uint16_t>(i + 1));
            // Channels spread evenly over the transponder slots: with count = 4 and tps = 2, the
            // channels get 0, 0, 1, 1.
            c.setTpIndex(static_cast<uint16_t>(tps ? (i * tps / count) : 0));
            c.setProgramNo(static_cast<uint16_t>(i + 1));
            c.setProgramId(static_cast<uint16_t>(100 + i));
            c.setVideoPid(kind == ID_CH_TV_SERVICE ? static_cast<uint16_t>(256 + rng.next(7900))
                                                   : 0);
            c.setAudioPid(static_cast<uint16_t>(256 + rng.next(7900)));
            c.setPcrPid(static_cast<uint16_t>(256 + rng.next(7900)));
            c.setDataPid(static_cast<uint16_t>(rng.next(8192)));
            c.set(ChFields::subtitlePid, rng.next(8192));
            c.set(ChFields::ca, rng.next(3) == 0);
            // About a quarter of the channels get one random favourite group bit. The second draw
            // happens only in that case, so it shifts every later random value.
            c.set(ChFields::favorite, rng.next(4) == 0 ? (1u << rng.next(8)) : 0);
            c.set(ChFields::audioMode, rng.next(3));
            c.set(ChFields::serviceType, kind == ID_CH_RADIO_SERVICE);
            c.set(ChFields::lock, rng.next(10) == 0);
            c.set(ChFields::hide, rng.next(20) == 0);
            for (int b = 0; b < ChFields::BOX_DATA_SIZE; ++b)
                c.bytes[ChFields::BOX_DATA + b] = static_cast<uint8_t>(rng.next(256));
            const char* base = kind == ID_CH_TV_SERVICE ? kTvNames[i % 10] : kRadioNames[i % 5];
            std::snprintf(name, sizeof name, "%s", base);
            // The first 10 TV or 5 radio channels get a plain base name; later ones get its first
            // 7 characters, a space and their index.
            if (i >= (kind == ID_CH_TV_SERVICE ? 10 : 5))
                std::snprintf(name, sizeof name, "%.7s %d", base, i);
            SetName(c.nameField(), 12, name);
        }
        // The count is stored only after all of that kind's records are written.
        g_ChCount[kind] = static_cast<uint16_t>(count);
    }

    for (int i = 0; i < SYS_CONFIG_SIZE; ++i)
        g_SysConfig[i] = static_cast<uint8_t>(rng.next(256));

    // Counts are set once the tables are filled; RebuildTransponderIndex is called after them,
    // with the final satellite count.
    g_SatCount = static_cast<uint16_t>(sats);
    g_TpCount = static_cast<uint16_t>(tps);
    SetFixedText(g_FileDataVer, SAMPLE_DATA_VERSION);
    SetFixedText(g_CurDataVer, SAMPLE_DATA_VERSION);
    g_DataVerSource = 1;
    RebuildTransponderIndex(g_SatCount);
}
