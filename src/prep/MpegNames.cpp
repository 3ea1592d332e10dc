/*
 * Derives every name and argument of a conversion from the picture's path through std::filesystem.
 * The title (the stem) feeds the lower-cased MPEG name and the C name in its own case. The
 * extension picks the kind. EncoderArguments assembles the encoder's argument list, which
 * CommandLineForTrace renders for the log.
 */
#include "prep/MpegNames.h"

#include "common/Format.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// ASCII only: the C locale's idea of case, whatever the user's locale, as the file names
// the box tools expect are ASCII.
std::string LowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace

bool ParseMpegBitRate(const std::string& text, uint32_t& bitRate) {
    // Seven digits at most keeps value * 10 far from 32-bit overflow, and MPEG_BIT_RATE_MAX itself
    // has seven digits.
    if (text.empty() || text.size() > 7)
        return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value < MPEG_BIT_RATE_MIN || value > MPEG_BIT_RATE_MAX)
        return false;
    bitRate = value;
    return true;
}

// Only the last extension counts: photo.tga.tif is TIFF and photo.TGA is Targa.
PictureKind PictureKindOf(const std::string& picturePath) {
    const std::string ext = fs::path(picturePath).extension().string();
    return LowerCase(ext) == ".tga" ? PictureKind::Targa : PictureKind::Tiff;
}

const char* PictureKindWord(PictureKind kind) {
    return kind == PictureKind::Targa ? "targa" : "tiff";
}

std::string PictureTitle(const std::string& picturePath) {
    return fs::path(picturePath).stem().string();
}

std::string MpegFileName(const std::string& picturePath) {
    return Format("%s.mpg", LowerCase(PictureTitle(picturePath)).c_str());
}

std::string CFileName(const std::string& picturePath) {
    return Format("%s.c", PictureTitle(picturePath).c_str());
}

std::vector<std::string> EncoderArguments(const std::string& picturePath, PictureKind kind,
                                          const std::string& mpegPath, uint32_t bitRate) {
    return {"-I0",
            "-i" + picturePath,
            std::string("-f") + PictureKindWord(kind),
            "-o" + mpegPath,
            "-r3",
            Format("-b%u", static_cast<unsigned>(bitRate))};
}

std::string CommandLineForTrace(const std::string& program, const std::vector<std::string>& args) {
    std::string line = program;
    for (const std::string& a : args) {
        line += ' ';
        // An argument holding a blank or a shell-special character is wrapped in double quotes as
        // it stands, only for readability in the trace.
        const bool plain = a.find_first_of(" \t\"'\\$`;&|<>()*?[]#~") == std::string::npos;
        line += plain ? a : "\"" + a + "\"";
    }
    return line;
}
