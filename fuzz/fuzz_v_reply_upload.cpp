// The upload of the database from a fuzzed box, built from a structured input so the fuzzer
// reaches every table: the box's size reply to V (five sizes, sealed), then each announced
// table as its blocks and end packet with the image CRC, each table with a fault of its own.
// The database before has a pattern behind every count, so a write past an announced size
// shows; UploadChecks.h says what must hold afterwards. (The raw byte stream of an upload,
// CRCs and all, is fuzzed by box_procedures.)
//
// Input: byte 0: bit 0 sizes as given (else each is cut to its table's capacity, so most
// announcements fit), bit 3 a result receiver that leaves the stop flag alone, bits 4-5 the
// database before. Bytes 1-20: the five sizes (32-bit little-endian). Bytes 21-25: one fault
// per table (below). The rest: the tables' bytes, taken in turn and repeated as needed.

#include "FuzzCheck.h"
#include "PcSide.h"
#include "ScriptedBox.h"
#include "UploadChecks.h"

#include "common/Endian.h"
#include "db/DatabaseImage.h"
#include "link/Crc.h"
#include "link/Packet.h"
#include "link/UdbTransfer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Low three bits of a table's fault byte; the high five bits are its argument.
enum Fault : uint8_t {
    Intact = 0,
    ImageCrcWrong = 1,     // the end packet's image CRC is off by one bit
    LastBlockCut = 2,      // the last block stops after argument * 128 bytes; the box falls silent
    EndPacketUnsealed = 3, // the end packet's own CRC is wrong (the image CRC is right)
    EndPacketMissing = 4,  // the box falls silent after the blocks
    BlockHeaderWrong = 5,  // the blocks carry another kind byte
    SplitArrival = 6,      // the table arrives in two parts, split at argument * 131 bytes
    GarbageBefore = 7,     // argument + 1 bytes of noise before the table
};

// The tables' bytes: the input's rest, taken in turn and repeated as needed.
struct Source {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;

    void Fill(uint8_t* out, size_t n) {
        if (n == 0)
            return;
        static const uint8_t kNone[] = {0x5A};
        const uint8_t* from = size ? data : kNone;
        const size_t period = size ? size : 1;
        // One period from where the last table stopped, then copies of what is there: the
        // bytes repeat with the period, at a few copies per table instead of one step a byte.
        size_t done = 0;
        while (done < std::min(n, period)) {
            const size_t at = (pos + done) % period;
            const size_t k = std::min(std::min(n, period) - done, period - at);
            std::memcpy(out + done, from + at, k);
            done += k;
        }
        while (done < n) {
            const size_t k = std::min(done, n - done);
            std::memcpy(out + done, out, k);
            done += k;
        }
        pos += n;
    }
    uint8_t Next() {
        uint8_t b = 0;
        Fill(&b, 1);
        return b;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 26)
        return 0;
    const bool rawSizes = (data[0] & 1) != 0;
    const bool slowReceiver = (data[0] & 8) != 0;
    const int preset = (data[0] >> 4) & 3;

    uint32_t sizes[TABLE_IMAGE_COUNT];
    for (int t = 0; t < static_cast<int>(TABLE_IMAGE_COUNT); ++t) {
        sizes[t] = ReadU32LE(data + 1 + 4 * t);
        if (!rawSizes)
            sizes[t] %= TABLE_IMAGE_CAPACITY[t] + 1;
    }
    Source content{data + 26, size - 26};

    std::vector<std::vector<uint8_t>> arrivals;
    Packet reply = MakePacket(0x01, 0x22, REPLY_SIZES);
    for (int t = 0; t < static_cast<int>(TABLE_IMAGE_COUNT); ++t)
        PutU32(reply, 3 + 4 * t, sizes[t]);
    SealPacket(reply);
    arrivals.emplace_back(reply.begin(), reply.end());

    for (int t = 0; t < static_cast<int>(TABLE_IMAGE_COUNT); ++t) {
        if (sizes[t] == 0 || sizes[t] > TABLE_IMAGE_CAPACITY[t])
            continue;
        const uint8_t fault = data[21 + t] & 7;
        const uint32_t argument = data[21 + t] >> 3;
        std::vector<uint8_t> image(sizes[t]);
        content.Fill(image.data(), image.size());
        std::vector<uint8_t> frames;
        if (fault == GarbageBefore)
            for (uint32_t i = 0; i <= argument; ++i)
                frames.push_back(content.Next());
        const uint32_t blocks = BlockCount(sizes[t]);
        bool silent = false;
        for (uint32_t k = 0; k < blocks; ++k) {
            const uint8_t kind = static_cast<uint8_t>(fault == BlockHeaderWrong ? t + 1 : t);
            const DataBlock block = MakeDataBlock(kind, image.data(), image.size(), k);
            if (fault == LastBlockCut && k + 1 == blocks) {
                const size_t keep = std::min<size_t>(argument * 128, BLOCK_SIZE - 1);
                frames.insert(frames.end(), block.begin(), block.begin() + keep);
                silent = true;
                break;
            }
            frames.insert(frames.end(), block.begin(), block.end());
        }
        if (!silent && fault != EndPacketMissing) {
            uint32_t crc = CalcCrc(image.data(), image.size());
            if (fault == ImageCrcWrong)
                crc ^= 1u << (argument % 32);
            Packet end = MakeEndPacket(static_cast<uint8_t>(t), crc);
            if (fault == EndPacketUnsealed)
                end[PACKET_CRC_OFFSET] ^= 0x01;
            frames.insert(frames.end(), end.begin(), end.end());
        } else {
            silent = true;
        }
        if (fault == SplitArrival) {
            const size_t at = std::min<size_t>(argument * 131, frames.size());
            arrivals.emplace_back(frames.begin(), frames.begin() + static_cast<ptrdiff_t>(at));
            frames.erase(frames.begin(), frames.begin() + static_cast<ptrdiff_t>(at));
        }
        // The box sends a table in one go; the PC's reads take it frame by frame.
        std::vector<uint8_t>& last = arrivals.back();
        if (fault == SplitArrival)
            arrivals.push_back(std::move(frames));
        else
            last.insert(last.end(), frames.begin(), frames.end());
        if (silent)
            break;
    }
    const std::vector<uint8_t> script = ScriptedBox::Encode(arrivals);

    const int upload = static_cast<int>(
        std::find(kProcedureCodes, kProcedureCodes + PROCEDURE_COUNT, LINK_UPLOAD_UDB) -
        kProcedureCodes);
    PreparePcSide(upload, preset);
    const DatabaseSnapshot& before = BeforeDatabase(preset);
    ScriptedRunOptions options;
    options.slowReceiver = slowReceiver;
    const ScriptedRun run =
        RunAgainstScript(UploadUdbThread, script.data(), script.size(), options);
    FUZZ_CHECK(!run.results.empty() || run.cancelled);
    if (!slowReceiver)
        FUZZ_CHECK(run.results.size() <= 1);
    // A box that sent every announced table intact gets a success.
    bool allIntact = true;
    for (int t = 0; t < static_cast<int>(TABLE_IMAGE_COUNT); ++t)
        allIntact =
            allIntact && sizes[t] <= TABLE_IMAGE_CAPACITY[t] &&
            (sizes[t] == 0 || (data[21 + t] & 7) == Intact ||
             (data[21 + t] & 7) == EndPacketUnsealed || (data[21 + t] & 7) == BlockHeaderWrong);
    if (allIntact && sizes[4] != 0 && !slowReceiver)
        FUZZ_CHECK(run.results == std::vector<bool>{true});
    CheckUploadOutcome(run, before, slowReceiver, BOX_DATA_VERSION);
    return 0;
}
