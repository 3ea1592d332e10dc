#pragma once

#include "BoxSettings.h"

#include "link/Packet.h"

#include <optional>
#include <string>

// The identification fields of the connect reply, back to back from offset 3.
struct IdentityField {
    const char* option; // the command-line option that sets it
    const char* what;   // its name in messages
    int offset;
    int width;
    std::string BoxSettings::*text;
};

constexpr int IDENTITY_FIELD_COUNT = 5;
extern const IdentityField kIdentityFields[IDENTITY_FIELD_COUNT];

// The tag is written after the loader version and overlaps its last three bytes: that is
// where the box software and the PC agreed to put it.
constexpr int FEATURE_TAG_OFFSET = 53;
constexpr int FEATURE_TAG_WIDTH = 7;

// The connect reply with code 's', not yet sealed.
Packet MakeIdentityReply(const BoxSettings& settings);

// The loader version a PC reads from the reply (bytes 51 to 55 up to a NUL).
std::string ReportedLoader(const BoxSettings& settings);
