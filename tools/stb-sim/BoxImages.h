#pragma once

#include "BoxSettings.h"
#include "EventLog.h"

#include <cstdint>
#include <string>
#include <vector>

// The images the PC sends to the box one at a time, each announced by a command packet of its
// own whose letter is also the kind byte of the image's blocks.

// The largest image the box takes. Its flash is far smaller; the limit only keeps a length
// read from a damaged or foreign packet from making the box collect without end.
constexpr uint32_t MAX_IMAGE_SIZE = 64u << 20;

// How the PC closes an image after its last block.
enum class ImageClose {
    CrcCommand, // a second command packet with the image CRC at offset 3 (the main image)
    EndPacket,  // an end-of-image packet with the image CRC at offset 3
};

struct BoxImage {
    uint8_t letter;
    ImageClose close;
    const char* fileName; // nullptr: the CAS key, stored under the name its command carries
};

constexpr int BOX_IMAGE_COUNT = 4;
extern const BoxImage kBoxImages[BOX_IMAGE_COUNT];

// The image a command letter announces; nullptr for other letters.
const BoxImage* FindBoxImage(uint8_t letter);

constexpr const char* MAIN_IMAGE_FILE = "main-image.bin";
constexpr const char* DEFAULT_CAS_KEY_FILE = "caskey.bin";

// The CAS key's file name in the U command: bytes 7 to 26, ended by a NUL.
constexpr int CAS_NAME_OFFSET = 7;
constexpr int CAS_NAME_WIDTH = 20;

// The name in the 20-byte field made safe to store in the out folder: no folder separators,
// no control bytes, no leading dots (so neither a hidden file nor "." or ".."); a name that
// leaves nothing becomes DEFAULT_CAS_KEY_FILE.
std::string CasKeyFileName(const uint8_t* field);
// The name as it came, for the log: printable ASCII as it is, any other byte as \xNN.
std::string CasKeyNameText(const uint8_t* field);

// Writes `image` to `fileName` in the out folder and logs it. Without an out folder the image
// is only logged. False when the file could not be written.
bool StoreImage(const BoxSettings& settings, EventLog& log, const std::string& fileName,
                const std::vector<uint8_t>& image);
