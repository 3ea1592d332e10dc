/*
 * Reads and writes the database file: a header with a format mark, the data version at byte 12 and
 * four little-endian 16-bit counts at byte 28, then the satellite, transponder, TV and radio
 * records and the system configuration block. CheckUdbImage checks the mark, header length, counts
 * and size without touching the database. LoadUdbImage copies data only after that check passes,
 * then sets the version state and rebuilds the transponder index. BuildUdbImage lays table images
 * out in the same order, and StoreUdbFile writes the result atomically.
 */
#include "db/UdbFile.h"

#include "common/Endian.h"
#include "common/FileIo.h"
#include "common/Format.h"
#include "db/Database.h"
#include "db/DatabaseImage.h"
#include "db/StbInfo.h"
#include "db/TransponderIndex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int VERSION_OFFSET = 12;
constexpr int COUNTS_OFFSET = 28;

// One table's label, header count, capacity and record size, used both to check capacity and to
// find where a short file ends.
struct Block {
    const char* what;
    int count;
    int capacity;
    int recordSize;
};

UdbLoadResult Fail(UdbLoadStatus status, CMessage text) {
    return UdbLoadResult{status, std::move(text)};
}

// The English of a text the window shows as it is.
UdbLoadResult Fail(UdbLoadStatus status, std::string text) {
    return Fail(status, CMessage::Verbatim(std::move(text)));
}

} // namespace

// Computed in size_t so that counts up to 0xFFFF cannot overflow an int. For example, counts 6,
// 48, 120 and 30 give the header, then 6 satellite records, 48 transponder records and 150 channel
// records, then the configuration block.
size_t UdbFileSize(int sats, int tps, int tvs, int radios) {
    return static_cast<size_t>(UDB_HEADER_SIZE) + static_cast<size_t>(sats) * SAT_RECORD_SIZE +
           static_cast<size_t>(tps) * TP_RECORD_SIZE +
           static_cast<size_t>(tvs + radios) * CH_RECORD_SIZE + SYS_CONFIG_SIZE;
}

UdbLoadResult CheckUdbImage(const std::vector<uint8_t>& bytes) {
    if (bytes.empty())
        return Fail(UdbLoadStatus::EmptyFile,
                    CMessage(SOVREK_TEXT("Messages", "The file is empty.")));
    // The mark is checked before the header length, so a short file without the mark is reported
    // as having the wrong mark.
    if (bytes.size() < static_cast<size_t>(UDB_MARK_SIZE) ||
        std::memcmp(bytes.data(), UDB_FORMAT_MARK, UDB_MARK_SIZE) != 0)
        return Fail(
            UdbLoadStatus::WrongMark,
            Format("The file does not begin with the format mark \"%s\".", UDB_FORMAT_MARK));
    if (bytes.size() < static_cast<size_t>(UDB_HEADER_SIZE))
        return Fail(UdbLoadStatus::Damaged,
                    Format("The file ends at byte %zu inside the header (%d bytes).", bytes.size(),
                           UDB_HEADER_SIZE));

    const uint8_t* counts = bytes.data() + COUNTS_OFFSET;
    const Block blocks[] = {
        {"satellite", ReadU16LE(counts), MAX_SAT, SAT_RECORD_SIZE},
        {"transponder", ReadU16LE(counts + 2), MAX_TP, TP_RECORD_SIZE},
        {"TV channel", ReadU16LE(counts + 4), MAX_CH, CH_RECORD_SIZE},
        {"radio channel", ReadU16LE(counts + 6), MAX_CH, CH_RECORD_SIZE},
    };
    for (const Block& b : blocks) {
        if (b.count > b.capacity)
            return Fail(UdbLoadStatus::Damaged,
                        Format("The %s count %d is above the capacity of %d records.", b.what,
                               b.count, b.capacity));
    }

    const size_t expected =
        UdbFileSize(blocks[0].count, blocks[1].count, blocks[2].count, blocks[3].count);
    // Finds which block the file stops in by adding up table ends. If every table fits, the file
    // stops in the configuration block; a file that stops partway through the transponders is
    // reported as "inside the transponder table".
    if (bytes.size() < expected) {
        size_t end = UDB_HEADER_SIZE;
        const char* inside = "system configuration block";
        for (const Block& b : blocks) {
            end += static_cast<size_t>(b.count) * static_cast<size_t>(b.recordSize);
            if (bytes.size() < end) {
                inside = b.what;
                break;
            }
        }
        const bool isTable = std::strcmp(inside, "system configuration block") != 0;
        return Fail(UdbLoadStatus::Damaged,
                    Format("The file ends at byte %zu inside the %s%s; its counts need %zu "
                           "bytes.",
                           bytes.size(), inside, isTable ? " table" : "", expected));
    }
    // The counts say where the database ends; what follows is not part of it. Such a file is
    // read like any other, and the caller says how much was left.
    UdbLoadResult loaded{UdbLoadStatus::Loaded, {}};
    // Bytes past the configuration block are counted but not read.
    loaded.unreadBytes = bytes.size() - expected;
    return loaded;
}

std::string UdbUnreadWarning(size_t unreadBytes) {
    if (unreadBytes == 1)
        return "1 byte after the system configuration block was not read; a save writes the "
               "database without it.";
    return Format("%zu bytes after the system configuration block were not read; a save writes "
                  "the database without them.",
                  unreadBytes);
}

UdbLoadResult LoadUdbImage(const std::vector<uint8_t>& bytes) {
    UdbLoadResult check = CheckUdbImage(bytes);
    if (check.status != UdbLoadStatus::Loaded)
        return check;

    const uint8_t* p = bytes.data();
    // The version comes from the file, and the current version is set to match it.
    SetFixedText(g_FileDataVer, std::string_view(reinterpret_cast<const char*>(p + VERSION_OFFSET),
                                                 DATA_VERSION_LEN));
    SetFixedText(g_CurDataVer, g_FileDataVer);

    // Counts are read again here; CheckUdbImage has already held them to the capacities.
    g_SatCount = ReadU16LE(p + COUNTS_OFFSET);
    g_TpCount = ReadU16LE(p + COUNTS_OFFSET + 2);
    g_ChCount[ID_CH_TV_SERVICE] = ReadU16LE(p + COUNTS_OFFSET + 4);
    g_ChCount[ID_CH_RADIO_SERVICE] = ReadU16LE(p + COUNTS_OFFSET + 6);

    p += UDB_HEADER_SIZE;
    std::memcpy(g_SatTable, p, g_SatCount * sizeof(SatRecord));
    p += g_SatCount * sizeof(SatRecord);
    std::memcpy(g_TpTable, p, g_TpCount * sizeof(TpRecord));
    p += g_TpCount * sizeof(TpRecord);
    // TV records come before radio records, in file order.
    for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE}) {
        std::memcpy(g_ChListHead[kind], p, g_ChCount[kind] * sizeof(ChRecord));
        p += g_ChCount[kind] * sizeof(ChRecord);
    }
    std::memcpy(g_SysConfig, p, SYS_CONFIG_SIZE);

    // Source 1, the value StoreUdbFile also sets when it adopts a version.
    g_DataVerSource = 1;
    // g_SatCount is never below itself, so this rebuilds the entries of every satellite.
    RebuildTransponderIndex(g_SatCount);
    return check;
}

size_t MaxUdbFileSize() {
    // Up to what the 16-bit counts can describe, not only what the tables hold: a file whose
    // counts exceed the tables is still read, so its refusal names the count.
    return UdbFileSize(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
}

CResult<std::vector<uint8_t>> ReadUdbFile(const std::string& path) {
    return ReadWholeFile(path, MaxUdbFileSize(),
                         CMessage(SOVREK_TEXT("Messages", "database file")));
}

// A failed read becomes ReadError; a file that was read goes through the usual check and load.
UdbLoadResult LoadUdbFile(const std::string& path) {
    const CResult<std::vector<uint8_t>> bytes = ReadUdbFile(path);
    if (!bytes)
        return Fail(UdbLoadStatus::ReadError, bytes.Error());
    return LoadUdbImage(*bytes);
}

std::vector<uint8_t> BuildUdbImage() {
    return BuildUdbImage(ImagesInMemory(), SelectedDataVersion());
}

std::vector<uint8_t> BuildUdbImage(const DatabaseImages& images, const char* version) {
    const auto count = [&images](TableImage image) {
        return static_cast<int>(images[image].size() / ImageRecordSize(image));
    };
    const int sats = count(TableImage::Satellites);
    const int tps = count(TableImage::Transponders);
    const int tv = count(TableImage::TvChannels);
    const int radio = count(TableImage::RadioChannels);
    // The image starts zero-filled, so header bytes not set below and a missing version stay zero.
    std::vector<uint8_t> out(UdbFileSize(sats, tps, tv, radio), 0);
    uint8_t* p = out.data();
    std::memcpy(p, UDB_FORMAT_MARK, UDB_MARK_SIZE);
    if (version)
        std::memcpy(p + VERSION_OFFSET, version, DATA_VERSION_LEN);
    // Each count is cast to 16 bits, as the header stores it.
    WriteU16LE(p + COUNTS_OFFSET, static_cast<uint16_t>(sats));
    WriteU16LE(p + COUNTS_OFFSET + 2, static_cast<uint16_t>(tps));
    WriteU16LE(p + COUNTS_OFFSET + 4, static_cast<uint16_t>(tv));
    WriteU16LE(p + COUNTS_OFFSET + 6, static_cast<uint16_t>(radio));
    p += UDB_HEADER_SIZE;
    // kTableImages fixes the order of the blocks in the file.
    for (const TableImage image : kTableImages) {
        const std::vector<uint8_t>& bytes = images[image];
        const size_t size = image == TableImage::SystemConfig
                                ? SYS_CONFIG_SIZE
                                : static_cast<size_t>(count(image)) * ImageRecordSize(image);
        // An image the database has none of is all zeros (an empty vector has no data to copy).
        if (!bytes.empty())
            std::memcpy(p, bytes.data(), std::min(size, bytes.size()));
        // The pointer advances by the full block size even when an image is shorter, so the next
        // block lands at its offset.
        p += size;
    }
    return out;
}

CResult<UdbStored> StoreUdbFile(const std::string& path) {
    // When the write fails, the error is returned and the version state is left unchanged.
    if (CResult<> written = WriteFileAtomically(path, BuildUdbImage()); !written)
        return written.Error();
    UdbStored result;
    // A database uploaded from a box (source 2) keeps the box's version as its file version
    // once saved, so later saves and the download check use what the file carries.
    if (g_StbInfo.connected && g_FileDataVer[0] == '\0') {
        SetFixedText(g_FileDataVer, g_CurDataVer);
        g_DataVerSource = 1;
        result.adoptedVersion = true;
    }
    return result;
}
