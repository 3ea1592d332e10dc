/*
 * Sets up the PC side before a fuzzed box procedure runs: box information, released transfer
 * buffers and, for each procedure, the database, the main image text or the image bytes. Databases
 * and main image texts are made once per preset and kept in function statics, and later calls
 * restore or reuse them, so each run with the same first byte starts from identical data.
 */
#include "PcSide.h"

#include "DatabaseSnapshot.h"
#include "FuzzCheck.h"

#include "common/Format.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "db/TransponderIndex.h"
#include "link/LinkOperation.h"
#include "link/TransferBuffers.h"

#include <cstring>
#include <vector>

// Indexed by the procedure index; the names table in ProcedureName must keep the same order.
const int kProcedureCodes[PROCEDURE_COUNT] = {
    LINK_CONNECT,       LINK_UPLOAD_UDB, LINK_DOWNLOAD_UDB, LINK_MAIN_VIA_MAIN,
    LINK_MAIN_VIA_BOOT, LINK_CAS_KEY,    LINK_NEOTION,      LINK_BACKGROUND,
};

const char* ProcedureName(int index) {
    static const char* const kNames[PROCEDURE_COUNT] = {
        "connect",       "upload", "download", "main-via-main",
        "main-via-boot", "caskey", "neotion",  "background"};
    // There is no wrap here: index must lie in 0 to PROCEDURE_COUNT - 1, unlike in PreparePcSide,
    // which takes it modulo.
    return kNames[index];
}

namespace {

constexpr SampleSize kDatabases[PRESET_COUNT] = {
    {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 3, 0, 1}, SAMPLE_SMALL};
constexpr uint32_t kMainImageSizes[PRESET_COUNT] = {88, 300, 2100, 4097};
constexpr uint32_t kImageSizes[PRESET_COUNT] = {0, 1, 300, 4097};

// Gives deterministic bytes from the index and seed, different for each seed. For seed 1, byte 0
// is 17 ^ 0x5A = 0x4B and byte 1 is (131 + 17) ^ 0x5A = 0xCE; only the low byte of each result is
// kept.
void Pattern(void* data, size_t size, unsigned seed) {
    auto* p = static_cast<uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        p[i] = static_cast<uint8_t>((i * 131 + seed * 17 + (i >> 8)) ^ 0x5A);
}

std::vector<uint8_t> Bytes(uint32_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    Pattern(bytes.data(), bytes.size(), seed);
    return bytes;
}

} // namespace

const DatabaseSnapshot& BeforeDatabase(int preset) {
    preset %= PRESET_COUNT;
    // Made once per preset, then copied back: far cheaper than making it again.
    static std::unique_ptr<DatabaseSnapshot> made[PRESET_COUNT];
    if (made[preset]) {
        made[preset]->Restore();
        return *made[preset];
    }
    MakeSampleDatabase(kDatabases[preset], 3);
    // Fills only the slots past each count, with a distinct seed per table (the TV and radio lists
    // get 3 plus their kind), so bytes a transfer writes beyond its announced count differ from
    // the snapshot.
    Pattern(g_SatTable + g_SatCount, sizeof(SatRecord) * (MAX_SAT - g_SatCount), 1);
    Pattern(g_TpTable + g_TpCount, sizeof(TpRecord) * (MAX_TP - g_TpCount), 2);
    for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE})
        Pattern(g_ChListHead[kind] + g_ChCount[kind], sizeof(ChRecord) * (MAX_CH - g_ChCount[kind]),
                3 + kind);
    SetFixedText(g_FileDataVer, "FILE-DATA-VER-01");
    SetFixedText(g_CurDataVer, "CUR-DATA-VER-02");
    g_DataVerSource = 1;
    RebuildTransponderIndex(g_SatCount);
    // Taken after the index rebuild, so Restore brings back an index that matches these tables.
    made[preset] = DatabaseSnapshot::Take();
    return *made[preset];
}

std::string MainImageText(uint32_t size) {
    FUZZ_CHECK(size >= 88);
    std::vector<uint8_t> image = Bytes(size, 9);
    // An information block of 80 bytes with short texts.
    std::memset(image.data(), 0, 80);
    image[0] = 80;
    image[4] = 3;
    std::memcpy(&image[8], "SVK", 3);
    image[20] = 1;
    image[24] = 'A';
    image[32] = 7;
    image[36] = 'B';
    image[40] = 2;
    std::memcpy(&image[44], "C1", 2);
    image[52] = 2;
    std::memcpy(&image[56], "ST", 2);
    image[64] = 2;
    std::memcpy(&image[68], "SP", 2);
    image[76] = 5;
    // The first line is fixed, then two hex digits per byte, sixteen bytes per line. The last byte
    // of each line is followed by a newline and every other byte by a space, so 88 bytes give five
    // full lines and one of eight bytes that ends in a space.
    std::string text = "7FE00000\n";
    for (size_t i = 0; i < image.size(); ++i)
        text += Format("%02X%c", image[i], i % 16 == 15 ? '\n' : ' ');
    return text;
}

std::FILE* OpenText(const std::string& text) {
    // fmemopen refuses a buffer of 0 bytes on some C libraries; a file of one space reads
    // the same as an empty one to every reader of image files.
    static char space[] = " ";
    // fmemopen reads the caller's buffer in place, so text must outlive the stream.
    std::FILE* f = text.empty() ? fmemopen(space, 1, "r")
                                : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    FUZZ_CHECK(f != nullptr);
    return f;
}

PcSide PreparePcSide(int procedureIndex, int preset) {
    preset %= PRESET_COUNT;
    static std::string mainImages[PRESET_COUNT];
    PcSide pc;
    ResetStbInfo();
    SetFixedText(g_StbInfo.dataVersion, BOX_DATA_VERSION);
    SetFixedText(g_StbInfo.loaderVersion, LOADER_VERSION);
    g_StbInfo.connected = 1;
    ReleaseTransferBuffers();
    // Wraps the procedure index as the preset is wrapped; the base state above is set first, so
    // each case only adds its own data.
    switch (kProcedureCodes[procedureIndex % PROCEDURE_COUNT]) {
    case LINK_CONNECT:
        // The commands forget the last box before they connect.
        ResetStbInfo();
        break;
    case LINK_UPLOAD_UDB:
    case LINK_DOWNLOAD_UDB:
        BeforeDatabase(preset);
        break;
    case LINK_MAIN_VIA_MAIN:
    case LINK_MAIN_VIA_BOOT:
        if (mainImages[preset].empty())
            mainImages[preset] = MainImageText(kMainImageSizes[preset]);
        pc.imageText = mainImages[preset];
        pc.imageBytes = kMainImageSizes[preset];
        break;
    case LINK_CAS_KEY:
        TakeCasKey("/keys/Box Key.BIN", Bytes(kImageSizes[preset], 5));
        pc.imageBytes = kImageSizes[preset];
        break;
    case LINK_NEOTION:
        g_NeotionBuffer = Bytes(kImageSizes[preset], 6);
        pc.imageSize = kImageSizes[preset];
        pc.imageBytes = kImageSizes[preset];
        break;
    case LINK_BACKGROUND:
        Pattern(g_MpegBuffer, kImageSizes[preset], 7);
        g_MpegLength = kImageSizes[preset];
        pc.imageSize = kImageSizes[preset];
        pc.imageBytes = kImageSizes[preset];
        break;
    default:
        break;
    }
    return pc;
}
