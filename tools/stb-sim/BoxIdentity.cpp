/*
 * Builds the connect reply from the settings. Each identity field is written zero-padded into its
 * fixed slot, then the optional feature tag is written over the end of the loader version.
 * ReportedLoader reads the loader back out of such a reply.
 */
#include "BoxIdentity.h"

#include <algorithm>
#include <cstring>

const IdentityField kIdentityFields[IDENTITY_FIELD_COUNT] = {
    {"--identity", "identity", 3, 14, &BoxSettings::identity},
    {"--software", "software version", 17, 13, &BoxSettings::software},
    {"--hardware", "hardware version", 30, 5, &BoxSettings::hardware},
    {"--data-version", "data version", 35, 16, &BoxSettings::dataVersion},
    {"--loader", "loader version", 51, 5, &BoxSettings::loader},
};

namespace {

// Any code will do: the PC accepts the connect reply whatever its byte 2 holds.
constexpr uint8_t REPLY_CONNECT = 's';

void PutText(Packet& packet, int offset, int width, const std::string& text) {
    // Zero-fills the whole slot, then copies at most width bytes. A longer text is cut, and a text
    // of exactly width bytes ends without a NUL.
    std::memset(packet.data() + offset, 0, static_cast<size_t>(width));
    std::memcpy(packet.data() + offset, text.data(),
                std::min(text.size(), static_cast<size_t>(width)));
}

} // namespace

Packet MakeIdentityReply(const BoxSettings& settings) {
    Packet packet = MakePacket(HDR_COMMAND, HDR_QUERY, REPLY_CONNECT);
    for (const IdentityField& field : kIdentityFields)
        PutText(packet, field.offset, field.width, settings.*field.text);
    if (settings.featureTag)
        PutText(packet, FEATURE_TAG_OFFSET, FEATURE_TAG_WIDTH, *settings.featureTag);
    return packet;
}

std::string ReportedLoader(const BoxSettings& settings) {
    const Packet packet = MakeIdentityReply(settings);
    const IdentityField& loader = kIdentityFields[IDENTITY_FIELD_COUNT - 1];
    const auto* begin = packet.data() + loader.offset;
    // Reads the slot after the tag has overwritten it. Example: with loader "1.2.3" and tag "AB",
    // bytes 51-55 become '1' '.' 'A' 'B' 0, so "1.AB" is reported.
    const auto* end = std::find(begin, begin + loader.width, 0);
    return std::string(begin, end);
}
