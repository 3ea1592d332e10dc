/*
 * Renders an MPEG still as the CR LF text of a C array, sixteen hex values a line, and writes it
 * through the atomic file writer.
 */
#include "prep/MpegCArray.h"

#include "common/FileIo.h"

#include <cstdio>

std::string MpegCArrayText(const uint8_t* bytes, size_t length) {
    std::string text;
    // The reserve estimates a header, six characters a value and two a line break; for 32 bytes
    // that is 64 + 192 + 4.
    text.reserve(64 + length * 6 + length / 16 * 2);
    char line[64];
    std::snprintf(line, sizeof line, "UINT8\tUserImage[%d] =\r\n{\r\n", static_cast<int>(length));
    text += line;
    for (size_t i = 0; i < length; ++i) {
        std::snprintf(line, sizeof line, "0x%02X, ", bytes[i]);
        text += line;
        if ((i + 1) % 16 == 0)
            text += "\r\n";
    }
    text += "\r\n};\r\n";
    return text;
}

CResult<> WriteMpegCArrayFile(const std::string& path, const uint8_t* bytes, size_t length) {
    const std::string text = MpegCArrayText(bytes, length);
    return WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()));
}
