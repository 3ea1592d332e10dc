// The box's identification reply to P. Each field comes out as the reply's bytes up to the
// first NUL within the field, zero-filled behind; the loader and feature-tag checks and the
// data-version comparison answer as the raw bytes say; the compatibility check of a main image
// runs on whatever the box reported. The connect procedure takes the reply when its CRC is
// right (then fills g_StbInfo exactly as the parse does) and fails with "..." otherwise.
//
// Input: the 263 bytes of the reply (zero-padded when shorter), then an image information
// block (up to 256 bytes) for the compatibility check.

#include "FuzzCheck.h"
#include "ScriptedBox.h"

#include "db/Database.h"
#include "db/StbInfo.h"
#include "link/Connect.h"
#include "link/Packet.h"
#include "prep/MainImageFile.h"
#include "prep/TransferChecks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Expected(const Packet& reply, int offset, int width) {
    const auto begin = reply.begin() + offset;
    return std::string(begin, std::find(begin, begin + width, 0));
}

template <size_t N> void CheckField(const char (&field)[N], const Packet& reply, int offset) {
    const std::string text = Expected(reply, offset, static_cast<int>(N - 1));
    FUZZ_CHECK(std::memcmp(field, text.data(), text.size()) == 0);
    for (size_t i = text.size(); i < N; ++i)
        FUZZ_CHECK(field[i] == 0);
}

bool SameInfo(const StbInfo& a, const StbInfo& b) {
    return std::memcmp(a.identity, b.identity, sizeof a.identity) == 0 &&
           std::memcmp(a.softwareVersion, b.softwareVersion, sizeof a.softwareVersion) == 0 &&
           std::memcmp(a.hardwareVersion, b.hardwareVersion, sizeof a.hardwareVersion) == 0 &&
           std::memcmp(a.dataVersion, b.dataVersion, sizeof a.dataVersion) == 0 &&
           std::memcmp(a.loaderVersion, b.loaderVersion, sizeof a.loaderVersion) == 0 &&
           std::memcmp(a.featureTag, b.featureTag, sizeof a.featureTag) == 0;
}

ScriptedRun Connect(const Packet& reply) {
    ResetStbInfo();
    const std::vector<uint8_t> script =
        ScriptedBox::Encode({std::vector<uint8_t>(reply.begin(), reply.end())});
    return RunAgainstScript(ConnectThread, script.data(), script.size(), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Packet reply{};
    std::memcpy(reply.data(), data, std::min<size_t>(size, PACKET_SIZE));
    ImageInfoBlock block;
    if (size > PACKET_SIZE) {
        block.size = static_cast<int>(std::min<size_t>(size - PACKET_SIZE, block.bytes.size()));
        std::memcpy(block.bytes.data(), data + PACKET_SIZE, static_cast<size_t>(block.size));
    }

    StbInfo info;
    std::memset(&info, 0xA5, sizeof info);
    ReadStbInfoReply(reply, info);
    CheckField(info.identity, reply, STB_IDENTITY_OFFSET);
    CheckField(info.softwareVersion, reply, STB_SOFTWARE_OFFSET);
    CheckField(info.hardwareVersion, reply, STB_HARDWARE_OFFSET);
    CheckField(info.dataVersion, reply, STB_DATA_VERSION_OFFSET);
    CheckField(info.loaderVersion, reply, STB_LOADER_OFFSET);
    CheckField(info.featureTag, reply, STB_FEATURE_TAG_OFFSET);

    FUZZ_CHECK(LoaderVersionMatches(info) ==
               (Expected(reply, STB_LOADER_OFFSET, 5) == LOADER_VERSION));
    FUZZ_CHECK(FeatureTagAllowsImages(info) ==
               (Expected(reply, STB_FEATURE_TAG_OFFSET, 7) == "NEOTION"));
    char database[DATA_VERSION_LEN + 1] = {};
    std::memcpy(database, block.bytes.data(), DATA_VERSION_LEN);
    const std::string boxVersion = Expected(reply, STB_DATA_VERSION_OFFSET, 16);
    char box[DATA_VERSION_LEN + 1] = {};
    std::memcpy(box, boxVersion.data(), boxVersion.size());
    FUZZ_CHECK(
        DataVersionsMatch(database, info.dataVersion) ==
        (std::memcmp(database, box, 6) == 0 && std::memcmp(database + 12, box + 12, 4) == 0));
    const ImageInfo file = DecodeInfoBlock(block);
    const bool compatible = CheckImageCompatibility(file, info);
    if (std::strcmp(info.identity, file.fileStbInfo) == 0)
        FUZZ_CHECK(compatible);

    // Through the connect procedure: as the box sent it, and sealed.
    ScriptedRun run = Connect(reply);
    if (IsValidPacket(reply.data(), PACKET_SIZE)) {
        FUZZ_CHECK(run.results == std::vector<bool>{true});
        FUZZ_CHECK(g_StbInfo.connected == 1 && SameInfo(g_StbInfo, info));
    } else {
        FUZZ_CHECK(run.results == std::vector<bool>{false});
        FUZZ_CHECK(g_StbInfo.connected == 0 && std::strcmp(g_StbInfo.dataVersion, "...") == 0);
    }
    SealPacket(reply);
    run = Connect(reply);
    FUZZ_CHECK(run.results == std::vector<bool>{true});
    ReadStbInfoReply(reply, info);
    FUZZ_CHECK(g_StbInfo.connected == 1 && SameInfo(g_StbInfo, info));
    return 0;
}
