/*
 * Reads and checks a main image file written as hexadecimal text. ReadImageHeader scans from the
 * start for one of two marker values and then for the information block, whose first byte gives
 * its own length. DecodeInfoBlock turns fixed offsets of that block into the text fields of an
 * ImageInfo, and CheckImageCompatibility matches those fields against the box's identity and data
 * version. InspectMainImage chains the header read, the decode, the byte count and the size limit,
 * and it leaves the stream rewound on every path. The open and read helpers refuse files above
 * their size limits.
 */
#include "prep/MainImageFile.h"

#include "common/Format.h"
#include "common/InputFile.h"
#include "common/Trace.h"
#include "prep/HexScanner.h"

#include <algorithm>
#include <cstring>
#include <string>

ImageInfo g_ImageInfo{};

namespace {

// Up to `length` characters of a text array, stopping at its first zero byte.
std::string Part(const ImageInfoBlock& block, int offset, int width, int length) {
    // Clamping keeps the reads inside the array: a length byte of 0xFD, read as -3, gives an empty
    // text, and a length of 20 over a width of 7 reads only 7 bytes.
    length = std::clamp(length, 0, width);
    std::string out;
    for (int i = 0; i < length; ++i) {
        const uint8_t c = block.bytes[static_cast<size_t>(offset + i)];
        if (c == 0)
            break;
        out += static_cast<char>(c);
    }
    return out;
}

// The whole text of an array whose last byte is taken as zero.
std::string Text(const ImageInfoBlock& block, int offset, int size) {
    // For example, Text(block, 8, 12) reads at most offsets 8 to 18.
    return Part(block, offset, size - 1, size - 1);
}

int Signed(const ImageInfoBlock& block, int offset) {
    // Bytes 0x80 to 0xFF come out negative, and Part then clamps such a length to zero.
    return static_cast<int8_t>(block.bytes[static_cast<size_t>(offset)]);
}

void Copy(char* dest, size_t size, const std::string& text) {
    // Zeroing first and copying at most size - 1 bytes leaves the result terminated and truncated
    // to fit; size must be at least 1.
    std::memset(dest, 0, size);
    std::memcpy(dest, text.data(), std::min(text.size(), size - 1));
}

} // namespace

ImageHeaderResult ReadImageHeader(std::FILE* stream) {
    ImageHeaderResult r;
    std::rewind(stream);
    HexScanner scanner(stream);
    uint32_t value = 0;
    const HexScanner::Token first = scanner.Next(value);
    if (first == HexScanner::Token::Broken) {
        r.error = scanner.BrokenText();
        return r;
    }
    // An empty file or any other first value is a marker refusal, while broken text keeps the
    // scanner's own error instead.
    if (first == HexScanner::Token::End || (value != IMAGE_MARKER_A && value != IMAGE_MARKER_B)) {
        r.status = ImageHeaderStatus::BadMarker;
        r.error = IMAGE_MARKER_REFUSAL;
        return r;
    }
    r.marker = value;
    int stored = 0;
    int wanted = 1;
    while (stored < wanted) {
        const HexScanner::Token t = scanner.Next(value);
        if (t == HexScanner::Token::Broken) {
            r.error = scanner.BrokenText();
            return r;
        }
        if (t == HexScanner::Token::End) {
            r.error = stored == 0
                          ? std::string("The image file is damaged: it holds no image bytes.")
                          : Format("The image file is damaged: it ends after %d of the %d bytes "
                                   "of its information block.",
                                   stored, wanted);
            return r;
        }
        // Values above 0xFF are skipped, as in the count pass, so the block holds the same bytes
        // the image will.
        if (value > 0xFF)
            continue;
        r.block.bytes[static_cast<size_t>(stored++)] = static_cast<uint8_t>(value);
        // The first byte is the block's length, itself included: 0x50 asks for 80 bytes, and 0
        // still counts as 1, so the loop ends after that byte.
        if (stored == 1) {
            wanted = std::max<int>(1, value);
            Trace("information size : %d(0x%x)\n", value, value);
        }
    }
    r.block.size = stored;
    // The stream is rewound so that the callers' count and read passes start again at the marker.
    std::rewind(stream);
    r.status = ImageHeaderStatus::Ok;
    return r;
}

ImageInfo DecodeInfoBlock(const ImageInfoBlock& block) {
    ImageInfo info{};
    const std::string source = Text(block, 8, 12);
    const std::string hwClass = Text(block, 24, 8);
    const int hwNumber = Signed(block, 32);
    const char hwLetter = static_cast<char>(block.bytes[36]);
    const std::string pcb = Text(block, 44, 8);
    const unsigned model = block.bytes[76];
    Trace("_SoftwareSourceVersion : %s \n", source.c_str());
    Trace("_HardwarePCBVersion : %s \n", pcb.c_str());

    // Each part is a length-capped text whose length is the signed byte four bytes before it; for
    // example, byte 4 says how much of offsets 8 to 18 is taken.
    std::string stbInfo = Part(block, 8, 11, Signed(block, 4));
    stbInfo += Part(block, 24, 7, Signed(block, 20));
    stbInfo += Format("%1d", hwNumber);
    stbInfo += hwLetter ? std::string(1, hwLetter) : std::string();
    stbInfo += Part(block, 44, 7, Signed(block, 40));
    stbInfo += Part(block, 56, 7, Signed(block, 52));
    stbInfo += Part(block, 68, 7, Signed(block, 64));
    // The model byte is written as two digits, so 7 gives "07".
    stbInfo += Format("%02u", model);
    Copy(info.fileStbInfo, sizeof info.fileStbInfo, stbInfo);

    // The %2s pads a shorter PCB text with leading spaces to two characters.
    std::string hardware = Format("%1s%1d", hwClass.c_str(), hwNumber);
    hardware += hwLetter ? std::string(1, hwLetter) : std::string();
    hardware += Format("%2s", pcb.c_str());
    Copy(info.fileHardware, sizeof info.fileHardware, hardware);

    // The sample takes two characters from offset 56 and two from offset 68.
    Copy(info.fileSample, sizeof info.fileSample, Part(block, 56, 2, 2) + Part(block, 68, 2, 2));
    Copy(info.fileModel, sizeof info.fileModel, Format("%02u", model));
    // The prefix is taken from the stored text, which Copy has already truncated.
    Copy(info.filePrefix, sizeof info.filePrefix, std::string(info.fileStbInfo).substr(0, 3));
    Copy(info.softwareSource, sizeof info.softwareSource, source);
    Copy(info.hardwarePcb, sizeof info.hardwarePcb, pcb);
    return info;
}

bool CheckImageCompatibility(const ImageInfo& file, const StbInfo& box) {
    const std::string identity = box.identity;
    const std::string dataVersion = box.dataVersion;
    // The size checks keep substr from starting past the end of a short identity or data version.
    const std::string boxHardware = identity.size() > 3 ? identity.substr(3, 5) : "";
    const std::string boxPrefix = identity.substr(0, 3);
    const std::string boxSample = dataVersion.substr(0, 4);
    const std::string boxModel = dataVersion.size() > 4 ? dataVersion.substr(4, 2) : "";

    // An identical identity is accepted outright; otherwise model and hardware must match, and
    // sample and prefix must match too unless the box's sample is "STSP".
    if (identity == file.fileStbInfo)
        return true;
    Trace("File Sample [%s], STB Sample [%s]\n", file.fileSample, boxSample.c_str());
    Trace("File Model [%s], STB Model [%s] \n", file.fileModel, boxModel.c_str());
    Trace("File HW [%s], STB HW [%s] \n", file.fileHardware, boxHardware.c_str());
    const bool model = boxModel == file.fileModel;
    const bool hardware = boxHardware == file.fileHardware;
    if (boxSample == "STSP" && model && hardware)
        return true;
    return boxSample == file.fileSample && model && hardware && boxPrefix == file.filePrefix;
}

MainImageSummary InspectMainImage(std::FILE* stream) {
    MainImageSummary s;
    const ImageHeaderResult header = ReadImageHeader(stream);
    s.marker = header.marker;
    if (header.status != ImageHeaderStatus::Ok) {
        s.badMarker = header.status == ImageHeaderStatus::BadMarker;
        s.error = header.error;
        std::rewind(stream);
        return s;
    }
    s.block = header.block;
    s.info = DecodeInfoBlock(header.block);
    // The count starts at the file's start, where the header read left it, so imageSize covers
    // every number up to 0xFF in the whole file.
    if (!CountHexBytes(stream, s.imageSize, s.error)) {
        std::rewind(stream);
        return s;
    }
    // The limit is checked only after counting, so the message can give the real size.
    if (s.imageSize > MAX_BOX_IMAGE_SIZE) {
        s.error = Format("The image file holds %u bytes, more than the box takes (at most %u).",
                         s.imageSize, MAX_BOX_IMAGE_SIZE);
        std::rewind(stream);
        return s;
    }
    std::rewind(stream);
    s.ok = true;
    return s;
}

CResult<std::FILE*> OpenMainImageFile(const std::string& path) {
    uint64_t size = 0;
    CResult<std::FILE*> stream = OpenRegularStream(
        path, MAX_HEX_FILE_SIZE, CMessage(SOVREK_TEXT("Messages", "main image file")), &size);
    // An empty file is closed here and refused, so the caller never receives a stream with nothing
    // in it.
    if (stream && size == 0) {
        std::fclose(*stream);
        return CMessage(SOVREK_TEXT("Messages", "Cannot read '%1': %2"), path,
                        "the file is empty.");
    }
    return stream;
}

CResult<std::vector<uint8_t>> ReadBoxImageFile(const std::string& path, const CMessage& what) {
    return ReadRegularFile(path, MAX_BOX_IMAGE_SIZE, what);
}
