#include "link/TransferBuffers.h"

#include <cstring>

uint32_t g_CasKeySize = 0;
std::vector<uint8_t> g_CasKeyBuffer;
char g_CasKeyName[CAS_KEY_NAME_SIZE] = {};
std::vector<uint8_t> g_NeotionBuffer;
uint8_t g_MpegBuffer[MPEG_BUFFER_SIZE];
uint32_t g_MpegLength = 0;

void SetCasKeyName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t keep = 0;
    // Cut at 19 bytes; a lead byte (0x81..0xFE) always comes with its trail byte, and only
    // single-byte letters change case (a trail byte may look like a capital).
    while (keep < name.size()) {
        const auto c = static_cast<unsigned char>(name[keep]);
        const size_t width = (c >= 0x81 && c <= 0xFE && keep + 1 < name.size()) ? 2 : 1;
        if (keep + width > CAS_KEY_NAME_SIZE - 1)
            break;
        if (width == 1 && c >= 'A' && c <= 'Z')
            name[keep] = static_cast<char>(c - 'A' + 'a');
        keep += width;
    }
    name.resize(keep);
    std::memset(g_CasKeyName, 0, sizeof g_CasKeyName);
    std::memcpy(g_CasKeyName, name.data(), name.size());
}

void TakeCasKey(const std::string& path, std::vector<uint8_t> bytes) {
    g_CasKeyBuffer = std::move(bytes);
    g_CasKeySize = static_cast<uint32_t>(g_CasKeyBuffer.size());
    SetCasKeyName(path);
}

void ReleaseTransferBuffers() {
    g_CasKeyBuffer = {};
    g_CasKeySize = 0;
    g_NeotionBuffer = {};
}
