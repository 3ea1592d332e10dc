/*
 * Checks what an upload left in the database against the box's reads and a snapshot taken before
 * the run. CheckUploadOutcome takes the first whole, valid size reply among the reads and decodes
 * one 32-bit size per table from it. With no such reply, or with a size above a table's capacity,
 * it requires failure and an unchanged snapshot. Otherwise it checks that nothing changed past
 * each announced size, and after a clean success it walks the later reads with
 * CheckTablesAreTheBlocks. It ends with a save and load round trip.
 */
#include "UploadChecks.h"

#include "DatabaseSnapshot.h"
#include "FuzzCheck.h"

#include "db/DatabaseImage.h"
#include "db/UdbFile.h"
#include "link/Command.h"
#include "link/Crc.h"
#include "link/Packet.h"
#include "link/UdbTransfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Record size per table, in table order; the 0 for table 4 means it has no record count, so every
// CountNow call is guarded by a nonzero entry.
constexpr uint32_t kRecordSize[5] = {SAT_RECORD_SIZE, TP_RECORD_SIZE, CH_RECORD_SIZE,
                                     CH_RECORD_SIZE, 0};

const uint8_t* TableBefore(const DatabaseSnapshot& s, int t) {
    switch (t) {
    case 0:
        return s.sats[0].bytes.data();
    case 1:
        return s.tps[0].bytes.data();
    case 2:
        return s.channels[ID_CH_TV_SERVICE][0].bytes.data();
    case 3:
        return s.channels[ID_CH_RADIO_SERVICE][0].bytes.data();
    default:
        return s.sysConfig;
    }
}

int CountNow(int t) {
    switch (t) {
    case 0:
        return g_SatCount;
    case 1:
        return g_TpCount;
    case 2:
        return g_ChCount[ID_CH_TV_SERVICE];
    default:
        return g_ChCount[ID_CH_RADIO_SERVICE];
    }
}

int CountBefore(const DatabaseSnapshot& s, int t) {
    switch (t) {
    case 0:
        return s.satCount;
    case 1:
        return s.tpCount;
    case 2:
        return s.chCount[ID_CH_TV_SERVICE];
    default:
        return s.chCount[ID_CH_RADIO_SERVICE];
    }
}

// A read counts only if it asked for exactly length bytes and got all of them, so a short packet
// read never matches.
bool IsWhole(const ScriptedBox::ReadCall& r, uint32_t length) {
    return r.length == length && r.bytes.size() == length;
}

// On a clean success the reads after the size reply are exactly each announced table's
// blocks and end packet, in table order.
void CheckTablesAreTheBlocks(const ScriptedRun& run, size_t next,
                             const uint32_t sizes[TABLE_IMAGE_COUNT]) {
    for (int t = 0; t < static_cast<int>(TABLE_IMAGE_COUNT); ++t) {
        if (sizes[t] == 0)
            continue;
        std::vector<uint8_t> image;
        // The last block may carry padding past sizes[t], so the CRC and content checks below use
        // only sizes[t] bytes of image.
        for (uint32_t k = 0; k < BlockCount(sizes[t]); ++k) {
            FUZZ_CHECK(next < run.reads.size());
            const auto& r = run.reads[next++];
            FUZZ_CHECK(IsWhole(r, BLOCK_SIZE));
            image.insert(image.end(), r.bytes.begin() + BLOCK_DATA_OFFSET,
                         r.bytes.begin() + BLOCK_DATA_OFFSET + BLOCK_DATA_SIZE);
        }
        FUZZ_CHECK(next < run.reads.size());
        const auto& end = run.reads[next++];
        FUZZ_CHECK(IsWhole(end, PACKET_SIZE));
        // The end packet carries the CRC of the table's bytes, stored at offset 3.
        FUZZ_CHECK(CalcCrc(image.data(), sizes[t]) == GetU32(end.bytes.data(), 3));
        FUZZ_CHECK(std::memcmp(DatabaseImage(kTableImages[t]), image.data(), sizes[t]) == 0);
        if (kRecordSize[t])
            FUZZ_CHECK(CountNow(t) == static_cast<int>(sizes[t] / kRecordSize[t]));
    }
}

} // namespace

void CheckUploadOutcome(const ScriptedRun& run, const DatabaseSnapshot& before, bool slowReceiver,
                        const char* boxDataVersion) {
    // Any true result counts as success, since a receiver that leaves the stop flag alone may see
    // several results.
    const bool success =
        std::find(run.results.begin(), run.results.end(), true) != run.results.end();

    // The size reply the procedure took: the first whole valid packet with code V it read.
    size_t next = 0;
    const ScriptedBox::ReadCall* sizeReply = nullptr;
    // On a match next is left one past the size reply, where block checking starts.
    for (; next < run.reads.size(); ++next) {
        const auto& r = run.reads[next];
        if (IsWhole(r, PACKET_SIZE) && IsValidPacket(r.bytes.data(), PACKET_SIZE) &&
            r.bytes[2] == REPLY_SIZES) {
            sizeReply = &r;
            ++next;
            break;
        }
    }
    if (!sizeReply) {
        FUZZ_CHECK(!success);
        FUZZ_CHECK(before.Matches());
        return;
    }
    uint32_t sizes[TABLE_IMAGE_COUNT];
    bool fits = true;
    for (int t = 0; t < static_cast<int>(TABLE_IMAGE_COUNT); ++t) {
        // Table t's size is at byte 3 + 4t, e.g. table 2 at bytes 11 to 14.
        sizes[t] = GetU32(sizeReply->bytes.data(), 3 + 4 * t);
        fits = fits && sizes[t] <= TABLE_IMAGE_CAPACITY[t];
    }
    if (!fits) {
        FUZZ_CHECK(!success);
        FUZZ_CHECK(before.Matches());
        return;
    }

    FUZZ_CHECK(std::memcmp(g_FileDataVer, before.fileDataVer, sizeof g_FileDataVer) == 0);
    FUZZ_CHECK(g_DataVerSource == before.dataVerSource);
    FUZZ_CHECK(std::memcmp(g_SatTpIndex, before.index, sizeof g_SatTpIndex) == 0);
    for (int t = 0; t < static_cast<int>(TABLE_IMAGE_COUNT); ++t) {
        // Bytes beyond the announced size must be untouched; capacity minus size cannot wrap
        // because every size fit.
        FUZZ_CHECK(std::memcmp(DatabaseImage(kTableImages[t]) + sizes[t],
                               TableBefore(before, t) + sizes[t],
                               TABLE_IMAGE_CAPACITY[t] - sizes[t]) == 0);
        // A table that took an image has the image's count; one that did not is as it was.
        const bool changed =
            std::memcmp(DatabaseImage(kTableImages[t]), TableBefore(before, t), sizes[t]) != 0 ||
            (kRecordSize[t] && CountNow(t) != CountBefore(before, t));
        if (changed && kRecordSize[t])
            FUZZ_CHECK(CountNow(t) == static_cast<int>(sizes[t] / kRecordSize[t]));
    }
    // The current version is the box's on success and "0" on any failure.
    FUZZ_CHECK(std::strcmp(g_CurDataVer, success ? boxDataVersion : "0") == 0);
    // The block walk runs only on a success reported to a receiver that stops the procedure.
    if (success && !slowReceiver)
        CheckTablesAreTheBlocks(run, next, sizes);

    // Whatever arrived, the database saves and loads back as it is.
    const std::vector<uint8_t> image = BuildUdbImage();
    // Loading the saved image must succeed and saving again must give the same bytes.
    FUZZ_CHECK(LoadUdbImage(image).status == UdbLoadStatus::Loaded);
    FUZZ_CHECK(BuildUdbImage() == image);
}
