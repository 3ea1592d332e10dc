/*
 * Holds the table of images the box accepts, with how each one closes and the file it is stored
 * under. Also turns a CAS key name field into a file name and a log text, and writes a received
 * image into the out folder.
 */
#include "BoxImages.h"

#include "link/Packet.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

const BoxImage kBoxImages[BOX_IMAGE_COUNT] = {
    {CMD_MAIN_IMAGE, ImageClose::CrcCommand, MAIN_IMAGE_FILE},
    {CMD_CAS_KEY, ImageClose::EndPacket, nullptr},
    {CMD_NEOTION, ImageClose::EndPacket, "neotion.bin"},
    {CMD_BACKGROUND, ImageClose::EndPacket, "background.mpg"},
};

namespace {

size_t NameLength(const uint8_t* field) {
    // The field's length up to its first NUL, or all 20 bytes when it has none.
    return static_cast<size_t>(std::find(field, field + CAS_NAME_WIDTH, 0) - field);
}

bool Printable(uint8_t c) {
    return c >= 0x20 && c < 0x7F;
}

} // namespace

const BoxImage* FindBoxImage(uint8_t letter) {
    for (const BoxImage& image : kBoxImages) {
        if (image.letter == letter)
            return &image;
    }
    return nullptr;
}

std::string CasKeyFileName(const uint8_t* field) {
    std::string name;
    for (size_t i = 0; i < NameLength(field); ++i) {
        const uint8_t c = field[i];
        name += Printable(c) && c != '/' && c != '\\' ? static_cast<char>(c) : '_';
    }
    // Strips leading dots; an all-dot name erases to empty, since find_first_not_of returns npos.
    // Example: "../key" becomes ".._key", then "_key".
    name.erase(0, name.find_first_not_of('.'));
    return name.empty() ? DEFAULT_CAS_KEY_FILE : name;
}

std::string CasKeyNameText(const uint8_t* field) {
    std::string text;
    for (size_t i = 0; i < NameLength(field); ++i) {
        const uint8_t c = field[i];
        // Backslash and double quote are escaped too, so the name cannot end the quotes it is
        // logged in.
        if (Printable(c) && c != '\\' && c != '"')
            text += static_cast<char>(c);
        else
            text += Format("\\x%02X", c);
    }
    return text;
}

bool StoreImage(const BoxSettings& settings, EventLog& log, const std::string& fileName,
                const std::vector<uint8_t>& image) {
    if (settings.outDir.empty()) {
        log.line("keep %s %zu bytes: no out folder", fileName.c_str(), image.size());
        return true;
    }
    const std::string path = settings.outDir + "/" + fileName;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr;
    // The write is skipped for an empty image, which leaves an empty file. A failing fclose also
    // counts as failure, since buffered data may only be written then.
    if (ok && !image.empty())
        ok = std::fwrite(image.data(), 1, image.size(), file) == image.size();
    if (file && std::fclose(file) != 0)
        ok = false;
    if (!ok) {
        log.line("store failed %s: %s", fileName.c_str(), std::strerror(errno));
        return false;
    }
    log.line("stored %s %zu bytes", fileName.c_str(), image.size());
    return true;
}
