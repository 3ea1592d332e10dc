// The PC side of every link procedure against a fuzzed box: connect, upload and download of
// the database, the main image through the main software and through the boot loader, the
// CAS key, the Neotion image and the background picture. Whatever the box sends, a procedure
// ends (with a result, or at the user's cancel once the box is silent), stops using the port
// once the stop flag is set, reports success only after it sent everything, and leaves the
// database as the transfer allows.
//
// Input: byte 0 picks the procedure (bits 0-2, in PcSide's order), a result receiver that
// leaves the stop flag alone (bit 3) and the size of what the PC sends (bits 4-5); the rest is
// the box's script (see ScriptedBox).

#include "DatabaseSnapshot.h"
#include "FuzzCheck.h"
#include "PcSide.h"
#include "ScriptedBox.h"
#include "UploadChecks.h"

#include "db/DatabaseImage.h"
#include "db/StbInfo.h"
#include "link/Command.h"
#include "link/LinkOperation.h"
#include "link/MainImage.h"
#include "link/Packet.h"

#include <algorithm>
#include <cstring>

namespace {

bool Terminated(const char* text, size_t size) {
    return std::memchr(text, 0, size) != nullptr;
}

// The least a procedure writes before it may report success: the announcement, every block
// and the closing frame of what it sends.
uint64_t LeastWritten(int code, uint32_t imageBytes) {
    const uint64_t blocks = BlockCount(imageBytes);
    switch (code) {
    case LINK_DOWNLOAD_UDB: {
        uint32_t sizes[TABLE_IMAGE_COUNT];
        DatabaseImageSizes(sizes);
        uint64_t total = PACKET_SIZE;
        for (int t = 0; t < static_cast<int>(TABLE_IMAGE_COUNT); ++t) {
            if ((t == 2 || t == 3) && sizes[t] == 0)
                continue;
            total += BlockCount(sizes[t]) * BLOCK_SIZE + PACKET_SIZE;
        }
        return total;
    }
    case LINK_MAIN_VIA_MAIN:
    case LINK_CAS_KEY:
    case LINK_NEOTION:
    case LINK_BACKGROUND:
        return PACKET_SIZE + blocks * BLOCK_SIZE + PACKET_SIZE;
    case LINK_MAIN_VIA_BOOT:
        // The loader drives and the PC sends what it asks for; success follows its request
        // for the checksum. So: the start, the four bytes set aside and the checksum.
        return 1 + 4 + 4;
    default:
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int index = data[0] & 7;
    const bool slowReceiver = (data[0] & 8) != 0;
    const int preset = (data[0] >> 4) & 3;
    const int code = kProcedureCodes[index];

    const PcSide pc = PreparePcSide(index, preset);
    const DatabaseSnapshot* before =
        code == LINK_UPLOAD_UDB || code == LINK_DOWNLOAD_UDB ? &BeforeDatabase(preset) : nullptr;
    const uint64_t leastWritten = LeastWritten(code, pc.imageBytes);

    ScriptedRunOptions options;
    options.slowReceiver = slowReceiver;
    options.size = &pc.imageSize;
    if (!pc.imageText.empty())
        options.imageFile = OpenText(pc.imageText);
    const ScriptedRun run =
        RunAgainstScript(FindLinkOperation(code)->procedure, data + 1, size - 1, options);
    if (options.imageFile)
        std::fclose(options.imageFile);

    const bool success =
        std::find(run.results.begin(), run.results.end(), true) != run.results.end();
    // The user gets an answer unless they cancelled; a receiver that stops the procedure gets
    // exactly one.
    FUZZ_CHECK(!run.results.empty() || run.cancelled);
    if (!slowReceiver)
        FUZZ_CHECK(run.results.size() <= 1);
    if (success && !slowReceiver)
        FUZZ_CHECK(run.bytesWritten >= leastWritten);

    switch (code) {
    case LINK_CONNECT:
        FUZZ_CHECK((g_StbInfo.connected == 1) == success);
        FUZZ_CHECK(Terminated(g_StbInfo.identity, sizeof g_StbInfo.identity));
        FUZZ_CHECK(Terminated(g_StbInfo.softwareVersion, sizeof g_StbInfo.softwareVersion));
        FUZZ_CHECK(Terminated(g_StbInfo.hardwareVersion, sizeof g_StbInfo.hardwareVersion));
        FUZZ_CHECK(Terminated(g_StbInfo.dataVersion, sizeof g_StbInfo.dataVersion));
        FUZZ_CHECK(Terminated(g_StbInfo.loaderVersion, sizeof g_StbInfo.loaderVersion));
        FUZZ_CHECK(Terminated(g_StbInfo.featureTag, sizeof g_StbInfo.featureTag));
        break;
    case LINK_UPLOAD_UDB:
        CheckUploadOutcome(run, *before, slowReceiver, BOX_DATA_VERSION);
        break;
    case LINK_DOWNLOAD_UDB:
        // What the box says never changes the database the PC sends.
        FUZZ_CHECK(before->Matches());
        break;
    default:
        break;
    }
    return 0;
}
