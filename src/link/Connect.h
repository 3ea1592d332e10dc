#pragma once

#include "db/StbInfo.h"
#include "link/Packet.h"

class LinkContext;

// Offsets of the identification in the connect reply. The feature tag starts inside the
// loader version: the box reports both in these overlapping bytes.
constexpr int STB_IDENTITY_OFFSET = 3;
constexpr int STB_SOFTWARE_OFFSET = 17;
constexpr int STB_HARDWARE_OFFSET = 30;
constexpr int STB_DATA_VERSION_OFFSET = 35;
constexpr int STB_LOADER_OFFSET = 51;
constexpr int STB_FEATURE_TAG_OFFSET = 53;

// Copies the six text fields of a connect reply into `info` (zero-filled behind each text).
void ReadStbInfoReply(const Packet& reply, StbInfo& info);

// Sends P until the box answers with a valid packet (any code), then fills g_StbInfo and
// reports success; after seven silent attempts marks the data version "..." and reports
// failure.
void ConnectThread(LinkContext& ctx);
